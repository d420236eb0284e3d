// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/windowcontextmenu.h"

#include "widgets/tmaskedit.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowContextMenu::WindowContextMenu(QWidget *window, QMenu *menu)
    : QObject(window), m_window(window), m_menu(menu)
{
    // On the application: its filters see a press on the native window before
    // the filters of the window itself (FocusLeaveCheck, the check on leaving
    // a time field) and before Qt hands out the focus.
    QCoreApplication::instance()->installEventFilter(this);
}

WindowContextMenu::~WindowContextMenu()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool WindowContextMenu::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !m_window ||
        watched != m_window->windowHandle())
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::LeftButton)
        return false;
    if (qobject_cast<TMaskEdit *>(m_window->childAt(mouse->position().toPoint())))
        return mouse->button() != Qt::RightButton;
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton && m_menu)
        m_menu->popup(mouse->globalPosition().toPoint());
    return true;
}
