// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The application title as the error dialog shows it, derived from the
// executable's path: the file name without its folder, cut at its first
// ".", every letter after the first in lower case ("KONVERTER.EXE" gives
// "Konverter").
QString applicationTitleFor(const QString &executablePath);

// The title of the running program.
QString applicationTitle();
