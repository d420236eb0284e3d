// SPDX-License-Identifier: GPL-3.0-or-later

// The row conversions, the masks and the totals on arbitrary bytes. Input:
// a field text, then optionally a zero byte and a display text.

#include "fuzz/fuzzcheck.h"
#include "timecalc/timecalc.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

std::string rightAligned(std::string text)
{
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), '0');
    return text;
}

// The parse result of toIntOr, told apart from its fallback.
std::optional<std::int32_t> parsed(const std::string &text)
{
    const std::int32_t withZero = timecalc::toIntOr(text, 0);
    const std::int32_t withOne = timecalc::toIntOr(text, 1);
    if (withZero == 0 && withOne == 1)
        return std::nullopt;
    return withZero;
}

std::string twoDigits(int value)
{
    return std::string {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

bool contains(const std::string &text, char c)
{
    return text.find(c) != std::string::npos;
}

void checkNormalToDecimal(const std::string &text)
{
    const std::string result = timecalc::normalToDecimal(text);
    const std::string aligned = rightAligned(text);
    if (contains(text, ' ')) {
        FUZZ_CHECK(result == "0000");
        return;
    }
    // The hour part stays, two characters are appended.
    FUZZ_CHECK(result.size() == aligned.size());
    FUZZ_CHECK(result.compare(0, aligned.size() - 2, aligned, 0, aligned.size() - 2) == 0);
    const int minutes = parsed(aligned.substr(aligned.size() - 2)).value_or(0);
    if (minutes >= 0) {
        // round(100 m / 60) never meets a tie: (200 m + 60) / 120 in integers.
        FUZZ_CHECK(
            result.substr(result.size() - 2) == twoDigits((200 * (minutes % 60) + 60) / 120));
    }
}

void checkDecimalToNormal(const std::string &text)
{
    const std::string result = timecalc::decimalToNormal(text);
    const std::string aligned = rightAligned(text);
    if (aligned.size() != 4 || contains(aligned, ' ') || contains(aligned, '_')) {
        FUZZ_CHECK(result == "0000");
        return;
    }
    FUZZ_CHECK(result.compare(0, 2, aligned, 0, 2) == 0);
    const int hundredths = parsed(aligned.substr(2)).value_or(0);
    // round(0.6 d) never meets a tie: (12 |d| + 10) / 20 in integers.
    const std::string minutes = twoDigits((12 * std::abs(hundredths) + 10) / 20);
    // Hundredths of "-1" to "-9" give negative minutes, a fifth character.
    FUZZ_CHECK(result.substr(2) == (hundredths < 0 ? "-" + minutes : minutes));
    // Whole minutes survive the way back.
    if (hundredths >= 0 && result.substr(2) <= "59") {
        const std::string back = timecalc::normalToDecimal(result);
        FUZZ_CHECK(timecalc::decimalToNormal(back) == result);
    }
}

void checkMasks(const std::string &mask)
{
    const std::string industrial = timecalc::maskNormalToDecimal(mask);
    const std::string clock = timecalc::maskDecimalToNormal(mask);
    FUZZ_CHECK(industrial.size() == mask.size() && clock.size() == mask.size());
    FUZZ_CHECK(!contains(industrial, ':') && !contains(clock, '.'));
    for (std::size_t index = 0; index < mask.size(); ++index) {
        FUZZ_CHECK(industrial[index] == (mask[index] == ':' ? '.' : mask[index]));
        FUZZ_CHECK(clock[index] == (mask[index] == '.' ? ':' : mask[index]));
    }
    if (!contains(mask, '.'))
        FUZZ_CHECK(timecalc::maskDecimalToNormal(industrial) == mask);
    if (!contains(mask, ':'))
        FUZZ_CHECK(timecalc::maskNormalToDecimal(clock) == mask);
}

timecalc::Reading checkReading(const std::string &fieldText, const std::string &displayText)
{
    const timecalc::Reading reading = timecalc::readNormal(fieldText, displayText);
    const std::string aligned = rightAligned(fieldText);
    auto strict = [](const std::string &part) -> std::optional<std::int32_t> {
        try {
            return timecalc::toIntStrict(part);
        } catch (const timecalc::EConvertError &) {
            return std::nullopt;
        }
    };
    const auto hours = strict(aligned.substr(0, 2));
    const auto minutes = strict(aligned.substr(2, 2));
    const int sign = contains(displayText, '-') ? -1 : 1;
    if (hours && minutes) {
        FUZZ_CHECK(reading.hours == sign * *hours && reading.minutes == sign * *minutes);
    } else {
        FUZZ_CHECK(reading.hours == 0 && reading.minutes == 0);
    }
    return reading;
}

// A total text: "-" only when negative, at least two hour digits, ":", two
// digits below `partsPerHour`. Returns the signed count of parts.
long long checkTotalText(const std::string &total, long long partsPerHour)
{
    const bool negative = !total.empty() && total[0] == '-';
    const std::size_t colon = total.find(':');
    const std::size_t hoursStart = negative ? 1 : 0;
    FUZZ_CHECK(colon != std::string::npos && colon >= hoursStart + 2);
    FUZZ_CHECK(total.size() == colon + 3);
    const std::string hours = total.substr(hoursStart, colon - hoursStart);
    const std::string parts = total.substr(colon + 1);
    const auto digits = [](const std::string &text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    FUZZ_CHECK(digits(hours) && digits(parts));
    FUZZ_CHECK(std::stoll(parts) < partsPerHour);
    const long long magnitude = std::stoll(hours) * partsPerHour + std::stoll(parts);
    FUZZ_CHECK(!negative || magnitude != 0);
    return negative ? -magnitude : magnitude;
}

// Each total is the exact sum rounded once, half away from zero: within half
// a minute (2.5 units) or half a hundredth (1.5 units) of it, and never on
// the other side of zero.
void checkTotal(timecalc::Units exact, bool clockOnly)
{
    const std::string clock = timecalc::clockTotalText(exact);
    const std::string industrial = timecalc::industrialTotalText(exact);
    const long long minutes = checkTotalText(clock, 60);
    const long long hundredths = checkTotalText(industrial, 100);
    FUZZ_CHECK(std::llabs(2 * (minutes * 5 - exact)) <= 5);
    FUZZ_CHECK(std::llabs(2 * (hundredths * 3 - exact)) <= 3);
    FUZZ_CHECK(minutes * exact >= 0 && hundredths * exact >= 0);
    // Clock rows alone give the industrial total as the conversion of the
    // clock total, as the column always did.
    if (clockOnly)
        FUZZ_CHECK(industrial == timecalc::normalToDecimal(clock));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string input = textOf(data, size);
    const std::size_t split = input.find('\0');
    const std::string text = input.substr(0, split);
    const std::string display = split == std::string::npos ? "+" : input.substr(split + 1);

    checkNormalToDecimal(text);
    checkDecimalToNormal(text);
    checkMasks(input);
    checkReading(text, display);

    // The text in pieces of four as the rows of a column, each piece's sign
    // taken from the display text, every other piece an industrial field when
    // the display asks for it; more than ten rows are fine here.
    const bool mixed = display.find('.') != std::string::npos;
    timecalc::Units exact = 0;
    std::size_t piece = 0;
    for (std::size_t start = 0; start < text.size(); start += 4, ++piece) {
        const std::string sign(1, display.empty() ? '+' : display[piece % display.size()]);
        const std::string field = text.substr(start, 4);
        if (mixed && piece % 2 == 1)
            exact += timecalc::unitsOf(timecalc::readDecimal(field, sign));
        else
            exact += timecalc::unitsOf(checkReading(field, sign));
    }
    checkTotal(exact, !mixed);
    return 0;
}
