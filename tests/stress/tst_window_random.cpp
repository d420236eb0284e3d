// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventsender.h"
#include "randomuser.h"
#include "windowrules.h"

#include "app/tformstundenwandler.h"
#include "tests/app/windowtestmain.h"
#include "tests/support/messageboxcloser.h"
#include "widgets/tmaskedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "timecalc/clipboardtext.h"
#include "timecalc/timerows.h"
#include "widgets/fieldkeys.h"

#include <QKeyEvent>
#include <QMimeData>

#include <array>
#include <deque>
#include <memory>
#include <optional>

// The whole window under many thousands of random user events. After each
// event every field shows six well-formed cells; after each edit or key
// release in a field the other field of its row holds the conversion of the
// field that the user changed last, and both totals hold the exact sum of
// what the rows count, both worked out again by the test;
// entries change only where the event allows; the window closes exactly
// when the event presses the close button, and error dialogs come exactly
// when a modified field is left or confirmed incomplete.
//
// STUNDENWANDLER_SEED replays a run (the seed is printed), and
// STUNDENWANDLER_EVENTS sets the number of events.
class TestWindowRandom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomUserKeepsWindowConsistent();

private:
    enum { FieldCount = 2 * TFormStundenwandler::RowCount };

    struct Snapshot
    {
        QStringList displays;
        windowrules::Totals totals;
        QPointer<QWidget> focus;
        WId windowId = 0;
        QRect geometry;
        int caret = -1;
        bool modified = false;
        // The open menu: the window's own, or a field's (which deletes
        // itself once closed).
        bool menuOpen = false;
        int menuField = -1;
        QString menuName;
        // The open menu's items, counted without separators.
        QStringList menuItems;
    };

    // What the event must do, worked out from the window before it.
    struct Expectation
    {
        QString closeBy; // empty: the window stays open
        bool clears = false;
        int minDialogs = 0;
        int maxDialogs = 0;
        bool escapeTaken = false; // its release reaches no handler
        // The field whose own undo the window's undo command runs.
        int fieldUndo = -1;
        bool inMenu = false;
        // A paste of times (not digits alone) into this field: the window
        // fills the rows from its row down, or refuses the text whole.
        int timesPasteInto = -1;
        bool pasteRefused = false;
        // The rows that the paste gives a time, and whether they count in
        // the clock column: the field's own, or the other one for the text
        // of the other column's field.
        QList<int> pastedRows;
        bool pastedClock = false;
    };

    // What the window shows of its rows, as an undo and its redo must keep it.
    struct Shown
    {
        QStringList displays;
        windowrules::Totals totals;
        QString rowsCopy;
        QByteArray rowsCounted; // the window's own format beside the text
        bool totalsCopyable = false;
        bool rowsCopyable = false;
        bool operator==(const Shown &) const = default;
    };
    // The window's history commands, by key or from a menu: taken back and
    // redone in one go, they bring the window back as it was.
    enum class Trip { None, Undo, Redo };

    bool openWindow();
    Snapshot snapshot() const;
    Shown shown() const;
    const QAction *menuActionFor(const UserEvent &event, const Snapshot &before) const;
    bool focusedFieldUndoes(const Snapshot &before) const;
    Trip tripFor(const UserEvent &event, const Snapshot &before) const;
    void runTrip(const UserEvent &first, Trip trip, int steps);
    // Sends a key or menu event of a trip; `released` is where its last key
    // release went.
    void sendInTrip(const UserEvent &event, const QString &what, QPointer<QWidget> &released);
    void verifyReadable(const QString &after);
    void verifyShown(const Shown &expected, const Shown &now, const QString &after);
    Expectation expectationFor(const UserEvent &event, const Snapshot &before) const;
    QWidget *clickFocusTarget(QPoint at) const;
    int fieldIndex(const QWidget *widget) const;
    static bool isClock(int index) { return index < TFormStundenwandler::RowCount; }
    static int partnerOf(int index) { return (index + TFormStundenwandler::RowCount) % FieldCount; }
    static int rowOf(int index) { return index % TFormStundenwandler::RowCount; }
    QString describe(const QWidget *widget) const;
    QString stateLine(const Snapshot &state) const;

    void verifyFields();
    void verifyTyping(const UserEvent &event, const Snapshot &before, const Expectation &expected);
    void verifyOutcome(const UserEvent &event, const Snapshot &before, const Expectation &expected,
        const QPointer<QWidget> &released, qsizetype dialogsBefore);
    void dumpLog() const;

    std::unique_ptr<TFormStundenwandler> m_form;
    std::array<TMaskEdit *, FieldCount> m_fields {};
    QPushButton *m_clear = nullptr;
    QPushButton *m_close = nullptr;
    QLineEdit *m_totalClock = nullptr;
    QLineEdit *m_totalIndustrial = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_copyRows = nullptr;
    QAction *m_copyClockTotal = nullptr;

    // What the totals must show and the stacking the window must have.
    windowrules::Totals m_totals;
    // Which field of each row the user changed last, and what it was when a
    // field of the row was last entered (Escape's undo brings that back).
    QList<windowrules::Counted> m_counted;
    QList<windowrules::Counted> m_countedOnEntry;
    // What the rows counted and showed, and the totals, before the last
    // pasted times, while Escape can still take the paste back.
    struct PasteUndo
    {
        int field;
        bool modified; // the field's, before the paste
        QList<windowrules::Counted> counted;
        QStringList displays;
        windowrules::Totals totals;
        QList<int> rows;
    };
    std::optional<PasteUndo> m_pasteUndo;
    // Works out which field a paste of times goes into, if the event pastes.
    void expectPaste(const UserEvent &event, const Snapshot &before, Expectation &e) const;
    TFormStundenwandler::FormStyle m_style = TFormStundenwandler::fsNormal;

    // Counted during one event.
    int m_closeClicks = 0;
    int m_clearClicks = 0;
    int m_toggles = 0;
    int m_pasteUndos = 0;
    // The item of the window's menu that a click on item `item` hits, as
    // EventSender counts them.

    MessageBoxCloser *m_boxes = nullptr;
    quint32 m_seed = 0;
    int m_eventNumber = 0;
    std::deque<QString> m_log;

    // Counted over the run.
    QMap<QString, int> m_counts;
    QMap<QString, int> m_closesBy;
};

namespace {

constexpr quint32 defaultSeed = 20261216;
constexpr int defaultEventCount = 20000;
constexpr int logLength = 40;

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("STUNDENWANDLER_SEED").toUInt(&ok);
    return ok ? seed : defaultSeed;
}

int eventCountFromEnvironment()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("STUNDENWANDLER_EVENTS", &ok);
    return ok && count >= 0 ? count : defaultEventCount;
}

bool isKey(int key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

QString kindName(UserEvent::Kind kind)
{
    switch (kind) {
    case UserEvent::Kind::Key:
        return QStringLiteral("keys");
    case UserEvent::Kind::Compose:
        return QStringLiteral("composed texts");
    case UserEvent::Kind::Click:
        return QStringLiteral("clicks");
    case UserEvent::Kind::DoubleClick:
        return QStringLiteral("double clicks");
    case UserEvent::Kind::Drag:
        return QStringLiteral("drags");
    case UserEvent::Kind::MenuClick:
        return QStringLiteral("menu item clicks");
    case UserEvent::Kind::Clipboard:
        return QStringLiteral("clipboard contents");
    }
    return {};
}

QtMessageHandler testLibHandler = nullptr;

// The offscreen platform warns at every window, menu and box that it cannot
// raise it or grab the keyboard; thousands of those would hide the rest.
void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    testLibHandler(type, context, message);
}

} // namespace

void TestWindowRandom::initTestCase()
{
    testLibHandler = qInstallMessageHandler(dropPlatformNotices);
}

void TestWindowRandom::cleanupTestCase()
{
    qInstallMessageHandler(testLibHandler);
}

bool TestWindowRandom::openWindow()
{
    m_form = std::make_unique<TFormStundenwandler>();
    for (int row = 0; row < TFormStundenwandler::RowCount; ++row) {
        m_fields[row] = m_form->findChild<TMaskEdit *>(QStringLiteral("edNormal%1").arg(row + 1));
        m_fields[row + TFormStundenwandler::RowCount] =
            m_form->findChild<TMaskEdit *>(QStringLiteral("edDecimal%1").arg(row + 1));
    }
    m_clear = m_form->findChild<QPushButton *>(QStringLiteral("btnLoeschen"));
    m_close = m_form->findChild<QPushButton *>(QStringLiteral("btnBeenden"));
    m_totalClock = m_form->findChild<QLineEdit *>(QStringLiteral("edSummNormal"));
    m_totalIndustrial = m_form->findChild<QLineEdit *>(QStringLiteral("edSummDecimal"));
    m_windowMenu = m_form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    auto *toggle = m_form->findChild<QAction *>(QStringLiteral("ImmerimVordergrund1"));
    m_undo = m_form->findChild<QAction *>(QStringLiteral("Rueckgaengig1"));
    m_redo = m_form->findChild<QAction *>(QStringLiteral("Wiederholen1"));
    m_copyRows = m_form->findChild<QAction *>(QStringLiteral("Zeilenkopieren1"));
    m_copyClockTotal = m_form->findChild<QAction *>(QStringLiteral("SummeUhrzeitkopieren1"));
    for (const TMaskEdit *field : m_fields) {
        if (!field)
            return false;
    }
    if (!m_clear || !m_close || !m_totalClock || !m_totalIndustrial || !m_windowMenu || !toggle ||
        !m_undo || !m_redo || !m_copyRows || !m_copyClockTotal)
        return false;

    connect(m_close, &QPushButton::clicked, this, [this] { ++m_closeClicks; });
    connect(m_clear, &QPushButton::clicked, this, [this] { ++m_clearClicks; });
    connect(toggle, &QAction::triggered, this, [this] { ++m_toggles; });
    for (const TMaskEdit *field : m_fields)
        connect(field, &TMaskEdit::pasteUndone, this, [this] { ++m_pasteUndos; });
    m_totals = {};
    m_counted = m_countedOnEntry =
        QList<windowrules::Counted>(TFormStundenwandler::RowCount, windowrules::Counted::Nothing);
    m_pasteUndo.reset();
    m_style = TFormStundenwandler::fsNormal;

    m_form->show();
    m_form->activateWindow();
    ++m_counts[QStringLiteral("windows")];
    return QTest::qWaitForWindowActive(m_form.get());
}

int TestWindowRandom::fieldIndex(const QWidget *widget) const
{
    for (int i = 0; i < FieldCount; ++i) {
        if (m_fields[i] == widget)
            return i;
    }
    return -1;
}

TestWindowRandom::Snapshot TestWindowRandom::snapshot() const
{
    Snapshot s;
    for (const TMaskEdit *field : m_fields)
        s.displays << field->displayText();
    s.totals = {m_totalClock->text(), m_totalIndustrial->text()};
    s.focus = m_form->focusWidget();
    s.windowId = m_form->winId();
    s.geometry = m_form->geometry();
    if (const auto *field = qobject_cast<const TMaskEdit *>(s.focus.data())) {
        s.caret = field->caretPos();
        s.modified = field->isModified();
    }
    if (const QWidget *popup = QApplication::activePopupWidget()) {
        s.menuOpen = true;
        s.menuField = fieldIndex(popup->parentWidget());
        s.menuName = describe(popup);
        for (const QAction *action : popup->actions()) {
            if (!action->isSeparator())
                s.menuItems << action->text();
        }
    }
    return s;
}

QWidget *TestWindowRandom::clickFocusTarget(QPoint at) const
{
    // A press gives the focus to the first enabled control from the one
    // under the pointer upwards that takes the focus by click.
    for (QWidget *widget = m_form->childAt(at); widget; widget = widget->parentWidget()) {
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus))
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

TestWindowRandom::Expectation TestWindowRandom::expectationFor(
    const UserEvent &event, const Snapshot &before) const
{
    Expectation e;
    if (event.kind == UserEvent::Kind::Clipboard || event.kind == UserEvent::Kind::Compose)
        return e;
    expectPaste(event, before, e);
    if (before.menuOpen) {
        // Keys and clicks go to the menu; its items neither close, clear
        // nor check anything. The window's undo item, with something to
        // take back in the focused field, takes it back there.
        e.inMenu = true;
        const QAction *action = menuActionFor(event, before);
        if (action && action->isEnabled() && action->text().endsWith(u"\tStrg+Z") &&
            focusedFieldUndoes(before))
            e.fieldUndo = fieldIndex(before.focus);
        return e;
    }
    const int focusIndex = fieldIndex(before.focus);
    const bool focusOnButton = before.focus == m_clear || before.focus == m_close;
    const bool failsCheck =
        focusIndex >= 0 && before.modified && windowrules::incomplete(before.displays[focusIndex]);
    const auto expectDialog = [&e](int count) { e.minDialogs = e.maxDialogs = count; };

    if (event.kind == UserEvent::Kind::Key) {
        const Qt::KeyboardModifiers mods =
            event.modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
        const bool command = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const int key = event.key;
        if (key == Qt::Key_Z && mods == Qt::ControlModifier) {
            // With something to take back in the field, Ctrl+Z is its
            // Escape; otherwise the window's (a trip of its own). It never
            // closes the window.
            e.escapeTaken = focusedFieldUndoes(before);
        } else if (key == Qt::Key_Escape) {
            // A modified field takes a plain Escape, or one with Shift, to
            // undo; otherwise a plain Escape presses the close button.
            // So does a field whose pasted times Escape can take back.
            const bool undoable =
                before.modified || (m_pasteUndo && m_pasteUndo->field == focusIndex);
            if (focusIndex >= 0 && undoable && !(mods & ~Qt::ShiftModifier))
                e.escapeTaken = true;
            else if (mods == Qt::NoModifier)
                e.closeBy = QStringLiteral("Escape");
        } else if (isKey(key, {Qt::Key_B, Qt::Key_L}) && (mods & Qt::AltModifier) &&
            !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
            // The accelerators act from anywhere and check nothing.
            if (key == Qt::Key_B)
                e.closeBy = QStringLiteral("Alt+B");
            else
                e.clears = true;
        } else if (focusOnButton) {
            const bool onClose = before.focus == m_close;
            if (isKey(key, {Qt::Key_B, Qt::Key_L}) && !command) {
                if (key == Qt::Key_B)
                    e.closeBy = QStringLiteral("B on a button");
                else
                    e.clears = true;
            } else if (isKey(key, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})) {
                if (onClose)
                    e.closeBy = key == Qt::Key_Space ? QStringLiteral("Space on Beenden")
                                                     : QStringLiteral("Enter on Beenden");
                else
                    e.clears = true;
            }
        } else if (focusIndex >= 0 && failsCheck) {
            // Enter checks the entry; Tab leaves the field.
            const bool enter = isKey(key, {Qt::Key_Return, Qt::Key_Enter}) && !command;
            const bool tab = isKey(key, {Qt::Key_Tab, Qt::Key_Backtab}) &&
                !(mods & (Qt::ControlModifier | Qt::AltModifier));
            if (enter || tab)
                expectDialog(1);
        }
        return e;
    }

    // Mouse: a press that would move the focus out of a field checks it,
    // and an incomplete entry keeps the press from going anywhere. A right
    // press moves the focus only into another time field; elsewhere it opens
    // the window's menu.
    const QWidget *target = clickFocusTarget(event.at);
    const bool movesFocus = target && (event.button == Qt::LeftButton || fieldIndex(target) >= 0);
    const bool leaves = focusIndex >= 0 && movesFocus && target != before.focus;
    if (leaves && failsCheck) {
        if (event.kind == UserEvent::Kind::DoubleClick) {
            // Each press of the pair is checked before any box is shown.
            e.minDialogs = 1;
            e.maxDialogs = 3;
        } else {
            expectDialog(1);
        }
        return e;
    }
    if (event.kind == UserEvent::Kind::Click && event.button == Qt::LeftButton) {
        const QWidget *pressed = m_form->childAt(event.at);
        if (pressed == m_close)
            e.closeBy = QStringLiteral("click on Beenden");
        else if (pressed == m_clear)
            e.clears = true;
    }
    return e;
}

const QAction *TestWindowRandom::menuActionFor(const UserEvent &event, const Snapshot &before) const
{
    const auto *menu = qobject_cast<const QMenu *>(QApplication::activePopupWidget());
    if (!before.menuOpen || !menu)
        return nullptr;
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items.append(action);
    }
    if (event.kind == UserEvent::Kind::MenuClick && !items.isEmpty()) {
        // As EventSender counts the items of the open menu.
        return items[event.item % items.size()];
    }
    if (event.kind != UserEvent::Kind::Key)
        return nullptr;
    // A key in the menu: Enter on the active item, or the item's mnemonic
    // when no other item has it. (Space activates nothing in the style of
    // the tests.)
    if (isKey(event.key, {Qt::Key_Return, Qt::Key_Enter}))
        return menu->activeAction();
    if (event.text.size() != 1 || (event.modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return nullptr;
    const QChar letter = event.text[0].toLower();
    QList<const QAction *> hits;
    for (const QAction *item : items) {
        const qsizetype amp = item->text().indexOf(u'&');
        if (amp >= 0 && amp + 1 < item->text().size() && item->text()[amp + 1].toLower() == letter)
            hits << item;
    }
    return hits.size() == 1 ? hits.first() : nullptr;
}

void TestWindowRandom::expectPaste(
    const UserEvent &event, const Snapshot &before, Expectation &e) const
{
    int into = -1;
    if (event.kind == UserEvent::Kind::Key && !before.menuOpen && fieldIndex(before.focus) >= 0) {
        const QKeyEvent key(QEvent::KeyPress, event.key, event.modifiers, event.text);
        const FieldCommand command = fieldCommandFor(key);
        if (command == FieldCommand::Paste || command == FieldCommand::PasteKey)
            into = fieldIndex(before.focus);
    } else if (before.menuField >= 0) {
        const QAction *action = menuActionFor(event, before);
        if (action && action->isEnabled() && action->text() == QStringLiteral("&Einfügen"))
            into = before.menuField;
    }
    if (into < 0)
        return;
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    if (timecalc::pasteKindOf(text) == timecalc::PasteKind::Cells)
        return;
    // Which rows the text gives a time; the values are for the window's own
    // tests, the rows shown and the totals are checked here as after typing.
    e.timesPasteInto = into;
    const timecalc::ColumnReading reading = timecalc::readColumn(text,
        isClock(into) ? timecalc::Column::Clock : timecalc::Column::Industrial,
        QString(windowrules::clockSeparator).toStdString(),
        QString(windowrules::industrialSeparator).toStdString(),
        timecalc::TimeRows::rowsFrom(rowOf(into)), QLocale().groupSeparator().toStdString());
    e.pasteRefused = reading.error.has_value();
    if (e.pasteRefused) {
        // Each repeat of a paste key that reaches the field refuses again.
        e.minDialogs = 1;
        e.maxDialogs = 1 + event.repeats;
        return;
    }
    for (int i = 0; i < int(reading.times.size()); ++i) {
        if (reading.times[i])
            e.pastedRows << rowOf(into) + i;
    }
    e.pastedClock = reading.column == timecalc::Column::Clock;
}

QString TestWindowRandom::describe(const QWidget *widget) const
{
    if (!widget)
        return QStringLiteral("none");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString TestWindowRandom::stateLine(const Snapshot &state) const
{
    QString line = QStringLiteral("focus %1").arg(describe(state.focus));
    const int index = fieldIndex(state.focus);
    if (index >= 0)
        line += QStringLiteral(" \"%1\" caret %2%3")
                    .arg(state.displays[index])
                    .arg(state.caret)
                    .arg(state.modified ? QStringLiteral(" modified") : QString());
    if (state.menuOpen)
        line += QStringLiteral(", menu %1").arg(state.menuName);
    return line;
}

void TestWindowRandom::dumpLog() const
{
    qInfo("Seed %u. The last events before the failure (replay with STUNDENWANDLER_SEED=%u "
          "STUNDENWANDLER_EVENTS=%d):",
        m_seed, m_seed, m_eventNumber + 1);
    for (const QString &line : m_log)
        qInfo("%s", qUtf8Printable(line));
    if (m_form && m_form->isVisible()) {
        QStringList rows;
        for (int row = 0; row < TFormStundenwandler::RowCount; ++row)
            rows << m_fields[row]->displayText() + QLatin1Char(' ') +
                    m_fields[row + TFormStundenwandler::RowCount]->displayText();
        qInfo("Now: %s | totals \"%s\" \"%s\"", qUtf8Printable(rows.join(QStringLiteral(", "))),
            qUtf8Printable(m_totalClock->text()), qUtf8Printable(m_totalIndustrial->text()));
    }
}

void TestWindowRandom::verifyFields()
{
    for (int i = 0; i < FieldCount; ++i) {
        const TMaskEdit *field = m_fields[i];
        const QString display = field->displayText();
        const QString name = field->objectName();
        const QString why = windowrules::malformation(display, isClock(i));
        QVERIFY2(why.isEmpty(),
            qPrintable(QStringLiteral("%1 shows \"%2\": %3").arg(name, display, why)));
        const auto drawn = QStringLiteral("%1 draws \"%2\" but its cells are \"%3\"");
        QVERIFY2(field->text() == display, qPrintable(drawn.arg(name, field->text(), display)));
        const auto read = QStringLiteral("%1 shows \"%2\" but reads \"%3\"");
        QVERIFY2(field->fieldText() == windowrules::fieldTextOf(display),
            qPrintable(read.arg(name, display, field->fieldText())));
        const auto masked = QStringLiteral("%1 shows \"%2\" under the mask \"%3\"");
        QVERIFY2(field->editMask() == windowrules::maskOf(display, isClock(i)),
            qPrintable(masked.arg(name, display, field->editMask())));
        QVERIFY2(windowrules::minuteTensFit(display, isClock(i)),
            qPrintable(QStringLiteral("%1 shows \"%2\": minute tens above 5").arg(name, display)));
        QVERIFY2(field->caretPos() >= 0 && field->caretPos() <= TMaskEdit::EndPos,
            qPrintable(QStringLiteral("%1 has its caret at %2").arg(name).arg(field->caretPos())));
    }
}

void TestWindowRandom::verifyTyping(
    const UserEvent &event, const Snapshot &before, const Expectation &expected)
{
    const int index = fieldIndex(before.focus);
    if (index < 0 || before.menuOpen || m_form->focusWidget() != before.focus ||
        (event.kind != UserEvent::Kind::Key && event.kind != UserEvent::Kind::Compose))
        return;
    const TMaskEdit *field = m_fields[index];
    const QString shown = field->displayText();
    const QString &was = before.displays[index];
    const bool signChanged = shown[0] != was[0];
    // A new mask turns blanks behind a digit into spaces; typing writes
    // digits or blanks.
    const auto digits = [](const QString &display) { return display.mid(1).replace(u' ', u'_'); };
    const bool digitsChanged = digits(shown) != digits(was);
    const QString context = QStringLiteral("%1 went from \"%2\" to \"%3\"%4")
                                .arg(field->objectName(), was, shown,
                                    field->isModified() ? QStringLiteral(", modified")
                                                        : QStringLiteral(", not modified"));

    const Qt::KeyboardModifiers mods =
        event.modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool command = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    // The minute rule: at the tens of the minutes of a clock field a typed
    // character other than 0 to 5 is dropped, whatever is selected.
    if (event.kind == UserEvent::Kind::Key && isClock(index) && before.caret == 4 && !command &&
        event.text.size() == 1 && event.text[0].isPrint() &&
        !QStringLiteral("012345+-").contains(event.text[0]))
        QVERIFY2(!digitsChanged && !signChanged, qPrintable(context));

    // The modified state: set by every change of the user (typing, a sign
    // key, a paste), cleared by the undo of Escape; the undo of a paste
    // brings back the state from before it (checked with the paste).
    if (m_pasteUndos > 0)
        return;
    if (expected.escapeTaken)
        QVERIFY2(!field->isModified(), qPrintable(context));
    else if (digitsChanged || signChanged)
        QVERIFY2(field->isModified(), qPrintable(context));
}

void TestWindowRandom::verifyOutcome(const UserEvent &event, const Snapshot &before,
    const Expectation &expected, const QPointer<QWidget> &released, qsizetype dialogsBefore)
{
    // Error dialogs: exactly the expected ones, each showing the entry error.
    const qsizetype dialogs = m_boxes->count() - dialogsBefore;
    const auto dialogCount = QStringLiteral("%1 error dialogs, expected %2 to %3");
    QVERIFY2(dialogs >= expected.minDialogs && dialogs <= expected.maxDialogs,
        qPrintable(dialogCount.arg(dialogs).arg(expected.minDialogs).arg(expected.maxDialogs)));
    for (qsizetype i = dialogsBefore; i < m_boxes->count(); ++i) {
        const QString &text = m_boxes->shown()[i].text;
        if (expected.pasteRefused)
            QVERIFY2(
                text.endsWith(QStringLiteral(" Es wurde nichts eingefügt.")), qPrintable(text));
        else
            QCOMPARE(text, TMaskEdit::entryErrorMessage);
    }
    m_counts[QStringLiteral("error dialogs")] += int(dialogs);

    // Closing: exactly when the event pressed the close button.
    const bool closed = !m_form->isVisible();
    QVERIFY2(closed == !expected.closeBy.isEmpty(),
        closed ? "the window closed, but the event must leave it open"
               : "the window stayed open, but the event pressed the close button");
    QCOMPARE(m_closeClicks, closed ? 1 : 0);
    QCOMPARE(m_clearClicks, expected.clears ? 1 : 0);
    if (closed) {
        ++m_closesBy[expected.closeBy];
        return;
    }
    if (expected.clears)
        ++m_counts[QStringLiteral("clears")];

    // The window is active again once a menu or a dialog has gone.
    if (!QApplication::activePopupWidget() && !m_form->isActiveWindow())
        QVERIFY2(QTest::qWaitForWindowActive(m_form.get(), 2000),
            "the window did not become active again");
    const QWidget *focus = m_form->focusWidget();
    QVERIFY2(fieldIndex(focus) >= 0 || focus == m_clear || focus == m_close,
        qPrintable(QStringLiteral("the focus went to %1").arg(describe(focus))));
    const QWidget *popup = QApplication::activePopupWidget();
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        QVERIFY2(!window->isVisible() || window == m_form.get() || window == popup,
            qPrintable(QStringLiteral("%1 is shown").arg(describe(window))));
    }
    if (dialogs > 0 && expected.pasteRefused) {
        // A refused paste changes nothing in its field, which keeps the
        // focus; the release of its keys converts as any release does.
        QCOMPARE(focus, before.focus.data());
        const int index = fieldIndex(focus);
        QCOMPARE(m_fields[index]->displayText(), before.displays[index]);
        QCOMPARE(m_fields[index]->isModified(), before.modified);
        ++m_counts[QStringLiteral("pastes refused")];
    } else if (dialogs > 0) {
        // The incomplete field keeps the focus, its caret on the first
        // required cell that is blank.
        QCOMPARE(focus, before.focus.data());
        const TMaskEdit *field = m_fields[fieldIndex(focus)];
        const QString shown = field->displayText();
        int failing = -1;
        for (const int cell : {2, 4, 5}) {
            if (failing < 0 && (shown[cell] == u'_' || shown[cell] == u' '))
                failing = cell;
        }
        QCOMPARE(field->caretPos(), failing);
    }

    verifyFields();
    if (QTest::currentTestFailed())
        return;

    // Staying on top: switched by its menu item only, in the window's menu
    // or at the end of a field's; nothing else changes.
    if (event.kind == UserEvent::Kind::MenuClick && !before.menuItems.isEmpty()) {
        const QString &item = before.menuItems[event.item % before.menuItems.size()];
        QCOMPARE(m_toggles, int(item == u"Immer im Vordergrund wechseln"));
    } else if (!before.menuOpen) {
        QCOMPARE(m_toggles, 0);
    }
    QVERIFY(m_toggles <= 1);
    // Which fields the event may change: the field typed into or the one
    // whose menu was used, and both fields of its row and of the row where a
    // key was released, converted from the field that the user changed last
    // there; the clear button empties them all.
    int editableIndex = -1;
    if (expected.inMenu)
        editableIndex = expected.fieldUndo >= 0 ? expected.fieldUndo : before.menuField;
    else if (event.kind == UserEvent::Kind::Key || event.kind == UserEvent::Kind::Compose)
        editableIndex = fieldIndex(before.focus);
    const bool pasted = expected.timesPasteInto >= 0 && !expected.pasteRefused;
    const bool edited = !expected.clears && !pasted && editableIndex >= 0 &&
        m_fields[editableIndex]->displayText() != before.displays[editableIndex];
    // Escape's undo, by key or from the field's menu, ends the modified state.
    // Right after pasted times the undo, by Escape or the field's menu,
    // takes back the paste: every row it filled, the totals, and the field's
    // cells and modified state from before it; a further undo takes back
    // what was typed before.
    QVERIFY(m_pasteUndos <= 1);
    std::optional<PasteUndo> pasteUndone;
    if (m_pasteUndos == 1) {
        QVERIFY2(m_pasteUndo && m_pasteUndo->field == editableIndex,
            "a paste was taken back that Escape could no longer undo");
        pasteUndone = std::exchange(m_pasteUndo, std::nullopt);
    } else if (expected.escapeTaken && m_pasteUndo && m_pasteUndo->field == editableIndex &&
        (event.key == Qt::Key_Z ||
            !(event.modifiers &
                ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier)))) {
        QFAIL("Escape right after pasted times did not take them back");
    }
    const bool undone = !pasteUndone && !expected.clears && dialogs == 0 && editableIndex >= 0 &&
        editableIndex == fieldIndex(before.focus) && before.modified &&
        !m_fields[editableIndex]->isModified() && (expected.escapeTaken || expected.inMenu);
    auto *releasedField = qobject_cast<TMaskEdit *>(released.data());
    // The release of an Escape the field took reaches no handler; the
    // release of a Shift held with it does.
    const bool onlyEscapeReleased = expected.escapeTaken &&
        !(event.modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier));
    const int releasedIndex =
        !onlyEscapeReleased && fieldIndex(releasedField) >= 0 ? fieldIndex(releasedField) : -1;

    // Entering a field takes what its row shows and counts, for the undo.
    const int focusNow = fieldIndex(m_form->focusWidget());
    if (focusNow >= 0 && m_form->focusWidget() != before.focus)
        m_countedOnEntry[rowOf(focusNow)] = m_counted[rowOf(focusNow)];
    // The paste's undo ends at the next edit or undo, when the focus moves
    // on, and at Löschen.
    if (edited || undone || expected.clears || m_form->focusWidget() != before.focus)
        m_pasteUndo.reset();
    if (expected.clears) {
        m_counted.fill(windowrules::Counted::Nothing);
        m_countedOnEntry.fill(windowrules::Counted::Nothing);
    } else if (pasteUndone) {
        m_counted = pasteUndone->counted;
    } else if (pasted) {
        // Before the last paste: a repeated paste key pastes again over the
        // rows the first one filled.
        PasteUndo undo {expected.timesPasteInto, before.modified, m_counted, before.displays,
            before.totals, expected.pastedRows};
        const windowrules::Counted column =
            expected.pastedClock ? windowrules::Counted::Clock : windowrules::Counted::Industrial;
        for (const int row : expected.pastedRows)
            m_counted[row] = column;
        if (event.repeats > 0) {
            undo.modified = m_fields[expected.timesPasteInto]->isModified();
            undo.counted = m_counted;
            for (int i = 0; i < FieldCount; ++i)
                undo.displays[i] = m_fields[i]->displayText();
            undo.totals = {m_totalClock->text(), m_totalIndustrial->text()};
        }
        // A paste that filled no row leaves nothing to take back.
        if (!expected.pastedRows.isEmpty())
            m_pasteUndo = undo;
        ++m_counts[QStringLiteral("times pasted")];
    } else if (undone) {
        m_counted[rowOf(editableIndex)] = m_countedOnEntry[rowOf(editableIndex)];
    } else if (edited) {
        // A change of the sign alone, in a row that counts its other field,
        // changes the row's sign and keeps what that field counts.
        const windowrules::Counted field =
            isClock(editableIndex) ? windowrules::Counted::Clock : windowrules::Counted::Industrial;
        const windowrules::Counted other =
            isClock(editableIndex) ? windowrules::Counted::Industrial : windowrules::Counted::Clock;
        const QString &was = before.displays[editableIndex];
        const QString shown = m_fields[editableIndex]->displayText();
        const bool signOnly = shown.sliced(1) == was.sliced(1);
        if (!signOnly || m_counted[rowOf(editableIndex)] != other)
            m_counted[rowOf(editableIndex)] = field;
    }
    // Each converted row, with the field it was converted from.
    QMap<int, int> sources;
    if (pasted) {
        for (const int row : expected.pastedRows)
            sources[row] = expected.pastedClock ? row : row + TFormStundenwandler::RowCount;
    }
    const bool editConverts = (edited || undone) && !pasteUndone;
    for (const int index : {releasedIndex, editConverts ? editableIndex : -1}) {
        if (index < 0)
            continue;
        const int row = rowOf(index);
        switch (m_counted[row]) {
        case windowrules::Counted::Nothing:
            sources[row] = index;
            break;
        case windowrules::Counted::Clock:
            sources[row] = row;
            break;
        case windowrules::Counted::Industrial:
            sources[row] = row + TFormStundenwandler::RowCount;
            break;
        }
    }
    // The rows a paste filled come back as they were shown.
    if (pasteUndone) {
        QCOMPARE(m_fields[pasteUndone->field]->isModified(), pasteUndone->modified);
        for (const int row : pasteUndone->rows) {
            for (const int index : {row, row + int(TFormStundenwandler::RowCount)})
                QCOMPARE(m_fields[index]->displayText(), pasteUndone->displays[index]);
        }
        m_totals = pasteUndone->totals;
        ++m_counts[QStringLiteral("pastes undone")];
    }
    const auto converts = [&sources, &pasteUndone](int index) {
        return sources.contains(rowOf(index)) ||
            (pasteUndone && pasteUndone->rows.contains(rowOf(index)));
    };
    const bool converted = !sources.isEmpty();
    if (m_toggles == 1) {
        m_style = m_style == TFormStundenwandler::fsNormal ? TFormStundenwandler::fsStayOnTop
                                                           : TFormStundenwandler::fsNormal;
        ++m_counts[QStringLiteral("stay-on-top switches")];
        // Nothing else changes but what the release of a key that chose the
        // item converts.
        const Snapshot after = snapshot();
        for (int i = 0; i < FieldCount; ++i) {
            if (!converts(i))
                QCOMPARE(after.displays[i], before.displays[i]);
        }
        if (!converted)
            QCOMPARE(after.totals, before.totals);
        QCOMPARE(after.focus, before.focus);
        QCOMPARE(after.caret, before.caret);
        // Switched in place: the same native window, neither moved nor resized.
        QCOMPARE(after.windowId, before.windowId);
        QCOMPARE(after.geometry, before.geometry);
    }
    // The rows copied by the window's menu or Ctrl+Shift+C (the window puts
    // its own format beside the text), as the rows show them. Taken off the
    // clipboard again: the round trip is the business of the window's own
    // tests, not of this model; the random user pastes columns of its own.
    const QString copied = QGuiApplication::clipboard()->text();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    const QString rowsType = QString::fromLatin1(
        timecalc::RowsMimeType.data(), qsizetype(timecalc::RowsMimeType.size()));
    if (clip && clip->hasFormat(rowsType)) {
        QStringList displays;
        for (const TMaskEdit *field : m_fields)
            displays << field->displayText();
        QCOMPARE(copied, windowrules::rowsCopyText(displays, m_counted));
        QGuiApplication::clipboard()->setText(QString());
        ++m_counts[QStringLiteral("rows copied")];
    }
    QCOMPARE(m_form->formStyle(), m_style);
    QCOMPARE(m_form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint),
        m_style == TFormStundenwandler::fsStayOnTop);

    QList<int> mayChange;
    if (event.kind == UserEvent::Kind::Key || event.kind == UserEvent::Kind::Compose)
        mayChange << fieldIndex(before.focus);
    if (expected.inMenu)
        mayChange << before.menuField << expected.fieldUndo;
    for (int i = 0; i < FieldCount; ++i) {
        const QString shown = m_fields[i]->displayText();
        if (converts(i))
            continue;
        if (expected.clears) {
            const auto cleared = QStringLiteral("%1 shows \"%2\" after clearing");
            QVERIFY2(shown == windowrules::emptyDisplay(isClock(i)),
                qPrintable(cleared.arg(m_fields[i]->objectName(), shown)));
        } else if (!mayChange.contains(i)) {
            const auto changed = QStringLiteral("%1 changed from \"%2\" to \"%3\"");
            QVERIFY2(shown == before.displays[i],
                qPrintable(changed.arg(m_fields[i]->objectName(), before.displays[i], shown)));
        }
    }

    if (!expected.clears && dialogs == 0)
        verifyTyping(event, before, expected);

    // An edit or a key release in a field converts its row from the field
    // that the user changed last and recomputes both totals; clearing
    // empties the totals; nothing else touches them.
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        const int source = it.value();
        const TMaskEdit *partner = m_fields[partnerOf(source)];
        // Assigned: no longer modified once its display changed.
        const auto stillModified = QStringLiteral("%1 was converted but counts as modified");
        // (The field the user gave only a sign follows the field that counts
        // and stays the user's change.)
        if (partnerOf(source) != editableIndex &&
            partner->displayText() != before.displays[partnerOf(source)])
            QVERIFY2(!partner->isModified(), qPrintable(stillModified.arg(partner->objectName())));
        const QString shown = m_fields[source]->displayText();
        const QString expectedPartner = windowrules::partnerDisplay(shown, isClock(source));
        const auto follows = QStringLiteral("%1 shows \"%2\", so %3 must show \"%4\", not \"%5\"");
        QVERIFY2(partner->displayText() == expectedPartner,
            qPrintable(follows.arg(m_fields[source]->objectName(), shown, partner->objectName(),
                expectedPartner, partner->displayText())));
    }
    if (converted) {
        QStringList displays;
        for (const TMaskEdit *field : m_fields)
            displays << field->displayText();
        m_totals = windowrules::totalsOf(displays, m_counted);
        ++m_counts[QStringLiteral("conversions checked")];
    } else if (expected.clears) {
        m_totals = {};
    }
    const auto totals = QStringLiteral("the totals show \"%1\" \"%2\", expected \"%3\" \"%4\"");
    QVERIFY2(
        m_totalClock->text() == m_totals.clock && m_totalIndustrial->text() == m_totals.industrial,
        qPrintable(totals.arg(
            m_totalClock->text(), m_totalIndustrial->text(), m_totals.clock, m_totals.industrial)));
}

bool TestWindowRandom::focusedFieldUndoes(const Snapshot &before) const
{
    // A change since the field was entered, or pasted times right before.
    const int index = fieldIndex(before.focus);
    return index >= 0 && (before.modified || (m_pasteUndo && m_pasteUndo->field == index));
}

TestWindowRandom::Trip TestWindowRandom::tripFor(
    const UserEvent &event, const Snapshot &before) const
{
    if (before.menuOpen) {
        const QAction *action = menuActionFor(event, before);
        if (!action || !action->isEnabled())
            return Trip::None;
        if (action->text().endsWith(u"\tStrg+Z"))
            return focusedFieldUndoes(before) ? Trip::None : Trip::Undo;
        return action->text().endsWith(u"\tStrg+Y") ? Trip::Redo : Trip::None;
    }
    if (event.kind != UserEvent::Kind::Key || focusedFieldUndoes(before))
        return Trip::None;
    const Qt::KeyboardModifiers mods =
        event.modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (event.key == Qt::Key_Z && mods == Qt::ControlModifier)
        return Trip::Undo;
    const bool redo = (event.key == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (event.key == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
    return redo ? Trip::Redo : Trip::None;
}

TestWindowRandom::Shown TestWindowRandom::shown() const
{
    Shown s;
    for (const TMaskEdit *field : m_fields)
        s.displays << field->displayText();
    s.totals = {m_totalClock->text(), m_totalIndustrial->text()};
    s.totalsCopyable = m_copyClockTotal->isEnabled();
    s.rowsCopyable = m_copyRows->isEnabled();
    if (!s.rowsCopyable)
        return s;
    // Copied as the user copies them, and the user's clipboard put back.
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *kept = new QMimeData;
    if (const QMimeData *data = clipboard->mimeData()) {
        for (const QString &format : data->formats())
            kept->setData(format, data->data(format));
    }
    m_copyRows->trigger();
    s.rowsCopy = clipboard->text();
    if (const QMimeData *data = clipboard->mimeData()) {
        s.rowsCounted = data->data(QString::fromLatin1(
            timecalc::RowsMimeType.data(), qsizetype(timecalc::RowsMimeType.size())));
    }
    clipboard->setMimeData(kept);
    return s;
}

void TestWindowRandom::sendInTrip(
    const UserEvent &event, const QString &what, QPointer<QWidget> &released)
{
    const auto logLine = QStringLiteral("#%1 %2: %3 | %4");
    m_log.push_back(
        logLine.arg(m_eventNumber).arg(what, event.description(), stateLine(snapshot())));
    if (m_log.size() > logLength)
        m_log.pop_front();
    if (qEnvironmentVariableIsSet("STUNDENWANDLER_TRACE"))
        qInfo("%s", qUtf8Printable(m_log.back()));
    m_closeClicks = m_clearClicks = m_toggles = m_pasteUndos = 0;
    const qsizetype dialogsBefore = m_boxes->count();
    released = EventSender(m_form.get()).send(event);
    ++m_counts[QStringLiteral("events")];
    // Taking back and redoing asks nothing, checks no entry and leaves the
    // window open, with the focus in a field or on a button.
    const auto failed = QStringLiteral("%1: %2").arg(what);
    QVERIFY2(m_form->isVisible(), qPrintable(failed.arg(QStringLiteral("the window closed"))));
    QVERIFY2(
        m_boxes->count() == dialogsBefore, qPrintable(failed.arg(QStringLiteral("a dialog came"))));
    QCOMPARE(m_closeClicks, 0);
    QCOMPARE(m_clearClicks, 0);
    QCOMPARE(m_toggles, 0);
    QCOMPARE(m_pasteUndos, 0);
    QVERIFY2(!QApplication::activePopupWidget(),
        qPrintable(failed.arg(QStringLiteral("a menu is open"))));
    const QWidget *focus = m_form->focusWidget();
    QVERIFY2(fieldIndex(focus) >= 0 || focus == m_clear || focus == m_close,
        qPrintable(failed.arg(QStringLiteral("the focus went to %1").arg(describe(focus)))));
    if (const int index = fieldIndex(focus); index >= 0) {
        const QString changed = m_fields[index]->objectName() + QStringLiteral(" has a change");
        QVERIFY2(!m_fields[index]->canUndo(), qPrintable(failed.arg(changed)));
    }
    verifyFields();
}

void TestWindowRandom::verifyReadable(const QString &after)
{
    const Shown now = shown();
    const QString why = windowrules::unreadable(now.displays, now.totals, now.rowsCopy);
    QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(after, why)));
    QCOMPARE(now.rowsCopyable, !now.rowsCopy.isEmpty());
    QCOMPARE(now.totalsCopyable, !now.totals.clock.isEmpty());
}

void TestWindowRandom::verifyShown(const Shown &expected, const Shown &now, const QString &after)
{
    for (int i = 0; i < FieldCount; ++i) {
        const auto differs = QStringLiteral("after %1, %2 shows \"%3\", not \"%4\" as before");
        QVERIFY2(now.displays[i] == expected.displays[i],
            qPrintable(differs.arg(
                after, m_fields[i]->objectName(), now.displays[i], expected.displays[i])));
    }
    const auto totals =
        QStringLiteral("after %1, the totals show \"%2\" \"%3\", not \"%4\" \"%5\"");
    QVERIFY2(now.totals == expected.totals,
        qPrintable(totals.arg(after, now.totals.clock, now.totals.industrial, expected.totals.clock,
            expected.totals.industrial)));
    const auto copy = QStringLiteral("after %1, the rows copy as \"%2\", not \"%3\"");
    QVERIFY2(now.rowsCopy == expected.rowsCopy,
        qPrintable(copy.arg(after, now.rowsCopy, expected.rowsCopy)));
    QVERIFY2(now.rowsCounted == expected.rowsCounted,
        qPrintable(QStringLiteral("after %1, the rows count other fields").arg(after)));
    QCOMPARE(now.rowsCopyable, expected.rowsCopyable);
    QCOMPARE(now.totalsCopyable, expected.totalsCopyable);
}

void TestWindowRandom::runTrip(const UserEvent &first, Trip trip, int steps)
{
    const auto historyKey = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        UserEvent event;
        event.key = event.releaseKey = key;
        // The control character the X server gives the letter with Ctrl.
        event.text = QString(QChar(char16_t(key - Qt::Key_A + 1)));
        event.modifiers = modifiers;
        return event;
    };
    const UserEvent undoKey = historyKey(Qt::Key_Z, Qt::ControlModifier);
    const std::array<UserEvent, 2> redoKeys {historyKey(Qt::Key_Y, Qt::ControlModifier),
        historyKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)};
    ++m_counts[trip == Trip::Undo ? QStringLiteral("undo trips") : QStringLiteral("redo trips")];
    if (first.kind != UserEvent::Kind::Key || QApplication::activePopupWidget())
        ++m_counts[QStringLiteral("history commands from menus")];

    // Takes back, or redoes, up to `count` steps while the window's command
    // says there is one; a key beyond them changes nothing. Returns how many.
    const auto go = [&](QAction *command, const UserEvent &firstEvent, bool takesBack, int count) {
        int done = 0;
        for (int i = 0; i < count; ++i) {
            const UserEvent &event =
                i == 0 ? firstEvent : (takesBack ? undoKey : redoKeys[std::size_t(i % 2)]);
            const bool acts = command->isEnabled();
            const Shown was = shown();
            const QString what =
                QStringLiteral("%1 %2 of %3")
                    .arg(takesBack ? QStringLiteral("undo") : QStringLiteral("redo"))
                    .arg(i + 1)
                    .arg(count);
            QPointer<QWidget> released;
            sendInTrip(event, what, released);
            if (QTest::currentTestFailed())
                return done;
            if (!acts) {
                // Nothing to take: at most the key's release converts a row
                // that counts nothing, as any release does. What the rows
                // count is known where the trip began; further on, the
                // released row may show its conversion.
                Shown expected = was;
                const Shown now = shown();
                if (const int index = fieldIndex(released); index >= 0) {
                    const int partner = partnerOf(index);
                    const QString converted =
                        windowrules::partnerDisplay(expected.displays[index], isClock(index));
                    if (done == 0) {
                        if (m_counted[rowOf(index)] == windowrules::Counted::Nothing)
                            expected.displays[partner] = converted;
                        expected.totals = windowrules::totalsOf(expected.displays, m_counted);
                    } else {
                        if (now.displays[partner] == converted)
                            expected.displays[partner] = converted;
                        expected.totals = now.totals;
                    }
                    expected.totalsCopyable = true;
                }
                verifyShown(expected, now, what + QStringLiteral(" with nothing to do"));
                if (!QTest::currentTestFailed())
                    verifyReadable(what);
                return done;
            }
            ++done;
            verifyReadable(what);
            if (QTest::currentTestFailed())
                return done;
        }
        return done;
    };

    const Shown start = shown();
    const auto back = [&](const QString &after) {
        // Back to where the trip began, as the rows count: the release of
        // the last key converts its row if that counts nothing.
        Shown expected = start;
        const int index = fieldIndex(m_form->focusWidget());
        if (index >= 0 && m_counted[rowOf(index)] == windowrules::Counted::Nothing)
            expected.displays[partnerOf(index)] =
                windowrules::partnerDisplay(expected.displays[index], isClock(index));
        if (index >= 0) {
            expected.totals = windowrules::totalsOf(expected.displays, m_counted);
            expected.totalsCopyable = true;
        }
        Shown now = shown();
        for (int row = 0; row < TFormStundenwandler::RowCount; ++row)
            if (m_counted[row] == windowrules::Counted::Nothing) {
                now.displays[row] = expected.displays[row];
                now.displays[row + TFormStundenwandler::RowCount] =
                    expected.displays[row + TFormStundenwandler::RowCount];
            }
        if (now.totals.clock.isEmpty() != expected.totals.clock.isEmpty()) {
            now.totals = expected.totals;
            now.totalsCopyable = expected.totalsCopyable;
        }
        verifyShown(expected, now, after);
    };

    const UserEvent undoFirst = trip == Trip::Undo ? first : undoKey;
    if (trip == Trip::Redo) {
        const int redone = go(m_redo, first, false, steps);
        if (QTest::currentTestFailed())
            return;
        if (redone > 0) {
            go(m_undo, undoKey, true, redone);
            if (QTest::currentTestFailed())
                return;
            back(QStringLiteral("%1 redone and taken back").arg(redone));
            if (QTest::currentTestFailed())
                return;
            m_counts[QStringLiteral("steps redone and taken back")] += redone;
        }
    }
    const int undone = go(m_undo, undoFirst, true, steps);
    if (QTest::currentTestFailed())
        return;
    if (undone > 0) {
        go(m_redo, redoKeys[0], false, undone);
        if (QTest::currentTestFailed())
            return;
        back(QStringLiteral("%1 taken back and redone").arg(undone));
        if (QTest::currentTestFailed())
            return;
        m_counts[QStringLiteral("steps taken back and redone")] += undone;
    }
    // The field that has the focus now was entered anew; nothing pasted is
    // left for Escape to take back.
    m_pasteUndo.reset();
    if (const int index = fieldIndex(m_form->focusWidget()); index >= 0)
        m_countedOnEntry[rowOf(index)] = m_counted[rowOf(index)];
    m_totals = {m_totalClock->text(), m_totalIndustrial->text()};
}

void TestWindowRandom::randomUserKeepsWindowConsistent()
{
    m_seed = seedFromEnvironment();
    const int eventCount = eventCountFromEnvironment();
    qInfo("Seed %u, %d events (STUNDENWANDLER_SEED, STUNDENWANDLER_EVENTS)", m_seed, eventCount);

    MessageBoxCloser boxes;
    m_boxes = &boxes;
    RandomUser user(m_seed);
    QElapsedTimer clock;
    clock.start();

    for (m_eventNumber = 0; m_eventNumber < eventCount; ++m_eventNumber) {
        if (!m_form) {
            QVERIFY2(openWindow(), "the window did not open");
            QCOMPARE(m_form->focusWidget(), m_clear);
            verifyFields();
            for (int i = 0; i < FieldCount; ++i)
                QCOMPARE(m_fields[i]->displayText(), windowrules::emptyDisplay(isClock(i)));
            QCOMPARE(m_totalClock->text(), QString());
            QCOMPARE(m_totalIndustrial->text(), QString());
        }
        const Snapshot before = snapshot();
        const UserEvent event = user.next(*m_form);
        if (const Trip trip = tripFor(event, before); trip != Trip::None) {
            runTrip(event, trip, user.historySteps());
            if (QTest::currentTestFailed()) {
                dumpLog();
                return;
            }
            continue;
        }
        const Expectation expected = expectationFor(event, before);

        const auto logLine = QStringLiteral("#%1 %2 | %3");
        m_log.push_back(logLine.arg(m_eventNumber).arg(event.description(), stateLine(before)));
        if (m_log.size() > logLength)
            m_log.pop_front();
        if (qEnvironmentVariableIsSet("STUNDENWANDLER_TRACE"))
            qInfo("%s", qUtf8Printable(m_log.back()));

        m_closeClicks = m_clearClicks = m_toggles = m_pasteUndos = 0;
        const qsizetype dialogsBefore = boxes.count();
        const QPointer<QWidget> released = EventSender(m_form.get()).send(event);
        ++m_counts[QStringLiteral("events")];
        ++m_counts[kindName(event.kind)];
        if (!before.menuOpen && QApplication::activePopupWidget())
            ++m_counts[QStringLiteral("menus opened")];

        verifyOutcome(event, before, expected, released, dialogsBefore);
        if (QTest::currentTestFailed()) {
            dumpLog();
            return;
        }
        if (!m_form->isVisible())
            m_form.reset();
    }
    m_form.reset();

    QStringList counts;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    QStringList closes;
    for (auto it = m_closesBy.cbegin(); it != m_closesBy.cend(); ++it)
        closes << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("Seed %u: %s in %lld ms; closes: %s", m_seed, qUtf8Printable(counts.join(u", ")),
        clock.elapsed(), qUtf8Printable(closes.join(u", ")));
    m_boxes = nullptr;
}

int main(int argc, char **argv)
{
    return runWindowTest<TestWindowRandom>(argc, argv);
}

#include "tst_window_random.moc"
