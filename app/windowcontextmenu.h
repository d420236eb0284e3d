// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

// Opens a window's context menu on a right-click anywhere in the window but
// in a time field, at the pointer, without moving the focus. Qt gives the
// focus to a button on any mouse press; a right-click there would take it
// from the time field being edited, and so check that field, before the menu
// came. A right-click in a time field is left to Qt: it takes the focus there
// and shows the field's own edit menu. The other buttons, beyond the left
// one, do nothing anywhere in the window.
class WindowContextMenu : public QObject
{
    Q_OBJECT

public:
    WindowContextMenu(QWidget *window, QMenu *menu);
    ~WindowContextMenu() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QMenu> m_menu;
};
