// SPDX-License-Identifier: GPL-3.0-or-later

#include "timefield/timeseparator.h"

#include "timefield/timecells.h"

namespace {

constexpr QChar quote = u'\'';

bool isHourLetter(QChar c)
{
    return c == u'h' || c == u'H';
}

// The position of the quote that closes the quoted text opened at `open`, or
// the end of the format. A doubled quote, which stands for the quote itself,
// closes at once.
qsizetype closingQuote(QStringView format, qsizetype open)
{
    const qsizetype closing = format.indexOf(quote, open + 1);
    return closing < 0 ? format.size() : closing;
}

} // namespace

QChar timeSeparatorOf(QStringView timeFormat)
{
    const qsizetype size = timeFormat.size();
    // The hours, outside quoted text ("'Kl'. H.mm").
    qsizetype i = 0;
    for (; i < size && !isHourLetter(timeFormat[i]); ++i) {
        if (timeFormat[i] == quote)
            i = closingQuote(timeFormat, i);
    }
    while (i < size && isHourLetter(timeFormat[i]))
        ++i;

    for (; i < size; ++i) {
        const QChar c = timeFormat[i];
        if (c == quote)
            i = closingQuote(timeFormat, i);
        else if (!c.isSpace())
            return c.isPunct() || c.isSymbol() ? c : TimeCells::ClockSeparator;
    }
    return TimeCells::ClockSeparator;
}
