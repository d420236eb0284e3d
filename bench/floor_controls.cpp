// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up floor: the converter's controls as plain Qt widgets, no logic.
#include "bench/plaincontrolswindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PlainControlsWindow window;
    window.show();
    return app.exec();
}
