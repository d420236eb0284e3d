// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timecalc/column.h"
#include "timecalc/totals.h"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace timecalc {

// What a time field holds: its sign and its field text, the four digit
// cells without sign and separator ("0830"; blanks at the front dropped,
// other blanks as spaces).
struct FieldValue
{
    bool negative = false;
    std::string digits;

    friend bool operator==(const FieldValue &, const FieldValue &) = default;
};

// A time read from pasted text for one column. `hours` and `part` are
// magnitudes; `part` is minutes for the clock column and hundredths of an
// hour for the industrial one.
struct PastedTime
{
    bool negative;
    int hours;
    int part;

    friend bool operator==(const PastedTime &, const PastedTime &) = default;
};

// The rows of the converter and the rules that keep their totals exact,
// without any widget. Each row holds the values of its clock and its
// industrial field and which of the two counts: the one the user changed
// last, or none in a row the user has not changed since it was cleared.
// A row converts from the field that counts, so moving the focus never
// rewrites a typed value, and the totals add what the rows count exactly
// before rounding once. The window tells the model what the user did and
// shows the values the model gives back.
class TimeRows
{
public:
    // The one place of the number of rows; the window has as many.
    static constexpr int RowCount = 10;

    struct Row
    {
        FieldValue clock;
        FieldValue industrial;
        std::optional<Column> counted;

        const FieldValue &operator[](Column column) const
        {
            return column == Column::Clock ? clock : industrial;
        }
        FieldValue &operator[](Column column)
        {
            return column == Column::Clock ? clock : industrial;
        }

        friend bool operator==(const Row &, const Row &) = default;
    };

    // A field of the window: its row (0 to RowCount - 1) and column.
    struct FieldRef
    {
        int row;
        Column column;

        friend bool operator==(const FieldRef &, const FieldRef &) = default;
    };

    // What a step of the history did, and the field it concerns: the field
    // it changed, or for Löschen the field that had the focus, if any.
    enum class StepKind { Edit, Paste, Clear };
    struct StepInfo
    {
        StepKind kind;
        std::optional<FieldRef> field;

        friend bool operator==(const StepInfo &, const StepInfo &) = default;
    };

    // The history keeps at least this many steps; the oldest go first.
    static constexpr std::size_t HistoryLimit = 100;

    // Row 0 to RowCount - 1.
    const Row &row(int index) const;

    // A field received the focus: the row as it is now is what Escape's
    // undo in that field brings back, and what the user changes from here
    // until another field is entered is one step of the history.
    void enter(int row, Column column);
    // The user changed a field to `value`. A change of the sign alone, in a
    // row that counts its other field, changes the sign of the row and keeps
    // the size that field holds; any other change makes the field count and
    // converts the row from it.
    void edit(int row, Column column, const FieldValue &value);
    // A value given to the field as a whole (a pasted column): the field
    // counts and the row converts from it, as after typing the value.
    void assign(int row, Column column, const FieldValue &value);
    // The rows from `row` to the last, which a column pasted there can fill.
    static std::size_t rowsFrom(int row);
    // The value of a field that shows a pasted time: "0830", "-0125".
    static FieldValue fieldValueOf(const PastedTime &time);
    // A pasted column, one time or none for each row from `firstRow` down
    // (at most rowsFrom(firstRow)): each row with a time takes it as the
    // field's value, as by assign(); a row without one stays as it is.
    // Returns the number of rows that took a time. One step of the history,
    // with what was typed into the entered field before it; until the next
    // edit, undo, entering of a field or clear(), undoPaste() takes it back.
    // A paste that gave no row a time is no paste.
    std::size_t pasteColumn(
        int firstRow, Column column, const std::vector<std::optional<PastedTime>> &times);
    // A time with the column it counts in its row.
    struct CountedTime
    {
        Column column;
        PastedTime time;

        friend bool operator==(const CountedTime &, const CountedTime &) = default;
    };
    // Rows copied by this window and pasted back: from `firstRow` down, each
    // row takes its time in the column that the copied row counted, so the
    // round trip is exact whichever column the paste went into. A step and
    // undone as a pasted column is; returns the number of rows.
    std::size_t pasteRows(int firstRow, const std::vector<CountedTime> &rows);
    // Escape right after a pasted column: the rows exactly as before it,
    // what was being typed included, and the paste becomes the step to redo.
    // False when no paste is pending.
    bool undoPaste();
    // Escape's undo brought the field back to `value`: the row's other field
    // and which field counts come back as they were on entering, and the row
    // converts again. A complete entry taken back so becomes the step to
    // redo; where the field goes back past a paste, the undo is a step.
    void undoField(int row, Column column, const FieldValue &value);
    // A key was released in a field: the row converts from the field that
    // counts, or from that field in a row that counts none. A row that
    // counts a field was converted from it by the change that made it count.
    void convert(int row, Column column);
    // Löschen: every field empty and plus, no row counts, the totals blank.
    // A step, after the entry in progress when it is complete; `focus` is
    // the field that had the focus.
    void clear(std::optional<FieldRef> focus = std::nullopt);

    // The history of the rows. A change in progress (an entered field the
    // user changed) is the first to be taken back; a step taken back can be
    // redone until the next change. Each returns the step it took, or
    // nothing when there was none.
    std::optional<StepInfo> undoStep();
    std::optional<StepInfo> redoStep();
    // The steps that undoStep() and redoStep() would take now.
    std::optional<StepInfo> nextUndo() const;
    std::optional<StepInfo> nextRedo() const;

    // Whether the totals show a value: from the first conversion after
    // clear() on.
    bool totalsShown() const { return m_state.totalsShown; }
    // The exact sum of what the rows count.
    Units total() const;
    // Whether any row counts a value.
    bool anyCounted() const;
    // Whether a field value has every required digit: the hour's units and
    // both digits after the separator ("830" for "+_8:30").
    static bool isComplete(const FieldValue &value);

private:
    // Everything a step restores.
    struct State
    {
        std::array<Row, RowCount> rows {};
        bool totalsShown = false;

        friend bool operator==(const State &, const State &) = default;
    };
    struct Step
    {
        StepInfo info;
        State before;
        State after;
    };

    static void convertFrom(Row &row, Column column);
    Row &rowAt(int row);
    bool changePending() const { return m_state != m_committed; }
    // Whether the rows count the same values: rows that count nothing show
    // what their blanks convert to, which is no value of the user's.
    static bool countSame(const State &a, const State &b);
    // The change in progress becomes a step.
    void commitEdit();
    void pushStep(StepInfo info, const State &before);
    // Takes the newest step of `from`, shows the rows as `shown` of it has
    // them and keeps the step on `to`: undo and redo alike.
    std::optional<StepInfo> moveStep(
        std::deque<Step> &from, std::deque<Step> &to, State Step::*shown);
    // A change that alters no value the rows count (the conversion of a
    // blank row, the totals shown) becomes part of what is committed.
    void absorbChange();

    State m_state;
    // The rows as the last step left them: where the change in progress
    // began.
    State m_committed;
    std::optional<FieldRef> m_pendingField;
    std::array<Row, RowCount> m_onEntry {};
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    // The rows right before a pasted column, what was being typed included,
    // while Escape can take the paste back.
    std::optional<State> m_beforePaste;
};

} // namespace timecalc
