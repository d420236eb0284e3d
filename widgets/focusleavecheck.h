// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QPoint;
class QWidget;
class QWindow;
class TMaskEdit;

// The check on leaving a time field, in one place: whatever would take the
// focus from a time field (a mouse press elsewhere in its window, Tab or
// Shift+Tab) first has the field check its entry, and is swallowed when the
// check fails, so that neither the focus moves nor a button goes down.
// Keyboard accelerators, closing the window and the focus going to another
// window leave without a check.
//
// One for each window, made by the first time field there that receives the
// focus. It filters the window's QWindow, where a press arrives before Qt
// hands out the focus for it: a filter on the widgets would come too late.
// It relies on this order: the application's event filters see a press
// before it, so a filter there may take presses that move no focus (the
// window's context menu on a right-click) and spare the field its check.
class FocusLeaveCheck : public QObject
{
    Q_OBJECT

public:
    // Watches the window of the field, once; again if the native window
    // was made anew.
    static void watch(TMaskEdit *field);
    // For Tab and Shift+Tab: false when the field must keep the focus.
    static bool mayLeave(TMaskEdit *field);
    // The focus goes elsewhere for good. The error box, another
    // application's window or a menu take it only for a while.
    static bool isLeaving(Qt::FocusReason reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusLeaveCheck(QWidget *window);
    QWidget *clickFocusTarget(const QPoint &windowPos) const;

    QWidget *m_window;
    QPointer<QWindow> m_watched;
};
