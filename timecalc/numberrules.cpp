// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/numberrules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace timecalc {

namespace {

// Precision of the digit string every rounding starts from.
constexpr int SignificantDigits = 18;
// formatFixed moves a value this far away from zero before rounding.
constexpr double Nudge = 1e-7;
constexpr int FormatFixedPrecision = 10;
constexpr int NudgeBelowDecimals = 4;

// A value rounded to decimal places: 0.digits × 10^exponent, without trailing
// zeros. No digits means zero, which is never negative.
struct DecimalValue
{
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

// The magnitude at 18 significant digits, rounded to nearest with ties to
// even. glibc's printf converts doubles exactly, so "%.17e" is that string.
DecimalValue eighteenDigits(double value)
{
    DecimalValue result;
    if (value == 0.0)
        return result;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", SignificantDigits - 1, std::fabs(value));
    // buffer is "d.ddddddddddddddddde±XX".
    result.negative = std::signbit(value);
    result.digits.reserve(SignificantDigits);
    result.digits += buffer[0];
    result.digits.append(buffer + 2, SignificantDigits - 1);
    // d.ddd × 10^X is 0.dddd × 10^(X + 1).
    result.exponent = std::strtol(buffer + SignificantDigits + 2, nullptr, 10) + 1;
    return result;
}

// Rounds half away from zero after min(E + digits, precision) significant
// digits, decided on the 18-digit string alone.
DecimalValue roundedTo(double value, long long precision, long long digits)
{
    DecimalValue result = eighteenDigits(value);
    if (result.digits.empty())
        return result;
    const long long kept = std::min(result.exponent + digits, precision);
    if (kept < 0)
        return {};
    if (kept < static_cast<long long>(result.digits.size())) {
        const bool roundUp = result.digits[static_cast<std::size_t>(kept)] >= '5';
        result.digits.resize(static_cast<std::size_t>(kept));
        if (roundUp) {
            auto place = result.digits.rbegin();
            while (place != result.digits.rend() && *place == '9') {
                *place = '0';
                ++place;
            }
            if (place == result.digits.rend()) {
                // The carry ran out of the first digit: 0.999 -> 1.000.
                result.digits.insert(result.digits.begin(), '1');
                ++result.exponent;
            } else {
                ++*place;
            }
        }
    }
    const auto lastNonZero = result.digits.find_last_not_of('0');
    result.digits.resize(lastNonZero == std::string::npos ? 0 : lastNonZero + 1);
    if (result.digits.empty())
        return {};
    return result;
}

// Digit at index `index` of the digit string, "0" beyond either end.
char digitAt(const DecimalValue &value, long long index)
{
    if (index < 0 || index >= static_cast<long long>(value.digits.size()))
        return '0';
    return value.digits[static_cast<std::size_t>(index)];
}

// Infinity and NaN are never passed by the conversions; they get a plain
// word instead of digits rather than undefined behaviour.
bool nonFiniteText(double value, std::string &text)
{
    if (std::isnan(value)) {
        text = "NAN";
        return true;
    }
    if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

bool parseInt(const std::string &text, std::int32_t &value)
{
    std::size_t index = text.find_first_not_of(' ');
    if (index == std::string::npos)
        return false;
    bool negative = false;
    if (text[index] == '-' || text[index] == '+') {
        negative = text[index] == '-';
        ++index;
    }
    if (index == text.size())
        return false;
    // The magnitude of the most negative value; anything larger fails.
    constexpr long long limit = -static_cast<long long>(std::numeric_limits<std::int32_t>::min());
    long long magnitude = 0;
    for (; index < text.size(); ++index) {
        const char c = text[index];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

} // namespace

EConvertError::EConvertError(const std::string &text)
    : std::runtime_error("'" + text + "' ist kein g\xC3\xBCltiger Integerwert")
{
}

std::string fixedPointText(double value, int precision, int digits, char decimalSeparator)
{
    std::string text;
    if (nonFiniteText(value, text))
        return text;
    const DecimalValue rounded = roundedTo(value, precision, digits);
    if (rounded.negative)
        text += '-';
    if (rounded.exponent <= 0) {
        text += '0';
    } else {
        for (long long index = 0; index < rounded.exponent; ++index)
            text += digitAt(rounded, index);
    }
    if (digits > 0) {
        text += decimalSeparator;
        // The fraction starts at the digit after the whole part; a negative
        // exponent puts -E zeros in front of the digit string.
        for (long long index = 0; index < digits; ++index)
            text += digitAt(rounded, rounded.exponent + index);
    }
    return text;
}

std::string formatFixed(
    std::uint8_t width, std::uint8_t decimals, double value, char decimalSeparator)
{
    if (decimals < NudgeBelowDecimals) {
        if (value > 0)
            value += Nudge;
        if (value < 0)
            value -= Nudge;
    }
    std::string text = fixedPointText(value, FormatFixedPrecision, decimals, decimalSeparator);
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    if (const auto comma = text.find(','); comma != std::string::npos)
        text[comma] = '.';
    return text;
}

std::string twoDigitText(double value)
{
    std::string text;
    if (nonFiniteText(value, text))
        return text;
    const DecimalValue rounded = roundedTo(value, SignificantDigits, 0);
    for (long long index = 0; index < rounded.exponent; ++index)
        text += digitAt(rounded, index);
    if (text.size() < 2)
        text.insert(0, 2 - text.size(), '0');
    if (rounded.negative)
        text.insert(0, 1, '-');
    return text;
}

std::int32_t toIntStrict(const std::string &text)
{
    std::int32_t value = 0;
    if (!parseInt(text, value))
        throw EConvertError(text);
    return value;
}

std::int32_t toIntOr(const std::string &text, std::int32_t fallback)
{
    std::int32_t value = 0;
    return parseInt(text, value) ? value : fallback;
}

double truncOf(double value)
{
    return std::trunc(value);
}

double fracOf(double value)
{
    return value - std::trunc(value);
}

} // namespace timecalc
