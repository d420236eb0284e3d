// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/timerows.h"

#include "timecalc/conversions.h"

#include <algorithm>
#include <cassert>

namespace timecalc {

const TimeRows::Row &TimeRows::row(int index) const
{
    assert(index >= 0 && index < RowCount);
    return m_rows[static_cast<std::size_t>(index)];
}

void TimeRows::enter(int row)
{
    m_beforePaste.reset();
    const auto index = static_cast<std::size_t>(row);
    m_onEntry[index] = m_rows[index];
}

void TimeRows::edit(int row, Column column, const FieldValue &value)
{
    m_beforePaste.reset();
    Row &r = m_rows[static_cast<std::size_t>(row)];
    FieldValue &field = r[column];
    const bool signOnly = value.digits == field.digits && value.negative != field.negative;
    field = value;
    if (signOnly && r.counted == otherColumn(column)) {
        r[otherColumn(column)].negative = value.negative;
        m_totalsShown = true;
    } else {
        assign(row, column, value);
    }
}

void TimeRows::assign(int row, Column column, const FieldValue &value)
{
    Row &r = m_rows[static_cast<std::size_t>(row)];
    r[column] = value;
    r.counted = column;
    convertFrom(r, column);
    m_totalsShown = true;
}

void TimeRows::undo(int row, Column column, const FieldValue &value)
{
    m_beforePaste.reset();
    const auto index = static_cast<std::size_t>(row);
    Row &r = m_rows[index];
    const Row &onEntry = m_onEntry[index];
    r.counted = onEntry.counted;
    r[column] = value;
    r[otherColumn(column)] = onEntry[otherColumn(column)];
    convertFrom(r, r.counted.value_or(column));
    m_totalsShown = true;
}

void TimeRows::convert(int row, Column column)
{
    Row &r = m_rows[static_cast<std::size_t>(row)];
    if (!r.counted)
        convertFrom(r, column);
    m_totalsShown = true;
}

std::size_t TimeRows::rowsFrom(int row)
{
    assert(row >= 0 && row < RowCount);
    return static_cast<std::size_t>(RowCount - row);
}

FieldValue TimeRows::fieldValueOf(const PastedTime &time)
{
    const auto twoDigitsOf = [](int value) {
        return std::string {char('0' + value / 10 % 10), char('0' + value % 10)};
    };
    return {time.negative, twoDigitsOf(time.hours) + twoDigitsOf(time.part)};
}

std::size_t TimeRows::pasteColumn(
    int firstRow, Column column, const std::vector<std::optional<PastedTime>> &times)
{
    assert(times.size() <= rowsFrom(firstRow));
    // A paste of blanks alone changes nothing, and leaves the undo of an
    // earlier paste as it is.
    if (std::none_of(times.begin(), times.end(), [](const auto &time) { return time.has_value(); }))
        return 0;
    m_beforePaste = m_rows;
    m_totalsShownBeforePaste = m_totalsShown;
    std::size_t pasted = 0;
    int row = firstRow;
    for (const std::optional<PastedTime> &time : times) {
        if (time) {
            assign(row, column, fieldValueOf(*time));
            ++pasted;
        }
        ++row;
    }
    return pasted;
}

std::size_t TimeRows::pasteRows(int firstRow, const std::vector<CountedTime> &rows)
{
    assert(rows.size() <= rowsFrom(firstRow));
    if (rows.empty())
        return 0;
    m_beforePaste = m_rows;
    m_totalsShownBeforePaste = m_totalsShown;
    int row = firstRow;
    for (const CountedTime &counted : rows)
        assign(row++, counted.column, fieldValueOf(counted.time));
    return rows.size();
}

bool TimeRows::undoPaste()
{
    if (!m_beforePaste)
        return false;
    m_rows = *m_beforePaste;
    m_totalsShown = m_totalsShownBeforePaste;
    m_beforePaste.reset();
    return true;
}

void TimeRows::clear()
{
    m_beforePaste.reset();
    m_rows = {};
    m_onEntry = {};
    m_totalsShown = false;
}

Units TimeRows::total() const
{
    Units total = 0;
    for (const Row &r : m_rows) {
        if (r.counted == Column::Clock)
            total += unitsOf(readNormal(r.clock.digits, r.clock.negative));
        else if (r.counted == Column::Industrial)
            total += unitsOf(readDecimal(r.industrial.digits, r.industrial.negative));
    }
    return total;
}

bool TimeRows::anyCounted() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.counted; });
}

void TimeRows::convertFrom(Row &row, Column column)
{
    const FieldValue &from = row[column];
    FieldValue &to = row[otherColumn(column)];
    to.digits =
        column == Column::Clock ? normalToDecimal(from.digits) : decimalToNormal(from.digits);
    to.negative = from.negative;
}

} // namespace timecalc
