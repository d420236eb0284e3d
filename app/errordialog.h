// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/exceptionguard.h"

#include <QString>

class QWidget;

// The one error dialog of the program: entry errors of the time fields and
// exceptions that escape an event handler are shown here, and the program
// then goes on.

// The message as shown: a "." is added when its last character sorts after
// ".", so a message that already ends with "." stays as it is.
QString errorDialogText(const QString &message);

// Shows the modal error box, captioned with the application title, as a
// child of `window` (or of no window when it is null), and afterwards gives
// the window its activation and its focus widget the focus again.
void showError(QWidget *window, const QString &message);

// The one way a failure reaches the user: every exception caught where Qt
// calls the program, and the entry error of a time field. The dialog comes
// once the event being handled has been dealt with (a zero-delay timer), so
// a report from inside a field's key or focus handling never opens a modal
// loop in the middle of it. From the report until the box has closed, the
// window takes no keys and no mouse input; a window that is gone by then
// shows no box.
void reportFailure(QWidget *window, const QString &message);
// The same for the active window, where no window is known.
void reportFailure(const QString &message);

// Runs a handler at a point where Qt calls the program, so that no exception
// crosses Qt's event dispatch; an escaping exception is reported instead.
// Returns false when the handler was ended by an exception.
template<typename Handler> bool runGuarded(Handler &&handler) noexcept
{
    return runGuarded(handler, [](const QString &message) { reportFailure(message); });
}
