// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

// The application object. The program catches its exceptions where Qt calls
// it (TMaskEdit's event handlers, runGuarded around the window's handlers);
// notify() is the last resort for anything that still escapes the handling
// of an event: it is reported in the error dialog, and the message loop goes
// on with the next event.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
