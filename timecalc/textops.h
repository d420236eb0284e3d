// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

namespace timecalc {

// Text operations with positions counted from 1.

// Position of the first occurrence of `sought` in `text`, or 0 when there is
// none or either text is empty.
std::size_t position(const std::string &sought, const std::string &text);

// At most `count` characters from position `start` on. A start below 1 counts
// as 1 without shortening the count.
std::string substring(const std::string &text, int start, int count);

// Replaces every occurrence of `oldText`, left to right without overlap. The
// search ignores ASCII letter case; the rest of `text` is copied as it is.
std::string replaceAll(
    const std::string &text, const std::string &oldText, const std::string &newText);

} // namespace timecalc
