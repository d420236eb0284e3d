// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowrules.h"

#include <QMap>
#include <QSet>
#include <QStringView>

#include <cstdlib>
#include <optional>
#include <utility>

namespace windowrules {

namespace {

// The cells are the sign at 0, the hours at 1 and 2, the separator at 3 and the minutes or
// hundredths at 4 and 5. The literal indexes below rely on this layout.
constexpr int cellCount = 6;
constexpr int digitCells[] = {1, 2, 4, 5};
constexpr QChar blank = u'_';

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit() would accept digits of other scripts too, and strictInt() could not get
    // their value by subtracting "0".
    return c >= u'0' && c <= u'9';
}

// A field text shorter than four characters comes from blank cells at the
// front, so it is read right-aligned: "830" is 8:30.
QString rightAligned(const QString &text)
{
    // Zeros make an empty field "0000", which then reads as zero.
    return text.size() < 4 ? text.rightJustified(4, u'0') : text;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// Spaces in front, one optional sign, then nothing but digits.
std::optional<int> strictInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Spaces or a sign with no digit behind them are no number.
    if (i == text.size())
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return std::nullopt;
        // The callers pass two characters at a time, so the value cannot overflow.
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

// Hundredths of an hour in the minutes, rounded; 5m/3 never ends in a half.
int hundredthsOf(int minutes)
{
    // Adding half the divisor rounds to nearest: 59 minutes give 5930 / 60 = 98. The remainder by
    // 60 makes 75 minutes count as 15.
    return (100 * (minutes % 60) + 30) / 60;
}

// Minutes in the hundredths, rounded; 0.6d never ends in a half.
int minutesOf(int hundredths)
{
    // 99 hundredths give 599 / 10 = 59, so two digits never come out as 60 minutes.
    return (6 * hundredths + 5) / 10;
}

// In 1/300 hours: a minute is 5, a hundredth of an hour 3. A field that
// does not read counts nothing.
long long unitsOf(const QString &display, bool clockField)
{
    const QString text = rightAligned(fieldTextOf(display));
    const std::optional<int> h = strictInt(text.mid(0, 2));
    const std::optional<int> part = strictInt(text.mid(2, 2));
    if (!h || !part)
        return 0;
    // The field text has lost the sign cell, so the sign comes from the display: "-08:30" is
    // -(2400 + 150) = -2550 units.
    const int sign = display.contains(u'-') ? -1 : 1;
    return sign * (300LL * *h + (clockField ? 5LL : 3LL) * *part);
}

// Both totals of a sum, rounded once, half away from zero; fifths and
// thirds never end in a half.
Totals totalsOfUnits(long long units)
{
    const auto rounded = [units](long long divisor) {
        // Doubling both sides keeps the half in integers. 2695 units give 5395 / 10 = 539 minutes
        // and 5393 / 6 = 898 hundredths, that is 8:59 and 8.98 hours.
        const long long magnitude = (2 * std::llabs(units) + divisor) / (2 * divisor);
        return units < 0 ? -magnitude : magnitude;
    };
    const auto text = [](long long value, int perHour) {
        const long long magnitude = std::llabs(value);
        // The sign goes by the rounded value, so -1 unit shows as zero without "-". The industrial
        // total uses the clock separator as well: "08:98".
        return (value < 0 ? QStringLiteral("-") : QString()) + twoDigits(int(magnitude / perHour)) +
            clockSeparator + twoDigits(int(magnitude % perHour));
    };
    return {text(rounded(5), 60), text(rounded(3), 100)};
}

// The line that copying the rows gives a row that counts.
QString copyLine(const QString &clock, const QString &industrial)
{
    // Hours and the part after them, or nothing for a field that does not read.
    const auto read = [](const QString &display) {
        const QString text = rightAligned(fieldTextOf(display));
        const std::optional<int> h = strictInt(text.mid(0, 2));
        const std::optional<int> part = strictInt(text.mid(2, 2));
        return h && part ? std::pair(*h, *part) : std::pair(0, 0);
    };
    const auto [hours, minutes] = read(clock);
    const auto [wholeHours, hundredths] = read(industrial);
    // A "-" in front of zero is dropped, which also covers a field that does not read.
    const bool clockBelowZero = clock[0] == u'-' && (hours || minutes);
    const bool industrialBelowZero = industrial[0] == u'-' && (wholeHours || hundredths);
    // The clock hours are padded to two digits, the industrial ones are not: "08:30", a tab,
    // "8.50".
    return (clockBelowZero ? QStringLiteral("-") : QString()) + twoDigits(hours) + clockSeparator +
        twoDigits(minutes) + u'\t' + (industrialBelowZero ? QStringLiteral("-") : QString()) +
        QString::number(wholeHours) + u'.' + twoDigits(hundredths) + u'\n';
}

} // namespace

QString malformation(const QString &display, bool clockField)
{
    // The size is checked first because the cells are indexed directly afterwards.
    if (display.size() != cellCount)
        return QStringLiteral("not six cells");
    if (display[0] != u'+' && display[0] != u'-')
        return QStringLiteral("sign cell holds '%1'").arg(display[0]);
    const QChar separator = clockField ? clockSeparator : industrialSeparator;
    if (display[3] != separator)
        return QStringLiteral("separator cell holds '%1'").arg(display[3]);
    for (const int cell : digitCells) {
        const QChar c = display[cell];
        if (!isAsciiDigit(c) && c != blank && c != u' ')
            return QStringLiteral("digit cell %1 holds U+%2")
                .arg(cell)
                .arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return {};
}

QString fieldTextOf(const QString &display)
{
    QString digits = display.mid(1, 2) + display.mid(4, 2);
    // "+_8:30" becomes "830", while the blank inside "+8_:30" keeps its place as "8 30".
    while (digits.startsWith(blank))
        digits.remove(0, 1);
    return digits.replace(blank, u' ');
}

bool incomplete(const QString &display)
{
    // Cell 1, the tens of hours, is left out because it may stay blank: "+_8:30" is complete.
    for (const int cell : {2, 4, 5}) {
        if (display[cell] == blank || display[cell] == u' ')
            return true;
    }
    return false;
}

QString emptyDisplay(bool clockField)
{
    return clockField ? QStringLiteral("+__:__") : QStringLiteral("+__.__");
}

QString maskOf(const QString &display, bool clockField)
{
    // The sign becomes part of the mask, so changing the sign changes the mask: "+08:30" needs
    // "!+90:00;0;_".
    return QStringLiteral("!%1%2%3%4")
        .arg(display[0], QStringLiteral("90"), clockField ? clockSeparator : industrialSeparator,
            QStringLiteral("00;0;_"));
}

QString partnerDisplay(const QString &display, bool clockField)
{
    const QString text = rightAligned(fieldTextOf(display));
    QString hours = QStringLiteral("00");
    QString fraction = QStringLiteral("00");
    // With a blank behind the first digit the partner stays at zero but keeps the sign: "+8_:30"
    // gives "+00.00", whereas "+_8:30" gives "+08.50".
    if (!text.contains(u' ')) {
        hours = text.left(2);
        const int lastTwo = text.mid(2, 2).toInt();
        fraction = twoDigits(clockField ? hundredthsOf(lastTwo) : minutesOf(lastTwo));
    }
    const QChar separator = clockField ? industrialSeparator : clockSeparator;
    return display[0] + hours + separator + fraction;
}

Totals totalsOf(const QStringList &displays, const QList<Counted> &counted)
{
    long long units = 0;
    const qsizetype rows = counted.size();
    for (qsizetype row = 0; row < rows; ++row) {
        if (counted[row] == Counted::Nothing)
            continue;
        const bool clock = counted[row] == Counted::Clock;
        units += unitsOf(displays[clock ? row : row + rows], clock);
    }
    return totalsOfUnits(units);
}

QString rowsCopyText(const QStringList &displays, const QList<Counted> &counted)
{
    const qsizetype rows = counted.size();
    QString copied;
    for (qsizetype row = 0; row < rows; ++row) {
        if (counted[row] != Counted::Nothing)
            copied += copyLine(displays[row], displays[row + rows]);
    }
    return copied;
}

QString unreadable(const QStringList &displays, const Totals &totals, const QString &rowsCopy)
{
    // Row by row, every reading so far: how much of the rows copy its
    // counted rows give, and the sums they can have.
    const qsizetype rows = displays.size() / 2;
    // The key is the length of rowsCopy used up so far. Choices that reach the same length with
    // the same sum merge in the set, so the work need not double with each row.
    QMap<qsizetype, QSet<long long>> readings {{0, {0}}};
    for (qsizetype row = 0; row < rows; ++row) {
        const QString &clock = displays[row];
        const QString &industrial = displays[row + rows];
        // Rounding can make the conversion hold one way alone: 8.99 hours give 8:59, but 8:59
        // gives 8.98, so such a row can count its industrial field and not its clock field.
        const bool fromClock = partnerDisplay(clock, true) == industrial;
        const bool fromIndustrial = partnerDisplay(industrial, false) == clock;
        const bool blank = clock == emptyDisplay(true) && industrial == emptyDisplay(false);
        if (!fromClock && !fromIndustrial && !blank)
            return QStringLiteral("row %1 shows \"%2\" \"%3\", neither the conversion of the other")
                .arg(row + 1)
                .arg(clock, industrial);
        const QString line = copyLine(clock, industrial);
        QMap<qsizetype, QSet<long long>> next;
        for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
            next[it.key()] += it.value(); // the row counts nothing
            // A key grows by the length of a line just matched, so it stays within rowsCopy and
            // sliced() is valid.
            if (QStringView(rowsCopy).sliced(it.key()).startsWith(line)) {
                QSet<long long> &counted = next[it.key() + line.size()];
                for (const long long units : it.value()) {
                    if (fromClock)
                        counted.insert(units + unitsOf(clock, true));
                    if (fromIndustrial)
                        counted.insert(units + unitsOf(industrial, false));
                }
            }
        }
        readings = next;
    }
    // A reading must have used up the whole copy; a missing key gives an empty set.
    const QSet<long long> sums = readings.value(rowsCopy.size());
    if (sums.isEmpty())
        return QStringLiteral("no choice of counted rows copies as \"%1\"").arg(rowsCopy);
    if (totals.clock.isEmpty() && totals.industrial.isEmpty())
        return rowsCopy.isEmpty() ? QString() : QStringLiteral("the totals are blank");
    for (const long long units : sums) {
        // One fitting sum is enough, since several choices may explain the same window.
        if (totalsOfUnits(units) == totals)
            return {};
    }
    return QStringLiteral("no choice of counted rows adds up to \"%1\" \"%2\"")
        .arg(totals.clock, totals.industrial);
}

bool minuteTensFit(const QString &display, bool clockField)
{
    // A blank tens cell passes; "+08:75" does not.
    return !clockField || !isAsciiDigit(display[4]) || display[4] <= u'5';
}

} // namespace windowrules
