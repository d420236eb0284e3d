#pragma once

#include <string>

namespace timecalc {

// Clock field text ("0830", hours and minutes) to industrial field text
// ("0850", hours and hundredths of an hour). Texts shorter than four
// characters are right-aligned with "0" first, because a field drops blank
// cells at the front ("830" is 8:30). Everything but the last two characters
// is kept as it is, so the clock total "12:30" gives "12:50". A text with a
// space converts to "0000". Minutes of 60 and more are not carried.
std::string normalToDecimal(const std::string &clockText);

// Industrial field text back to clock field text, right-aligned to four
// characters like normalToDecimal. Any other length, a space or a "_" give
// "0000".
std::string decimalToNormal(const std::string &industrialText);

// Swap the separator of a field mask: "!+90:00;0;_" <-> "!+90.00;0;_".
std::string maskNormalToDecimal(const std::string &mask);
std::string maskDecimalToNormal(const std::string &mask);

} // namespace timecalc
