// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/clipboardtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace timecalc {

namespace {

// White space around a value beside the ASCII spaces: every space separator
// of Unicode, the no-break space of spreadsheets and the narrow no-break
// space that English time formats put before "AM" among them; and the marks
// that word processors and web pages leave invisibly around a value, the
// left-to-right and right-to-left marks and the byte order mark.
constexpr std::array<std::string_view, 19> Trimmed = {"\u00A0", "\u1680", "\u2000", "\u2001",
    "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u202F", "\u205F", "\u3000", "\u200E", "\u200F", "\uFEFF"};
// What word processors and web pages write for "-": the minus sign and the
// en dash.
constexpr std::array<std::string_view, 3> MinusSigns = {"-", "\u2212", "\u2013"};
constexpr std::string_view ReplacementCharacter = "\uFFFD";
constexpr std::string_view Ellipsis = "…";
constexpr std::size_t MaxShownCharacters = 40;
constexpr int MaxHours = 99;
constexpr int MaxMinutes = 59;
constexpr std::size_t PartDigits = 2;
// Digits between two group separators: "2.000", "1’250".
constexpr std::size_t GroupDigits = 3;

// The magnitude of an int without overflow at its lowest value.
std::uint64_t magnitudeOf(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? 0 - bits : bits;
}

std::string twoDigits(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    if (digits.size() < PartDigits)
        digits.insert(0, PartDigits - digits.size(), '0');
    return digits;
}

// "-" for a time below zero; zero has no sign whatever `negative` says.
std::string signOf(bool negative, std::uint64_t hours, std::uint64_t part)
{
    return negative && (hours != 0 || part != 0) ? "-" : "";
}

std::string decimalText(
    bool negative, std::uint64_t hours, std::uint64_t hundredths, std::string_view separator)
{
    std::string text = signOf(negative, hours, hundredths);
    text += std::to_string(hours);
    text += separator;
    text += twoDigits(hundredths);
    return text;
}

// Hands out the lines of a text one after the other, each without its line
// end. A line end at the very end starts no further line.
class LineReader
{
public:
    explicit LineReader(std::string_view text) : m_text(text) { }

    bool next(std::string_view &line)
    {
        if (m_position >= m_text.size())
            return false;
        const std::size_t end = m_text.find_first_of("\r\n", m_position);
        if (end == std::string_view::npos) {
            line = m_text.substr(m_position);
            m_position = m_text.size();
            return true;
        }
        line = m_text.substr(m_position, end - m_position);
        m_position = end + 1;
        if (m_text[end] == '\r' && m_position < m_text.size() && m_text[m_position] == '\n')
            ++m_position;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Spreadsheets put no-break spaces around numbers and English time formats
// a narrow one before "AM", so all of Trimmed goes too.
std::string_view trimmed(std::string_view cell)
{
    const auto trimFront = [&cell] {
        if (isSpaceByte(cell.front())) {
            cell.remove_prefix(1);
            return true;
        }
        for (const std::string_view mark : Trimmed) {
            if (cell.starts_with(mark)) {
                cell.remove_prefix(mark.size());
                return true;
            }
        }
        return false;
    };
    const auto trimBack = [&cell] {
        if (isSpaceByte(cell.back())) {
            cell.remove_suffix(1);
            return true;
        }
        for (const std::string_view mark : Trimmed) {
            if (cell.ends_with(mark)) {
                cell.remove_suffix(mark.size());
                return true;
            }
        }
        return false;
    };
    while (!cell.empty() && trimFront()) { }
    while (!cell.empty() && trimBack()) { }
    return cell;
}

// ASCII digits only: other scripts' digits are no digits here.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class DayPeriod { None, Am, Pm };

// "AM" or "PM" at the end of a clock cell, in any case, with or without
// white space before it; taken off the cell.
DayPeriod takeDayPeriod(std::string_view &cell)
{
    if (cell.size() < 2 || lowerAscii(cell.back()) != 'm')
        return DayPeriod::None;
    const char first = lowerAscii(cell[cell.size() - 2]);
    if (first != 'a' && first != 'p')
        return DayPeriod::None;
    cell.remove_suffix(2);
    cell = trimmed(cell);
    return first == 'a' ? DayPeriod::Am : DayPeriod::Pm;
}

std::string_view cellOf(std::string_view line, Column column)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return line;
    if (column == Column::Clock)
        return line.substr(0, tab);
    const std::string_view rest = line.substr(tab + 1);
    return rest.substr(0, rest.find('\t'));
}

// Reads a cell from the left: sign, digit runs and separators.
class CellScanner
{
public:
    explicit CellScanner(std::string_view cell) : m_rest(cell) { }

    bool atEnd() const { return m_rest.empty(); }

    // True for a minus sign; "+" and no sign are plus.
    bool sign()
    {
        if (m_rest.starts_with('+')) {
            m_rest.remove_prefix(1);
            m_signed = true;
            return false;
        }
        for (const std::string_view minus : MinusSigns) {
            if (m_rest.starts_with(minus)) {
                m_rest.remove_prefix(minus.size());
                m_signed = true;
                return true;
            }
        }
        return false;
    }

    // Whether sign() found a sign.
    bool isSigned() const { return m_signed; }

    // Whether the rest is the group separator and three digits: "2.000" is
    // two thousand where "." groups digits, never two hours.
    bool atGroupOfThree(std::string_view groupSeparator, std::string_view decimalSeparator) const
    {
        if (groupSeparator.empty() || groupSeparator == decimalSeparator ||
            !m_rest.starts_with(groupSeparator))
            return false;
        const std::string_view group = m_rest.substr(groupSeparator.size());
        return group.size() == GroupDigits && isDigits(group);
    }

    // ASCII digits only: other scripts' digits end the run.
    std::string_view digits()
    {
        std::size_t count = 0;
        while (count < m_rest.size() && isDigit(m_rest[count]))
            ++count;
        const std::string_view run = m_rest.substr(0, count);
        m_rest.remove_prefix(count);
        return run;
    }

    bool separator(std::initializer_list<std::string_view> separators)
    {
        for (const std::string_view separator : separators) {
            if (!separator.empty() && m_rest.starts_with(separator)) {
                m_rest.remove_prefix(separator.size());
                return true;
            }
        }
        return false;
    }

private:
    std::string_view m_rest;
    bool m_signed = false;
};

int digitValue(char digit)
{
    return digit - '0';
}

// The hours of a digit run, leading zeros allowed; nullopt above 99. Only
// the significant digits are looked at, so any length is safe.
std::optional<int> hoursOf(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 0;
    digits.remove_prefix(first);
    if (digits.size() > PartDigits)
        return std::nullopt;
    int value = 0;
    for (const char digit : digits)
        value = value * 10 + digitValue(digit);
    return value <= MaxHours ? std::optional<int>(value) : std::nullopt;
}

std::optional<PasteProblem> readClock(
    std::string_view cell, std::string_view clockSeparator, PastedTime &time)
{
    const DayPeriod period = takeDayPeriod(cell);
    CellScanner scanner(cell);
    time.negative = scanner.sign();
    const std::string_view hours = scanner.digits();
    std::string_view minutes = "00";
    std::string_view seconds = "00";
    if (scanner.separator({":", clockSeparator})) {
        minutes = scanner.digits();
        if (scanner.separator({":", clockSeparator}))
            seconds = scanner.digits();
    }
    if (!scanner.atEnd() || hours.empty() || minutes.size() != PartDigits ||
        seconds.size() != PartDigits)
        return PasteProblem::NotATime;
    std::optional<int> hourValue = hoursOf(hours);
    if (period != DayPeriod::None) {
        if (scanner.isSigned())
            return PasteProblem::SignWithDayPeriod;
        constexpr int HalfDay = 12;
        if (!hourValue || *hourValue < 1 || *hourValue > HalfDay)
            return PasteProblem::NotTwelveHourClock;
        // 12 AM is midnight, 12 PM noon.
        *hourValue %= HalfDay;
        if (period == DayPeriod::Pm)
            *hourValue += HalfDay;
    }
    if (!hourValue)
        return PasteProblem::MoreThan99Hours;
    const int minuteValue = digitValue(minutes[0]) * 10 + digitValue(minutes[1]);
    if (minuteValue > MaxMinutes)
        return PasteProblem::MoreThan59Minutes;
    if (seconds != "00")
        return PasteProblem::SecondsNotZero;
    time.hours = *hourValue;
    time.part = minuteValue;
    return std::nullopt;
}

// ",5" reads as 0,50, as a number is often written; "8," is no number.
std::optional<PasteProblem> readIndustrial(std::string_view cell, std::string_view decimalSeparator,
    std::string_view groupSeparator, PastedTime &time)
{
    CellScanner scanner(cell);
    time.negative = scanner.sign();
    const std::string_view hours = scanner.digits();
    // Before "," and "." are taken as the decimal separator, whichever the
    // locale groups with.
    if (!hours.empty() && scanner.atGroupOfThree(groupSeparator, decimalSeparator))
        return PasteProblem::GroupedNumber;
    const bool hasSeparator = scanner.separator({",", ".", decimalSeparator});
    const std::string_view decimals = hasSeparator ? scanner.digits() : std::string_view();
    if (!scanner.atEnd() || (hasSeparator ? decimals.empty() : hours.empty()))
        return PasteProblem::NotATime;
    const std::optional<int> hourValue = hoursOf(hours);
    if (!hourValue)
        return PasteProblem::MoreThan99Hours;
    // Zeros after the hundredths change nothing: "8,500" is 8,50 exactly.
    if (decimals.size() > PartDigits &&
        decimals.find_first_not_of('0', PartDigits) != std::string_view::npos)
        return PasteProblem::MoreThanTwoDecimals;
    int hundredths = 0;
    if (!decimals.empty())
        hundredths = digitValue(decimals[0]) * 10;
    if (decimals.size() > 1)
        hundredths += digitValue(decimals[1]);
    time.hours = *hourValue;
    time.part = hundredths;
    return std::nullopt;
}

// The text of a time field as a copy from it holds it ("+_8:30", "-08.50"):
// the sign, two hour cells, the separator, two cells of minutes or
// hundredths; a digit cell shows a digit, the blank "_" or a space.
constexpr std::size_t FieldCellBytes = 5;

bool isFieldCell(char c)
{
    return isDigit(c) || c == '_' || c == ' ';
}

bool isBlankCell(char c)
{
    return c == '_' || c == ' ';
}

// The column whose field shows `cell`, or nullopt for any other text. A
// separator that both columns show (a locale whose clock separator is ".")
// is read in the column pasted into.
std::optional<Column> fieldTextColumn(
    std::string_view cell, Column column, std::string_view clockSeparator)
{
    if (cell.size() <= FieldCellBytes || (cell[0] != '+' && cell[0] != '-'))
        return std::nullopt;
    const std::size_t end = cell.size();
    for (const std::size_t index : {std::size_t {1}, std::size_t {2}, end - 2, end - 1}) {
        if (!isFieldCell(cell[index]))
            return std::nullopt;
    }
    const std::string_view separator = cell.substr(3, end - FieldCellBytes);
    const bool clock = separator == ":" || separator == clockSeparator;
    const bool industrial = separator == ".";
    if (column == Column::Clock ? clock : industrial)
        return column;
    if (clock || industrial)
        return otherColumn(column);
    return std::nullopt;
}

// A field's text as that field counts it: the hour tens may be blank; the
// hour units and both cells after the separator may not, as the field's
// own check requires.
std::optional<PasteProblem> readFieldText(std::string_view cell, Column column, PastedTime &time)
{
    const std::size_t end = cell.size();
    if (isBlankCell(cell[2]) || isBlankCell(cell[end - 2]) || isBlankCell(cell[end - 1]))
        return PasteProblem::UnfinishedEntry;
    time.negative = cell[0] == '-';
    time.hours = (isBlankCell(cell[1]) ? 0 : digitValue(cell[1]) * 10) + digitValue(cell[2]);
    time.part = digitValue(cell[end - 2]) * 10 + digitValue(cell[end - 1]);
    if (column == Column::Clock && time.part > MaxMinutes)
        return PasteProblem::MoreThan59Minutes;
    return std::nullopt;
}

enum class Shown { AsItIs, Replaced, ByCode };

struct FrontCharacter
{
    std::size_t length;
    Shown shown;
    char32_t codePoint;
};

bool isInvisibleMark(char32_t codePoint)
{
    return (codePoint >= 0x200B && codePoint <= 0x200F) || codePoint == 0x2060 ||
        codePoint == 0xFEFF;
}

// The UTF-8 character at the front of `text`: its byte length and how a
// message shows it. A byte that starts no valid character is one character
// of its own, shown replaced; so are the control characters other than tab
// and the characters that break or turn the line (U+2028, U+2029 and the
// bidirectional embeddings, overrides and isolates). Invisible marks are
// shown by their code.
FrontCharacter frontCharacter(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80)
        return {1, lead == '\t' || (lead >= 0x20 && lead != 0x7F) ? Shown::AsItIs : Shown::Replaced,
            lead};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return {1, Shown::Replaced, lead};
    }
    if (text.size() < length)
        return {1, Shown::Replaced, lead};
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0u) != 0x80u)
            return {1, Shown::Replaced, lead};
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {1, Shown::Replaced, lead};
    const bool control = codePoint <= 0x9F || codePoint == 0x2028 || codePoint == 0x2029 ||
        (codePoint >= 0x202A && codePoint <= 0x202E) ||
        (codePoint >= 0x2066 && codePoint <= 0x2069);
    if (control)
        return {length, Shown::Replaced, codePoint};
    return {length, isInvisibleMark(codePoint) ? Shown::ByCode : Shown::AsItIs, codePoint};
}

// "<U+200E>": four hexadecimal digits are enough for the invisible marks.
std::string codeOf(char32_t codePoint)
{
    constexpr std::string_view Hex = "0123456789ABCDEF";
    std::string code = "<U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        code += Hex[(codePoint >> static_cast<unsigned>(shift)) & 0xFu];
    return code + ">";
}

std::string shownLine(std::string_view line)
{
    std::string shown;
    std::size_t count = 0;
    std::size_t sizeBeforeLast = 0;
    std::size_t position = 0;
    while (position < line.size()) {
        if (count == MaxShownCharacters) {
            shown.resize(sizeBeforeLast);
            shown += Ellipsis;
            break;
        }
        const FrontCharacter character = frontCharacter(line.substr(position));
        switch (character.shown) {
        case Shown::AsItIs:
            shown += line.substr(position, character.length);
            break;
        case Shown::Replaced:
            shown += ReplacementCharacter;
            break;
        case Shown::ByCode:
            shown += codeOf(character.codePoint);
            break;
        }
        position += character.length;
        ++count;
        if (count == MaxShownCharacters - 1)
            sizeBeforeLast = shown.size();
    }
    return shown;
}

ColumnReading failure(PasteProblem problem, std::size_t line, bool onlyLine, std::string_view text,
    std::size_t rowsAvailable)
{
    return {{}, PasteError {problem, line, onlyLine, shownLine(text), rowsAvailable}};
}

std::string freeRowsText(std::size_t rows)
{
    if (rows == 0)
        return "Ab diesem Feld ist keine Zeile frei.";
    if (rows == 1)
        return "Ab diesem Feld ist nur noch eine Zeile frei.";
    return "Ab diesem Feld sind nur noch " + std::to_string(rows) + " Zeilen frei.";
}

} // namespace

std::string clockCopyText(bool negative, int hours, int minutes)
{
    const std::uint64_t hourMagnitude = magnitudeOf(hours);
    const std::uint64_t minuteMagnitude = magnitudeOf(minutes);
    return signOf(negative, hourMagnitude, minuteMagnitude) + twoDigits(hourMagnitude) + ":" +
        twoDigits(minuteMagnitude);
}

std::string decimalCopyText(
    bool negative, int hours, int hundredths, std::string_view decimalSeparator)
{
    return decimalText(negative, magnitudeOf(hours), magnitudeOf(hundredths), decimalSeparator);
}

std::string decimalTotalCopyText(Units total, std::string_view decimalSeparator)
{
    const Units hundredths = roundedHundredths(total);
    const std::uint64_t magnitude = magnitudeOf(hundredths);
    return decimalText(hundredths < 0, magnitude / 100, magnitude % 100, decimalSeparator);
}

std::string rowsCopyText(const TimeRows &rows, std::string_view decimalSeparator)
{
    std::string text;
    for (int index = 0; index < TimeRows::RowCount; ++index) {
        const TimeRows::Row &row = rows.row(index);
        if (!row.counted)
            continue;
        const Reading clock = readNormal(row.clock.digits, row.clock.negative);
        const DecimalReading industrial =
            readDecimal(row.industrial.digits, row.industrial.negative);
        text += clockCopyText(row.clock.negative, clock.hours, clock.minutes);
        text += '\t';
        text += decimalCopyText(
            row.industrial.negative, industrial.hours, industrial.hundredths, decimalSeparator);
        text += '\n';
    }
    return text;
}

std::string rowsPrivateText(const TimeRows &rows)
{
    std::string text;
    for (int index = 0; index < TimeRows::RowCount; ++index) {
        const TimeRows::Row &row = rows.row(index);
        if (!row.counted)
            continue;
        const FieldValue &value = (*row.counted == Column::Clock) ? row.clock : row.industrial;
        std::int64_t hours = 0;
        std::int64_t part = 0;
        if (*row.counted == Column::Clock) {
            const Reading reading = readNormal(value.digits, value.negative);
            hours = reading.hours;
            part = reading.minutes;
        } else {
            const DecimalReading reading = readDecimal(value.digits, value.negative);
            hours = reading.hours;
            part = reading.hundredths;
        }
        text += *row.counted == Column::Clock ? 'C' : 'I';
        text += value.negative ? '-' : '+';
        text += std::to_string(magnitudeOf(hours)) + ":" + std::to_string(magnitudeOf(part)) + "\n";
    }
    return text;
}

std::optional<std::vector<TimeRows::CountedTime>> readRowsPrivateText(std::string_view text,
    std::string_view plainText, std::string_view decimalSeparator, std::size_t rowsAvailable)
{
    // Strict: this window wrote it, so anything else is someone else's.
    const auto number = [](std::string_view digits, int limit) -> std::optional<int> {
        if (digits.empty() || digits.size() > PartDigits ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int value = 0;
        for (const char digit : digits)
            value = value * 10 + digitValue(digit);
        return value < limit ? std::optional<int>(value) : std::nullopt;
    };
    std::vector<TimeRows::CountedTime> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos || rows.size() == rowsAvailable)
            return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t colon = line.find(':');
        if (line.size() < 2 || (line[0] != 'C' && line[0] != 'I') ||
            (line[1] != '+' && line[1] != '-') || colon == std::string_view::npos)
            return std::nullopt;
        const Column column = line[0] == 'C' ? Column::Clock : Column::Industrial;
        const std::optional<int> hours = number(line.substr(2, colon - 2), MaxHours + 1);
        const std::optional<int> part =
            number(line.substr(colon + 1), column == Column::Clock ? MaxMinutes + 1 : 100);
        if (!hours || !part)
            return std::nullopt;
        rows.push_back({column, PastedTime {line[1] == '-', *hours, *part}});
    }
    TimeRows copied;
    copied.pasteRows(0, rows);
    if (rowsCopyText(copied, decimalSeparator) != plainText)
        return std::nullopt;
    return rows;
}

std::string_view withoutFinalLineEnd(std::string_view text)
{
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    else if (text.ends_with('\n') || text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string> pastedCells(std::string_view text)
{
    const std::string_view line = withoutFinalLineEnd(text);
    if (line.empty())
        return std::string();
    // The sign, the white space and the digits that readColumn knows.
    CellScanner scanner(trimmed(line));
    const bool negative = scanner.sign();
    const std::string_view digits = scanner.digits();
    if (digits.empty() || !scanner.atEnd())
        return std::nullopt;
    std::string cells;
    if (scanner.isSigned())
        cells += negative ? '-' : '+';
    cells += digits;
    return cells;
}

PasteKind pasteKindOf(std::string_view text)
{
    return pastedCells(text) ? PasteKind::Cells : PasteKind::Times;
}

ColumnReading readColumn(std::string_view text, Column column, std::string_view clockSeparator,
    std::string_view decimalSeparator, std::size_t rowsAvailable, std::string_view groupSeparator)
{
    ColumnReading reading;
    reading.column = column;
    LineReader lines(text);
    std::string_view line;
    std::size_t number = 0;
    const bool onlyLine = [text] {
        LineReader count(text);
        std::string_view skipped;
        return count.next(skipped) && !count.next(skipped);
    }();
    while (lines.next(line)) {
        ++number;
        const std::string_view cell = trimmed(cellOf(line, column));
        // Blank lines below the last row change nothing; a spreadsheet copy
        // often ends in some.
        if (number > rowsAvailable) {
            if (cell.empty())
                continue;
            return failure(PasteProblem::NoRowLeft, number, onlyLine, line, rowsAvailable);
        }
        if (cell.empty()) {
            reading.times.emplace_back();
            continue;
        }
        PastedTime time {};
        std::optional<PasteProblem> problem;
        // A field's text of the other column counts there when it is all
        // there is: what a copy from that field holds.
        const std::optional<Column> field = fieldTextColumn(cell, column, clockSeparator);
        if (field && (*field == column || onlyLine)) {
            reading.column = *field;
            problem = readFieldText(cell, *field, time);
        } else if (column == Column::Clock) {
            problem = readClock(cell, clockSeparator, time);
        } else {
            problem = readIndustrial(cell, decimalSeparator, groupSeparator, time);
        }
        if (problem)
            return failure(*problem, number, onlyLine, line, rowsAvailable);
        reading.times.emplace_back(time);
    }
    return reading;
}

std::string columnPasteMessage(const ColumnReading &reading, Column column)
{
    if (!reading.error)
        return {};
    const PasteError &error = *reading.error;
    const std::string invalid =
        std::string("ist keine gültige ") + (column == Column::Clock ? "Uhrzeit" : "Industriezeit");
    std::string message = error.onlyLine
        ? "„" + error.lineText + "“ "
        : "Zeile " + std::to_string(error.line) + " („" + error.lineText + "“) ";
    switch (error.problem) {
    case PasteProblem::NotATime:
        message += invalid + ".";
        break;
    case PasteProblem::MoreThan99Hours:
        message += invalid + ": mehr als 99 Stunden.";
        break;
    case PasteProblem::MoreThan59Minutes:
        message += invalid + ": mehr als 59 Minuten.";
        break;
    case PasteProblem::MoreThanTwoDecimals:
        message += invalid + ": mehr als zwei Nachkommastellen.";
        break;
    case PasteProblem::SecondsNotZero:
        message += invalid + ": Sekunden müssen „00“ sein.";
        break;
    case PasteProblem::NotTwelveHourClock:
        message += invalid + ": mit AM oder PM gehen die Stunden von 1 bis 12.";
        break;
    case PasteProblem::SignWithDayPeriod:
        message += invalid + ": eine Uhrzeit mit AM oder PM hat kein Vorzeichen.";
        break;
    case PasteProblem::GroupedNumber:
        message += invalid + ": eine Zahl mit Tausendertrennzeichen.";
        break;
    case PasteProblem::UnfinishedEntry:
        message += invalid + ": die Eingabe ist unvollständig.";
        break;
    case PasteProblem::NoRowLeft:
        message += "passt nicht mehr hinein: " + freeRowsText(error.rowsAvailable);
        break;
    }
    message += " Es wurde nichts eingefügt.";
    return message;
}

} // namespace timecalc
