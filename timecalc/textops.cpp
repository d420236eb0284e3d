// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/textops.h"

#include <algorithm>

namespace timecalc {

namespace {

// Finds, cuts and replaces text by positions counted from 1, which leaves 0 free to mean "not
// found". Only replaceAll folds case; position compares exactly.
char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCopy(const std::string &text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), upperAscii);
    return upper;
}

} // namespace

std::size_t position(const std::string &sought, const std::string &text)
{
    if (sought.empty() || text.empty())
        return 0;
    const std::size_t found = text.find(sought);
    return found == std::string::npos ? 0 : found + 1;
}

std::string substring(const std::string &text, int start, int count)
{
    const std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    // substr throws for a start past the end, so that case returns early; a count running past the
    // end is just cut.
    if (count <= 0 || first >= text.size())
        return {};
    return text.substr(first, static_cast<std::size_t>(count));
}

std::string replaceAll(
    const std::string &text, const std::string &oldText, const std::string &newText)
{
    // An empty match would never move `copied` forward, so the loop would not end.
    if (oldText.empty())
        return text;
    // Folding keeps the length, so indexes found in the copy also fit `text`.
    const std::string upperText = upperCopy(text);
    const std::string upperOld = upperCopy(oldText);
    std::string result;
    std::size_t copied = 0;
    std::size_t found = upperText.find(upperOld);
    while (found != std::string::npos) {
        result.append(text, copied, found - copied);
        result += newText;
        // Resuming behind the match leaves inserted text unsearched: "a" to "aa" turns "aba" into
        // "aabaa".
        copied = found + oldText.size();
        found = upperText.find(upperOld, copied);
    }
    result.append(text, copied);
    return result;
}

} // namespace timecalc
