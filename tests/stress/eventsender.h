// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "userevent.h"

#include <QPointer>
#include <QWidget>

// Plays one user event on a window as the X server delivers it: key presses
// and releases go to the window, which passes them to its focused control or
// to the open menu, mouse events go to the window (or the open menu's
// window) at their position. Nothing more is sent once the window has
// closed.
class EventSender
{
public:
    explicit EventSender(QWidget *form) : m_form(form) { }

    // Returns where the last key release of the event went: the control that
    // had the focus then, or the open menu; null when none was sent.
    QPointer<QWidget> send(const UserEvent &event);

private:
    QPointer<QWidget> sendKey(const UserEvent &event);
    static void compose(const QString &text);
    void sendMouse(const UserEvent &event);
    void clickMenuItem(int item);
    static void setClipboard(const UserEvent &event);
    bool windowOpen() const { return m_form && m_form->isVisible(); }

    QPointer<QWidget> m_form;
};
