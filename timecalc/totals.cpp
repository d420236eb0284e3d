// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/totals.h"

#include "timecalc/conversions.h"
#include "timecalc/numberrules.h"
#include "timecalc/textops.h"

#include <cstdlib>

namespace timecalc {

namespace {

constexpr std::int64_t MinutesPerHour = 60;

} // namespace

Reading readNormal(const std::string &fieldText, const std::string &displayText)
{
    const std::string text = rightAligned(fieldText);
    try {
        Reading reading {toIntStrict(substring(text, 1, 2)), toIntStrict(substring(text, 3, 2))};
        if (position("-", displayText) != 0)
            reading = {-reading.hours, -reading.minutes};
        return reading;
    } catch (const EConvertError &) {
        // A field with a blank cell inside counts as nothing at all.
        return {0, 0};
    }
}

std::string clockTotalText(const std::vector<Reading> &readings)
{
    // 64 bits keep any list of readings free of overflow; fields give at most
    // ten times 99 hours and 99 minutes.
    std::int64_t hoursSum = 0;
    std::int64_t minutesSum = 0;
    for (const Reading &reading : readings) {
        hoursSum += reading.hours;
        minutesSum += reading.minutes;
    }
    const std::int64_t total = hoursSum * MinutesPerHour + minutesSum;
    const std::int64_t hours = total / MinutesPerHour;
    const std::int64_t minutes = std::llabs(total - hours * MinutesPerHour);
    std::string text = total < 0 ? "-" : "";
    text += twoDigitText(static_cast<double>(std::llabs(hours)));
    text += ':';
    text += twoDigitText(static_cast<double>(minutes));
    return text;
}

} // namespace timecalc
