// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>

// Closes every message box as soon as it is shown, from inside the modal loop
// that shows it, by its OK button as a user would, and records what each box
// showed, in order. Keeps a test from hanging in a dialog it did not expect.
class MessageBoxCloser : public QObject
{
    Q_OBJECT

public:
    struct Shown
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        const QWidget *parent = nullptr; // for comparison only; may be gone
    };

    MessageBoxCloser();
    ~MessageBoxCloser() override;

    const QList<Shown> &shown() const { return m_shown; }
    qsizetype count() const { return m_shown.size(); }
    void clear() { m_shown.clear(); }

    // What has been shown once the events already queued, and those they
    // queue in turn, have been delivered (posted events, zero-delay timers):
    // a box that the last input deferred to a later pass of the event loop
    // has come and gone by then, so an empty list means that no box came,
    // without waiting for one.
    const QList<Shown> &shownAfterPendingEvents();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<Shown> m_shown;
};
