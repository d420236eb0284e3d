// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// Tells screen readers a message about a field, such as the result an edit
// gave, without changing anything on screen. Qt 6.8 and later hand the
// message over as an announcement of the field. Older Qt has no
// announcements; there the message is the text of a label inside a
// notification, inside a status bar, none of them ever shown, and the
// notification is reported as shown once the key's own events are out:
// Orca speaks a notification that shows, reads its labels in a status bar
// even while hidden, and leaves out the role word there. It speaks
// notifications at the user's punctuation level, so the message goes
// without its colons (spokenForm).
class Announcer
{
public:
    // Makes the hidden notification in `window` where it is needed.
    explicit Announcer(QWidget *window);
    // Takes the notification along, and with it any message still posted.
    ~Announcer();
    Announcer(const Announcer &) = delete;
    Announcer &operator=(const Announcer &) = delete;

    // Whether a message would reach anyone: before Qt 6.8, only while an
    // assistive technology listens. Spares building a message for nobody.
    static bool listening();
    // Messages are written as Qt 6.8 announces them: "Industriezeit 1: plus
    // 8,50 Stunden. Summe: 8,50 Stunden".
    void announce(QWidget *field, const QString &message);

    // The message as the notification says it: each ": " a plain space.
    static QString spokenForm(const QString &message);
    // The notification that speaks, before Qt 6.8; null from 6.8 on.
    QWidget *notification() const { return m_notification; }

private:
    void showNotification();

    QPointer<QWidget> m_bar;
    QWidget *m_notification = nullptr;
    QLabel *m_text = nullptr;
    // The newest message not spoken yet: of several between two turns of
    // the event loop only the newest is worth hearing.
    QString m_pending;
    bool m_posted = false;
};
