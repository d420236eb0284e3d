// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platformchoice.h"

#include <QtGlobal>

QByteArray platformListFor(const QByteArray &userPlatform, const QByteArray &display)
{
    // Qt itself ignores an empty QT_QPA_PLATFORM.
    if (!userPlatform.isEmpty())
        return userPlatform;
    // Qt tries the names of the list in turn until one connects.
    return display.isEmpty() ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("xcb;wayland");
}

void choosePlatform()
{
    const QByteArray userPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray platforms = platformListFor(userPlatform, qgetenv("DISPLAY"));
    if (platforms != userPlatform)
        qputenv("QT_QPA_PLATFORM", platforms);
}
