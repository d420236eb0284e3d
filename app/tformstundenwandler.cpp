// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/tformstundenwandler.h"

#include "app/buttonaccelerators.h"
#include "app/errordialog.h"
#include "app/readabledisabledtext.h"
#include "app/windowcontextmenu.h"
#include "timefield/spokentime.h"
#include "timefield/timemask.h"
#include "widgets/tmaskedit.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Layout of the rows inside the group box, in pixels.
constexpr int normalLeft = 24;
constexpr int decimalLeft = 117;
constexpr int firstRowTop = 40;
constexpr int rowPitch = 27;
constexpr int fieldWidth = 60;
constexpr int fieldHeight = 21;

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string toStd(const QString &text)
{
    return text.toStdString();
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

    // Taken over when the window is activated for the first time.
    btnLoeschen->setFocus();
}

TFormStundenwandler::~TFormStundenwandler() = default;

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
        m_rows[i].normal = createField(QStringLiteral("edNormal"), QStringLiteral("Uhrzeit"), i + 1,
            normalLeft, TimeNotation::Clock);
    for (int i = 0; i < RowCount; ++i)
        m_rows[i].decimal = createField(QStringLiteral("edDecimal"),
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
    new WindowContextMenu(this, PopupMenu1);
}

void TFormStundenwandler::setupTabOrder()
{
    std::vector<QWidget *> chain {btnLoeschen, btnBeenden};
    for (const Row &row : m_rows)
        chain.push_back(row.normal);
    for (const Row &row : m_rows)
        chain.push_back(row.decimal);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TFormStundenwandler::bindHandlers()
{
    // The time fields call these handlers from their own event handling,
    // where they catch what escapes and report it (handlerFailed). A handler
    // ended by an exception leaves its key untyped.
    for (const Row &row : m_rows) {
        row.normal->setOnKeyPress(
            [this](TMaskEdit *sender, QChar &key) { edNormalKeyPress(sender, key); });
        for (TMaskEdit *field : {row.normal, row.decimal}) {
            // Every key release converts the row, and so does every edit, at
            // once: the release of the key may reach another field (a Tab
            // pressed before the digit was let go), or none at all (Escape's
            // undo, the field's edit menu).
            connect(field, &TMaskEdit::keyUp, this,
                [this](TMaskEdit *sender) { convertRow(rowOf(sender), sender); });
            connect(field, &TMaskEdit::edited, this, &TFormStundenwandler::fieldEdited);
            connect(field, &TMaskEdit::undone, this, &TFormStundenwandler::fieldUndone);
            connect(field, &TMaskEdit::entered, this, &TFormStundenwandler::fieldEntered);
            connect(field, &TMaskEdit::clicked, this, &TFormStundenwandler::selNull);
            connect(field, &TMaskEdit::entryError, this,
                [this](TMaskEdit *, const QString &message) { reportFailure(this, message); });
            connect(field, &TMaskEdit::handlerFailed, this,
                [this](TMaskEdit *, const QString &message) { reportFailure(this, message); });
        }
    }
    // Only the first industrial field switches its sign by key.
    m_rows[0].decimal->setOnKeyPress(
        [this](TMaskEdit *sender, QChar &key) { edDecimalKeyPress(sender, key); });

    // Qt's buttons, shortcuts and actions call these: guarded here.
    auto *accelerators = new ButtonAccelerators(this);
    accelerators->add(btnLoeschen);
    accelerators->add(btnBeenden);
    connect(btnLoeschen, &QPushButton::clicked, this,
        [this] { runGuarded([this] { btnLoeschenClick(); }); });
    connect(btnBeenden, &QPushButton::clicked, this,
        [this] { runGuarded([this] { btnBeendenClick(); }); });

    // Escape presses the close button unless the focused control takes the
    // key itself (a modified time field, an open menu).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // A held Escape closes nothing; X's repeats that Qt does not mark are
    // kept by the time fields.
    escape->setAutoRepeat(false);
    connect(escape, &QShortcut::activated, btnBeenden, &QAbstractButton::click);

    // Shift+F10, the desktop's other context menu key, opens what the Menu
    // key opens: the focused time field's edit menu, or the window's menu.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
        [this] { runGuarded([this] { openContextMenuFromKeyboard(); }); });

    connect(ImmerimVordergrund1, &QAction::triggered, this,
        [this] { runGuarded([this] { ImmerimVordergrund1Click(); }); });
}

TFormStundenwandler::Row &TFormStundenwandler::rowOf(const TMaskEdit *field)
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(),
        [field](const Row &r) { return r.normal == field || r.decimal == field; });
    Q_ASSERT(row != m_rows.end());
    return *row;
}

TFormStundenwandler::RowState TFormStundenwandler::stateOf(const Row &row) const
{
    return {row.counted, row.normal->fieldText(), row.normal->editMask(), row.decimal->fieldText(),
        row.decimal->editMask()};
}

void TFormStundenwandler::convertRow(const Row &row, const TMaskEdit *field)
{
    const bool fromNormal =
        row.counted == Counted::Nothing ? field == row.normal : row.counted == Counted::Normal;
    if (fromNormal)
        edNormalKeyUp(row);
    else
        edDecimalKeyUp(row);
}

void TFormStundenwandler::fieldEntered(TMaskEdit *field)
{
    Row &row = rowOf(field);
    row.onEntry = stateOf(row);
}

void TFormStundenwandler::fieldEdited(TMaskEdit *field)
{
    Row &row = rowOf(field);
    row.counted = field == row.normal ? Counted::Normal : Counted::Decimal;
    convertRow(row, field);
    announceResult(row, field);
}

void TFormStundenwandler::fieldUndone(TMaskEdit *field)
{
    // The field is back as it was entered; so are the other field of its
    // row and which of the two counts: a value typed in industrial time
    // comes back as typed, not as its rounded minutes.
    Row &row = rowOf(field);
    row.counted = row.onEntry.counted;
    TMaskEdit *other = field == row.normal ? row.decimal : row.normal;
    const bool otherIsNormal = other == row.normal;
    other->setFieldText(otherIsNormal ? row.onEntry.normalText : row.onEntry.decimalText);
    other->setEditMask(otherIsNormal ? row.onEntry.normalMask : row.onEntry.decimalMask);
    convertRow(row, field);
    announceResult(row, field);
}

void TFormStundenwandler::announceResult(const Row &row, TMaskEdit *field) const
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Screen readers leave changes outside the focused field unsaid, and an
    // incomplete field has no result yet.
    if (!field->isComplete())
        return;
    const bool toClock = field == row.decimal;
    const TMaskEdit *other = toClock ? row.normal : row.decimal;
    const TimeNotation notation = toClock ? TimeNotation::Clock : TimeNotation::Industrial;
    const QLineEdit *total = toClock ? edSummNormal : edSummDecimal;
    const QString message = other->accessibleName() + QStringLiteral(": ") +
        spokenTime(other->displayText(), notation) + QStringLiteral(". Summe: ") +
        spokenTime(total->text(), notation);
    QAccessibleAnnouncementEvent event(field, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    // Qt before 6.8 has no announcements; the totals' descriptions still
    // change, for screen readers that read them.
    Q_UNUSED(row);
    Q_UNUSED(field);
#endif
}

void TFormStundenwandler::edNormalKeyUp(const Row &row)
{
    row.decimal->setFieldText(fromStd(timecalc::normalToDecimal(toStd(row.normal->fieldText()))));
    row.decimal->setEditMask(fromStd(timecalc::maskNormalToDecimal(toStd(row.normal->editMask()))));
    updateSumm();
}

void TFormStundenwandler::edDecimalKeyUp(const Row &row)
{
    row.normal->setFieldText(fromStd(timecalc::decimalToNormal(toStd(row.decimal->fieldText()))));
    row.normal->setEditMask(fromStd(timecalc::maskDecimalToNormal(toStd(row.decimal->editMask()))));
    updateSumm();
}

bool TFormStundenwandler::applySignKey(TMaskEdit *sender, QChar &key, TimeNotation notation)
{
    if (key != QLatin1Char('-') && key != QLatin1Char('+'))
        return false;
    sender->setEditMask(
        timeMask(notation, key == QLatin1Char('-') ? TimeSign::Minus : TimeSign::Plus));
    key = QChar();
    return true;
}

void TFormStundenwandler::edNormalKeyPress(TMaskEdit *sender, QChar &key)
{
    if (applySignKey(sender, key, TimeNotation::Clock))
        return;
    // The tens of the minutes take 0 to 5 only; any other character typed
    // there is dropped without a sound. The control characters are commands
    // (Backspace, Enter, Escape, the clipboard keys) and act as at every cell.
    if (sender->caretPos() == TimeCells::MinuteTensCell && key.category() != QChar::Other_Control &&
        !(key >= QLatin1Char('0') && key <= QLatin1Char('5')))
        key = QChar();
}

void TFormStundenwandler::edDecimalKeyPress(TMaskEdit *sender, QChar &key)
{
    applySignKey(sender, key, TimeNotation::Industrial);
}

void TFormStundenwandler::selNull(TMaskEdit *sender)
{
    sender->setSelection(TimeCells::HourTensCell, 1);
}

void TFormStundenwandler::btnLoeschenClick()
{
    for (Row &row : m_rows) {
        row.normal->setFieldText(QString());
        row.normal->setEditMask(timeMask(TimeNotation::Clock, TimeSign::Plus));
        row.decimal->setFieldText(QString());
        row.decimal->setEditMask(timeMask(TimeNotation::Industrial, TimeSign::Plus));
        // A cleared row counts nothing, and an undo in the focused field
        // brings back the cleared row.
        row.counted = Counted::Nothing;
        row.onEntry = stateOf(row);
    }
    // Left empty, not recomputed.
    edSummNormal->setText(QString());
    edSummDecimal->setText(QString());
}

void TFormStundenwandler::btnBeendenClick()
{
    close();
}

void TFormStundenwandler::ImmerimVordergrund1Click()
{
    setFormStyle(formStyle() == fsNormal ? fsStayOnTop : fsNormal);
}

timecalc::Reading TFormStundenwandler::readNormal(const TMaskEdit *field) const
{
    return timecalc::readNormal(toStd(field->fieldText()), toStd(field->displayText()));
}

timecalc::DecimalReading TFormStundenwandler::readDecimal(const TMaskEdit *field) const
{
    return timecalc::readDecimal(toStd(field->fieldText()), toStd(field->displayText()));
}

timecalc::Units TFormStundenwandler::columnTotal() const
{
    timecalc::Units total = 0;
    for (const Row &row : m_rows) {
        switch (row.counted) {
        case Counted::Nothing:
            break;
        case Counted::Normal:
            total += timecalc::unitsOf(readNormal(row.normal));
            break;
        case Counted::Decimal:
            total += timecalc::unitsOf(readDecimal(row.decimal));
            break;
        }
    }
    return total;
}

void TFormStundenwandler::calcSummNormal(timecalc::Units total)
{
    edSummNormal->setText(fromStd(timecalc::clockTotalText(total)));
}

void TFormStundenwandler::calcSummDecimal(timecalc::Units total)
{
    edSummDecimal->setText(fromStd(timecalc::industrialTotalText(total)));
}

void TFormStundenwandler::updateSumm()
{
    const timecalc::Units total = columnTotal();
    calcSummNormal(total);
    calcSummDecimal(total);
}
