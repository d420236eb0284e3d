#include "widgets/timeseparator.h"

namespace {

constexpr QChar defaultSeparator = u':';
constexpr QChar quote = u'\'';

bool isHourLetter(QChar c)
{
    return c == u'h' || c == u'H';
}

} // namespace

QChar timeSeparatorOf(QStringView timeFormat)
{
    const qsizetype size = timeFormat.size();
    qsizetype i = 0;
    // The hours, outside quoted text ("'Kl'. H.mm"). A doubled quote, which
    // stands for the quote itself, opens and closes at once.
    bool quoted = false;
    for (; i < size; ++i) {
        if (timeFormat[i] == quote)
            quoted = !quoted;
        else if (!quoted && isHourLetter(timeFormat[i]))
            break;
    }
    while (i < size && isHourLetter(timeFormat[i]))
        ++i;

    for (; i < size; ++i) {
        const QChar c = timeFormat[i];
        if (c == quote) {
            const qsizetype closing = timeFormat.indexOf(quote, i + 1);
            if (closing < 0)
                break;
            i = closing;
            continue;
        }
        if (c.isSpace())
            continue;
        return c.isPunct() || c.isSymbol() ? c : defaultSeparator;
    }
    return defaultSeparator;
}
