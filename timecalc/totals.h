// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace timecalc {

// One clock field read as signed hours and minutes.
struct Reading
{
    std::int32_t hours;
    std::int32_t minutes;
};

// Reads a clock field from its field text ("0830", first rightAligned like
// normalToDecimal does) and its display text ("-08:30"), whose
// "-" negates both parts. A field whose hours or minutes do not parse
// strictly reads as (0, 0).
Reading readNormal(const std::string &fieldText, const std::string &displayText);

// The signed total of the readings as clock total text: "-" when negative,
// whole hours with at least two digits, ":", two minute digits ("-01:15",
// "999:50"). Minutes of 60 and more are carried into the hours. The
// industrial total is normalToDecimal of this text.
std::string clockTotalText(const std::vector<Reading> &readings);

} // namespace timecalc
