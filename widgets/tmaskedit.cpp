// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/tmaskedit.h"

#include "timecalc/clipboardtext.h"
#include "timefield/spokentime.h"
#include "timefield/timemask.h"
#include "timefield/timeseparator.h"
#include "widgets/exceptionguard.h"
#include "widgets/focusleavecheck.h"
#include "widgets/textroom.h"
#include "widgets/tmaskeditaccessible.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>

#include <string>
#include <utility>

const QString TMaskEdit::entryErrorMessage = QStringLiteral(
    "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig.");

TMaskEdit::TMaskEdit(QWidget *parent) : QLineEdit(parent)
{
    TMaskEditAccessible::install();
    setMaxLength(CellCount);
    setDragEnabled(false);
    // Nothing is dragged out or dropped in: Qt then delivers no drag events.
    setAcceptDrops(false);
    m_cells.setTimeSeparator(localeTimeSeparator());
    // Whatever margins the style gives, every cell stays in sight.
    m_textRoom = TextRoom::keep(this, cellChoices());
    showCells();
    // Nothing but this class may change the text; whatever reaches
    // QLineEdit's own editing (accessibility, its public slots) is undone.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_updatingLineEdit)
            showCells();
    });
    connect(this, &QLineEdit::selectionChanged, this, &TMaskEdit::adoptLineEditSelection);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TMaskEdit::adoptLineEditSelection);
}

TMaskEdit::~TMaskEdit() = default;

QString TMaskEdit::fieldText() const
{
    return m_cells.fieldText();
}

void TMaskEdit::setFieldText(const QString &text)
{
    if (!m_cells.setFieldText(text))
        return;
    if (hasFocus())
        m_cells.placeCaret(TimeCells::HourTensCell);
    showCells();
}

QString TMaskEdit::editMask() const
{
    return m_cells.mask();
}

void TMaskEdit::setEditMask(const QString &mask)
{
    if (mask != m_cells.mask() && !isTimeMask(mask)) {
        qWarning("TMaskEdit: '%s' is no time field mask; kept '%s'", qUtf8Printable(mask),
            qUtf8Printable(m_cells.mask()));
        return;
    }
    const int caret = m_cells.caretPos();
    const bool wideSelection = m_cells.selectionLength() > 1;
    if (!m_cells.setMask(mask))
        return;
    // The caret cell is selected again; a selection of several cells stays.
    if (hasFocus() && !wideSelection)
        m_cells.placeCaret(caret);
    showCells();
    // A time separator of "." shows both kinds alike; the reading differs.
    describeCells();
}

bool TMaskEdit::isNegative() const
{
    return signOf(m_cells.mask()) == TimeSign::Minus;
}

void TMaskEdit::setNegative(bool negative)
{
    setEditMask(timeMask(notationOf(m_cells.mask()), negative ? TimeSign::Minus : TimeSign::Plus));
}

void TMaskEdit::setTakesSignKeys(bool takes)
{
    m_cells.setTakesSignKeys(takes);
}

void TMaskEdit::discardUndo()
{
    m_beforePaste.reset();
    m_cells.discardUndo();
}

bool TMaskEdit::canUndo() const
{
    return m_cells.isModified() || m_beforePaste;
}

void TMaskEdit::undoEntry()
{
    if (canUndo())
        userEdit([this] { undoChanges(); });
}

void TMaskEdit::describeCells()
{
    // Screen readers hear the time in words, never the blank cells.
    setAccessibleDescription(spokenTime(m_cells.display(), notationOf(m_cells.mask())));
}

QChar TMaskEdit::timeSeparator() const
{
    return m_cells.timeSeparator();
}

QString TMaskEdit::displayText() const
{
    return m_cells.display();
}

int TMaskEdit::caretPos() const
{
    return m_cells.caretPos();
}

void TMaskEdit::setSelection(int start, int length)
{
    m_cells.setSelection(start, length);
    showCells();
}

bool TMaskEdit::isModified() const
{
    return m_cells.isModified();
}

bool TMaskEdit::isComplete() const
{
    return m_cells.firstIncompleteCell() == TimeCells::NoCell;
}

void TMaskEdit::setOnKeyPress(KeyPressHandler handler)
{
    m_onKeyPress = std::move(handler);
}

void TMaskEdit::setOnPaste(PasteHandler handler)
{
    m_onPaste = std::move(handler);
}

void TMaskEdit::setMenuCommands(const QList<QAction *> &commands)
{
    m_menuCommands.clear();
    for (QAction *command : commands)
        m_menuCommands << command;
}

bool TMaskEdit::validateEdit()
{
    if (!m_cells.isModified())
        return true;
    const int cell = m_cells.firstIncompleteCell();
    if (cell == TimeCells::NoCell)
        return true;
    m_cells.placeCaret(cell);
    showCells();
    m_failedCheck = true;
    beep();
    emit entryError(this, entryErrorMessage);
    return false;
}

template<typename Action> void TMaskEdit::guarded(Action &&action)
{
    // Qt's event dispatch must not see an exception from a handler.
    runGuarded(action, [this](const QString &message) { reportFailure(message); });
}

template<typename Action> void TMaskEdit::userEdit(Action &&action)
{
    const QString before = m_cells.display();
    m_undid = false;
    m_pasteTaken = false;
    m_pasteUndid = false;
    guarded(action);
    if (std::exchange(m_pasteUndid, false)) {
        guarded([this] { emit pasteUndone(this); });
    } else if (std::exchange(m_undid, false)) {
        guarded([this] { emit undone(this); });
    } else if (std::exchange(m_pasteTaken, false)) {
        return;
    } else if (m_cells.display() != before) {
        // The owner drops the paste's undo at an edit; so does the field.
        m_beforePaste.reset();
        guarded([this] { emit edited(this); });
    }
}

void TMaskEdit::reportFailure(const QString &message)
{
    try {
        emit handlerFailed(this, message);
    } catch (...) {
        qWarning("TMaskEdit: exception while reporting a failed handler");
    }
}

void TMaskEdit::beep()
{
    QApplication::beep();
    emit beeped();
}

void TMaskEdit::showCells()
{
    const QScopedValueRollback guard(m_updatingLineEdit, true);
    // A shorter maximum length would cut cells off the display.
    if (maxLength() != CellCount)
        setMaxLength(CellCount);
    const QString shown = m_cells.display();
    if (QLineEdit::text() != shown) {
        QLineEdit::setText(shown);
        describeCells();
    }
    if (!hasFocus())
        return;
    const int anchor = m_cells.anchor();
    const int cursor = m_cells.cursor();
    if (anchor == cursor)
        QLineEdit::setCursorPosition(cursor);
    else
        QLineEdit::setSelection(anchor, cursor - anchor);
    TMaskEditAccessible::reportCaret(this);
}

void TMaskEdit::adoptLineEditSelection()
{
    if (m_updatingLineEdit)
        return;
    const int cursor = cursorPosition();
    int anchor = cursor;
    if (hasSelectedText()) {
        const int start = selectionStart();
        anchor = cursor == start ? start + selectionLength() : start;
    }
    m_cells.select(anchor, cursor);
}

QChar TMaskEdit::localeTimeSeparator()
{
    return timeSeparatorOf(QLocale().timeFormat(QLocale::ShortFormat));
}

QStringList TMaskEdit::cellChoices() const
{
    const QString digits = QStringLiteral("0123456789_");
    // Either notation's separator: the mask may change without notice.
    const QString separators = QStringLiteral(".:") + m_cells.timeSeparator();
    return {QStringLiteral("+-"), digits, digits, separators, digits, digits};
}

// --- Keyboard ---------------------------------------------------------------

bool TMaskEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The field's keys are typed here, not taken by the window's shortcuts.
        const auto *key = static_cast<QKeyEvent *>(event);
        event->setAccepted(claims(*key, fieldCommandFor(*key)));
        return true;
    }
    return QLineEdit::event(event);
}

bool TMaskEdit::claims(const QKeyEvent &event, FieldCommand command) const
{
    if (command == FieldCommand::Escape) {
        // The repeats of a held Escape stay here, whatever their first press
        // did (undo, or close the error box): only a new press may close the
        // window.
        return canUndo() || isEscapeRepeat(event);
    }
    if (command == FieldCommand::Undo)
        return canUndo();
    return command != FieldCommand::None;
}

bool TMaskEdit::isEscapeRepeat(const QKeyEvent &event) const
{
    // Only the window system's events carry its timestamps; events made
    // without native key data (tests, other programs) may share one.
    const bool fromWindowSystem = event.nativeScanCode() != 0;
    return event.isAutoRepeat() ||
        (fromWindowSystem && m_escapeReleaseTime != 0 && event.timestamp() == m_escapeReleaseTime);
}

void TMaskEdit::keyPressEvent(QKeyEvent *event)
{
    const FieldCommand command = fieldCommandFor(*event);
    if (!claims(*event, command)) {
        event->ignore();
        return;
    }
    event->accept();
    if (command == FieldCommand::Escape) {
        m_escapeHeld = true;
        // Only the first press of a held Escape undoes.
        if (isEscapeRepeat(*event))
            return;
    } else {
        // Another key ends the repeats of Escape.
        m_escapeReleaseTime = 0;
    }
    userEdit([&] { run(command, event->text()); });
}

void TMaskEdit::run(FieldCommand command, const QString &text)
{
    switch (command) {
    case FieldCommand::None:
    case FieldCommand::Nothing:
        return;
    case FieldCommand::Type:
        typeText(text);
        return;
    case FieldCommand::MoveLeft:
        m_cells.moveLeft();
        break;
    case FieldCommand::MoveRight:
        m_cells.moveRight();
        break;
    case FieldCommand::MoveWordLeft:
        m_cells.moveWordLeft();
        m_wordMovePending = true;
        break;
    case FieldCommand::MoveWordRight:
        m_cells.moveWordRight();
        m_wordMovePending = true;
        break;
    case FieldCommand::MoveHome:
        m_cells.moveHome();
        break;
    case FieldCommand::MoveEnd:
        m_cells.moveEnd();
        break;
    case FieldCommand::ExtendLeft:
        m_cells.extendLeft();
        break;
    case FieldCommand::ExtendRight:
        m_cells.extendRight();
        break;
    case FieldCommand::ExtendWordLeft:
        m_cells.extendWordLeft();
        break;
    case FieldCommand::ExtendWordRight:
        m_cells.extendWordRight();
        break;
    case FieldCommand::ExtendHome:
        m_cells.extendHome();
        break;
    case FieldCommand::ExtendEnd:
        m_cells.extendEnd();
        break;
    case FieldCommand::SelectAll:
        m_cells.selectAll();
        break;
    case FieldCommand::Delete:
        m_cells.deleteKey();
        break;
    case FieldCommand::Undo:
        // Not a character for the key-press handler, unlike Escape.
        undoChanges();
        return;
    case FieldCommand::CutKey:
        cutToClipboard();
        return;
    case FieldCommand::CopyKey:
        copyToClipboard();
        return;
    case FieldCommand::PasteKey:
        pasteFromClipboard();
        return;
    case FieldCommand::Backspace:
        // Erases as the key goes down; the character follows for the handler.
        m_cells.backspace();
        showCells();
        deliver(BackspaceChar);
        return;
    case FieldCommand::Escape:
        if (canUndo())
            deliver(EscapeChar);
        return;
    case FieldCommand::Enter:
        deliver(EnterChar);
        return;
    case FieldCommand::Cut:
        deliver(CtrlX);
        return;
    case FieldCommand::Copy:
        deliver(CtrlC);
        return;
    case FieldCommand::Paste:
        deliver(CtrlV);
        return;
    }
    showCells();
}

void TMaskEdit::typeText(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = TimeCells::characterAt(text, i);
        // Control characters come only from the commands above.
        if (c.category() != QChar::Other_Control)
            deliver(c);
    }
}

void TMaskEdit::deliver(QChar key)
{
    QChar c = key;
    offerToHandler(c);
    if (c.isNull())
        return;
    applyCharacter(c);
}

void TMaskEdit::offerToHandler(QChar &key)
{
    if (m_onKeyPress)
        m_onKeyPress(this, key);
}

void TMaskEdit::applyCharacter(QChar key)
{
    switch (key.unicode()) {
    case CtrlC:
        copyToClipboard();
        return;
    case CtrlV:
        pasteFromClipboard();
        return;
    case CtrlX:
        cutToClipboard();
        return;
    case EscapeChar:
        undoChanges();
        return;
    case BackspaceChar:
        // Acted when the key went down.
        return;
    case EnterChar:
        validateEdit();
        return;
    default:
        break;
    }
    const TimeCells::TypeResult result = m_cells.type(key);
    showCells();
    if (result == TimeCells::TypeResult::Refused)
        beep();
}

void TMaskEdit::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Escape)
        m_escapeReleaseTime = event->timestamp();
    // A key held down is released once.
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Escape && m_escapeHeld) {
        m_escapeHeld = false;
        return;
    }
    if (m_wordMovePending && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        m_wordMovePending = false;
        m_cells.selectCaretCell();
        showCells();
    }
    guarded([&] { emit keyUp(this, key, event->modifiers()); });
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text goes through the typing rules; the preedit is not shown.
    event->accept();
    const QString committed = event->commitString();
    userEdit([&] { typeText(committed); });
}

// --- Clipboard and commands -------------------------------------------------

void TMaskEdit::copyToClipboard()
{
    const QString text = m_cells.selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TMaskEdit::cutToClipboard()
{
    const QString text = m_cells.cut();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    showCells();
}

void TMaskEdit::pasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (const std::optional<std::string> cells = timecalc::pastedCells(text.toStdString())) {
        pasteDigits(QString::fromStdString(*cells));
        return;
    }
    const TimeCells beforePaste = m_cells;
    const PasteOutcome outcome = m_onPaste ? m_onPaste(this, text) : PasteOutcome::Refused;
    switch (outcome) {
    case PasteOutcome::Taken:
    case PasteOutcome::TakenBelow:
        // Escape right after it brings back the cells from before the paste,
        // blanks, modified state and all, whatever the owner assigned
        // meanwhile; the undo of what was typed before stays behind it.
        m_cells.keepUndoOf(beforePaste, outcome == PasteOutcome::Taken);
        if (outcome == PasteOutcome::Taken)
            m_cells.placeCaret(TimeCells::EndPos);
        showCells();
        m_beforePaste = beforePaste;
        m_pasteTaken = true;
        return;
    case PasteOutcome::Unchanged:
        return;
    case PasteOutcome::Refused:
        beep();
        return;
    }
}

void TMaskEdit::pasteDigits(QStringView digits)
{
    // As typing them at the caret: the sign first, then the digits by
    // position.
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        if (!takeSign(digits.front())) {
            beep();
            return;
        }
        digits = digits.sliced(1);
    }
    m_cells.paste(digits);
    showCells();
}

bool TMaskEdit::takeSign(QChar sign)
{
    if (m_cells.cellChar(TimeCells::SignCell) == sign)
        return true;
    // As its key: the key-press handler may still refuse it. A field that
    // takes no sign keys takes the sign of a pasted time all the same.
    QChar key = sign;
    offerToHandler(key);
    return m_cells.setSignByUser(key);
}

void TMaskEdit::deleteSelection()
{
    m_cells.deleteKey();
    showCells();
}

void TMaskEdit::selectAllCells()
{
    m_cells.selectAll();
    showCells();
}

void TMaskEdit::undoChanges()
{
    if (const std::optional<TimeCells> beforePaste = std::exchange(m_beforePaste, std::nullopt)) {
        m_cells = *beforePaste;
        if (hasFocus())
            m_cells.placeCaret(TimeCells::HourTensCell);
        showCells();
        m_pasteUndid = true;
        return;
    }
    m_cells.revert();
    if (hasFocus())
        m_cells.placeCaret(TimeCells::HourTensCell);
    showCells();
    m_undid = true;
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    guarded([this] { emit menuAboutToShow(this); });
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("timeFieldMenu"));
    const bool hasSelection = m_cells.selectionLength() > 0;
    const auto add = [&](const QString &text, bool enabled, void (TMaskEdit::*command)()) {
        QAction *action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this,
            [this, command] { userEdit([&] { (this->*command)(); }); });
    };
    // Escape is the undo of a time field (Ctrl+Z too, while the field has
    // something to take back); the menu shows it as the item's key. Only
    // shown: the item binds no shortcut.
    add(QStringLiteral("&Rückgängig\tEsc"), canUndo(), &TMaskEdit::undoChanges);
    menu->addSeparator();
    add(QStringLiteral("Aus&schneiden"), hasSelection, &TMaskEdit::cutToClipboard);
    add(QStringLiteral("&Kopieren"), hasSelection, &TMaskEdit::copyToClipboard);
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    add(QStringLiteral("&Einfügen"), clip && clip->hasText(), &TMaskEdit::pasteFromClipboard);
    // Not "Löschen", the window's button that empties every field.
    add(QStringLiteral("E&ntfernen"), hasSelection, &TMaskEdit::deleteSelection);
    menu->addSeparator();
    add(QStringLiteral("Alles &auswählen"), true, &TMaskEdit::selectAllCells);
    bool separated = false;
    for (QAction *command : std::as_const(m_menuCommands)) {
        if (!command)
            continue; // deleted by its owner
        if (!std::exchange(separated, true))
            menu->addSeparator();
        addMirror(menu, command);
    }
    menu->popup(event->globalPos());
    event->accept();
}

void TMaskEdit::addMirror(QMenu *menu, QAction *command)
{
    // An entry of this menu's own that shows the command as it is now and
    // triggers it. Not the command itself: Qt's accessibility bridge knows
    // an action in one menu only, and would give a screen reader the wrong
    // entry, or none, in the owner's menu and in this one.
    QAction *mirror = menu->addAction(command->icon(), command->text());
    mirror->setEnabled(command->isEnabled());
    mirror->setCheckable(command->isCheckable());
    mirror->setChecked(command->isChecked());
    mirror->setMenuRole(QAction::NoRole);
    const QPointer<QAction> source(command);
    connect(mirror, &QAction::triggered, this, [this, source] {
        if (source)
            guarded([&] { source->trigger(); });
    });
}

// --- Mouse ------------------------------------------------------------------

int TMaskEdit::cellAt(const QPoint &pos)
{
    // The line edit gives the nearest boundary between cells; the cell under
    // the pointer is the one left of it when the pointer lies left of it.
    const QScopedValueRollback guard(m_updatingLineEdit, true);
    const int boundary = cursorPositionAt(pos);
    QLineEdit::setCursorPosition(boundary);
    const int boundaryX = cursorRect().center().x();
    const int cell = pos.x() < boundaryX ? boundary - 1 : boundary;
    return std::clamp(cell, 0, int(EndPos));
}

void TMaskEdit::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Only the left button places the caret; no middle-button paste.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressCell = cellAt(event->position().toPoint());
    m_mouseSelecting = true;
    m_cells.placeCaret(m_pressCell);
    showCells();
}

void TMaskEdit::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_mouseSelecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_cells.dragSelect(m_pressCell, cellAt(event->position().toPoint()));
    showCells();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_mouseSelecting)
        return;
    m_mouseSelecting = false;
    // A drag that ends outside keeps its selection and is no click.
    if (rect().contains(event->position().toPoint()))
        guarded([&] { emit clicked(this); });
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // No word selection: the second press places the caret like the first.
    mousePressEvent(event);
}

// --- Focus ------------------------------------------------------------------

void TMaskEdit::focusInEvent(QFocusEvent *event)
{
    {
        // QLineEdit's own selection on entering is replaced below.
        const QScopedValueRollback guard(m_updatingLineEdit, true);
        QLineEdit::focusInEvent(event);
    }
    FocusLeaveCheck::watch(this);
    const Qt::FocusReason reason = event->reason();
    if (m_failedCheck)
        m_failedCheck = false; // Escape still brings back the display from before.
    else if (FocusLeaveCheck::isLeaving(reason)) {
        m_cells.takeRestoreText();
        guarded([this] { emit entered(this); });
    }
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        m_cells.selectAll();
    showCells();
}

void TMaskEdit::focusOutEvent(QFocusEvent *event)
{
    {
        // QLineEdit drops its selection; the cells keep the caret.
        const QScopedValueRollback guard(m_updatingLineEdit, true);
        QLineEdit::focusOutEvent(event);
    }
    if (!FocusLeaveCheck::isLeaving(event->reason()))
        return;
    // The owner drops the paste's undo when another field is entered.
    m_beforePaste.reset();
    m_failedCheck = false;
    m_escapeHeld = false;
    m_wordMovePending = false;
    m_mouseSelecting = false;
}

bool TMaskEdit::focusNextPrevChild(bool next)
{
    if (!FocusLeaveCheck::mayLeave(this))
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

bool TMaskEdit::checkBeforeLeaving()
{
    bool valid = true;
    guarded([&] { valid = validateEdit(); });
    return valid;
}

// --- Locale -----------------------------------------------------------------

void TMaskEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        m_cells.setTimeSeparator(localeTimeSeparator());
        m_textRoom->setCells(cellChoices());
        showCells();
    }
    const QScopedValueRollback guard(m_updatingLineEdit, true);
    QLineEdit::changeEvent(event);
}
