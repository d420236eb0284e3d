// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace timecalc {

// One clock field read as signed hours and minutes.
struct Reading
{
    std::int32_t hours;
    std::int32_t minutes;
};

// One industrial field read as signed hours and hundredths of an hour.
struct DecimalReading
{
    std::int32_t hours;
    std::int32_t hundredths;
};

// Reads a clock field from its field text ("0830", first rightAligned like
// normalToDecimal does) and its display text ("-08:30"), whose
// "-" negates both parts. A field whose hours or minutes do not parse
// strictly reads as (0, 0).
Reading readNormal(const std::string &fieldText, const std::string &displayText);
// The same for an industrial field ("0850", "-08.50").
DecimalReading readDecimal(const std::string &fieldText, const std::string &displayText);
// The same with the sign given as it is.
Reading readNormal(const std::string &fieldText, bool negative);
DecimalReading readDecimal(const std::string &fieldText, bool negative);

// Totals are summed exactly in units of 1/300 hour, which hold a minute
// (5 units) and a hundredth of an hour (3 units) alike, and rounded once.
using Units = std::int64_t;
Units unitsOf(const Reading &reading);
Units unitsOf(const DecimalReading &reading);

// The total rounded half away from zero to the minute: "-" when the rounded
// total is negative, whole hours with at least two digits, ":", two minute
// digits ("-01:15", "999:50").
std::string clockTotalText(Units total);
// The total rounded half away from zero to the hundredth of an hour, written
// like the clock total with hundredths after the colon ("-01:25", "999:83").
std::string industrialTotalText(Units total);
// The signed count of hundredths of an hour that industrialTotalText writes.
Units roundedHundredths(Units total);

} // namespace timecalc
