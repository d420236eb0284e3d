// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/totals.h"

#include "timecalc/conversions.h"
#include "timecalc/numberrules.h"
#include "timecalc/textops.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace timecalc {

namespace {

// Turns field texts into signed hour and minute or hundredth counts, converts these to a common
// integer unit, and writes a sum of such units back as text. The way through is readNormal() or
// readDecimal(), then unitsOf() for the reading, addition by the caller, and clockTotalText() or
// industrialTotalText() at the end. Clock and industrial readings can share one sum because both
// become whole units. Rounding happens in the text step, so adding up many fields gathers no
// rounding error.
constexpr Units UnitsPerHour = 300;
constexpr Units UnitsPerMinute = 5;
constexpr Units UnitsPerHundredth = 3;
constexpr Units MinutesPerHour = 60;
constexpr Units HundredthsPerHour = 100;

// Hours and the part after them, both negated for a negative field. A
// field with a blank cell inside counts as nothing at all.
std::pair<std::int32_t, std::int32_t> readField(const std::string &fieldText, bool negative)
{
    const std::string text = rightAligned(fieldText);
    try {
        const std::int32_t hours = toIntStrict(substring(text, 1, 2));
        const std::int32_t part = toIntStrict(substring(text, 3, 2));
        if (negative)
            return {-hours, -part};
        return {hours, part};
    } catch (const EConvertError &) {
        return {0, 0};
    }
}

// Rounded half away from zero, as numbers are rounded to text.
Units roundedQuotient(Units value, Units divisor)
{
    // Doubling both sides adds half a divisor without fractions: 8 units by 5 give (16 + 5) / 10 =
    // 2 minutes, 7 units give 19 / 10 = 1.
    const Units magnitude = (2 * std::llabs(value) + divisor) / (2 * divisor);
    return value < 0 ? -magnitude : magnitude;
}

// At least two digits, as twoDigitText writes whole numbers.
std::string twoDigits(Units value)
{
    std::string digits = std::to_string(value);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return digits;
}

std::string totalText(Units value, Units partsPerHour)
{
    // The sign comes from the rounded value, so -2 units, which round to 0 minutes, give "00:00"
    // without a minus. -75 minutes split as 75 / 60 = 1 and 75 % 60 = 15, giving "-01:15".
    const Units magnitude = std::llabs(value);
    std::string text = value < 0 ? "-" : "";
    text += twoDigits(magnitude / partsPerHour);
    text += ':';
    text += twoDigits(magnitude % partsPerHour);
    return text;
}

} // namespace

Reading readNormal(const std::string &fieldText, bool negative)
{
    const auto [hours, minutes] = readField(fieldText, negative);
    return {hours, minutes};
}

DecimalReading readDecimal(const std::string &fieldText, bool negative)
{
    const auto [hours, hundredths] = readField(fieldText, negative);
    return {hours, hundredths};
}

Reading readNormal(const std::string &fieldText, const std::string &displayText)
{
    return readNormal(fieldText, position("-", displayText) != 0);
}

DecimalReading readDecimal(const std::string &fieldText, const std::string &displayText)
{
    return readDecimal(fieldText, position("-", displayText) != 0);
}

Units unitsOf(const Reading &reading)
{
    // The 64-bit constants widen the products. 8:30 gives 8 * 300 + 30 * 5 = 2550, the same as
    // 8.50 with 8 * 300 + 50 * 3.
    return reading.hours * UnitsPerHour + reading.minutes * UnitsPerMinute;
}

Units unitsOf(const DecimalReading &reading)
{
    return reading.hours * UnitsPerHour + reading.hundredths * UnitsPerHundredth;
}

std::string clockTotalText(Units total)
{
    return totalText(roundedQuotient(total, UnitsPerMinute), MinutesPerHour);
}

std::string industrialTotalText(Units total)
{
    return totalText(roundedHundredths(total), HundredthsPerHour);
}

Units roundedHundredths(Units total)
{
    return roundedQuotient(total, UnitsPerHundredth);
}

} // namespace timecalc
