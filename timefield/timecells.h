// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdlib>

// The six cells of a time field and its editing rules, without any widget:
// sign, two hour digits, separator, two minute (or hundredth) digits. Cells
// 0 and 3 are literals taken from the mask; the four digit cells hold a digit,
// the blank "_" or a space. The selection is kept as anchor and cursor
// positions between cells (0 to 6), as in a line edit; the caret position is
// the start of the selection.
class TimeCells
{
public:
    // The cells by name. Cells 4 and 5 hold the tenths and hundredths of an
    // hour in industrial time.
    enum Cell {
        SignCell = 0,
        HourTensCell = 1,
        HourUnitsCell = 2,
        SeparatorCell = 3,
        MinuteTensCell = 4,
        MinuteUnitsCell = 5,
    };
    enum { CellCount = 6, EndPos = 6, NoCell = -1 };

    static constexpr QChar Blank = u'_';
    // A clock mask writes ":" for the user's time separator.
    static constexpr QChar ClockSeparator = u':';

    // What became of a typed character. Ignored: nothing changed, and no
    // beep is due (behind the last cell, a digit that the cell cannot take).
    enum class TypeResult { Applied, Refused, Ignored };

    TimeCells();

    // Accepts the masks that isTimeMask() accepts. Returns false for any
    // other text and for the current mask; then nothing changes.
    bool setMask(const QString &mask);
    // A new mask chosen by the user (a sign key): the cells stay exactly as
    // they are, blanks included, and the change counts as the user's like a
    // typed digit. Same return value as setMask().
    bool setMaskByUser(const QString &mask);
    QString mask() const { return m_maskText; }

    // Whether a typed "-" or "+" switches the sign, as setMaskByUser() does.
    // Off, they are refused like any other character that no cell takes.
    void setTakesSignKeys(bool takes) { m_takesSignKeys = takes; }
    // A sign key ("-" or "+") of a field that takes them: setSignByUser().
    // False when the field takes no sign keys or `key` is no sign key.
    bool applySignKey(QChar key);
    // The user's sign ("-" or "+"): the sign cell switches, everything else
    // stays, and the caret cell is selected again (a selection of several
    // cells stays whole). False when the sign is already shown or `sign` is
    // none.
    bool setSignByUser(QChar sign);

    void setTimeSeparator(QChar separator);
    QChar timeSeparator() const { return m_timeSeparator; }

    QString display() const;
    QString fieldText() const;
    // The assignment: returns false when the display stays the same, in which
    // case nothing at all changed.
    bool setFieldText(QStringView text);

    static bool isDigitCell(int cell);
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    // One character of typed or pasted text, from `index`, which moves on
    // past it. A surrogate pair is one character outside the 16-bit range,
    // which no cell takes: it reads as U+FFFD.
    static QChar characterAt(QStringView text, qsizetype &index);
    QChar cellChar(int cell) const;

    // Selection.
    int anchor() const { return m_anchor; }
    int cursor() const { return m_cursor; }
    int selectionStart() const { return std::min(m_anchor, m_cursor); }
    int selectionLength() const { return std::abs(m_cursor - m_anchor); }
    int caretPos() const { return selectionStart(); }
    void select(int anchor, int cursor);
    void setSelection(int start, int length);
    // The caret as one selected cell, or the end position with nothing selected.
    void placeCaret(int pos);
    void selectAll() { select(0, EndPos); }

    // A key of the user that writes into a cell, a paste and a mask chosen
    // by the user make the cells modified; every assignment and revert() end
    // that.
    bool isModified() const { return m_modified; }
    // What revert() brings back: the cells and the mask as they are now.
    void takeRestoreText()
    {
        m_restore = m_cells;
        m_restoreMask = m_maskText;
    }

    // One typed character. A sign key of a field that takes them switches
    // the sign. The tens of the minutes of a clock field take 0 to 5 only:
    // with the caret there, any other character is dropped silently, and
    // another digit bound for that cell over a selection too, before anything
    // changes. Otherwise, over a selection of several cells those digit cells
    // are blanked first; then a digit fills the caret cell, the next literal
    // skips the caret past it, and anything else is refused.
    TypeResult type(QChar c);
    // Whether the digit may stand in that cell.
    bool takesDigit(int cell, QChar digit) const;

    // Editing keys.
    void moveLeft();
    void moveRight();
    void moveHome() { select(SignCell, SignCell + 1); }
    void moveEnd() { placeCaret(EndPos); }
    void extendLeft();
    void extendRight();
    void extendHome();
    void extendEnd();
    // By words, as in a plain line edit on the shown text. A move leaves an
    // empty caret between cells; selectCaretCell() then selects the cell
    // after it, as on the release of the key.
    void moveWordLeft() { moveByWord(false, false); }
    void moveWordRight() { moveByWord(true, false); }
    void extendWordLeft() { moveByWord(false, true); }
    void extendWordRight() { moveByWord(true, true); }
    void selectCaretCell() { placeCaret(caretPos()); }
    // A mouse drag: whole cells from the pressed one to the one under the
    // pointer, either way.
    void dragSelect(int pressedCell, int cell);
    void deleteKey();
    void backspace();

    // Clipboard.
    QString selectedText() const;
    // Blanks the selected digit cells as Delete does and returns what was
    // selected.
    QString cut();
    // By position: from the start of the selection, one character a cell.
    void paste(QStringView text);

    // Escape: back to the restore text and its mask, no longer modified.
    void revert();
    // Ends what Escape would undo: the cells as they are become the restore
    // text, and the field is no longer modified.
    void discardUndo()
    {
        takeRestoreText();
        m_modified = false;
    }
    // After the field's owner assigned pasted times: what revert() brings
    // back and whether the field is modified are again those of `earlier`,
    // the cells before the paste, and the field is modified also when
    // `changed` (the paste gave it a time). A paste is the user's change, and
    // the display on entering stays what Escape brings back in the end.
    void keepUndoOf(const TimeCells &earlier, bool changed)
    {
        m_restore = earlier.m_restore;
        m_restoreMask = earlier.m_restoreMask;
        m_modified = earlier.m_modified || changed;
    }

    // The first required digit cell that is blank or a space, or NoCell.
    int firstIncompleteCell() const;

private:
    QChar literalAt(int cell) const;
    int nextDigitCell(int after) const;
    int previousDigitCell(int before) const;
    int firstDigitCellFrom(int cell) const;
    void moveByWord(bool forward, bool extend);
    void setCell(int cell, QChar c);
    // Blanks the digit cells of the selection; a cell that changes makes
    // the field modified.
    void blankSelectedDigits();
    void layFieldText(QStringView text);

    QString m_maskText;
    QChar m_sign = u'+';
    bool m_clockMask = true;
    bool m_takesSignKeys = false;
    std::array<bool, CellCount> m_required {};

    QChar m_timeSeparator = ClockSeparator;
    // Digit cells hold their content; literal cells are left unused here and
    // shown from the mask.
    std::array<QChar, CellCount> m_cells {};
    std::array<QChar, CellCount> m_restore {};
    QString m_restoreMask;
    int m_anchor = 1;
    int m_cursor = 2;
    bool m_modified = false;
};
