// SPDX-License-Identifier: GPL-3.0-or-later

// The strict and the lenient integer parse on arbitrary bytes: the strict one
// raises nothing but EConvertError, and exactly where the lenient one falls
// back; both agree with std::from_chars on the grammar "spaces, optional
// sign, digits" within 32 bits.

#include "fuzz/fuzzcheck.h"
#include "timecalc/timecalc.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<std::int32_t> reference(const std::string &text)
{
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    // from_chars takes a minus but no plus, and a plus may not precede a minus.
    if (text[start] == '+') {
        ++start;
        if (start < text.size() && text[start] == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const char *first = text.data() + start;
    const char *last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string text = textOf(data, size);
    const std::optional<std::int32_t> expected = reference(text);

    std::optional<std::int32_t> strict;
    try {
        strict = timecalc::toIntStrict(text);
    } catch (const timecalc::EConvertError &error) {
        // what() is a C string, so a zero byte in the text ends it there.
        const std::string message = "'" + text + "' ist kein g\xC3\xBCltiger Integerwert";
        FUZZ_CHECK(std::string_view(error.what()) == std::string_view(message.c_str()));
    }
    // Any other exception escapes and libFuzzer reports it.

    // Two different fallbacks tell a fallback from a parsed value that
    // happens to equal one of them.
    const std::int32_t withZero = timecalc::toIntOr(text, 0);
    const std::int32_t withOne = timecalc::toIntOr(text, 1);
    const bool fellBack = withZero == 0 && withOne == 1;

    FUZZ_CHECK(strict.has_value() == !fellBack);
    FUZZ_CHECK(strict == expected);
    if (strict)
        FUZZ_CHECK(withZero == *strict && withOne == *strict);
    return 0;
}
