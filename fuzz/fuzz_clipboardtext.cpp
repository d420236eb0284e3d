// SPDX-License-Identifier: GPL-3.0-or-later

// A pasted column on arbitrary bytes. Input: one byte for the rows free
// (low four bits), the column and the separators (the high bit: with the
// group separator that goes with the decimal one), then the text. The
// reading is either times within their ranges, at most one per row, each of
// which copies and reads back as itself in the column it counts in, or an
// error whose line text is short, valid UTF-8 and one line. What goes into
// the cells is a sign at most and digits.

#include "fuzz/fuzzcheck.h"
#include "timecalc/timecalc.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// Counts the characters of valid UTF-8, or returns -1. Overlong forms,
// surrogates and code points above U+10FFFF are not valid.
long utf8Length(std::string_view text)
{
    long count = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 1;
        unsigned long codePoint = lead;
        if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0))
            return -1;
        if (lead >= 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
        }
        if (index + length > text.size())
            return -1;
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[index + next]);
            if ((byte & 0xC0u) != 0x80u)
                return -1;
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
        }
        const unsigned long lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < lowest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return -1;
        index += length;
        ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t rows = data[0] & 0x0Fu;
    const auto column =
        (data[0] & 0x10u) != 0 ? timecalc::Column::Industrial : timecalc::Column::Clock;
    const std::string_view clockSeparator = (data[0] & 0x20u) != 0 ? "." : ":";
    const bool arabic = (data[0] & 0x40u) != 0;
    const std::string_view decimalSeparator = arabic ? "\u066B" : ",";
    std::string_view groupSeparator;
    if ((data[0] & 0x80u) != 0)
        groupSeparator = arabic ? "\u066C" : ".";
    const std::string text = textOf(data + 1, size - 1);

    if (const std::optional<std::string> cells = timecalc::pastedCells(text)) {
        const bool hasSign = !cells->empty() && (cells->front() == '+' || cells->front() == '-');
        const std::size_t digits = hasSign ? 1 : 0;
        FUZZ_CHECK(cells->empty() || cells->size() > digits);
        FUZZ_CHECK(cells->find_first_not_of("0123456789", digits) == std::string::npos);
    }

    const timecalc::ColumnReading reading =
        timecalc::readColumn(text, column, clockSeparator, decimalSeparator, rows, groupSeparator);
    const std::string message = timecalc::columnPasteMessage(reading, column);

    if (reading.error) {
        const timecalc::PasteError &error = *reading.error;
        FUZZ_CHECK(reading.times.empty());
        FUZZ_CHECK(error.line >= 1);
        FUZZ_CHECK(error.rowsAvailable == rows);
        FUZZ_CHECK(error.problem != timecalc::PasteProblem::NoRowLeft || error.line > rows);
        FUZZ_CHECK(!error.onlyLine || error.line == 1);
        // An invisible mark is shown by its code, "<U+200E>", as one character.
        long codes = 0;
        std::size_t at = error.lineText.find("<U+");
        while (at != std::string::npos) {
            ++codes;
            at = error.lineText.find("<U+", at + 1);
        }
        const long shown = utf8Length(error.lineText);
        FUZZ_CHECK(shown >= 0 && shown - 7 * codes <= 40);
        for (const std::string_view mark : {"\u200E", "\u200F", "\uFEFF"})
            FUZZ_CHECK(error.lineText.find(mark) == std::string::npos);
        for (const char c : error.lineText)
            FUZZ_CHECK(c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F));
        FUZZ_CHECK(utf8Length(message) > 0);
        FUZZ_CHECK(message.find('\n') == std::string::npos);
        return 0;
    }

    FUZZ_CHECK(message.empty());
    FUZZ_CHECK(reading.times.size() <= rows);
    // Digits alone are no column: they go into the cells by position.
    if (timecalc::pasteKindOf(text) == timecalc::PasteKind::Cells)
        FUZZ_CHECK(reading.times.size() <= 1);
    // Only a field's text of one line counts in the other column.
    FUZZ_CHECK(reading.column == column || reading.times.size() == 1);
    const timecalc::Column counted = reading.column;
    const int parts = counted == timecalc::Column::Clock ? 60 : 100;
    for (const std::optional<timecalc::PastedTime> &time : reading.times) {
        if (!time)
            continue;
        FUZZ_CHECK(time->hours >= 0 && time->hours <= 99);
        FUZZ_CHECK(time->part >= 0 && time->part < parts);
        const std::string copied = counted == timecalc::Column::Clock
            ? timecalc::clockCopyText(time->negative, time->hours, time->part)
            : timecalc::decimalCopyText(time->negative, time->hours, time->part, decimalSeparator);
        const timecalc::ColumnReading again = timecalc::readColumn(
            copied, counted, clockSeparator, decimalSeparator, 1, groupSeparator);
        FUZZ_CHECK(!again.error && again.times.size() == 1 && again.times[0]);
        const bool zero = time->hours == 0 && time->part == 0;
        FUZZ_CHECK(again.times[0]->negative == (time->negative && !zero));
        FUZZ_CHECK(again.times[0]->hours == time->hours && again.times[0]->part == time->part);
    }
    return 0;
}
