// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/inputhold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

// Swallows the keyboard and mouse events of one window through a filter on the application object.
// The hold is a child of its window and found again as such, so later holds reuse it and it is
// deleted with the window. Each begin needs its own end, because a counter decides when the filter
// comes off.
InputHold::InputHold(QWidget *window) : QObject(window), m_window(window)
{
}

InputHold *InputHold::of(const QWidget *window)
{
    return window->findChild<InputHold *>(QString(), Qt::FindDirectChildrenOnly);
}

void InputHold::begin(QWidget *window)
{
    InputHold *hold = of(window);
    if (!hold)
        hold = new InputHold(window);
    // After two begins, one end leaves the count at 1 and the filter in place.
    if (hold->m_count++ == 0)
        QCoreApplication::instance()->installEventFilter(hold);
}

void InputHold::end(QWidget *window)
{
    InputHold *hold = of(window);
    if (!hold || hold->m_count == 0)
        return;
    if (--hold->m_count == 0)
        QCoreApplication::instance()->removeEventFilter(hold);
}

// Input reaches the native QWindow before a widget, so both are matched. A dialog above the window
// is its own window() and keeps its input.
bool InputHold::belongsToWindow(QObject *object) const
{
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->window() == m_window;
    if (auto *window = qobject_cast<QWindow *>(object))
        return window == m_window->windowHandle();
    return false;
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    if (!belongsToWindow(watched))
        return false;
    // Taken, so that a ShortcutOverride fires no shortcut either.
    event->accept();
    return true;
}
