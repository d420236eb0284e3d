// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QWidget;

// Holds back the user's keys and mouse for one window while an error is
// pending there: from the moment a check fails until its box has closed.
// The box comes once the failing event has been handled, and input queued
// before it (an auto-typer, a fast burst with an accelerator) would
// otherwise land in the window behind the failed check. Holds nest; the
// filter is on the application only while one is in force.
class InputHold : public QObject
{
    Q_OBJECT

public:
    static void begin(QWidget *window);
    static void end(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit InputHold(QWidget *window);
    static InputHold *of(const QWidget *window);
    bool belongsToWindow(QObject *object) const;

    QWidget *m_window;
    int m_count = 0;
};
