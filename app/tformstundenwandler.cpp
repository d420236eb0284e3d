// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/tformstundenwandler.h"

#include "app/announcer.h"
#include "app/buttonaccelerators.h"
#include "app/errordialog.h"
#include "app/readabledisabledtext.h"
#include "app/windowcontextmenu.h"
#include "app/windowkeys.h"
#include "timecalc/clipboardtext.h"
#include "timecalc/totals.h"
#include "timefield/spokentime.h"
#include "timefield/timemask.h"
#include "widgets/textroom.h"
#include "widgets/tmaskedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Layout of the rows inside the group box, in pixels.
constexpr int normalLeft = 24;
constexpr int decimalLeft = 117;
constexpr int firstRowTop = 40;
constexpr int rowPitch = 27;
constexpr int fieldWidth = 60;
constexpr int fieldHeight = 21;

TimeNotation notationOf(timecalc::Column column)
{
    return column == timecalc::Column::Clock ? TimeNotation::Clock : TimeNotation::Industrial;
}

} // namespace

TFormStundenwandler::TFormStundenwandler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormStundenwandler"));
    setWindowTitle(QStringLiteral("Stundenwandler"));
    // Through QPixmap, which reads the PNG by its content: a QIcon made from
    // the file name looks its suffixless type up in the MIME database first.
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/MAINICON"), "PNG")));
    resize(ClientWidth, ClientHeight);

    // Every control takes the window's font. Where Tahoma is missing the
    // font system substitutes its nearest match.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    createControls();
    setupTabOrder();
    bindHandlers();
    updateHistoryCommands();
    m_announcer = std::make_unique<Announcer>(this);

    // Taken over when the window is activated for the first time.
    btnLoeschen->setFocus();
}

TFormStundenwandler::~TFormStundenwandler()
{
    // The fields go after this part of the window, and move the focus.
    disconnect(qApp, nullptr, this, nullptr);
}

TFormStundenwandler::FormStyle TFormStundenwandler::formStyle() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? fsStayOnTop : fsNormal;
}

void TFormStundenwandler::setFormStyle(FormStyle style)
{
    // Switched on the existing native window, which neither hides, moves nor
    // takes the activation; QWidget's copy of the flags is only kept in step,
    // since setWindowFlags would recreate the window.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
    overrideWindowFlags(flags);
    if (QWindow *window = windowHandle())
        window->setFlags(flags);
    ImmerimVordergrund1->setChecked(style == fsStayOnTop);
}

void TFormStundenwandler::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key, with the focus on a button; the mouse opens the menu
    // through WindowContextMenu.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TFormStundenwandler::openContextMenuFromKeyboard()
{
    // The event the Menu key brings, at the caret of the focused control; a
    // control without a menu of its own passes it on to the window.
    QWidget *target = focusWidget() ? focusWidget() : this;
    const QPoint pos = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos));
    QCoreApplication::sendEvent(target, &event);
}

void TFormStundenwandler::createControls()
{
    btnLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    btnLoeschen->setObjectName(QStringLiteral("btnLoeschen"));
    btnLoeschen->setGeometry(24, 369, 75, 25);

    btnBeenden = new QPushButton(QStringLiteral("&Beenden"), this);
    btnBeenden->setObjectName(QStringLiteral("btnBeenden"));
    btnBeenden->setGeometry(120, 369, 75, 25);

    // Enter clicks a focused button. There is no default button: the window
    // is no dialog, so Enter elsewhere clicks nothing.
    for (QPushButton *button : {btnLoeschen, btnBeenden})
        button->setAutoDefault(true);

    GroupBox1 = new QGroupBox(QStringLiteral(" Umrechnung "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 201, 347);
    GroupBox1->setFocusPolicy(Qt::NoFocus);

    const auto createLabel = [this](
                                 const QString &name, const QString &text, const QRect &geometry) {
        auto *label = new QLabel(text, GroupBox1);
        label->setObjectName(name);
        // Sized for Tahoma. A wider substitute font widens the label, as an
        // auto-sized label does, rather than cutting off its text.
        const int missing = std::max(0, label->sizeHint().width() - geometry.width());
        label->setGeometry(geometry.adjusted(0, 0, missing, 0));
        return label;
    };
    Label1 =
        createLabel(QStringLiteral("Label1"), QStringLiteral("Uhrzeit"), QRect(24, 21, 34, 13));
    Label2 = createLabel(
        QStringLiteral("Label2"), QStringLiteral("Industriezeit"), QRect(117, 21, 60, 13));

    const auto createField = [this](const QString &kind, const QString &accessibleKind, int number,
                                 int left, TimeNotation notation) {
        auto *field = new TMaskEdit(GroupBox1);
        field->setObjectName(kind + QString::number(number));
        field->setAccessibleName(accessibleKind + QLatin1Char(' ') + QString::number(number));
        field->setGeometry(left, firstRowTop + (number - 1) * rowPitch, fieldWidth, fieldHeight);
        field->setEditMask(timeMask(notation, TimeSign::Plus));
        return field;
    };
    // Clock fields first: the focus chain follows the order of creation.
    for (int i = 0; i < RowCount; ++i)
        m_fields[i].clock = createField(QStringLiteral("edNormal"), QStringLiteral("Uhrzeit"),
            i + 1, normalLeft, TimeNotation::Clock);
    for (int i = 0; i < RowCount; ++i)
        m_fields[i].industrial = createField(QStringLiteral("edDecimal"),
            QStringLiteral("Industriezeit"), i + 1, decimalLeft, TimeNotation::Industrial);

    // The rule above the totals: a dark line over a light one.
    Panel1 = new QFrame(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(24, 310, 153, 2);

    const auto createTotal = [this](const QString &name, const QString &accessibleName, int left,
                                 TimeNotation notation) {
        auto *total = new QLineEdit(GroupBox1);
        total->setObjectName(name);
        total->setAccessibleName(accessibleName);
        // Screen readers hear the total in words; the industrial total keeps
        // the colon of the clock total, so the notation is given here.
        total->setAccessibleDescription(spokenTime(QString(), notation));
        connect(total, &QLineEdit::textChanged, total, [total, notation](const QString &text) {
            total->setAccessibleDescription(spokenTime(text, notation));
        });
        total->setGeometry(left, 318, fieldWidth, fieldHeight);
        // The widest total, "-999:50" and its industrial "-999:83", kept in
        // sight whatever margins the style gives.
        const QString digits = QStringLiteral("0123456789");
        TextRoom::keep(total,
            {QStringLiteral("-"), digits, digits, digits, QStringLiteral(":"), digits, digits});
        total->setEnabled(false);
        keepDisabledTextReadable(total);
        total->setFocusPolicy(Qt::NoFocus);
        return total;
    };
    edSummNormal = createTotal(QStringLiteral("edSummNormal"), QStringLiteral("Summe Uhrzeit"),
        normalLeft, TimeNotation::Clock);
    edSummDecimal = createTotal(QStringLiteral("edSummDecimal"),
        QStringLiteral("Summe Industriezeit"), decimalLeft, TimeNotation::Industrial);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ImmerimVordergrund1 = PopupMenu1->addAction(QStringLiteral("Immer im Vordergrund wechseln"));
    ImmerimVordergrund1->setObjectName(QStringLiteral("ImmerimVordergrund1"));
    // Checked while the window stays on top, so that its state can be seen
    // and heard; setFormStyle keeps it so.
    ImmerimVordergrund1->setCheckable(true);
    PopupMenu1->addSeparator();
    const auto addCopyCommand = [this](const QString &name, const QString &text) {
        QAction *action = PopupMenu1->addAction(text);
        action->setObjectName(name);
        action->setEnabled(false);
        return action;
    };
    SummeUhrzeitkopieren1 = addCopyCommand(
        QStringLiteral("SummeUhrzeitkopieren1"), QStringLiteral("Summe &Uhrzeit kopieren"));
    SummeIndustriezeitkopieren1 = addCopyCommand(QStringLiteral("SummeIndustriezeitkopieren1"),
        QStringLiteral("Summe &Industriezeit kopieren"));
    // The keys beside the entry in German, as the rest of the window speaks;
    // Qt would name them in English.
    Zeilenkopieren1 = addCopyCommand(
        QStringLiteral("Zeilenkopieren1"), QStringLiteral("&Zeilen kopieren\tStrg+Umschalt+C"));
    // From anywhere in the window.
    Zeilenkopieren1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(Zeilenkopieren1);
    PopupMenu1->addSeparator();
    // Named after the step they take when the menu opens; their keys are the
    // window's (WindowKeys), named in German beside them.
    Rueckgaengig1 = PopupMenu1->addAction(QString());
    Rueckgaengig1->setObjectName(QStringLiteral("Rueckgaengig1"));
    Wiederholen1 = PopupMenu1->addAction(QString());
    Wiederholen1->setObjectName(QStringLiteral("Wiederholen1"));
    new WindowContextMenu(this, PopupMenu1);

    // The window's commands are a key away from every time field as well:
    // at the end of its edit menu, where they show and trigger these actions.
    const QList<QAction *> windowCommands {SummeUhrzeitkopieren1, SummeIndustriezeitkopieren1,
        Zeilenkopieren1, Rueckgaengig1, Wiederholen1, ImmerimVordergrund1};
    for (const RowFields &row : m_fields) {
        row.clock->setMenuCommands(windowCommands);
        row.industrial->setMenuCommands(windowCommands);
    }
}

void TFormStundenwandler::setupTabOrder()
{
    std::vector<QWidget *> chain {btnLoeschen, btnBeenden};
    for (const RowFields &row : m_fields)
        chain.push_back(row.clock);
    for (const RowFields &row : m_fields)
        chain.push_back(row.industrial);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TFormStundenwandler::bindHandlers()
{
    // The time fields call these handlers from their own event handling,
    // where they catch what escapes and report it (handlerFailed). A handler
    // ended by an exception leaves its key untyped.
    for (int row = 0; row < RowCount; ++row) {
        const RowFields &fields = m_fields[row];
        // The sign keys switch the sign of a clock field, and of the first
        // industrial field only.
        fields.clock->setTakesSignKeys(true);
        fields.industrial->setTakesSignKeys(row == 0);
        connect(fields.clock, &TMaskEdit::keyUp, this, [this, row] { edNormalKeyUp(row); });
        connect(fields.industrial, &TMaskEdit::keyUp, this, [this, row] { edDecimalKeyUp(row); });
        for (TMaskEdit *field : {fields.clock, fields.industrial}) {
            // Every edit converts the row at once as well: the release of
            // the key may reach another field (a Tab pressed before the
            // digit was let go), or none at all (Escape's undo, the field's
            // edit menu).
            connect(field, &TMaskEdit::edited, this, &TFormStundenwandler::fieldEdited);
            connect(field, &TMaskEdit::undone, this, &TFormStundenwandler::fieldUndone);
            connect(field, &TMaskEdit::pasteUndone, this, &TFormStundenwandler::pasteUndone);
            connect(field, &TMaskEdit::entered, this, &TFormStundenwandler::fieldEntered);
            connect(field, &TMaskEdit::clicked, this, &TFormStundenwandler::selNull);
            connect(field, &TMaskEdit::menuAboutToShow, this,
                &TFormStundenwandler::updateHistoryCommands);
            field->setOnPaste([this](TMaskEdit *sender, const QString &text) {
                return pasteTimes(sender, text);
            });
            connect(field, &TMaskEdit::entryError, this,
                [this](TMaskEdit *, const QString &message) { reportFailure(this, message); });
            connect(field, &TMaskEdit::handlerFailed, this,
                [this](TMaskEdit *, const QString &message) { reportFailure(this, message); });
        }
    }

    // Qt's buttons and actions, and the window's keys, call these: guarded
    // here.
    auto *keys = new WindowKeys(this);
    auto *accelerators = new ButtonAccelerators(keys, this);
    accelerators->add(btnLoeschen);
    accelerators->add(btnBeenden);
    connect(btnLoeschen, &QPushButton::clicked, this,
        [this] { runGuarded([this] { btnLoeschenClick(); }); });
    connect(btnBeenden, &QPushButton::clicked, this,
        [this] { runGuarded([this] { btnBeendenClick(); }); });

    // Escape presses the close button unless the focused control takes the
    // key itself (a modified time field, an open menu). A held Escape
    // closes nothing: its repeats are dropped (HeldEscape), and those Qt
    // marks are ignored here.
    keys->add(
        QKeyCombination(Qt::Key_Escape), [this] { btnBeenden->click(); },
        WindowKeys::Repeats::Ignore);

    // Shift+F10, the desktop's other context menu key, opens what the Menu
    // key opens: the focused time field's edit menu, or the window's menu.
    keys->add(QKeyCombination(Qt::ShiftModifier, Qt::Key_F10),
        [this] { runGuarded([this] { openContextMenuFromKeyboard(); }); });

    // The key of Zeilen kopieren, from anywhere in the window; the action
    // keeps it as its shortcut, the key that its menu item names.
    keys->add(Zeilenkopieren1->shortcut()[0], [this] {
        if (Zeilenkopieren1->isEnabled())
            Zeilenkopieren1->trigger();
    });

    // Undo and redo from anywhere in the window; in a time field that has a
    // change to take back, Ctrl+Z is the field's.
    keys->add(QKeyCombination(Qt::ControlModifier, Qt::Key_Z),
        [this] { runGuarded([this] { Rueckgaengig1Click(); }); });
    for (const QKeyCombination redo : {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
             QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
        keys->add(redo, [this] { runGuarded([this] { Wiederholen1Click(); }); });
    }
    connect(Rueckgaengig1, &QAction::triggered, this,
        [this] { runGuarded([this] { Rueckgaengig1Click(); }); });
    connect(Wiederholen1, &QAction::triggered, this,
        [this] { runGuarded([this] { Wiederholen1Click(); }); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormStundenwandler::updateHistoryCommands);
    // Which field has the focus decides what Ctrl+Z takes back first.
    connect(qApp, &QApplication::focusChanged, this, &TFormStundenwandler::updateHistoryCommands);

    connect(ImmerimVordergrund1, &QAction::triggered, this,
        [this] { runGuarded([this] { ImmerimVordergrund1Click(); }); });
    connect(SummeUhrzeitkopieren1, &QAction::triggered, this,
        [this] { runGuarded([this] { SummeUhrzeitkopieren1Click(); }); });
    connect(SummeIndustriezeitkopieren1, &QAction::triggered, this,
        [this] { runGuarded([this] { SummeIndustriezeitkopieren1Click(); }); });
    connect(Zeilenkopieren1, &QAction::triggered, this,
        [this] { runGuarded([this] { Zeilenkopieren1Click(); }); });
}

int TFormStundenwandler::rowOf(const TMaskEdit *field) const
{
    const auto row = std::find_if(m_fields.begin(), m_fields.end(),
        [field](const RowFields &r) { return r.clock == field || r.industrial == field; });
    Q_ASSERT(row != m_fields.end());
    return int(row - m_fields.begin());
}

TFormStundenwandler::Column TFormStundenwandler::columnOf(const TMaskEdit *field) const
{
    return m_fields[rowOf(field)].clock == field ? Column::Clock : Column::Industrial;
}

TMaskEdit *TFormStundenwandler::fieldAt(int row, Column column) const
{
    return column == Column::Clock ? m_fields[row].clock : m_fields[row].industrial;
}

timecalc::FieldValue TFormStundenwandler::valueOf(const TMaskEdit *field)
{
    return {field->isNegative(), field->fieldText().toStdString()};
}

void TFormStundenwandler::showRow(int row)
{
    for (const Column column : {Column::Clock, Column::Industrial}) {
        TMaskEdit *field = fieldAt(row, column);
        const timecalc::FieldValue &value = m_rows.row(row)[column];
        if (valueOf(field) == value)
            continue;
        field->setFieldText(QString::fromStdString(value.digits));
        field->setNegative(value.negative);
    }
}

void TFormStundenwandler::fieldEntered(TMaskEdit *field)
{
    m_lastField = FieldRef {rowOf(field), columnOf(field)};
    m_rows.enter(m_lastField->row, m_lastField->column);
}

void TFormStundenwandler::fieldEdited(TMaskEdit *field)
{
    const int row = rowOf(field);
    m_rows.edit(row, columnOf(field), valueOf(field));
    showRow(row);
    updateSumm();
    announceResult(row, field);
}

void TFormStundenwandler::pasteUndone(TMaskEdit *field)
{
    // Escape right after pasted times: every row as before the paste; the
    // field has its cells from before already.
    m_rows.undoPaste();
    for (int row = 0; row < RowCount; ++row)
        showRow(row);
    updateSumm();
    if (Announcer::listening())
        announce(
            field, QStringLiteral("Rückgängig: Einfügen. Summe: ") + spokenTotal(columnOf(field)));
}

void TFormStundenwandler::fieldUndone(TMaskEdit *field)
{
    // The field is back as it was entered; so are the other field of its
    // row and which of the two counts: a value typed in industrial time
    // comes back as typed, not as its rounded minutes.
    const int row = rowOf(field);
    m_rows.undoField(row, columnOf(field), valueOf(field));
    showRow(row);
    updateSumm();
    announceResult(row, field);
}

void TFormStundenwandler::announceResult(int row, TMaskEdit *field) const
{
    // Screen readers leave changes outside the focused field unsaid, and an
    // incomplete field has no result yet.
    if (!Announcer::listening() || !field->isComplete())
        return;
    const bool toClock = columnOf(field) == Column::Industrial;
    const TMaskEdit *other = fieldAt(row, toClock ? Column::Clock : Column::Industrial);
    const Column column = toClock ? Column::Clock : Column::Industrial;
    announce(field,
        other->accessibleName() + QStringLiteral(": ") +
            spokenTime(other->displayText(), notationOf(column)) + QStringLiteral(". Summe: ") +
            spokenTotal(column));
}

QString TFormStundenwandler::spokenTotal(Column column) const
{
    const QLineEdit *total = column == Column::Clock ? edSummNormal : edSummDecimal;
    return spokenTime(total->text(), notationOf(column));
}

void TFormStundenwandler::announce(TMaskEdit *field, const QString &message) const
{
    m_announcer->announce(field, message);
}

TMaskEdit::PasteOutcome TFormStundenwandler::pasteTimes(TMaskEdit *field, const QString &text)
{
    const int firstRow = rowOf(field);
    const Column column = columnOf(field);
    // Rows this window copied, their plain text unchanged: exactly as they
    // counted, in whichever column the paste goes.
    if (const std::optional<std::vector<timecalc::TimeRows::CountedTime>> copied =
            copiedRows(text, timecalc::TimeRows::rowsFrom(firstRow))) {
        const std::size_t pastedRows = m_rows.pasteRows(firstRow, *copied);
        showPastedRows(field, firstRow, column, pastedRows);
        return pastedRows == 0 ? TMaskEdit::PasteOutcome::Unchanged
                               : TMaskEdit::PasteOutcome::Taken;
    }
    const timecalc::ColumnReading reading = timecalc::readColumn(text.toStdString(), column,
        QString(field->timeSeparator()).toStdString(), QLocale().decimalPoint().toStdString(),
        timecalc::TimeRows::rowsFrom(firstRow), QLocale().groupSeparator().toStdString());
    if (reading.error) {
        reportFailure(this, QString::fromStdString(timecalc::columnPasteMessage(reading, column)));
        return TMaskEdit::PasteOutcome::Refused;
    }
    const std::size_t pastedRows = m_rows.pasteColumn(firstRow, reading.column, reading.times);
    showPastedRows(field, firstRow, column, pastedRows);
    if (pastedRows == 0)
        return TMaskEdit::PasteOutcome::Unchanged;
    const bool intoField = !reading.times.empty() && reading.times.front().has_value();
    return intoField ? TMaskEdit::PasteOutcome::Taken : TMaskEdit::PasteOutcome::TakenBelow;
}

std::optional<std::vector<timecalc::TimeRows::CountedTime>> TFormStundenwandler::copiedRows(
    const QString &text, std::size_t rowsAvailable)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(
        timecalc::RowsMimeType.data(), qsizetype(timecalc::RowsMimeType.size()));
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return timecalc::readRowsPrivateText(data->data(type).toStdString(), text.toStdString(),
        QLocale().decimalPoint().toStdString(), rowsAvailable);
}

void TFormStundenwandler::showPastedRows(
    TMaskEdit *field, int firstRow, Column column, std::size_t pastedRows)
{
    for (int row = firstRow; row < RowCount; ++row)
        showRow(row);
    updateSumm();

    if (!Announcer::listening())
        return;
    announce(field,
        (pastedRows == 1 ? QStringLiteral("1 Zeile eingefügt")
                         : QStringLiteral("%1 Zeilen eingefügt").arg(pastedRows)) +
            QStringLiteral(". Summe: ") + spokenTotal(column));
}

void TFormStundenwandler::edNormalKeyUp(int row)
{
    keyUp(row, Column::Clock);
}

void TFormStundenwandler::edDecimalKeyUp(int row)
{
    keyUp(row, Column::Industrial);
}

void TFormStundenwandler::keyUp(int row, Column column)
{
    // Most releases follow an edit that has converted the row already: then
    // nothing is written.
    m_rows.convert(row, column);
    showRow(row);
    updateSumm();
}

void TFormStundenwandler::selNull(TMaskEdit *sender)
{
    sender->setSelection(TimeCells::HourTensCell, 1);
}

void TFormStundenwandler::btnLoeschenClick()
{
    // A mouse click has moved the focus to the button: the field that had
    // it is the one entered last.
    m_rows.clear(focusedField() ? focusedField() : m_lastField);
    for (int row = 0; row < RowCount; ++row) {
        showRow(row);
        // Nothing is left to undo: Escape in a field that already showed
        // blanks would bring back a row that no longer counts.
        for (const Column column : {Column::Clock, Column::Industrial})
            fieldAt(row, column)->discardUndo();
    }
    // Left empty, not recomputed.
    updateSumm();
}

std::optional<TFormStundenwandler::FieldRef> TFormStundenwandler::focusedField() const
{
    for (int row = 0; row < RowCount; ++row) {
        for (const Column column : {Column::Clock, Column::Industrial}) {
            if (fieldAt(row, column)->hasFocus())
                return FieldRef {row, column};
        }
    }
    return std::nullopt;
}

TMaskEdit *TFormStundenwandler::changedField() const
{
    const std::optional<FieldRef> focused = focusedField();
    TMaskEdit *field = focused ? fieldAt(focused->row, focused->column) : nullptr;
    return field && field->canUndo() ? field : nullptr;
}

QString TFormStundenwandler::stepName(const StepInfo &step) const
{
    switch (step.kind) {
    case timecalc::TimeRows::StepKind::Paste:
        return QStringLiteral("Einfügen");
    case timecalc::TimeRows::StepKind::Clear:
        return QStringLiteral("Löschen");
    case timecalc::TimeRows::StepKind::Edit:
        break;
    }
    return step.field ? fieldAt(step.field->row, step.field->column)->accessibleName() : QString();
}

bool TFormStundenwandler::Rueckgaengig1Click()
{
    // A change in the focused field goes first, as Escape takes it back.
    if (TMaskEdit *field = changedField()) {
        field->undoEntry();
        return false;
    }
    const std::optional<StepInfo> step = m_rows.undoStep();
    if (step)
        showHistoryStep(*step, QStringLiteral("Rückgängig"));
    return step.has_value();
}

bool TFormStundenwandler::Wiederholen1Click()
{
    // A change in progress would drop the steps ahead; it is no step yet.
    if (changedField())
        return false;
    const std::optional<StepInfo> step = m_rows.redoStep();
    if (step)
        showHistoryStep(*step, QStringLiteral("Wiederholen"));
    return step.has_value();
}

void TFormStundenwandler::showHistoryStep(const StepInfo &step, const QString &verb)
{
    for (int row = 0; row < RowCount; ++row) {
        showRow(row);
        // Escape brings back what the step left, not an older display.
        for (const Column column : {Column::Clock, Column::Industrial})
            fieldAt(row, column)->discardUndo();
    }
    updateSumm();

    const std::optional<FieldRef> target = step.field ? step.field : focusedField();
    TMaskEdit *field = nullptr;
    if (target) {
        field = fieldAt(target->row, target->column);
        // Entering it starts the next change there.
        if (field->hasFocus())
            m_rows.enter(target->row, target->column);
        else
            field->setFocus(Qt::OtherFocusReason);
    }
    updateHistoryCommands();

    if (!Announcer::listening())
        return;
    const Column column = target ? target->column : Column::Industrial;
    announce(field ? field : fieldAt(0, Column::Clock),
        verb + QStringLiteral(": ") + stepName(step) + QStringLiteral(". Summe: ") +
            spokenTotal(column));
}

void TFormStundenwandler::updateHistoryCommands()
{
    const TMaskEdit *changed = changedField();
    std::optional<StepInfo> undo = m_rows.nextUndo();
    if (changed && !changed->undoesPaste())
        undo = StepInfo {
            timecalc::TimeRows::StepKind::Edit, FieldRef {rowOf(changed), columnOf(changed)}};
    const std::optional<StepInfo> redo = changed ? std::nullopt : m_rows.nextRedo();
    const auto label = [this](const QString &verb, const std::optional<StepInfo> &step,
                           const QString &keys) {
        return (step ? verb + QStringLiteral(": ") + stepName(*step) : verb) + QLatin1Char('\t') +
            keys;
    };
    const QString undoText = label(QStringLiteral("Rückgängig"), undo, QStringLiteral("Strg+Z"));
    const QString redoText = label(QStringLiteral("Wiederholen"), redo, QStringLiteral("Strg+Y"));
    if (Rueckgaengig1->text() != undoText)
        Rueckgaengig1->setText(undoText);
    if (Wiederholen1->text() != redoText)
        Wiederholen1->setText(redoText);
    Rueckgaengig1->setEnabled(undo.has_value());
    Wiederholen1->setEnabled(redo.has_value());
}

void TFormStundenwandler::btnBeendenClick()
{
    close();
}

void TFormStundenwandler::ImmerimVordergrund1Click()
{
    setFormStyle(formStyle() == fsNormal ? fsStayOnTop : fsNormal);
}

namespace {

void showTotal(QLineEdit *total, const std::string &text)
{
    const QString shown = QString::fromStdString(text);
    if (total->text() != shown)
        total->setText(shown);
}

} // namespace

void TFormStundenwandler::SummeUhrzeitkopieren1Click()
{
    // The total as shown: a spreadsheet reads "08:30" as a time.
    QGuiApplication::clipboard()->setText(edSummNormal->text());
}

void TFormStundenwandler::SummeIndustriezeitkopieren1Click()
{
    // As a number in the user's notation ("12,50"): the total field keeps
    // the colon of the clock total, which a spreadsheet would read as a time.
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        timecalc::decimalTotalCopyText(m_rows.total(), QLocale().decimalPoint().toStdString())));
}

void TFormStundenwandler::Zeilenkopieren1Click()
{
    // The plain text for spreadsheets, and beside it the rows as they count,
    // so that a paste back into the window is exact.
    auto *copied = new QMimeData;
    copied->setText(QString::fromStdString(
        timecalc::rowsCopyText(m_rows, QLocale().decimalPoint().toStdString())));
    copied->setData(QString::fromLatin1(
                        timecalc::RowsMimeType.data(), qsizetype(timecalc::RowsMimeType.size())),
        QByteArray::fromStdString(timecalc::rowsPrivateText(m_rows)));
    QGuiApplication::clipboard()->setMimeData(copied);
}

void TFormStundenwandler::updateCopyCommands()
{
    SummeUhrzeitkopieren1->setEnabled(m_rows.totalsShown());
    SummeIndustriezeitkopieren1->setEnabled(m_rows.totalsShown());
    Zeilenkopieren1->setEnabled(m_rows.anyCounted());
    updateHistoryCommands();
}

void TFormStundenwandler::calcSummNormal(timecalc::Units total)
{
    showTotal(edSummNormal, timecalc::clockTotalText(total));
}

void TFormStundenwandler::calcSummDecimal(timecalc::Units total)
{
    showTotal(edSummDecimal, timecalc::industrialTotalText(total));
}

void TFormStundenwandler::updateSumm()
{
    if (m_rows.totalsShown()) {
        const timecalc::Units total = m_rows.total();
        calcSummNormal(total);
        calcSummDecimal(total);
    } else {
        showTotal(edSummNormal, {});
        showTotal(edSummDecimal, {});
    }
    updateCopyCommands();
}
