// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up floor: an empty top-level window of the converter's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stundenwandler"));
    window.resize(218, 404);
    window.show();
    return app.exec();
}
