// SPDX-License-Identifier: GPL-3.0-or-later

// The number texts on arbitrary doubles and arguments: no crash, the
// documented shape, and a result within half a unit of the last place.

#include "fuzz/fuzzcheck.h"
#include "timecalc/timecalc.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(const std::string &text, std::size_t from, std::size_t to)
{
    if (from > to || to > text.size())
        return false;
    for (std::size_t index = from; index < to; ++index) {
        if (!isDigit(text[index]))
            return false;
    }
    return true;
}

// Shape of a finite fixed-point text: optional "-", whole digits, and with
// digits > 0 the separator and exactly that many fraction digits. A minus
// never stands before a zero.
void checkFixedShape(const std::string &text, int digits, char separator)
{
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t fraction = digits > 0 ? static_cast<std::size_t>(digits) + 1 : 0;
    FUZZ_CHECK(text.size() >= start + 1 + fraction);
    const std::size_t wholeEnd = text.size() - fraction;
    FUZZ_CHECK(allDigits(text, start, wholeEnd));
    if (digits > 0) {
        FUZZ_CHECK(text[wholeEnd] == separator);
        FUZZ_CHECK(allDigits(text, wholeEnd + 1, text.size()));
    }
    if (start == 1)
        FUZZ_CHECK(text.find_first_of("123456789") != std::string::npos);
    // No leading zeros in the whole part beyond a single one.
    FUZZ_CHECK(wholeEnd - start == 1 || text[start] != '0');
}

// "d.dd" for a value in [0, 1] at precision 10 and 2 digits.
void checkUnitInterval(const std::string &text, double value, double slack)
{
    FUZZ_CHECK(text.size() == 4);
    FUZZ_CHECK(isDigit(text[0]) && text[1] == '.' && isDigit(text[2]) && isDigit(text[3]));
    FUZZ_CHECK(text[0] == '0' || text == "1.00");
    const int hundredths = (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    FUZZ_CHECK(std::fabs(hundredths / 100.0 - value) <= 0.005 + slack);
}

template<typename T> T take(const unsigned char *&data, std::size_t &size)
{
    T value {};
    const std::size_t count = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, count);
    data += count;
    size -= count;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const double value = take<double>(data, size);
    // Arguments kept small enough that the texts stay short.
    const int precision = take<std::uint8_t>(data, size) % 48 - 4;
    const int digits = take<std::uint8_t>(data, size) % 48 - 4;
    const char separator = static_cast<char>(take<std::uint8_t>(data, size));
    const auto width = take<std::uint8_t>(data, size);
    const auto decimals = take<std::uint8_t>(data, size);

    const std::string fixed = timecalc::fixedPointText(value, precision, digits, separator);
    const std::string formatted = timecalc::formatFixed(width, decimals, value, separator);
    const std::string whole = timecalc::twoDigitText(value);
    FUZZ_CHECK(formatted.size() >= width);

    if (!std::isfinite(value))
        return 0;
    if (!isDigit(separator) && separator != '-') {
        checkFixedShape(fixed, digits, separator);
        const std::string unpadded = formatted.substr(formatted.find_first_not_of(' '));
        checkFixedShape(unpadded, decimals, separator == ',' ? '.' : separator);
    }

    // Whole numbers: half away from zero, which std::round does exactly. The
    // 18-digit string only differs from the exact value beyond 10^18.
    if (std::fabs(value) < 1e18) {
        const long long rounded = std::llround(value);
        std::string expected = std::to_string(rounded < 0 ? -rounded : rounded);
        if (expected.size() < 2)
            expected.insert(0, 1, '0');
        if (rounded < 0)
            expected.insert(0, 1, '-');
        FUZZ_CHECK(whole == expected);
    }

    // The one use the window makes: a fraction of an hour in [0, 1].
    const double unit = std::fabs(value) <= 1 ? std::fabs(value) : 1 / std::fabs(value);
    checkUnitInterval(timecalc::fixedPointText(unit, 10, 2, '.'), unit, 1e-15);
    checkUnitInterval(timecalc::formatFixed(1, 2, unit, ','), unit, 1e-7 + 1e-15);
    return 0;
}
