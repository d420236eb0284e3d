/*
 * Holds a time entry cell by cell and carries out the editing on it, with the sign and the
 * separator as fixed literals taken from the mask. A new mask is checked, unpacked into sign,
 * separator kind and required digits, and the digits already entered are laid in again from the
 * right. Typing, deleting and pasting share one selection, kept as anchor and cursor; a caret is a
 * selection of one cell, or an empty one at the end. A new mask, changed field text or a paste
 * also becomes the state that revert() brings back.
 */
#include "widgets/timecells.h"

namespace {

const QString defaultMask = QStringLiteral("!+90:00;0;_");

// The picture of a time field mask is "!" and one character per cell: the
// sign, "9" or "0" for the digit cells, ":" or "." for the separator; the
// settings ";0;_" follow. Checked by hand: the field is built twenty times at
// start-up, and a regular expression engine would cost more than the window.
bool isMaskPicture(QStringView mask)
{
    constexpr qsizetype pictureLength = 1 + TimeCells::CellCount;
    // The 4 is the length of ";0;_". The size is tested first, because mask[0] and sliced() need a
    // mask that long.
    if (mask.size() != pictureLength + 4 || mask[0] != u'!' ||
        mask.sliced(pictureLength) != u";0;_")
        return false;
    for (int cell = 0; cell < TimeCells::CellCount; ++cell) {
        const QChar c = mask[cell + 1];
        const bool fits = cell == TimeCells::SignCell ? (c == u'+' || c == u'-')
            : cell == TimeCells::SeparatorCell        ? (c == u':' || c == u'.')
                                                      : (c == u'9' || c == u'0');
        if (!fits)
            return false;
    }
    return true;
}

// The picture character of a cell, behind the leading "!".
QChar pictureAt(QStringView mask, int cell)
{
    return mask[cell + 1];
}

} // namespace

TimeCells::TimeCells()
{
    // Must come before setMask(), which reads the cells through fieldText(): a null character
    // there would count as entered and come back as a space.
    m_cells.fill(Blank);
    setMask(defaultMask);
    m_restore = m_cells;
    m_modified = false;
}

bool TimeCells::isValidMask(const QString &mask)
{
    return isMaskPicture(mask);
}

// False means that nothing was changed, whether the mask is the current one or not a valid one.
bool TimeCells::setMask(const QString &mask)
{
    if (mask == m_maskText)
        return false;
    if (!isMaskPicture(mask))
        return false;

    // An inner blank makes this trip as a space: the digit cells _ 8 _ 0 give "8 0", and cell 4
    // then holds a space.
    const QString text = fieldText();
    m_maskText = mask;
    m_sign = pictureAt(mask, SignCell);
    m_clockMask = pictureAt(mask, SeparatorCell) == ClockSeparator;
    for (int cell = 0; cell < CellCount; ++cell)
        m_required[cell] = isDigitCell(cell) && pictureAt(mask, cell) == u'0';

    layFieldText(text);
    m_modified = false;
    m_restore = m_cells;
    return true;
}

void TimeCells::setTimeSeparator(QChar separator)
{
    m_timeSeparator = separator;
}

bool TimeCells::isDigitCell(int cell)
{
    return cell >= 0 && cell < CellCount && cell != SignCell && cell != SeparatorCell;
}

QChar TimeCells::literalAt(int cell) const
{
    if (cell == SignCell)
        return m_sign;
    return m_clockMask ? m_timeSeparator : QChar(u'.');
}

// The entries of m_cells for the sign and the separator stay Blank, so their characters have to
// come from literalAt().
QChar TimeCells::cellChar(int cell) const
{
    return isDigitCell(cell) ? m_cells[cell] : literalAt(cell);
}

QString TimeCells::display() const
{
    QString text;
    text.reserve(CellCount);
    for (int cell = 0; cell < CellCount; ++cell)
        text.append(cellChar(cell));
    return text;
}

// Leading blanks are dropped, later ones become spaces so that the digits keep their distance from
// the right end: _ 8 3 0 gives "830", but 1 2 _ 0 gives "12 0".
QString TimeCells::fieldText() const
{
    QString text;
    bool leading = true;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (!isDigitCell(cell))
            continue;
        const QChar c = m_cells[cell];
        if (c == Blank && leading)
            continue;
        leading = false;
        text.append(c == Blank ? QChar(u' ') : c);
    }
    return text;
}

void TimeCells::layFieldText(QStringView text)
{
    // From the right: last character into cell 5, then 4, 2, 1. Only digits,
    // spaces and blanks can stand in a digit cell; anything else is laid in as
    // a space so that the cells stay intact whatever is assigned.
    qsizetype index = text.size();
    for (int cell = CellCount - 1; cell > 0; --cell) {
        if (!isDigitCell(cell))
            continue;
        // Text that runs out leaves the remaining left cells blank, and text that is too long
        // loses its first characters: "12345" is laid in as 2 3 4 5.
        QChar c = Blank;
        if (index > 0) {
            c = text[--index];
            if (!isDigit(c) && c != Blank)
                c = u' ';
        }
        m_cells[cell] = c;
    }
}

bool TimeCells::setFieldText(QStringView text)
{
    const auto before = m_cells;
    layFieldText(text);
    // Assigning what is already there keeps the modified flag and the restore state, so revert()
    // still works for the edits made so far.
    if (m_cells == before)
        return false;
    m_modified = false;
    m_restore = m_cells;
    return true;
}

void TimeCells::select(int anchor, int cursor)
{
    m_anchor = std::clamp(anchor, 0, int(EndPos));
    m_cursor = std::clamp(cursor, 0, int(EndPos));
}

void TimeCells::setSelection(int start, int length)
{
    if (length < 0) {
        start += length;
        length = -length;
    }
    // The start is clamped first, since the room for the length is counted from it. A start of 5
    // with length -2 selects cells 3 and 4.
    start = std::clamp(start, 0, int(EndPos));
    length = std::clamp(length, 0, EndPos - start);
    select(start, start + length);
}

void TimeCells::placeCaret(int pos)
{
    pos = std::clamp(pos, 0, int(EndPos));
    select(pos, pos < EndPos ? pos + 1 : pos);
}

// Without a further digit cell this gives EndPos, which is a caret position; previousDigitCell()
// gives NoCell, which callers must test for.
int TimeCells::nextDigitCell(int after) const
{
    for (int cell = after + 1; cell < CellCount; ++cell) {
        if (isDigitCell(cell))
            return cell;
    }
    return EndPos;
}

int TimeCells::previousDigitCell(int before) const
{
    for (int cell = before - 1; cell >= 0; --cell) {
        if (isDigitCell(cell))
            return cell;
    }
    return NoCell;
}

int TimeCells::firstDigitCellFrom(int cell) const
{
    return isDigitCell(cell) ? cell : nextDigitCell(cell);
}

void TimeCells::setCell(int cell, QChar c)
{
    if (m_cells[cell] != c) {
        m_cells[cell] = c;
        m_modified = true;
    }
}

void TimeCells::blankSelectedDigits()
{
    const int start = selectionStart();
    const int end = start + selectionLength();
    for (int cell = start; cell < end; ++cell) {
        if (isDigitCell(cell))
            setCell(cell, Blank);
    }
}

TimeCells::TypeResult TimeCells::type(QChar c)
{
    if (selectionLength() > 1) {
        // This is not taken back if the character is refused further down.
        blankSelectedDigits();
        placeCaret(firstDigitCellFrom(selectionStart()));
    }
    const int pos = caretPos();
    if (pos >= EndPos)
        return TypeResult::Ignored;

    if (!isDigitCell(pos)) {
        // A literal keeps its character; the typed one is used up here.
        m_modified = true;
        placeCaret(nextDigitCell(pos));
        return TypeResult::Applied;
    }
    if (isDigit(c)) {
        m_cells[pos] = c;
        m_modified = true;
        placeCaret(nextDigitCell(pos));
        return TypeResult::Applied;
    }
    // A character that matches the next literal jumps behind it without changing a cell: with ":"
    // as the separator, typing it in cell 1 or 2 puts the caret on cell 4. In cells 4 and 5 no
    // literal follows, so it is refused.
    for (int cell = pos + 1; cell < CellCount; ++cell) {
        if (isDigitCell(cell))
            continue;
        if (c != literalAt(cell))
            break;
        placeCaret(cell + 1);
        return TypeResult::Applied;
    }
    return TypeResult::Refused;
}

void TimeCells::moveLeft()
{
    const int previous = previousDigitCell(caretPos());
    // In front of the first digit cell there is only the sign, so the caret stays on or goes to
    // cell 1.
    placeCaret(previous == NoCell ? nextDigitCell(SignCell) : previous);
}

void TimeCells::moveRight()
{
    placeCaret(nextDigitCell(caretPos()));
}

// Extending from the caret cell keeps that cell inside the selection; once
// more than one cell is selected, the moving end goes one cell at a time.
void TimeCells::extendLeft()
{
    if (selectionLength() <= 1) {
        // The anchor goes behind the caret cell: from cell 2, anchor 3 and cursor 1 select cells 1
        // and 2. select() clamps the cursor at 0.
        const int start = selectionStart();
        select(start + selectionLength(), start - 1);
    } else {
        select(m_anchor, m_cursor - 1);
    }
}

void TimeCells::extendRight()
{
    if (selectionLength() <= 1) {
        const int start = selectionStart();
        select(start, start + selectionLength() + 1);
    } else {
        select(m_anchor, m_cursor + 1);
    }
}

void TimeCells::extendHome()
{
    if (selectionLength() <= 1)
        select(selectionStart() + selectionLength(), 0);
    else
        select(m_anchor, 0);
}

void TimeCells::extendEnd()
{
    if (selectionLength() <= 1)
        select(selectionStart(), EndPos);
    else
        select(m_anchor, EndPos);
}

void TimeCells::deleteKey()
{
    if (selectionLength() > 1) {
        blankSelectedDigits();
        placeCaret(firstDigitCellFrom(selectionStart()));
        return;
    }
    const int pos = caretPos();
    if (pos >= EndPos)
        return;
    // The other digits do not move up, and a literal stays as it is; the caret keeps its place.
    if (isDigitCell(pos))
        setCell(pos, Blank);
    placeCaret(pos);
}

void TimeCells::backspace()
{
    if (selectionLength() > 1) {
        deleteKey();
        return;
    }
    // Erases the digit cell before the caret, not the one under it, and steps over the separator:
    // from cell 4 it blanks cell 2.
    const int previous = previousDigitCell(caretPos());
    if (previous == NoCell)
        return;
    setCell(previous, Blank);
    placeCaret(previous);
}

QString TimeCells::selectedText() const
{
    return display().mid(selectionStart(), selectionLength());
}

QString TimeCells::cut()
{
    // Taken before deleteKey(), which blanks the cells and moves the selection.
    QString text = selectedText();
    if (!text.isEmpty())
        deleteKey();
    return text;
}

void TimeCells::paste(QStringView text)
{
    const int start = selectionStart();
    const int end = start + selectionLength();
    for (int cell = start; cell < end; ++cell) {
        if (isDigitCell(cell))
            m_cells[cell] = Blank;
    }

    // Stops behind cell 5, so the length of the text does not matter.
    int cell = start;
    int lastFilled = NoCell;
    qsizetype index = 0;
    while (cell < CellCount && index < text.size()) {
        QChar c = text[index];
        qsizetype width = 1;
        // A surrogate pair counts as one character, so it blanks a single digit cell instead of
        // two.
        if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            c = QChar::ReplacementCharacter;
            width = 2;
        }
        // A digit cell uses up a character whatever it is, but a literal does so only on a match.
        // From cell 1, "0830" and "08:30" therefore fill the same cells: the "3" of the first
        // waits while the separator is passed.
        if (isDigitCell(cell)) {
            m_cells[cell] = isDigit(c) ? c : Blank;
            lastFilled = cell;
            index += width;
        } else if (c == literalAt(cell)) {
            lastFilled = cell;
            index += width;
        }
        ++cell;
    }

    // Nothing was filled when the text is empty or the paste began at the end; the selected digits
    // are blank even so.
    placeCaret(lastFilled == NoCell ? start : lastFilled + 1);
    // A paste counts as a fresh value, so revert() returns to the pasted cells, not to those
    // before.
    m_modified = false;
    m_restore = m_cells;
}

void TimeCells::revert()
{
    m_cells = m_restore;
    m_modified = false;
}

// Spaces laid in for inner blanks count as missing too. With "!+90:00;0;_" cell 1 may stay blank,
// and the cells _ 8 _ 0 give 4.
int TimeCells::firstIncompleteCell() const
{
    for (int cell = 0; cell < CellCount; ++cell) {
        if (m_required[cell] && (m_cells[cell] == Blank || m_cells[cell] == u' '))
            return cell;
    }
    return NoCell;
}
