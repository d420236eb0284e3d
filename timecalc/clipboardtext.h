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
// sign, with white space around them or not, go in cell by cell from the
// caret, as typing those keys would put them (Cells). Any other text is read
// as times (Times): several lines, or one line with a separator, white space
// between digits, a letter or any other character, read by readColumn as a
// column of one line or more. Sign and white space are readColumn's. One
// line end at the very end is dropped first; an empty text is Cells.
enum class PasteKind { Cells, Times };
PasteKind pasteKindOf(std::string_view text);

// For Cells, what goes into the cells: the sign as "-" or "+" and the
// digits ("−0830 " gives "-0830"); nullopt for Times.
std::optional<std::string> pastedCells(std::string_view text);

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
    // An industrial number written with the locale's group separator.
    GroupedNumber,
    // A field's text with a blank that the field's check refuses.
    UnfinishedEntry,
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
    // The column whose units the times are in and where they count: the
    // column pasted into, or the other one for the text of its field.
    Column column = Column::Clock;
};

// Reads pasted text for one column, one line per row. Lines end at "\n",
// "\r\n" or "\r"; one line end at the very end of the text starts no
// further line. A line with a tab is a row of cells: the clock column takes
// the first, the industrial column the second (none is empty), the others
// are ignored. A blank cell (only white space) is nullopt. A cell is trimmed
// of white space (spaces, \v, \f and the space separators of Unicode, the
// no-break space U+00A0 and the narrow one U+202F among them) and of the
// invisible marks U+200E, U+200F and U+FEFF. A field's own text, as a copy
// from a time field holds it ("+_8:30", "-08.50": sign, two hour cells, the
// field's separator, two cells; a cell a digit, "_" or a space), is read as
// that field counts it, in its column: a clock separator (":" or
// clockSeparator) makes it clock time, "." industrial time, the column
// pasted into where both fit. The other column's text is read so only as
// the one line of the text; it is then in `column` of the reading. A blank
// in the hour units or after the separator is an UnfinishedEntry. Any other
// cell is read as an optional sign ("+", "-", or the minus signs U+2212 and
// U+2013) and:
//   clock:      "8", "8:30", "08:30", "8:30:00" with ":" or clockSeparator;
//               exactly two minute digits, seconds only "00"; or the
//               12-hour clock without a sign: "8:30 AM", "02:45:00PM",
//               "12:15 am" (00:15), "12:00 PM" (12:00), hours 1 to 12;
//   industrial: "8", "8,5", "8.50", ",5" (0,50) with ",", "." or
//               decimalSeparator; decimals after the second only zeros;
//               hours, groupSeparator and exactly three digits ("2.000"
//               in German, "2,000" in English) are a GroupedNumber.
// Hours go up to 99 (leading zeros allowed), minutes up to 59; only ASCII
// digits count as digits. Lines below the last row whose cell is blank are
// dropped; the first one with a value there is a NoRowLeft error. `times`
// never has more than rowsAvailable entries. Linear in the text; throws
// only when memory runs out.
ColumnReading readColumn(std::string_view text, Column column, std::string_view clockSeparator,
    std::string_view decimalSeparator, std::size_t rowsAvailable,
    std::string_view groupSeparator = {});

// The German message for the error box, in UTF-8, naming the line by its
// number (not in a text of one line) and its text and saying why nothing
// was pasted. Empty without an error.
std::string columnPasteMessage(const ColumnReading &reading, Column column);

} // namespace timecalc
