// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace timecalc {

// A field drops blank cells at the front of its text ("830" for "+_8:30",
// "30" for "+__:30"), so a text shorter than four characters gets "0" in
// front until it has four. Longer texts stay as they are.
std::string rightAligned(const std::string &fieldText);

// Clock field text ("0830", hours and minutes) to industrial field text
// ("0850", hours and hundredths of an hour), after rightAligned: the row's
// conversion. Everything but the last two characters is kept as it is. A
// text with a space converts to "0000". Minutes of 60 and more are not
// carried. The totals are not converted here: industrialTotalText rounds
// the exact sum.
std::string normalToDecimal(const std::string &clockText);

// Industrial field text back to clock field text, after rightAligned. Any
// other length than four, a space or a "_" give "0000".
std::string decimalToNormal(const std::string &industrialText);

// Swap the separator of a field mask: "!+90:00;0;_" <-> "!+90.00;0;_".
std::string maskNormalToDecimal(const std::string &mask);
std::string maskDecimalToNormal(const std::string &mask);

} // namespace timecalc
