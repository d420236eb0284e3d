// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the window must show, worked out again from the six cells of the
// displays in plain integer arithmetic, without the program's own routines.
// The test runs under the C locale, whose time separator is ":".
namespace windowrules {

inline constexpr QChar clockSeparator = u':';
inline constexpr QChar industrialSeparator = u'.';

// Why the display of a field is not six well-formed cells, or an empty text
// when it is: sign "+" or "-", the separator of its kind in cell 3, and a
// digit, "_" or a space in each digit cell.
QString malformation(const QString &display, bool clockField);

// The field text a display reads as: the four digit cells, blanks at the
// front dropped, other blanks written as spaces.
QString fieldTextOf(const QString &display);

// A required digit cell (tens of minutes, units of hours or minutes) is blank.
bool incomplete(const QString &display);

// The empty template of a field.
QString emptyDisplay(bool clockField);

// The mask a field with this display must hold.
QString maskOf(const QString &display, bool clockField);

// The display the other field of the row shows after a key release in the
// field with this display.
QString partnerDisplay(const QString &display, bool clockField);

struct Totals
{
    QString clock;
    QString industrial;
    bool operator==(const Totals &) const = default;
};

// What each row counts: the field that the user changed last, or nothing.
enum class Counted { Nothing, Clock, Industrial };

// Both totals of the rows: each row's counted field (the clock displays
// first, then the industrial ones) summed exactly, then rounded once to
// the minute and to the hundredth of an hour.
Totals totalsOf(const QStringList &displays, const QList<Counted> &counted);

// What copying the rows gives: a line for each row that counts, the clock
// field as "hh:mm" and the industrial field as "h.hh" (the C locale's
// decimal point), "-" only for a value below zero, a field that does not
// read as zero.
QString rowsCopyText(const QStringList &displays, const QList<Counted> &counted);

// Why no choice of what each row counts fits what the window shows, or an
// empty text when one does: each row counts nothing or a field that the
// other field of the row is the conversion of (a row that counts nothing
// shows blanks or a conversion too), and the rows copy and both totals are
// those of the rows so counted. Blank totals come only with nothing counted.
QString unreadable(const QStringList &displays, const Totals &totals, const QString &rowsCopy);

// A clock field never holds a minute tens digit above 5.
bool minuteTensFit(const QString &display, bool clockField);

} // namespace windowrules
