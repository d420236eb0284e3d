// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace timecalc {

// Raised by toIntStrict for a text that is not a whole number.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const std::string &text);
};

// Fixed-point text with `digits` decimals. The magnitude is first rounded to
// 18 significant digits (ties to even); the result is then rounded half away
// from zero at min(E + digits, precision) significant places, where E is the
// count of whole digits. A result of zero never carries a sign.
std::string fixedPointText(double value, int precision, int digits, char decimalSeparator);

// fixedPointText with precision 10, nudged 10^-7 away from zero first when
// fewer than 4 decimals are asked for, padded with spaces in front to `width`,
// and with a decimal comma turned into ".".
std::string formatFixed(
    std::uint8_t width, std::uint8_t decimals, double value, char decimalSeparator);

// Whole-number text of at least two digits ("05", "-01", "1006"), rounded half
// away from zero; negative zero and values above -0.5 give "00".
std::string twoDigitText(double value);

// Both parse: spaces at the front, one optional sign, then only decimal
// digits up to the end, within the signed 32-bit range. Anything else fails.
std::int32_t toIntStrict(const std::string &text);
std::int32_t toIntOr(const std::string &text, std::int32_t fallback);

// Whole part toward zero (negative zero between -1 and 0) and the rest.
double truncOf(double value);
double fracOf(double value);

} // namespace timecalc
