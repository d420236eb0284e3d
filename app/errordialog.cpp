// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/errordialog.h"

#include "app/applicationtitle.h"
#include "app/inputhold.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Shows failures in a modal box, either at once through showError or, through reportFailure, from
// a later turn of the event loop with the window's input held in between.
QString errorDialogText(const QString &message)
{
    // "Fehler" becomes "Fehler.", while "Halt!" stays as it is, since "!" sorts before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(QWidget *window, const QString &message)
{
    // The focus widget may be gone when the box closes.
    const QPointer<QWidget> focusWidget = window ? window->focusWidget() : nullptr;
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorDialogText(message),
        QMessageBox::Ok, window);
    const QPointer<QWidget> owner = window;
    box.exec();
    // Not every platform re-activates the window when the box closes.
    if (owner)
        owner->activateWindow();
    if (focusWidget)
        focusWidget->setFocus(Qt::ActiveWindowFocusReason);
}

void reportFailure(QWidget *window, const QString &message)
{
    const QPointer<QWidget> owner = window ? window->window() : nullptr;
    if (owner)
        InputHold::begin(owner);
    // A null owner alone can't tell a window destroyed during the wait from none given, so
    // hadOwner keeps the difference: the first drops the report, the second still shows a box.
    QTimer::singleShot(0, qApp, [owner, hadOwner = !owner.isNull(), message] {
        if (hadOwner && !owner)
            return;
        showError(owner, message);
        if (owner)
            InputHold::end(owner);
    });
}

void reportFailure(const QString &message)
{
    reportFailure(QApplication::activeWindow(), message);
}
