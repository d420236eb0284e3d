// SPDX-License-Identifier: GPL-3.0-or-later

#include "timefield/spokentime.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    return c == u'_' || c == u' ';
}

// Hour cells are complete when their last cell holds a digit and no blank
// follows a digit; a blank tens cell ("_8") is an ordinary short hour.
bool hoursComplete(const QString &cells)
{
    static const QRegularExpression complete(QStringLiteral("^[_ ]*[0-9]+$"));
    return complete.match(cells).hasMatch();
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

    // Sign, hour cells, one separator, two minute or hundredth cells.
    static const QRegularExpression timeShape(
        QStringLiteral("^([+-]?)([0-9_ ]+)[^0-9_ ]([0-9_ ]{2})$"));
    const QRegularExpressionMatch match = timeShape.match(display);
    if (!match.hasMatch())
        return display;

    const QString sign = match.captured(1);
    const QString hourCells = match.captured(2);
    const QString minuteCells = match.captured(3);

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
        hoursRead ? withoutLeadingZeros(QString(hourCells).remove(u'_').remove(u' ')) : QString();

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
