// SPDX-License-Identifier: GPL-3.0-or-later

#include "timefield/timemask.h"

#include "timefield/timecells.h"

namespace {

constexpr QChar clockSeparator = u':';
constexpr QChar industrialSeparator = u'.';
// Shared by timeMask(), which appends it, and isTimeMask(), which compares against it, so the
// masks built here are also accepted here.
constexpr QStringView settings = u";0;_";

} // namespace

QString timeMask(TimeNotation notation, TimeSign sign)
{
    // Starts as the plus clock mask, so Plus and Clock need no case of their own; the 1 in the
    // indexes below steps over the "!".
    QString mask = QStringLiteral("!+90:00");
    mask[1 + TimeCells::SignCell] = sign == TimeSign::Plus ? u'+' : u'-';
    if (notation == TimeNotation::Industrial)
        mask[1 + TimeCells::SeparatorCell] = industrialSeparator;
    return mask.append(settings);
}

// Checked by hand: the field is built twenty times at start-up, and a
// regular expression engine would cost more than the window.
bool isTimeMask(QStringView mask)
{
    constexpr qsizetype pictureLength = 1 + TimeCells::CellCount;
    // The size is compared first, because mask[0] and sliced() need a mask at least that long.
    if (mask.size() != pictureLength + settings.size() || mask[0] != u'!' ||
        mask.sliced(pictureLength) != settings)
        return false;
    for (int cell = 0; cell < TimeCells::CellCount; ++cell) {
        const QChar c = maskPictureAt(mask, cell);
        const bool fits = cell == TimeCells::SignCell ? (c == u'+' || c == u'-')
            : cell == TimeCells::SeparatorCell ? (c == clockSeparator || c == industrialSeparator)
                                               : (c == u'9' || c == u'0');
        if (!fits)
            return false;
    }
    return true;
}

TimeNotation notationOf(QStringView mask)
{
    // Whatever is not ":" counts as industrial, so the answer means something only after
    // isTimeMask() has accepted the mask.
    return maskPictureAt(mask, TimeCells::SeparatorCell) == clockSeparator
        ? TimeNotation::Clock
        : TimeNotation::Industrial;
}

TimeSign signOf(QStringView mask)
{
    return maskPictureAt(mask, TimeCells::SignCell) == u'-' ? TimeSign::Minus : TimeSign::Plus;
}
