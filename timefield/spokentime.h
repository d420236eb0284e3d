// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timefield/timemask.h"

#include <QString>

// Puts a time as shown into words for screen readers, e.g. "+08:30" →
// "plus 8 Stunden 30 Minuten", "-08.50" → "minus 8,50 Stunden", "+__:__" →
// "leer". Reads the six cells of a time field and the totals alike
// ("12:30", "-01:15", "999:50", ""); the notation is given, not guessed
// from the separator, because the industrial total is written with a colon.
//
// Blank cells ("_" or space) are never read out. Hours and minutes (or the
// whole value in industrial time) are read only when their cells are
// complete, and a time with a blank required cell ends in
// ", unvollständig": "+_8:3_" → "plus 8 Stunden, unvollständig". A text
// that is no time at all is returned unchanged.
QString spokenTime(const QString &display, TimeNotation notation);
