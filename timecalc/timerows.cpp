// SPDX-License-Identifier: GPL-3.0-or-later

#include "timecalc/timerows.h"

#include "timecalc/conversions.h"

#include <algorithm>
#include <cassert>

namespace timecalc {

const TimeRows::Row &TimeRows::row(int index) const
{
    assert(index >= 0 && index < RowCount);
    return m_state.rows[static_cast<std::size_t>(index)];
}

TimeRows::Row &TimeRows::rowAt(int row)
{
    assert(row >= 0 && row < RowCount);
    return m_state.rows[static_cast<std::size_t>(row)];
}

void TimeRows::enter(int row, Column column)
{
    commitEdit();
    m_beforePaste.reset();
    m_pendingField = FieldRef {row, column};
    m_onEntry[static_cast<std::size_t>(row)] = rowAt(row);
}

void TimeRows::edit(int row, Column column, const FieldValue &value)
{
    // An edit of another field than the one entered ends the change before.
    if (m_pendingField != FieldRef {row, column}) {
        commitEdit();
        m_pendingField = FieldRef {row, column};
    }
    m_beforePaste.reset();
    Row &r = rowAt(row);
    FieldValue &field = r[column];
    const bool signOnly = value.digits == field.digits && value.negative != field.negative;
    field = value;
    if (signOnly && r.counted == otherColumn(column)) {
        r[otherColumn(column)].negative = value.negative;
        m_state.totalsShown = true;
    } else {
        assign(row, column, value);
    }
}

void TimeRows::assign(int row, Column column, const FieldValue &value)
{
    Row &r = rowAt(row);
    r[column] = value;
    r.counted = column;
    convertFrom(r, column);
    m_state.totalsShown = true;
}

void TimeRows::undoField(int row, Column column, const FieldValue &value)
{
    m_beforePaste.reset();
    const State changed = m_state;
    Row &r = rowAt(row);
    const Row &onEntry = m_onEntry[static_cast<std::size_t>(row)];
    r.counted = onEntry.counted;
    r[column] = value;
    r[otherColumn(column)] = onEntry[otherColumn(column)];
    convertFrom(r, r.counted.value_or(column));
    m_state.totalsShown = true;
    m_pendingField = FieldRef {row, column};
    if (!countSame(m_state, m_committed)) {
        // Back past a paste made in the field: a change of its own.
        pushStep({StepKind::Edit, FieldRef {row, column}}, m_committed);
        return;
    }
    // A row back to counting nothing shows its conversion of blanks, and the
    // totals stay: no change of the user's.
    absorbChange();
    if (!countSame(changed, m_committed) && isComplete(changed.rows[std::size_t(row)][column])) {
        // A value the user typed in full stays one redo away, as an undone
        // step; the steps that were ahead of it are gone, as after any change.
        m_redo.assign(1, Step {{StepKind::Edit, FieldRef {row, column}}, m_committed, changed});
    }
}

void TimeRows::convert(int row, Column column)
{
    const bool pending = changePending();
    Row &r = rowAt(row);
    if (!r.counted)
        convertFrom(r, column);
    m_state.totalsShown = true;
    // Showing the totals where nobody changed anything is no change of the
    // user's.
    if (!pending)
        absorbChange();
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
    const State typed = m_state;
    std::size_t pasted = 0;
    int row = firstRow;
    for (const std::optional<PastedTime> &time : times) {
        if (time) {
            assign(row, column, fieldValueOf(*time));
            ++pasted;
        }
        ++row;
    }
    pushStep({StepKind::Paste, FieldRef {firstRow, column}}, m_committed);
    m_beforePaste = typed;
    return pasted;
}

std::size_t TimeRows::pasteRows(int firstRow, const std::vector<CountedTime> &rows)
{
    assert(rows.size() <= rowsFrom(firstRow));
    if (rows.empty())
        return 0;
    const State typed = m_state;
    int row = firstRow;
    for (const CountedTime &counted : rows)
        assign(row++, counted.column, fieldValueOf(counted.time));
    // The field pasted into: the one entered in that row, if any.
    const Column column = m_pendingField && m_pendingField->row == firstRow ? m_pendingField->column
                                                                            : rows.front().column;
    pushStep({StepKind::Paste, FieldRef {firstRow, column}}, m_committed);
    m_beforePaste = typed;
    return rows.size();
}

bool TimeRows::undoPaste()
{
    if (!m_beforePaste)
        return false;
    assert(!m_undo.empty() && m_undo.back().info.kind == StepKind::Paste);
    m_committed = m_undo.back().before;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    // What was being typed comes back as a change in progress.
    m_state = *m_beforePaste;
    m_beforePaste.reset();
    return true;
}

void TimeRows::clear(std::optional<FieldRef> focus)
{
    m_beforePaste.reset();
    // A complete entry is a step of its own before Löschen; an unfinished
    // one is dropped, as leaving the field would not have taken it.
    if (changePending() && m_pendingField &&
        isComplete(row(m_pendingField->row)[m_pendingField->column]))
        commitEdit();
    m_state = {};
    m_onEntry = {};
    if (countSame(m_state, m_committed))
        absorbChange();
    else
        pushStep({StepKind::Clear, focus}, m_committed);
}

bool TimeRows::countSame(const State &a, const State &b)
{
    return std::equal(
        a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), [](const Row &x, const Row &y) {
            return x.counted == y.counted && (!x.counted || x == y);
        });
}

void TimeRows::commitEdit()
{
    if (!changePending())
        return;
    if (m_pendingField && !countSame(m_state, m_committed))
        pushStep({StepKind::Edit, m_pendingField}, m_committed);
    else
        absorbChange();
}

void TimeRows::absorbChange()
{
    // The steps on either side show the rows as they are now, so that undo
    // and redo bring back exactly what was shown.
    if (!m_undo.empty() && m_undo.back().after == m_committed)
        m_undo.back().after = m_state;
    if (!m_redo.empty() && m_redo.back().before == m_committed)
        m_redo.back().before = m_state;
    m_committed = m_state;
}

void TimeRows::pushStep(StepInfo info, const State &before)
{
    m_redo.clear();
    m_undo.push_back(Step {info, before, m_state});
    if (m_undo.size() > HistoryLimit)
        m_undo.pop_front();
    m_committed = m_state;
}

std::optional<TimeRows::StepInfo> TimeRows::undoStep()
{
    return moveStep(m_undo, m_redo, &Step::before);
}

std::optional<TimeRows::StepInfo> TimeRows::redoStep()
{
    return moveStep(m_redo, m_undo, &Step::after);
}

std::optional<TimeRows::StepInfo> TimeRows::moveStep(
    std::deque<Step> &from, std::deque<Step> &to, State Step::*shown)
{
    commitEdit();
    m_beforePaste.reset();
    if (from.empty())
        return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    m_state = step.*shown;
    m_committed = m_state;
    const StepInfo info = step.info;
    to.push_back(std::move(step));
    if (to.size() > HistoryLimit)
        to.pop_front();
    return info;
}

std::optional<TimeRows::StepInfo> TimeRows::nextUndo() const
{
    if (changePending() && m_pendingField)
        return StepInfo {StepKind::Edit, m_pendingField};
    if (m_undo.empty())
        return std::nullopt;
    return m_undo.back().info;
}

std::optional<TimeRows::StepInfo> TimeRows::nextRedo() const
{
    // A change in progress would drop them.
    if (changePending() || m_redo.empty())
        return std::nullopt;
    return m_redo.back().info;
}

bool TimeRows::isComplete(const FieldValue &value)
{
    return value.digits.size() >= 3 && value.digits.find(' ') == std::string::npos;
}

Units TimeRows::total() const
{
    Units total = 0;
    for (const Row &r : m_state.rows) {
        if (r.counted == Column::Clock)
            total += unitsOf(readNormal(r.clock.digits, r.clock.negative));
        else if (r.counted == Column::Industrial)
            total += unitsOf(readDecimal(r.industrial.digits, r.industrial.negative));
    }
    return total;
}

bool TimeRows::anyCounted() const
{
    return std::any_of(
        m_state.rows.begin(), m_state.rows.end(), [](const Row &r) { return r.counted; });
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
