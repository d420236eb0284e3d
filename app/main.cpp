// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platformchoice.h"
#include "app/tapplication.h"
#include "app/tformstundenwandler.h"

#include <QString>

int main(int argc, char *argv[])
{
    // The program reads no command line. Qt would take its own options from
    // it (-style, -reverse, -qwindowtitle, -qwindowgeometry, ...) and change
    // the window; it sees the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    // Prefers X11, where the window can be kept on top, to Wayland.
    choosePlatform();
    TApplication application(qtArgc, argv);
    // Lets task bars and Wayland match the window to its desktop entry.
    TApplication::setDesktopFileName(QStringLiteral("io.github.stundenwandler.Stundenwandler"));
    TApplication::setApplicationVersion(QStringLiteral(STUNDENWANDLER_VERSION));

    TFormStundenwandler form;
    form.show();

    // Closing the window, its only one, ends the loop.
    return TApplication::exec();
}
