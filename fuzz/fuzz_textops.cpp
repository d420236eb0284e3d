// SPDX-License-Identifier: GPL-3.0-or-later

// Position search, substring and replace all on arbitrary bytes. Input: the
// text, a zero byte, the old text, a zero byte, the new text; the first two
// bytes also serve as start and count.

#include "fuzz/fuzzcheck.h"
#include "timecalc/timecalc.h"

#include <algorithm>
#include <cstdint>

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(const std::string &left, std::size_t at, const std::string &right)
{
    if (at + right.size() > left.size())
        return false;
    for (std::size_t index = 0; index < right.size(); ++index) {
        if (upper(left[at + index]) != upper(right[index]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string input = textOf(data, size);
    const std::size_t first = std::min(input.find('\0'), input.size());
    const std::size_t second =
        std::min(input.find('\0', std::min(first + 1, input.size())), input.size());
    const std::string text = input.substr(0, first);
    const std::string oldText =
        input.substr(std::min(first + 1, input.size()), second - std::min(first + 1, input.size()));
    const std::string newText = input.substr(std::min(second + 1, input.size()));
    const int start = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    const int count = size > 1 ? static_cast<std::int8_t>(data[1]) : 0;

    // Position: the first occurrence, counted from 1.
    const std::size_t found = timecalc::position(oldText, text);
    if (found == 0) {
        FUZZ_CHECK(oldText.empty() || text.find(oldText) == std::string::npos);
    } else {
        FUZZ_CHECK(!oldText.empty() && text.compare(found - 1, oldText.size(), oldText) == 0);
        FUZZ_CHECK(text.find(oldText) == found - 1);
    }

    // Substring: a piece of the text where it says, never longer than asked.
    const std::string piece = timecalc::substring(text, start, count);
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    FUZZ_CHECK(piece.size() <= static_cast<std::size_t>(std::max(count, 0)));
    if (!piece.empty())
        FUZZ_CHECK(text.compare(from, piece.size(), piece) == 0);
    if (count > 0 && from < text.size())
        FUZZ_CHECK(piece.size() == std::min<std::size_t>(count, text.size() - from));
    else
        FUZZ_CHECK(piece.empty());

    // Replace all: walk the result against the text. Each occurrence of the
    // old text (ignoring case, left to right, no overlap) is the new text in
    // the result; everything else is copied as it is.
    const std::string replaced = timecalc::replaceAll(text, oldText, newText);
    if (oldText.empty()) {
        FUZZ_CHECK(replaced == text);
        return 0;
    }
    std::size_t inText = 0;
    std::size_t inResult = 0;
    while (inText < text.size()) {
        if (sameIgnoringCase(text, inText, oldText)) {
            FUZZ_CHECK(replaced.compare(inResult, newText.size(), newText) == 0);
            inText += oldText.size();
            inResult += newText.size();
        } else {
            FUZZ_CHECK(inResult < replaced.size() && replaced[inResult] == text[inText]);
            ++inText;
            ++inResult;
        }
    }
    FUZZ_CHECK(inResult == replaced.size());
    return 0;
}
