#include "app/tformstundenwandler.h"

#include "app/buttonaccelerators.h"
#include "app/errordialog.h"
#include "app/readabledisabledtext.h"
#include "app/windowcontextmenu.h"
#include "widgets/spokentime.h"
#include "widgets/tmaskedit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

const QString plusNormalMask = QStringLiteral("!+90:00;0;_");
const QString minusNormalMask = QStringLiteral("!-90:00;0;_");
const QString plusDecimalMask = QStringLiteral("!+90.00;0;_");
const QString minusDecimalMask = QStringLiteral("!-90.00;0;_");

// Caret position of the tens of the minutes in a clock field.
constexpr int minuteTensPos = 4;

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
                                 int left, const QString &mask) {
        auto *field = new TMaskEdit(GroupBox1);
        field->setObjectName(kind + QString::number(number));
        field->setAccessibleName(accessibleKind + QLatin1Char(' ') + QString::number(number));
        field->setGeometry(left, firstRowTop + (number - 1) * rowPitch, fieldWidth, fieldHeight);
        field->setEditMask(mask);
        return field;
    };
    // Clock fields first: the focus chain follows the order of creation.
    for (int i = 0; i < RowCount; ++i)
        m_rows[i].normal = createField(QStringLiteral("edNormal"), QStringLiteral("Uhrzeit"), i + 1,
            normalLeft, plusNormalMask);
    for (int i = 0; i < RowCount; ++i)
        m_rows[i].decimal = createField(QStringLiteral("edDecimal"),
            QStringLiteral("Industriezeit"), i + 1, decimalLeft, plusDecimalMask);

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
    // Every binding runs its handler guarded: an exception that escapes is
    // shown in the error dialog and goes no further into Qt.
    for (const Row &row : m_rows) {
        connect(row.normal, &TMaskEdit::keyUp, this,
            [this, row] { runGuarded([&] { edNormalKeyUp(row); }); });
        connect(row.decimal, &TMaskEdit::keyUp, this,
            [this, row] { runGuarded([&] { edDecimalKeyUp(row); }); });
        row.normal->setOnKeyPress([this](TMaskEdit *sender, QChar &key) {
            // A handler ended by an exception types nothing.
            if (!runGuarded([&] { edNormalKeyPress(sender, key); }))
                key = QChar();
        });
        for (TMaskEdit *field : {row.normal, row.decimal}) {
            connect(field, &TMaskEdit::clicked, this,
                [this](TMaskEdit *sender) { runGuarded([&] { selNull(sender); }); });
            connect(field, &TMaskEdit::entryError, this,
                [this](TMaskEdit *, const QString &message) { showErrorLater(message); });
            // An exception the field caught inside its own event handling.
            connect(field, &TMaskEdit::handlerFailed, this,
                [this](TMaskEdit *, const QString &message) { showErrorLater(message); });
        }
    }
    // Only the first industrial field switches its sign by key.
    m_rows[0].decimal->setOnKeyPress([this](TMaskEdit *sender, QChar &key) {
        if (!runGuarded([&] { edDecimalKeyPress(sender, key); }))
            key = QChar();
    });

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
    connect(escape, &QShortcut::activated, btnBeenden, &QAbstractButton::click);

    connect(ImmerimVordergrund1, &QAction::triggered, this,
        [this] { runGuarded([this] { ImmerimVordergrund1Click(); }); });
}

void TFormStundenwandler::showErrorLater(const QString &message)
{
    // The field reports from inside its event handling (an entry error after
    // refusing the event that would have left it); the dialog comes once
    // that event has been dealt with.
    QTimer::singleShot(0, this, [message] { showError(message); });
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

void TFormStundenwandler::edNormalKeyPress(TMaskEdit *sender, QChar &key)
{
    if (key == QLatin1Char('-')) {
        sender->setEditMask(minusNormalMask);
        key = QChar();
    } else if (key == QLatin1Char('+')) {
        sender->setEditMask(plusNormalMask);
        key = QChar();
    }
    // The tens of the minutes take 0 to 5 only; everything else typed there,
    // control characters included, is dropped without a sound.
    if (sender->caretPos() == minuteTensPos &&
        !(key >= QLatin1Char('0') && key <= QLatin1Char('5')))
        key = QChar();
}

void TFormStundenwandler::edDecimalKeyPress(TMaskEdit *sender, QChar &key)
{
    if (key == QLatin1Char('-')) {
        sender->setEditMask(minusDecimalMask);
        key = QChar();
    } else if (key == QLatin1Char('+')) {
        sender->setEditMask(plusDecimalMask);
        key = QChar();
    }
}

void TFormStundenwandler::selNull(TMaskEdit *sender)
{
    sender->setSelection(1, 1);
}

void TFormStundenwandler::btnLoeschenClick()
{
    const auto fields = GroupBox1->findChildren<TMaskEdit *>(Qt::FindDirectChildrenOnly);
    for (TMaskEdit *field : fields) {
        field->setFieldText(QString());
        field->setEditMask(field->objectName().contains(QLatin1String("Decimal")) ? plusDecimalMask
                                                                                  : plusNormalMask);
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

void TFormStundenwandler::calcSummNormal()
{
    std::vector<timecalc::Reading> readings;
    readings.reserve(RowCount);
    for (const Row &row : m_rows)
        readings.push_back(readNormal(row.normal));
    edSummNormal->setText(fromStd(timecalc::clockTotalText(readings)));
}

void TFormStundenwandler::calcSummDecimal()
{
    edSummDecimal->setText(fromStd(timecalc::normalToDecimal(toStd(edSummNormal->text()))));
}

void TFormStundenwandler::updateSumm()
{
    calcSummNormal();
    calcSummDecimal();
}
