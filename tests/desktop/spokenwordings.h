// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timefield/spokentime.h"

#include <QList>
#include <QString>

// What a screen reader says for the display of a time field or a total,
// written out once: tst_spokentime reads every row through spokenTime(), and
// tst_spokenfields expects the listed wording from the fields and totals of
// the window.
struct SpokenWording
{
    const char *name;
    QString display;
    TimeNotation notation;
    QString spoken;
};

inline const QList<SpokenWording> &spokenWordings()
{
    constexpr auto clock = TimeNotation::Clock;
    constexpr auto industrial = TimeNotation::Industrial;
    // clang-format off
    static const QList<SpokenWording> wordings {
        // Clock fields.
        {"+08:30", "+08:30", clock, "plus 8 Stunden 30 Minuten"},
        {"-08:30", "-08:30", clock, "minus 8 Stunden 30 Minuten"},
        {"-12:45", "-12:45", clock, "minus 12 Stunden 45 Minuten"},
        {"+12:34", "+12:34", clock, "plus 12 Stunden 34 Minuten"},
        {"+01:01 singular", "+01:01", clock, "plus 1 Stunde 1 Minute"},
        {"+_1:01 singular, short hour", "+_1:01", clock, "plus 1 Stunde 1 Minute"},
        {"+00:00", "+00:00", clock, "plus 0 Stunden 0 Minuten"},
        {"+10:05", "+10:05", clock, "plus 10 Stunden 5 Minuten"},
        {"+_8:30 short hour", "+_8:30", clock, "plus 8 Stunden 30 Minuten"},
        {"+__:__ empty", "+__:__", clock, "leer"},
        {"-__:__ empty minus", "-__:__", clock, "minus, leer"},
        {"+_8:3_", "+_8:3_", clock, "plus 8 Stunden, unvollständig"},
        {"+_8:3 space", "+_8:3 ", clock, "plus 8 Stunden, unvollständig"},
        {"-_8:3 space", "-_8:3 ", clock, "minus 8 Stunden, unvollständig"},
        {"+08:__", "+08:__", clock, "plus 8 Stunden, unvollständig"},
        {"+__:30", "+__:30", clock, "plus 30 Minuten, unvollständig"},
        {"+0_:30 hole in hours", "+0_:30", clock, "plus 30 Minuten, unvollständig"},
        {"+1_:__", "+1_:__", clock, "plus, unvollständig"},
        {"+__:_5", "+__:_5", clock, "plus, unvollständig"},
        {"other time separator", "+08.30", clock, "plus 8 Stunden 30 Minuten"},

        // Industrial fields.
        {"+08.50", "+08.50", industrial, "plus 8,50 Stunden"},
        {"-08.50", "-08.50", industrial, "minus 8,50 Stunden"},
        {"-01.25", "-01.25", industrial, "minus 1,25 Stunden"},
        {"+01.00 stays plural", "+01.00", industrial, "plus 1,00 Stunden"},
        {"+00.08", "+00.08", industrial, "plus 0,08 Stunden"},
        {"+_8.50", "+_8.50", industrial, "plus 8,50 Stunden"},
        {"+__.__ empty", "+__.__", industrial, "leer"},
        {"+08.5_", "+08.5_", industrial, "plus 8 Stunden, unvollständig"},
        {"+_1.__ singular", "+_1.__", industrial, "plus 1 Stunde, unvollständig"},
        {"+__.50", "+__.50", industrial, "plus, unvollständig"},

        // Totals: no plus, any number of hour digits; the industrial total
        // keeps the colon of the clock total.
        {"total 08:30", "08:30", clock, "8 Stunden 30 Minuten"},
        {"total 12:30", "12:30", clock, "12 Stunden 30 Minuten"},
        {"total -01:15", "-01:15", clock, "minus 1 Stunde 15 Minuten"},
        {"total -00:30", "-00:30", clock, "minus 0 Stunden 30 Minuten"},
        {"total 999:50", "999:50", clock, "999 Stunden 50 Minuten"},
        {"total 1006:00", "1006:00", clock, "1006 Stunden 0 Minuten"},
        {"industrial total 08:50", "08:50", industrial, "8,50 Stunden"},
        {"industrial total 12:50", "12:50", industrial, "12,50 Stunden"},
        {"industrial total -01:25", "-01:25", industrial, "minus 1,25 Stunden"},
        {"industrial total -00:50", "-00:50", industrial, "minus 0,50 Stunden"},
        {"empty total", "", clock, "leer"},
        {"empty industrial total", "", industrial, "leer"},

        // Anything that is no time is left as it is.
        {"word", "Summe", clock, "Summe"},
        {"no separator", "+0830", clock, "+0830"},
        {"one minute cell", "+08:3", clock, "+08:3"},
        {"endless digits", QString(400, u'9') + ":00", clock, QString(400, u'9') + " Stunden 0 Minuten"},
    };
    // clang-format on
    return wordings;
}

// The wording listed for a display; for a display not listed, a text that
// no field says, so that a comparison with it fails and names the display.
inline QString listedWording(const QString &display, TimeNotation notation)
{
    for (const SpokenWording &wording : spokenWordings()) {
        if (wording.display == display && wording.notation == notation)
            return wording.spoken;
    }
    return QStringLiteral("(no wording listed for \"%1\")").arg(display);
}
