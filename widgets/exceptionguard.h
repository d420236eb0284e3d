// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <exception>

// Runs a handler where Qt calls the program, so that no exception crosses
// Qt's event dispatch: one that escapes is handed to `report` as a message
// instead. Returns false when the handler was ended by an exception.
template<typename Handler, typename Report>
bool runGuarded(Handler &&handler, Report &&report) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}
