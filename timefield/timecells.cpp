// SPDX-License-Identifier: GPL-3.0-or-later

#include "timefield/timecells.h"

#include "timefield/timemask.h"

namespace {

// Word boundaries as a plain line edit finds them: runs of word characters
// or of these separators, with the white space after them.
bool isWordSeparator(QChar c)
{
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\t").contains(c);
}

// Starting in white space, the boundary is the end of that space. The blank "_" is no separator
// and so belongs to a word: in "+08:30" the stops from 0 are 1, 3, 4 and 6.
int nextWordBoundary(QStringView text, int pos)
{
    const int length = int(text.size());
    if (pos >= length)
        return length;
    if (text[pos].isSpace()) {
        while (pos < length && text[pos].isSpace())
            ++pos;
        return pos;
    }
    const bool separator = isWordSeparator(text[pos]);
    while (pos < length && !text[pos].isSpace() && isWordSeparator(text[pos]) == separator)
        ++pos;
    while (pos < length && text[pos].isSpace())
        ++pos;
    return pos;
}

// White space before the position is passed over first, then one run of the same kind: in "+08:30"
// the stops from 6 are 4, 3, 1 and 0.
int previousWordBoundary(QStringView text, int pos)
{
    while (pos > 0 && text[pos - 1].isSpace())
        --pos;
    if (pos == 0)
        return 0;
    const bool separator = isWordSeparator(text[pos - 1]);
    while (pos > 0 && !text[pos - 1].isSpace() && isWordSeparator(text[pos - 1]) == separator)
        --pos;
    return pos;
}

} // namespace

TimeCells::TimeCells()
{
    // The blanks must be in place before setMask(), which carries the old cells over; the null
    // characters of a fresh array would be laid in as spaces.
    m_cells.fill(Blank);
    setMask(timeMask(TimeNotation::Clock, TimeSign::Plus));
}

bool TimeCells::setMask(const QString &mask)
{
    if (mask == m_maskText)
        return false;
    if (!isTimeMask(mask))
        return false;

    // Taken before the mask changes and laid in again below. Digits keep their cells, since
    // fieldText() drops blanks at the left only, but a blank behind a filled cell comes back as a
    // space.
    const QString text = fieldText();
    m_maskText = mask;
    m_sign = signOf(mask) == TimeSign::Plus ? u'+' : u'-';
    m_clockMask = notationOf(mask) == TimeNotation::Clock;
    for (int cell = 0; cell < CellCount; ++cell)
        m_required[cell] = isDigitCell(cell) && maskPictureAt(mask, cell) == u'0';

    layFieldText(text);
    m_modified = false;
    // Makes the new mask part of the restore state, so revert() does not go back behind an
    // assigned mask.
    takeRestoreText();
    return true;
}

bool TimeCells::setMaskByUser(const QString &mask)
{
    if (mask == m_maskText || !isTimeMask(mask))
        return false;
    // setMask() would turn inner blanks into spaces, replace the restore state and clear the
    // modified flag. Saving these and putting them back keeps Escape able to undo the user's
    // change, mask included.
    const auto cells = m_cells;
    const auto restore = m_restore;
    const QString restoreMask = m_restoreMask;
    setMask(mask);
    m_cells = cells;
    m_restore = restore;
    m_restoreMask = restoreMask;
    m_modified = true;
    return true;
}

void TimeCells::setTimeSeparator(QChar separator)
{
    // Changes the shown literal and the character that type() and paste() match, while the mask
    // text stays as it is. An industrial mask shows "." regardless.
    m_timeSeparator = separator;
}

bool TimeCells::isDigitCell(int cell)
{
    return cell >= 0 && cell < CellCount && cell != SignCell && cell != SeparatorCell;
}

QChar TimeCells::literalAt(int cell) const
{
    // Any cell but the sign cell yields the separator, so callers must rule out digit cells first.
    if (cell == SignCell)
        return m_sign;
    return m_clockMask ? m_timeSeparator : QChar(u'.');
}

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

QString TimeCells::fieldText() const
{
    QString text;
    bool leading = true;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (!isDigitCell(cell))
            continue;
        const QChar c = m_cells[cell];
        // Leading blanks are dropped, later ones become spaces to hold their place: "+_8:3_" gives
        // "83 ", and four blank cells give an empty text. A space cell already ends the leading
        // run.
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
        QChar c = Blank;
        // A short text leaves the left cells blank, a long one loses its left end: "830" shows as
        // "_8:30", "12345" as "23:45".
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
    // Compared after laying in, so different texts can count as the same: an empty text and "____"
    // both leave four blanks. The modified flag and the restore state then survive.
    if (m_cells == before)
        return false;
    m_modified = false;
    takeRestoreText();
    return true;
}

void TimeCells::select(int anchor, int cursor)
{
    // Both ends are clamped separately and keep their order; a cursor left of the anchor records a
    // selection extended backwards.
    m_anchor = std::clamp(anchor, 0, int(EndPos));
    m_cursor = std::clamp(cursor, 0, int(EndPos));
}

void TimeCells::setSelection(int start, int length)
{
    if (length < 0) {
        start += length;
        length = -length;
    }
    // The start is clamped first so that the room left for the length cannot be negative. A start
    // of 4 with length -2 has become 2 with length 2 by now.
    start = std::clamp(start, 0, int(EndPos));
    length = std::clamp(length, 0, EndPos - start);
    select(start, start + length);
}

void TimeCells::placeCaret(int pos)
{
    pos = std::clamp(pos, 0, int(EndPos));
    select(pos, pos < EndPos ? pos + 1 : pos);
}

int TimeCells::nextDigitCell(int after) const
{
    // Steps over literals: from cell 2 the result is cell 4, from cell 5 it is EndPos.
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
    // Blanking a cell that is blank already does not count as a change, so Delete in an empty
    // field leaves it unmodified.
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

bool TimeCells::takesDigit(int cell, QChar digit) const
{
    // Hours are not limited here, so 99 can be entered. In an industrial field the same cell holds
    // tenths and takes 0 to 9.
    const bool aboveMinuteTens = m_clockMask && cell == MinuteTensCell && digit > u'5';
    return isDigitCell(cell) && isDigit(digit) && !aboveMinuteTens;
}

bool TimeCells::applySignKey(QChar key)
{
    return m_takesSignKeys && setSignByUser(key);
}

bool TimeCells::setSignByUser(QChar sign)
{
    if (sign != u'-' && sign != u'+')
        return false;
    const TimeNotation notation = m_clockMask ? TimeNotation::Clock : TimeNotation::Industrial;
    const int caret = caretPos();
    const bool wideSelection = selectionLength() > 1;
    if (!setMaskByUser(timeMask(notation, sign == u'-' ? TimeSign::Minus : TimeSign::Plus)))
        return false;
    // A selection of several cells, as after entering by Tab, stays whole:
    // narrowed to the sign cell it would swallow the first digit typed after
    // the sign key ("-0945" gave "-94:50").
    if (!wideSelection)
        placeCaret(caret);
    return true;
}

TimeCells::TypeResult TimeCells::type(QChar c)
{
    // Must come before the check of the minute tens, which would otherwise drop a sign key typed
    // with the caret there.
    if (m_takesSignKeys && (c == u'-' || c == u'+'))
        return applySignKey(c) ? TypeResult::Applied : TypeResult::Ignored;
    if (m_clockMask && caretPos() == MinuteTensCell && !(c >= u'0' && c <= u'5'))
        return TypeResult::Ignored;
    // The target is worked out before anything is blanked, so a digit that does not fit destroys
    // nothing: 7 typed over the selected ":30" of a clock field leaves the 30 standing.
    const int target = selectionLength() > 1 ? firstDigitCellFrom(selectionStart()) : caretPos();
    if (isDigit(c) && isDigitCell(target) && !takesDigit(target, c))
        return TypeResult::Ignored;
    if (selectionLength() > 1) {
        blankSelectedDigits();
        // With the whole field selected, this moves the caret from the sign cell to cell 1, where
        // the digit typed now belongs.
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
    // Looks no further than the next literal. A ":" typed at cell 1 or 2 of a clock field moves
    // the caret to cell 4; the digits passed over stay as they are.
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
    // With no digit cell to the left the caret goes to cell 1, so moving left does not end on the
    // sign.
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
        const int start = selectionStart();
        // The anchor goes to the right edge of the caret cell: from cell 2 this selects from 3
        // back to 1, which covers cells 1 and 2.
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
    // Anchoring behind the caret cell keeps it selected: from cell 2 the selection runs from 3
    // back to 0.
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
    if (isDigitCell(pos))
        setCell(pos, Blank);
    // The caret stays on the deleted cell instead of moving on. An empty caret left by a word move
    // becomes a selected cell here.
    placeCaret(pos);
}

void TimeCells::backspace()
{
    if (selectionLength() > 1) {
        deleteKey();
        return;
    }
    // The digit cell before the caret is blanked, not the caret cell itself; from cell 4 that is
    // cell 2, past the separator.
    const int previous = previousDigitCell(caretPos());
    if (previous == NoCell)
        return;
    setCell(previous, Blank);
    placeCaret(previous);
}

void TimeCells::moveByWord(bool forward, bool extend)
{
    const int start = selectionStart();
    const int length = selectionLength();
    int anchor = start;
    int from = start;
    if (extend) {
        // From the caret cell the selection grows past that cell.
        if (length <= 1) {
            // For "+08:30" with the caret on cell 2, extending forward selects 2 to 4, and
            // extending back selects from 3 to 1; the caret cell is inside both.
            anchor = forward ? start : start + length;
            from = forward ? start + length : start;
        } else {
            anchor = m_anchor;
            from = m_cursor;
        }
    }
    const QString shown = display();
    const int to = forward ? nextWordBoundary(shown, from) : previousWordBoundary(shown, from);
    select(extend ? anchor : to, to);
}

void TimeCells::dragSelect(int pressedCell, int cell)
{
    if (cell >= pressedCell)
        select(pressedCell, std::min(cell + 1, int(EndPos)));
    else
        select(std::min(pressedCell + 1, int(EndPos)), cell);
}

QChar TimeCells::characterAt(QStringView text, qsizetype &index)
{
    const QChar c = text[index++];
    if (c.isHighSurrogate() && index < text.size() && text[index].isLowSurrogate()) {
        ++index;
        return QChar::ReplacementCharacter;
    }
    return c;
}

QString TimeCells::selectedText() const
{
    return display().mid(selectionStart(), selectionLength());
}

QString TimeCells::cut()
{
    QString text = selectedText();
    // An empty selection must not reach deleteKey(), which would blank the cell behind an empty
    // caret although nothing was copied.
    if (!text.isEmpty())
        deleteKey();
    return text;
}

void TimeCells::paste(QStringView text)
{
    const int start = selectionStart();
    blankSelectedDigits();

    // Stops behind cell 5, so the length of the text does not matter.
    int cell = start;
    int lastFilled = NoCell;
    qsizetype index = 0;
    // A character that does not match a literal cell is kept for the next cell, so "0830" and
    // "08:30" pasted from cell 1 both give 08:30. A character that a digit cell cannot take is
    // used up and leaves a blank.
    while (cell < CellCount && index < text.size()) {
        qsizetype next = index;
        const QChar c = characterAt(text, next);
        if (isDigitCell(cell)) {
            m_cells[cell] = takesDigit(cell, c) ? c : Blank;
            lastFilled = cell;
            index = next;
        } else if (c == literalAt(cell)) {
            lastFilled = cell;
            index = next;
        }
        ++cell;
    }

    placeCaret(lastFilled == NoCell ? start : lastFilled + 1);
    // Blanking the selection made the cells modified where it changed them.
    if (lastFilled != NoCell)
        m_modified = true;
}

void TimeCells::revert()
{
    // Copied first because setMask() takes a new restore text from the cells as they stand.
    const auto restore = m_restore;
    if (m_restoreMask != m_maskText)
        setMask(m_restoreMask);
    m_cells = restore;
    m_modified = false;
}

int TimeCells::firstIncompleteCell() const
{
    for (int cell = 0; cell < CellCount; ++cell) {
        // Literal cells are not marked as required, so their unused entries in m_cells do not
        // matter.
        if (m_required[cell] && (m_cells[cell] == Blank || m_cells[cell] == u' '))
            return cell;
    }
    return NoCell;
}
