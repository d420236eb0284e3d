// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The Qt platform plugins to try, in order, given the QT_QPA_PLATFORM and
// DISPLAY that the program was started with. A platform the user asked for
// is kept as it is. Otherwise X11 comes first, also where a Wayland session
// offers it through XWayland: only X11 lets a window stay on top of the
// others. Wayland is the fallback where no X server can be reached, and
// leads where no X display is named at all, so that a Wayland-only session
// starts without a failed attempt at X.
QByteArray platformListFor(const QByteArray &userPlatform, const QByteArray &display);

// Sets QT_QPA_PLATFORM from platformListFor(); call before the application
// object is constructed.
void choosePlatform();
