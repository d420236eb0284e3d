// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/heldescape.h"

#include <QKeyEvent>

bool HeldEscape::isRepeat(const QKeyEvent &event) const
{
    // Events made without native key data (other programs, tests) may share
    // a timestamp by chance.
    const bool fromWindowSystem = event.nativeScanCode() != 0;
    return event.isAutoRepeat() ||
        (fromWindowSystem && m_releaseTime != 0 && event.timestamp() == m_releaseTime);
}

bool HeldEscape::swallows(const QKeyEvent &event)
{
    const bool escape = event.key() == Qt::Key_Escape;
    switch (event.type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (!escape) {
            // Another key ends the hold.
            if (event.type() == QEvent::KeyPress) {
                m_held = false;
                m_releaseTime = 0;
            }
            return false;
        }
        m_held = isRepeat(event);
        return m_held;
    case QEvent::KeyRelease:
        if (!escape)
            return false;
        m_releaseTime = event.timestamp();
        return m_held || event.isAutoRepeat();
    default:
        return false;
    }
}
