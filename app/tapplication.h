// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/heldescape.h"

#include <QApplication>

// The application object. The program catches its exceptions where Qt calls
// it (TMaskEdit's event handlers, runGuarded around the window's handlers);
// notify() is the last resort for anything that still escapes the handling
// of an event: it is reported in the error dialog, and the message loop goes
// on with the next event. It also sees the window system's key events first,
// before any event filter, and keeps the repeats of a held Escape from them.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    HeldEscape m_heldEscape;
};
