// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timefield/timecells.h"
#include "widgets/fieldkeys.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class TextRoom;

// A one-line field with a six-cell time mask: sign, two hour digits,
// separator, two minute (or hundredth) digits, e.g. "+08:30" or "-08.50".
// The cells change only by the masked-edit rules of this class: typing
// overwrites one cell at a time, literal cells never change, and a modified
// field with a blank required digit refuses to be left. The display lives in
// QLineEdit's text, so painting and accessibility show it as it is; all
// editing goes through this class, never through QLineEdit's own editing.
// Its keys are listed in fieldkeys.h, its cell rules in TimeCells, and the
// check on leaving it in FocusLeaveCheck.
class TMaskEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum { CellCount = TimeCells::CellCount, EndPos = TimeCells::EndPos };

    static const QString entryErrorMessage;

    explicit TMaskEdit(QWidget *parent = nullptr);
    ~TMaskEdit() override;

    // The four digit cells without literals; blanks at the front dropped,
    // other blanks as spaces ("+_8:3_" reads "83 ").
    QString fieldText() const;
    // Lays the text into the digit cells from the right; never checks. A
    // character that no digit cell can hold is laid in as a space. An equal
    // display changes nothing; otherwise the field is no longer modified and
    // the new display is what Escape brings back.
    void setFieldText(const QString &text);

    QString editMask() const;
    // Takes one of the time field masks ("!+90:00;0;_", "!-90.00;0;_", ...)
    // and keeps the digits in their cells; any other text is refused with a
    // warning and the field keeps its mask. Like setFieldText, a new mask
    // ends the modified state.
    void setEditMask(const QString &mask);

    // The field's sign: the "-" or "+" of its mask. A new sign, like a new
    // mask, ends the modified state and is what Escape brings back.
    bool isNegative() const;
    void setNegative(bool negative);

    // Whether "-" and "+" typed into the field switch its sign. A sign key
    // is the user's change: the cells stay as they are, blanks included, and
    // the field is modified as by a typed digit. Off by default: the keys
    // are refused with a beep like any other character no cell takes.
    void setTakesSignKeys(bool takes);

    // What Escape would bring back becomes the display as it is now, and
    // the field is no longer modified.
    void discardUndo();
    // Whether Escape, or Ctrl+Z, takes something back in the field: a change
    // since it was entered, or a paste right before; and whether that is
    // the paste.
    bool canUndo() const;
    bool undoesPaste() const { return m_beforePaste.has_value(); }
    // Takes it back as Escape does, as one editing action of the user.
    void undoEntry();

    // The six cells as shown, blanks as "_".
    QString displayText() const;
    // What a clock field shows between hours and minutes: the user's time
    // separator.
    QChar timeSeparator() const;

    // Start of the selection, 0 to 6.
    int caretPos() const;
    // Selects exactly `length` cells from `start`.
    void setSelection(int start, int length);

    bool isModified() const;
    // Every required digit cell holds a digit.
    bool isComplete() const;

    // The key-press hook: called for every character typed while the field
    // has the focus, and for the sign of a pasted text of digits, before the
    // field applies it; setting `key` to the null character discards it.
    // Control characters arrive too (8, 13, 3, 22, 24, 27). The window sets
    // none; tests do.
    using KeyPressHandler = std::function<void(TMaskEdit *sender, QChar &key)>;
    void setOnKeyPress(KeyPressHandler handler);

    // What became of pasted times: taken, giving this field a time (Taken)
    // or only rows below it (TakenBelow), both shown by the handler; nothing
    // to paste (Unchanged); or refused (the field beeps and changes nothing;
    // the handler has said why).
    enum class PasteOutcome { Taken, TakenBelow, Unchanged, Refused };
    // The paste hook, for a paste by keys or the edit menu of text that is
    // read as times (timecalc::pasteKindOf): the field has no rows, so the
    // owner reads the text and fills its rows. Digits alone never reach it:
    // the field lays them into its cells. Without a handler, times are
    // refused with a beep. A paste that the handler took is one step of the
    // user's: Escape right after it brings back the cells and the modified
    // state from before the paste and emits pasteUndone; a further Escape
    // undoes what was typed before it. A field that the paste gave a time is
    // modified; one it left alone is only if it was before.
    using PasteHandler = std::function<PasteOutcome(TMaskEdit *sender, const QString &text)>;
    void setOnPaste(PasteHandler handler);

    // Commands of the field's owner, shown at the end of its edit menu after
    // a separator as they are when it opens (text, enabled and checked
    // state); choosing one triggers the owner's action.
    void setMenuCommands(const QList<QAction *> &commands);

    // Checks the required digit cells as on leaving the field; an unmodified
    // field always passes. On failure the caret goes to the failing cell, the
    // field beeps and emits entryError.
    bool validateEdit();

signals:
    // Every release of a key while the field has the focus.
    void keyUp(TMaskEdit *sender, int key, Qt::KeyboardModifiers modifiers);
    // The display changed through the user's editing: a typed character,
    // Delete, Backspace, a cut or a paste, or a new mask that the key-press
    // handler assigned for a sign key. Emitted once the action has been
    // handled in full; setFieldText and setEditMask called from outside an
    // action emit nothing.
    void edited(TMaskEdit *sender);
    // The field received the focus and took its display as what Escape
    // brings back (not after a failed check, where the earlier one stays).
    void entered(TMaskEdit *sender);
    // Escape's undo brought back that display; emitted instead of edited.
    void undone(TMaskEdit *sender);
    // Escape right after pasted times that the paste handler took brought
    // back the cells from before the paste; the owner takes back the rest.
    void pasteUndone(TMaskEdit *sender);
    // The edit menu is about to be made: the owner brings its commands up to
    // date.
    void menuAboutToShow(TMaskEdit *sender);
    // Left button pressed and released over the field, after its own handling.
    void clicked(TMaskEdit *sender);
    // Every beep of the field goes through here as well as to the speaker.
    void beeped();
    // The entry error; the window shows it in its error dialog.
    void entryError(TMaskEdit *sender, const QString &message);
    // An exception escaped the key-press handler or a slot connected to one
    // of the signals above; it was caught inside the field's event handling.
    void handlerFailed(TMaskEdit *sender, const QString &message);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class FocusLeaveCheck;
    // The check on leaving, guarded: false when the field keeps the focus.
    bool checkBeforeLeaving();

    template<typename Action> void guarded(Action &&action);
    // Runs one editing action of the user, guarded, and emits edited if it
    // changed the display.
    template<typename Action> void userEdit(Action &&action);
    void reportFailure(const QString &message);

    // Whether the field takes the key, as ShortcutOverride and key press.
    bool claims(const QKeyEvent &event, FieldCommand command) const;
    // A held Escape: X repeats a key as release/press pairs, which Qt marks
    // as repeats only sometimes; both events of a pair carry one timestamp.
    bool isEscapeRepeat(const QKeyEvent &event) const;
    void run(FieldCommand command, const QString &text);
    void typeText(QStringView text);
    // Hands one character to the key-press handler and applies what is left.
    void deliver(QChar key);
    // The key-press handler's turn; it may discard the key or set a mask.
    void offerToHandler(QChar &key);
    void applyCharacter(QChar key);

    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();
    // Digits after at most one sign, laid in as pasteKindOf's Cells.
    void pasteDigits(QStringView digits);
    // The sign in front of pasted digits: the key-press handler may refuse
    // it as a key; false when the field keeps another sign.
    bool takeSign(QChar sign);
    void deleteSelection();
    void selectAllCells();
    void undoChanges();
    void addMirror(QMenu *menu, QAction *command);

    void beep();
    // Shows the cells and, with the focus, the selection in the line edit.
    void showCells();
    void describeCells();
    // Takes over a selection that QLineEdit's own functions made (selectAll(),
    // setCursorPosition(), accessibility), so that the cells follow what is
    // shown.
    void adoptLineEditSelection();
    int cellAt(const QPoint &pos);
    static QChar localeTimeSeparator();
    // What each cell may show, for the room the text needs.
    QStringList cellChoices() const;

    TimeCells m_cells;
    TextRoom *m_textRoom = nullptr;
    KeyPressHandler m_onKeyPress;
    PasteHandler m_onPaste;
    QList<QPointer<QAction>> m_menuCommands;
    // Set while this class itself changes the line edit's text or selection.
    bool m_updatingLineEdit = false;
    bool m_failedCheck = false;
    // Set from a press of Escape that the field took to its release.
    bool m_escapeHeld = false;
    quint64 m_escapeReleaseTime = 0;
    // Set by Escape's undo within one editing action.
    bool m_undid = false;
    // Set within one editing action when the paste handler took a paste:
    // its owner has shown the change already.
    bool m_pasteTaken = false;
    // Set by the undo of a paste within one editing action.
    bool m_pasteUndid = false;
    // The cells before a paste that the handler took, while Escape can still
    // take it back: until the next edit, undo, leaving or discardUndo().
    std::optional<TimeCells> m_beforePaste;
    bool m_wordMovePending = false;
    bool m_mouseSelecting = false;
    int m_pressCell = 0;
};
