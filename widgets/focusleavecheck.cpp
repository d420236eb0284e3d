// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/focusleavecheck.h"

#include "widgets/tmaskedit.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

FocusLeaveCheck::FocusLeaveCheck(QWidget *window) : QObject(window), m_window(window)
{
}

void FocusLeaveCheck::watch(TMaskEdit *field)
{
    QWidget *window = field->window();
    auto *check = window->findChild<FocusLeaveCheck *>(QString(), Qt::FindDirectChildrenOnly);
    if (!check)
        check = new FocusLeaveCheck(window);
    QWindow *handle = window->windowHandle();
    if (check->m_watched == handle)
        return;
    if (check->m_watched)
        check->m_watched->removeEventFilter(check);
    check->m_watched = handle;
    if (handle)
        handle->installEventFilter(check);
}

bool FocusLeaveCheck::mayLeave(TMaskEdit *field)
{
    return field->checkBeforeLeaving();
}

bool FocusLeaveCheck::isLeaving(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QWidget *FocusLeaveCheck::clickFocusTarget(const QPoint &windowPos) const
{
    // The widget a press there gives the focus to, found as QApplication
    // does: the first enabled widget upwards that takes click focus, unless a
    // widget on the way already has the focus.
    QWidget *widget = m_window->childAt(windowPos);
    if (!widget)
        widget = m_window;
    QPoint local = widget->mapFrom(m_window, windowPos);
    while (widget) {
        QWidget *proxy = widget;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (widget->isEnabled() && widget->rect().contains(local) &&
            (widget->focusPolicy() & Qt::ClickFocus) && (proxy->focusPolicy() & Qt::ClickFocus))
            return proxy;
        if (widget->isWindow() || proxy->hasFocus())
            return nullptr;
        local += widget->pos();
        widget = widget->parentWidget();
    }
    return nullptr;
}

bool FocusLeaveCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched ||
        (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
        return false;
    // The window's focus widget, not the application's: while a menu is open
    // or the window is inactive, the field keeps its place and a click in the
    // window still leaves it.
    auto *field = qobject_cast<TMaskEdit *>(m_window->focusWidget());
    if (!field)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    QWidget *target = clickFocusTarget(mouse->position().toPoint());
    if (!target || target == field)
        return false;
    return !mayLeave(field);
}
