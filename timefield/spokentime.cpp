// SPDX-License-Identifier: GPL-3.0-or-later

#include "timefield/spokentime.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

bool isBlank(QChar c)
{
    return c == u'_' || c == u' ';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isCell(QChar c)
{
    return isDigit(c) || isBlank(c);
}

// Hour cells are complete when their last cell holds a digit and no blank
// follows a digit; a blank tens cell ("_8") is an ordinary short hour.
bool hoursComplete(QStringView cells)
{
    const auto firstDigit = std::find_if_not(cells.begin(), cells.end(), isBlank);
    return firstDigit != cells.end() && std::all_of(firstDigit, cells.end(), isDigit);
}

// A sign or none, one or more hour cells, one separator that is no cell, two
// minute or hundredth cells; a line end after them is passed over. Read by
// hand: the field describes itself on every keystroke.
struct TimeShape
{
    QStringView sign;
    QStringView hourCells;
    QStringView minuteCells;
};

std::optional<TimeShape> timeShapeOf(QStringView display)
{
    if (display.endsWith(u'\n'))
        display.chop(1);
    const qsizetype signLength = display.startsWith(u'+') || display.startsWith(u'-') ? 1 : 0;
    const qsizetype separator = display.size() - 3;
    if (separator <= signLength || isCell(display[separator]))
        return std::nullopt;
    const QStringView hourCells = display.sliced(signLength, separator - signLength);
    const QStringView minuteCells = display.sliced(separator + 1);
    if (!std::all_of(hourCells.begin(), hourCells.end(), isCell) ||
        !std::all_of(minuteCells.begin(), minuteCells.end(), isCell))
        return std::nullopt;
    return TimeShape {display.first(signLength), hourCells, minuteCells};
}

// "08" → "8", "000" → "0": spoken without leading zeros, and without
// converting to a number, so no length of digits can overflow.
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits.at(first) == u'0')
        ++first;
    return digits.mid(first);
}

QString counted(const QString &number, const char *singular, const char *plural)
{
    return number + u' ' + QLatin1StringView(number == u"1" ? singular : plural);
}

} // namespace

QString spokenTime(const QString &display, TimeNotation notation)
{
    if (display.isEmpty())
        return QStringLiteral("leer");

    const std::optional<TimeShape> shape = timeShapeOf(display);
    if (!shape)
        return display;

    const QStringView sign = shape->sign;
    const QStringView hourCells = shape->hourCells;
    const QString minuteCells = shape->minuteCells.toString();

    QStringList words;
    if (sign == u"+")
        words << QStringLiteral("plus");
    else if (sign == u"-")
        words << QStringLiteral("minus");

    const bool hoursEmpty = std::all_of(hourCells.cbegin(), hourCells.cend(), isBlank);
    const bool minutesEmpty = std::all_of(minuteCells.cbegin(), minuteCells.cend(), isBlank);
    if (hoursEmpty && minutesEmpty) {
        // The plus of an empty field is its resting state and not worth
        // saying; a minus tells how the next entry will count.
        return sign == u"-" ? QStringLiteral("minus, leer") : QStringLiteral("leer");
    }

    const bool hoursRead = hoursComplete(hourCells);
    const bool minutesRead = !isBlank(minuteCells.at(0)) && !isBlank(minuteCells.at(1));
    const QString hours =
        hoursRead ? withoutLeadingZeros(hourCells.toString().remove(u'_').remove(u' ')) : QString();

    if (notation == TimeNotation::Industrial) {
        // One decimal number, always plural ("1,00 Stunden"); with the
        // hundredths missing only the whole hours are certain.
        if (hoursRead && minutesRead)
            words << hours + u',' + minuteCells + QStringLiteral(" Stunden");
        else if (hoursRead)
            words << counted(hours, "Stunde", "Stunden");
    } else {
        if (hoursRead)
            words << counted(hours, "Stunde", "Stunden");
        if (minutesRead)
            words << counted(withoutLeadingZeros(minuteCells), "Minute", "Minuten");
    }

    QString spoken = words.join(u' ');
    if (!hoursRead || !minutesRead)
        spoken +=
            spoken.isEmpty() ? QStringLiteral("unvollständig") : QStringLiteral(", unvollständig");
    return spoken;
}
