// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/errordialog.h"

#include "app/applicationtitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

QString errorDialogText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(const QString &message)
{
    // Remembered before the box takes the activation and the focus; either
    // may be gone when the box closes.
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorDialogText(message),
        QMessageBox::Ok, activeWindow);
    box.exec();

    // Not every platform re-activates the window when the box closes.
    if (activeWindow)
        activeWindow->activateWindow();
    if (focusWidget)
        focusWidget->setFocus(Qt::ActiveWindowFocusReason);
}

void reportFailure(const QString &message)
{
    QTimer::singleShot(0, qApp, [message] { showError(message); });
}
