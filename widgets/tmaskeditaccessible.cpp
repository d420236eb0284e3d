// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/tmaskeditaccessible.h"

#include "widgets/tmaskedit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String(TMaskEdit::staticMetaObject.className()))
        return nullptr;
    auto *field = qobject_cast<QLineEdit *>(object);
    return field ? new TMaskEditAccessible(field) : nullptr;
}

} // namespace

TMaskEditAccessible::TMaskEditAccessible(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

void TMaskEditAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void TMaskEditAccessible::reportCaret(QLineEdit *field)
{
    // Without a listener Qt drops every event; no interface is needed then.
    if (!QAccessible::isActive())
        return;
    auto *self = dynamic_cast<TMaskEditAccessible *>(QAccessible::queryAccessibleInterface(field));
    if (!self)
        return;
    const int caret = self->hasWideSelection() ? -1 : self->cursorPosition();
    const QString shown = field->text();
    // New cells are set as a new text, and the line edit reports its caret
    // at the end of that text: the caret cell is reported again after them.
    if (caret == self->m_reportedCaret && shown == self->m_reportedText)
        return;
    self->m_reportedCaret = caret;
    self->m_reportedText = shown;
    // The line edit reports a changed selection itself. Its own caret events
    // stop while it shows the caret cell selected, so a moving caret cell
    // would go unheard.
    if (caret < 0)
        return;
    QAccessibleTextCursorEvent event(field, caret);
    QAccessible::updateAccessibility(&event);
}

QLineEdit *TMaskEditAccessible::field() const
{
    return static_cast<QLineEdit *>(widget());
}

bool TMaskEditAccessible::hasWideSelection() const
{
    return field()->selectionLength() > 1;
}

QAccessible::State TMaskEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

QString TMaskEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void *TMaskEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// --- Selection and caret ----------------------------------------------------

void TMaskEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || !hasWideSelection())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + field()->selectionLength();
}

int TMaskEditAccessible::selectionCount() const
{
    return hasWideSelection() ? 1 : 0;
}

void TMaskEditAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit has one selection: a new one replaces it.
    select(startOffset, endOffset);
}

void TMaskEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0 && hasWideSelection()) {
        const int start = field()->selectionStart();
        select(start, start);
    }
}

void TMaskEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        select(startOffset, endOffset);
}

int TMaskEditAccessible::cursorPosition() const
{
    const QLineEdit *edit = field();
    // The selected caret cell: the caret stands before it.
    if (edit->selectionLength() == 1)
        return edit->selectionStart();
    return edit->cursorPosition();
}

void TMaskEditAccessible::setCursorPosition(int position)
{
    select(position, position);
}

void TMaskEditAccessible::select(int startOffset, int endOffset)
{
    // The field follows the line edit's selection and keeps its cells.
    QLineEdit *edit = field();
    const int count = characterCount();
    const int start = std::clamp(startOffset, 0, count);
    const int end = std::clamp(endOffset, 0, count);
    if (start != end)
        edit->setSelection(start, end - start);
    else if (start < count)
        edit->setSelection(start, 1);
    else
        edit->setCursorPosition(start);
    reportCaret(edit);
}

// --- Text and geometry ------------------------------------------------------

QString TMaskEditAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = field()->text();
    const int start = std::clamp(startOffset, 0, int(shown.size()));
    const int end = std::clamp(endOffset, start, int(shown.size()));
    return shown.mid(start, end - start);
}

int TMaskEditAccessible::characterCount() const
{
    return int(field()->text().size());
}

int TMaskEditAccessible::boundaryX(int offset) const
{
    // Measured from the line edit's caret, which Qt places for the style,
    // the margins and the alignment.
    const QLineEdit *edit = field();
    const QString shown = edit->text();
    const QFontMetrics metrics(edit->font());
    const int caretX = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return caretX + metrics.horizontalAdvance(shown.left(offset)) -
        metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
}

QRect TMaskEditAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    const QLineEdit *edit = field();
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int left = boundaryX(offset);
    const QRect cell(left, caret.top(), boundaryX(offset + 1) - left, caret.height());
    return cell.translated(edit->mapToGlobal(QPoint(0, 0)));
}

int TMaskEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QLineEdit *edit = field();
    const QPoint pos = edit->mapFromGlobal(point);
    const int count = characterCount();
    if (count == 0 || !edit->rect().contains(pos))
        return -1;
    for (int offset = 0; offset < count - 1; ++offset) {
        if (pos.x() < boundaryX(offset + 1))
            return offset;
    }
    return count - 1;
}

void TMaskEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The six cells always fit the field: there is nothing to scroll.
    Q_UNUSED(startIndex);
    Q_UNUSED(endIndex);
}

QString TMaskEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One plain run: the cells carry no attributes of their own.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// --- Editing through the field's rules --------------------------------------

void TMaskEditAccessible::deleteText(int startOffset, int endOffset)
{
    if (startOffset >= endOffset)
        return;
    select(startOffset, endOffset);
    // The cells are blanked as the Delete key does; the release tells the
    // window, as a key of the user would.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(field(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(field(), &release);
}

void TMaskEditAccessible::insertText(int offset, const QString &text)
{
    // The field overwrites: inserting types over the cell at the offset.
    replaceText(offset, offset, text);
}

void TMaskEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (text.isEmpty()) {
        deleteText(startOffset, endOffset);
        return;
    }
    select(startOffset, endOffset);
    // Committed text is typed character by character, through the key-press
    // handler and the cell rules, as from an input method.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(field(), &typed);
}
