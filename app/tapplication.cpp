// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/tapplication.h"

#include "app/errordialog.h"

#include <QKeyEvent>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only the window system's events carry what tells a repeat; Qt's
        // accessibility bridge later delivers copies that do not.
        if (event->spontaneous() && m_heldEscape.swallows(*static_cast<QKeyEvent *>(event))) {
            // An accepted override fires no shortcut.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
