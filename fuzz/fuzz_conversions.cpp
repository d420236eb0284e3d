// SPDX-License-Identifier: GPL-3.0-or-later

// The row conversions, the masks and the totals on arbitrary bytes. Input:
// a field text, then optionally a zero byte and a display text.

#include "fuzz/fuzzcheck.h"
#include "timecalc/timecalc.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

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

// "-" only for a negative total, at least two hour digits, ":", minutes 00-59.
void checkTotal(const std::vector<timecalc::Reading> &readings)
{
    long long expected = 0;
    for (const auto &reading : readings)
        expected += 60LL * reading.hours + reading.minutes;

    const std::string total = timecalc::clockTotalText(readings);
    const bool negative = !total.empty() && total[0] == '-';
    FUZZ_CHECK(negative == (expected < 0));
    const std::size_t colon = total.find(':');
    const std::size_t hoursStart = negative ? 1 : 0;
    FUZZ_CHECK(colon != std::string::npos && colon >= hoursStart + 2);
    FUZZ_CHECK(total.size() == colon + 3);
    const std::string hours = total.substr(hoursStart, colon - hoursStart);
    const std::string minutes = total.substr(colon + 1);
    FUZZ_CHECK(
        std::all_of(hours.begin(), hours.end(), [](char c) { return c >= '0' && c <= '9'; }));
    FUZZ_CHECK(minutes[0] >= '0' && minutes[0] <= '5' && minutes[1] >= '0' && minutes[1] <= '9');
    const long long magnitude = std::stoll(hours) * 60 + std::stoll(minutes);
    FUZZ_CHECK((negative ? -magnitude : magnitude) == expected);

    // The industrial total keeps everything but the last two characters.
    const std::string industrial = timecalc::normalToDecimal(total);
    FUZZ_CHECK(industrial.size() == total.size());
    FUZZ_CHECK(industrial.compare(0, colon + 1, total, 0, colon + 1) == 0);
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

    // The text in pieces of four as the fields of a column, each piece's sign
    // taken from the display text; more than ten fields are fine here.
    std::vector<timecalc::Reading> readings;
    for (std::size_t start = 0; start < text.size(); start += 4) {
        const std::string sign(
            1, display.empty() ? '+' : display[readings.size() % display.size()]);
        readings.push_back(checkReading(text.substr(start, 4), sign));
    }
    checkTotal(readings);
    return 0;
}
