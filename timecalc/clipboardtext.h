// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timecalc/column.h"
#include "timecalc/timerows.h"
#include "timecalc/totals.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace timecalc {

// The text side of copying and pasting times. Copied texts are plain numbers
// that a spreadsheet reads as such: no "+", no padding of industrial hours.
// Pasted text is read one line per row of a column. Every separator is an
// argument holding one UTF-8 character, as the locale gives it.

// "hh:mm" with at least two hour digits ("08:30", "-01:15", "999:50"). The
// sign comes from `negative` alone and only when the time is not zero, so
// "-00:00" copies as "00:00"; hours and minutes are taken as magnitudes.
std::string clockCopyText(bool negative, int hours, int minutes);

// Hours without padding, the separator and two decimals ("8,50", "-1,25",
// "0,00"), with "-" under the same rule as clockCopyText.
std::string decimalCopyText(
    bool negative, int hours, int hundredths, std::string_view decimalSeparator);

// The total rounded like industrialTotalText and written like
// decimalCopyText: "12,50", "-0,50"; a total that rounds to zero has no "-".
std::string decimalTotalCopyText(Units total, std::string_view decimalSeparator);

// What "Zeilen kopieren" puts on the clipboard: one line for each row that
// counts a value, in row order, each ended by "\n": the clock field as
// clockCopyText writes it, a tab, the industrial field as decimalCopyText
// writes it. Both as the rows show them; a field with a blank inside reads
// as zero, as the totals read it.
std::string rowsCopyText(const TimeRows &rows, std::string_view decimalSeparator);

// The private clipboard format that "Zeilen kopieren" puts beside the plain
// text: the rows exactly as they count, for a paste back into the window.
// One line for each line of rowsCopyText, each ended by "\n": "C" or "I"
// for the field that the row counts, "+" or "-", the hours, ":" and the
// minutes or hundredths of that field as the totals read it: "C+8:30",
// "I-0:01". A spreadsheet never sees it.
inline constexpr std::string_view RowsMimeType = "application/x-stundenwandler-rows";
std::string rowsPrivateText(const TimeRows &rows);

// The rows of a private text, each with the column it counts, when the
// plain text beside it is still what rowsCopyText writes for them; nullopt
// for a plain text that differs (another program's, or written for another
// decimal separator), for any private text that rowsPrivateText cannot have
// written, or one of more lines than rowsAvailable.
std::optional<std::vector<TimeRows::CountedTime>> readRowsPrivateText(std::string_view text,
    std::string_view plainText, std::string_view decimalSeparator, std::size_t rowsAvailable);

// How pasted text goes into a time field. Digits alone, after at most one
// "+" or "-", go in cell by cell from the caret, as typing those keys would
// put them (Cells). Any other text is read as times (Times): several lines,
// a tab, or one line with a separator, white space, a letter or any other
// character, read by readColumn as a column of one line or more. One line
// end at the very end is dropped first; an empty text is Cells.
enum class PasteKind { Cells, Times };
PasteKind pasteKindOf(std::string_view text);

// The text without one line end ("\n", "\r\n" or "\r") at its very end.
std::string_view withoutFinalLineEnd(std::string_view text);

enum class PasteProblem {
    NotATime,
    MoreThan99Hours,
    MoreThan59Minutes,
    MoreThanTwoDecimals,
    SecondsNotZero,
    // "AM" or "PM" with hours other than 1 to 12.
    NotTwelveHourClock,
    // "AM" or "PM" with a sign.
    SignWithDayPeriod,
    // A line with a value below the last row that can take one.
    NoRowLeft,
};

struct PasteError
{
    PasteProblem problem;
    // 1-based.
    std::size_t line;
    // The text has this one line: the message needs no line number.
    bool onlyLine;
    // The line for a message: at most 40 characters, ending in "…" when cut.
    // Control characters but tab, the line and paragraph separators, the
    // direction overrides and bytes that are not UTF-8 are each shown as
    // U+FFFD, so that the message stays one line of valid UTF-8; invisible
    // marks (direction marks, zero-width characters, the byte order mark)
    // are shown by their code, "<U+200E>", as one character.
    std::string lineText;
    // The rows there were, for NoRowLeft.
    std::size_t rowsAvailable;
};

// Either the times, one per line for the rows from the pasted field down
// (nullopt leaves that row as it is), or the first error in line order.
struct ColumnReading
{
    std::vector<std::optional<PastedTime>> times;
    std::optional<PasteError> error;
};

// Reads pasted text for one column, one line per row. Lines end at "\n",
// "\r\n" or "\r"; one line end at the very end of the text starts no
// further line. A line with a tab is a row of cells: the clock column takes
// the first, the industrial column the second (none is empty), the others
// are ignored. A blank cell (only white space) is nullopt. A cell is trimmed
// of spaces, \v, \f, no-break spaces and the invisible marks U+200E,
// U+200F and U+FEFF, then read as an optional sign ("+", "-", or the minus
// signs U+2212 and U+2013) and:
//   clock:      "8", "8:30", "08:30", "8:30:00" with ":" or clockSeparator;
//               exactly two minute digits, seconds only "00"; or the
//               12-hour clock without a sign: "8:30 AM", "02:45:00PM",
//               "12:15 am" (00:15), "12:00 PM" (12:00), hours 1 to 12;
//   industrial: "8", "8,5", "8.50", ",5" (0,50) with ",", "." or
//               decimalSeparator; decimals after the second only zeros.
// Hours go up to 99 (leading zeros allowed), minutes up to 59; only ASCII
// digits count as digits. Lines below the last row whose cell is blank are
// dropped; the first one with a value there is a NoRowLeft error. `times`
// never has more than rowsAvailable entries. Linear in the text; throws
// only when memory runs out.
ColumnReading readColumn(std::string_view text, Column column, std::string_view clockSeparator,
    std::string_view decimalSeparator, std::size_t rowsAvailable);

// The German message for the error box, in UTF-8, naming the line by its
// number (not in a text of one line) and its text and saying why nothing
// was pasted. Empty without an error.
std::string columnPasteMessage(const ColumnReading &reading, Column column);

} // namespace timecalc
