// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// How assistive technology sees a time field. The field shows its caret as
// one selected cell, so that typing overwrites it; read as a selection, a
// screen reader would call out "selected" and "unselected" for every digit.
// Here a one-cell selection is the caret standing on that cell with nothing
// selected, and only a wider selection (Shift+arrows, a drag, select all,
// entering by Tab) is a selection. The text is the line edit's six cells.
// Edits that assistive technology asks for go through the field's own rules:
// inserted text is typed, deleted cells are blanked by the Delete key.
class TMaskEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit TMaskEditAccessible(QLineEdit *field);

    // Makes Qt build this interface for every TMaskEdit. Call before the
    // first field exists; later calls do nothing.
    static void install();
    // Posts a caret event when the caret that assistive technology sees has
    // moved since the last report; call whenever the field has shown new
    // cells or a new selection.
    static void reportCaret(QLineEdit *field);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit *field() const;
    // A selection of several cells, as the user sees one.
    bool hasWideSelection() const;
    // The caret on a cell is that cell selected; at the end, nothing is.
    void select(int startOffset, int endOffset);
    // The x coordinate, in the field, of the boundary before `offset`.
    int boundaryX(int offset) const;

    // The caret position last reported by reportCaret, -1 when a selection
    // was reported instead, and the cells it was reported with.
    int m_reportedCaret = -1;
    QString m_reportedText;
};
