// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/conversions.h"

#include "timecalc/numberrules.h"
#include "timecalc/textops.h"

#include <cmath>
#include <cstddef>

namespace timecalc {

namespace {

constexpr std::size_t FieldLength = 4;
const std::string Unconvertible = "0000";
constexpr double OneSixtieth = 1.0 / 60.0;

} // namespace

std::string rightAligned(const std::string &fieldText)
{
    if (fieldText.size() >= FieldLength)
        return fieldText;
    return std::string(FieldLength - fieldText.size(), '0') + fieldText;
}

std::string normalToDecimal(const std::string &clockText)
{
    const std::string text = rightAligned(clockText);
    if (position(" ", text) != 0)
        return Unconvertible;
    const int length = static_cast<int>(text.size());
    const std::int32_t minutes = toIntOr(substring(text, length - 1, 2), 0);
    const std::string hours = substring(text, 1, length - 2);
    // The product is kept in long double and only its fraction rounded to
    // double. This matters for 60 minutes alone: 60 × (1/60 as a double) is
    // just below 1 in long double, so the fraction rounds to 1.0 ("1.00"),
    // where a double product would give 0 ("0.00"). Both yield "00".
    const long double product = static_cast<long double>(minutes) * OneSixtieth;
    const double fraction = static_cast<double>(product - std::trunc(product));
    // The separator passed here never reaches the result: only the two
    // decimals are kept.
    const std::string decimals = formatFixed(1, 2, fraction, '.');
    return hours + substring(decimals, 3, 2);
}

std::string decimalToNormal(const std::string &industrialText)
{
    const std::string text = rightAligned(industrialText);
    if (text.size() != FieldLength || position(" ", text) != 0 || position("_", text) != 0)
        return Unconvertible;
    const std::int32_t hundredths = toIntOr(substring(text, 3, 2), 0);
    // 60 × d is exact and the division rounds once, in double as in any wider
    // format; 0.6 × d is never near a half, so the rounding cannot matter.
    const double minutes = hundredths * 60.0 / 100.0;
    return substring(text, 1, 2) + twoDigitText(minutes);
}

std::string maskNormalToDecimal(const std::string &mask)
{
    return replaceAll(mask, ":", ".");
}

std::string maskDecimalToNormal(const std::string &mask)
{
    return replaceAll(mask, ".", ":");
}

} // namespace timecalc
