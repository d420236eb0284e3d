// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"
#include "windowtestmain.h"

#include "tests/support/messageboxcloser.h"
#include "tests/support/trymacros.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// Drives the Stundenwandler window from outside with mouse and key input and checks what it
// displays, where the focus ends up, whether it stays open and which message boxes appear. Qt Test
// runs init() and cleanup() around every test function and every data row, so each one starts with
// a freshly opened window and an empty box record. A slot ending in _data fills the table from
// which the slot of the same name fetches one row at a time. The window is reached through the
// fixture w, while m_boxes records the error boxes; many tests end by asking it for boxes after
// pending events have run, so a late box also fails them. The typical probe is the incomplete
// entry "083" in edNormal2, which raises an error as soon as something checks it.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void windowSettings();
    void popupMenu();
    void resizingCutsControlsOff();
    void focusAtStart();
    void tabCycle();
    void neverFocused();
    void buttonKeys_data();
    void buttonKeys();
    void acceleratorActsBeforeRelease();
    void escape_data();
    void escape();
    void keysQueuedByAnAccessibilityBridge_data();
    void keysQueuedByAnAccessibilityBridge();
    void beendenClickCloses();
    void closingSkipsTheCheck_data();
    void closingSkipsTheCheck();
    void entryErrorDialog_data();
    void entryErrorDialog();
    void failureInsideFieldIsShown();
    void inputWaitsForErrorBox();
    void contextMenu_data();
    void contextMenu();
    void contextMenuInTimeField();
    void contextMenuFromKeyboard_data();
    void contextMenuFromKeyboard();
    void rightClickOnFieldChecksTheEditedOne();
    void otherMouseButtonsDoNothing();

private:
    // Lives as long as the test object; init() and cleanup() open and close the window in it, so
    // tests must not keep widget pointers from one run to the next.
    WindowFixture w;
    // Replaced for every run, so boxes recorded by one test cannot count in the next.
    std::unique_ptr<MessageBoxCloser> m_boxes;
};

void TestWindow::init()
{
    // Created before the window opens, so that a box shown during opening is already recorded.
    m_boxes = std::make_unique<MessageBoxCloser>();
    QVERIFY(w.open());
}

void TestWindow::cleanup()
{
    // A popup may still be open here: contextMenuInTimeField() leaves its menu showing, and a
    // failed check returns before a test reaches its own close(). The popup has to go first, since
    // it would hold the input that the next run sends.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    w.close();
    // Dropped only after the window has closed, so a box raised by closing still meets its
    // recorder.
    m_boxes.reset();
}

namespace {

// Gives controls() one string to compare for any kind of control: the edit mask for a time field,
// otherwise the visible text or title.
QString captionOrMask(const QWidget *widget)
{
    // Time fields are asked first because their table rows list the mask, not the text they show.
    if (const auto *field = qobject_cast<const TMaskEdit *>(widget))
        return field->editMask();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    // Reached by Panel1: a plain QFrame has no text, which matches the empty caption in its row.
    return QString();
}

} // namespace

void TestWindow::controls_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    // Compared with inherits(), so the name of a base class is enough for a row to pass.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("accessibleName");

    const QString form = QStringLiteral("FormStundenwandler");
    const QString group = QStringLiteral("GroupBox1");

    QTest::newRow("btnLoeschen") << "btnLoeschen" << "QPushButton" << form << QRect(24, 369, 75, 25) << "&Löschen" << true << "";
    QTest::newRow("btnBeenden") << "btnBeenden" << "QPushButton" << form << QRect(120, 369, 75, 25) << "&Beenden" << true << "";
    QTest::newRow("GroupBox1") << "GroupBox1" << "QGroupBox" << form << QRect(8, 8, 201, 347) << " Umrechnung " << true << "";
    QTest::newRow("Label1") << "Label1" << "QLabel" << group << QRect(24, 21, 34, 13) << "Uhrzeit" << true
                            << "";
    QTest::newRow("Label2") << "Label2" << "QLabel" << group << QRect(117, 21, 60, 13) << "Industriezeit" << true << "";
    for (int n = 1; n <= 10; ++n) {
        // Rows are 27 pixels apart: row 1 starts at 40 and row 10 at 40 + 27 * 9 = 283, the same
        // top that resizingCutsControlsOff() expects for edDecimal10. With a height of 21 the last
        // row ends at 304, above the rule at 310.
        const int top = 40 + 27 * (n - 1);
        const QString normal = QStringLiteral("edNormal%1").arg(n);
        const QString decimal = QStringLiteral("edDecimal%1").arg(n);
        QTest::newRow(qPrintable(normal)) << normal << "TMaskEdit" << group << QRect(24, top, 60, 21) << "!+90:00;0;_" << true
            << QStringLiteral("Uhrzeit %1").arg(n);
        QTest::newRow(qPrintable(decimal)) << decimal << "TMaskEdit" << group << QRect(117, top, 60, 21) << "!+90.00;0;_" << true
            << QStringLiteral("Industriezeit %1").arg(n);
    }
    QTest::newRow("Panel1") << "Panel1" << "QFrame" << group << QRect(24, 310, 153, 2) << "" << true << "";
    QTest::newRow("edSummNormal") << "edSummNormal" << "QLineEdit" << group << QRect(24, 318, 60, 21) << "" << false
                                  << "Summe Uhrzeit";
    QTest::newRow("edSummDecimal") << "edSummDecimal" << "QLineEdit" << group << QRect(117, 318, 60, 21) << "" << false << "Summe Industriezeit";
    // clang-format on
}

void TestWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(QString, accessibleName);

    auto *widget = w.control(name);
    QVERIFY(widget);
    // On failure the message names the actual class of the control.
    QVERIFY2(widget->inherits(qPrintable(className)), widget->metaObject()->className());
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // A label grows to the right when the substitute font needs it.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        // The wider of the two counts: a label listed with 34 pixels whose text needs 40 must be
        // 40 wide, while one that needs only 30 must still be 34. Position and height stay exact.
        QCOMPARE(label->width(), std::max(geometry.width(), label->sizeHint().width()));
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    QCOMPARE(captionOrMask(widget), caption);
    QCOMPARE(widget->isEnabled(), enabled);
    QVERIFY(widget->isVisible());
    // An empty string in the table means that the name is not checked, not that it has to be
    // empty.
    if (!accessibleName.isEmpty())
        QCOMPARE(widget->accessibleName(), accessibleName);
    QCOMPARE(widget->font().pixelSize(), 11);

    if (auto *field = qobject_cast<TMaskEdit *>(widget)) {
        // An untouched edNormal field must read "+__:__" and an untouched edDecimal field
        // "+__.__".
        const QString separator = name.startsWith(QLatin1String("edNormal")) ? ":" : ".";
        QCOMPARE(field->displayText(), "+__" + separator + "__");
        // What a screen reader reads is the display.
        QCOMPARE(field->text(), field->displayText());
        // The sign, the blanks and the separator belong to the display alone; the entry itself is
        // empty until something is typed or set.
        QCOMPARE(field->fieldText(), QString());
        QVERIFY(!field->isModified());
    }
    // QLabel derives from QFrame too, so the cast also succeeds for Label1 and Label2. The name
    // keeps the rule's frame style from being demanded of them.
    if (auto *rule = qobject_cast<QFrame *>(widget); rule && name == QLatin1String("Panel1")) {
        QCOMPARE(rule->frameShape(), QFrame::HLine);
        QCOMPARE(rule->frameShadow(), QFrame::Sunken);
    }
}

// Covers properties of the form as a whole. The size is the starting point that
// resizingCutsControlsOff() later shrinks.
void TestWindow::windowSettings()
{
    TFormStundenwandler *form = w.form();
    QCOMPARE(form->objectName(), QStringLiteral("FormStundenwandler"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Stundenwandler"));
    QCOMPARE(form->size(), QSize(218, 404));
    QVERIFY(form->isWindow());
    QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(form->font().pixelSize(), 11);
    QVERIFY(!form->windowIcon().isNull());
    // A non-null icon could still lack this size, so it is asked for separately.
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    QCOMPARE(form->formStyle(), TFormStundenwandler::fsNormal);
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(form->palette().color(QPalette::Window), QPalette().color(QPalette::Window));
    // Two columns of ten fields, nothing more.
    QCOMPARE(form->findChildren<TMaskEdit *>().size(), 20);
    // Counting by type catches an additional control, which the table in controls_data() would not
    // notice because it looks up known names only.
    QCOMPARE(form->findChildren<QPushButton *>().size(), 2);
}

// Separators are filtered out first, so the indexes below count commands: 0 is the stacking
// toggle, 1 to 3 are the copy commands, 4 and 5 are undo and redo. A new command in between shifts
// all later indexes.
void TestWindow::popupMenu()
{
    auto *menu = w.control<QMenu>(QStringLiteral("PopupMenu1"));
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), w.form());
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items << action;
    }
    QCOMPARE(items.size(), 6);
    QAction *item = items.first();
    QCOMPARE(item->objectName(), QStringLiteral("ImmerimVordergrund1"));
    QCOMPARE(item->text(), QStringLiteral("Immer im Vordergrund wechseln"));
    QVERIFY(item->isEnabled());
    // Checked while the window stays on top; it starts in normal stacking.
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QVERIFY(item->shortcut().isEmpty());
    // Then the copy commands, with nothing to copy yet.
    const QStringList names {QStringLiteral("SummeUhrzeitkopieren1"),
        QStringLiteral("SummeIndustriezeitkopieren1"), QStringLiteral("Zeilenkopieren1")};
    const QStringList texts {QStringLiteral("Summe &Uhrzeit kopieren"),
        QStringLiteral("Summe &Industriezeit kopieren"),
        QStringLiteral("&Zeilen kopieren\tStrg+Umschalt+C")};
    // The offset of 1 skips the toggle, so names[0] and texts[0] belong to items[1].
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(items[i + 1]->objectName(), names[i]);
        QCOMPARE(items[i + 1]->text(), texts[i]);
        QVERIFY(!items[i + 1]->isEnabled());
    }
    // Qt shows the part of an action's text behind a tab in the shortcut column. The German key
    // names in the text and the key sequence that really triggers the command are therefore two
    // separate things, and both need checking.
    QCOMPARE(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Last, undo and redo, with nothing to take yet; their keys shown.
    QCOMPARE(items[4]->objectName(), QStringLiteral("Rueckgaengig1"));
    QCOMPARE(items[4]->text(), QStringLiteral("Rückgängig\tStrg+Z"));
    QCOMPARE(items[5]->objectName(), QStringLiteral("Wiederholen1"));
    QCOMPARE(items[5]->text(), QStringLiteral("Wiederholen\tStrg+Y"));
    QVERIFY(!items[4]->isEnabled());
    QVERIFY(!items[5]->isEnabled());
}

// Shrinks the window to 120 by 150, which leaves btnBeenden at (120, 369) completely outside. With
// no layout and no scroll area the controls must keep the geometry listed in controls_data().
void TestWindow::resizingCutsControlsOff()
{
    QVERIFY(!w.form()->layout());
    w.form()->resize(120, 150);
    // The window system may apply a new size with a delay, hence the waiting comparison.
    TRY_COMPARE(w.form()->size(), QSize(120, 150));
    QCOMPARE(w.control(QStringLiteral("btnBeenden"))->geometry(), QRect(120, 369, 75, 25));
    QCOMPARE(w.control(QStringLiteral("GroupBox1"))->geometry(), QRect(8, 8, 201, 347));
    QCOMPARE(w.field(QStringLiteral("edDecimal10"))->geometry(), QRect(117, 283, 60, 21));
    QVERIFY(w.form()->findChildren<QScrollBar *>().isEmpty());
    QVERIFY(w.form()->findChildren<QAbstractScrollArea *>().isEmpty());
}

void TestWindow::focusAtStart()
{
    QCOMPARE(w.focusName(), QStringLiteral("btnLoeschen"));
}

// Walks the tab order once forwards and once backwards, starting from the focus that the opened
// window has. The fields stay empty all the way, so leaving them raises no entry error that would
// hold the focus back.
void TestWindow::tabCycle()
{
    const QStringList cycle = QStringList {"btnLoeschen", "btnBeenden"} +
        WindowFixture::normalNames + WindowFixture::decimalNames;
    QCOMPARE(w.focusName(), cycle.first());
    // Runs up to and including cycle.size(): in the last pass the index wraps to 0, which proves
    // that Tab on the last field returns to btnLoeschen.
    for (qsizetype i = 1; i <= cycle.size(); ++i) {
        w.key(Qt::Key_Tab);
        QCOMPARE(w.focusName(), cycle[i % cycle.size()]);
    }
    // The forward loop ended on the first entry, so the first step back has to land on the last
    // one, and the final step on index 0 again.
    for (qsizetype i = cycle.size() - 1; i >= 0; --i) {
        w.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.focusName(), cycle[i]);
    }
}

// Checks both the declared policy and the effect of a real click, as a click could still move the
// focus through a handler.
void TestWindow::neverFocused()
{
    for (const char *name :
        {"GroupBox1", "Label1", "Label2", "Panel1", "edSummNormal", "edSummDecimal"}) {
        QWidget *widget = w.control(QString::fromLatin1(name));
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        w.click(widget);
        QVERIFY2(w.focusName() != QLatin1String(name), name);
    }
}

// Each row presses one key with the focus on one control and says whether the entries are cleared
// or the window closes. The rows fix the rule that a letter works alone or with Shift while a
// button has the focus, but needs Alt inside a field; Ctrl with the letter does nothing.
void TestWindow::buttonKeys_data()
{
    // clang-format off
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("closed");

    const Qt::KeyboardModifiers none;
    QTest::newRow("Alt+L in a field") << "edNormal3" << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::AltModifier) << true << false;
    QTest::newRow("Alt+L on btnBeenden") << "btnBeenden" << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::AltModifier) << true << false;
    QTest::newRow("Alt+B in a field") << "edDecimal4" << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::AltModifier) << false << true;
    QTest::newRow("Alt+B on btnLoeschen") << "btnLoeschen" << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::AltModifier) << false
        << true;
    // The letter acts for its own button, not for the focused one: L clears although btnBeenden
    // has the focus.
    QTest::newRow("L on btnBeenden") << "btnBeenden" << int(Qt::Key_L) << none << true << false;
    QTest::newRow("Alt+Shift+L in a field") << "edNormal3" << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier) << true << false;
    QTest::newRow("Alt+Shift+B in a field") << "edNormal3" << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier) << false << true;
    QTest::newRow("Shift+L on btnLoeschen") << "btnLoeschen" << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true
        << false;
    QTest::newRow("B on btnLoeschen") << "btnLoeschen" << int(Qt::Key_B) << none << false << true;
    QTest::newRow("L in a field types nothing") << "edNormal3" << int(Qt::Key_L) << none << false << false;
    QTest::newRow("Ctrl+L on a button") << "btnLoeschen" << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::ControlModifier) << false
        << false;
    QTest::newRow("Return on btnLoeschen") << "btnLoeschen" << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("keypad Enter on btnLoeschen") << "btnLoeschen" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true
        << false;
    QTest::newRow("Space on btnLoeschen") << "btnLoeschen" << int(Qt::Key_Space) << none << true << false;
    QTest::newRow("Return on btnBeenden") << "btnBeenden" << int(Qt::Key_Return) << none << false << true;
    QTest::newRow("Space on btnBeenden") << "btnBeenden" << int(Qt::Key_Space) << none << false << true;
    // Contrasts with Return on a button: in a field it must not reach a default button, so neither
    // column is true.
    QTest::newRow("Return in a field clicks nothing") << "edNormal3" << int(Qt::Key_Return) << none << false << false;
    // clang-format on
}

void TestWindow::buttonKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, cleared);
    QFETCH(bool, closed);

    // Row 1 holds an entry that only the clear button removes.
    w.field(QStringLiteral("edNormal1"))->setFieldText(QStringLiteral("0830"));
    QWidget *target = w.control(focus);
    // A field is clicked as a user would do it. A button only gets the focus, because a click
    // would already clear the entries or close the window before the key under test.
    if (qobject_cast<TMaskEdit *>(target))
        w.click(target);
    else
        target->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.focusName(), focus);

    w.key(Qt::Key(key), modifiers);

    // Also checked for the closing rows: closing must leave the entry as it was.
    QCOMPARE(w.display(QStringLiteral("edNormal1")), cleared ? "+__:__" : "+08:30");
    QCOMPARE(!w.form()->isVisible(), closed);
    // A command run by key leaves the focus alone. L pressed on btnBeenden clears the fields, yet
    // btnBeenden keeps the focus. Once the window has closed there is no focus worth comparing.
    if (!closed)
        QCOMPARE(w.focusName(), focus);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

// Splits the accelerator into press and release to see which of them acts. The press must clear
// row 1 already; the release then still reaches the focused field and has a visible effect of its
// own in that row.
void TestWindow::acceleratorActsBeforeRelease()
{
    w.field(QStringLiteral("edNormal1"))->setFieldText(QStringLiteral("0830"));
    w.clickInto(QStringLiteral("edNormal3"));

    QTest::keyPress(w.window(), Qt::Key_L, Qt::AltModifier);
    // The command has run before any key is released.
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+__:__"));
    QCOMPARE(w.display(QStringLiteral("edDecimal3")), QStringLiteral("+__.__"));
    QTest::keyRelease(w.window(), Qt::Key_L, Qt::AltModifier);
    // Only the release turns the partner of edNormal3 from blank to zero. The expected "+00.00"
    // for edDecimal3 after Alt+L in keysQueuedByAnAccessibilityBridge_data() comes from the same
    // step.
    QCOMPARE(w.display(QStringLiteral("edDecimal3")), QStringLiteral("+00.00"));
    QCOMPARE(w.focusName(), QStringLiteral("edNormal3"));
}

// Escape has two jobs: it undoes a modified entry, and it closes the window when there is nothing
// to undo. Shift+Escape still undoes but does not close, and Ctrl+Escape does neither. An empty
// display column means that the text is not compared.
void TestWindow::escape_data()
{
    // clang-format off
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("display");

    const Qt::KeyboardModifiers none;
    QTest::newRow("button focused") << "btnLoeschen" << "" << none << true << "";
    QTest::newRow("unmodified field") << "edNormal1" << "" << none << true << "";
    // The Tab accepts the complete entry, so Escape finds no pending change and closes.
    QTest::newRow("unmodified, filled field") << "edNormal1" << "0830<Tab>" << none << true << "";
    QTest::newRow("modified field undoes") << "edNormal1" << "0" << none << false << "+__:__";
    QTest::newRow("modified industrial field undoes") << "edDecimal1" << "087" << none << false << "+__.__";
    QTest::newRow("modified at minute tens undoes") << "edNormal1" << "08" << none << false << "+__:__";
    // The sign key counts as part of the edit: one Escape takes back both the digit and the sign.
    QTest::newRow("right after a sign key undoes") << "edNormal1" << "0-" << none << false << "+__:__";
    QTest::newRow("Shift+Escape on a button") << "btnLoeschen" << "" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << "";
    QTest::newRow("Shift+Escape in a field") << "edNormal1" << "" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << "+__:__";
    QTest::newRow("Shift+Escape in a modified field undoes") << "edNormal1" << "0" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << "+__:__";
    QTest::newRow("Ctrl+Escape on a button") << "btnBeenden" << "" << Qt::KeyboardModifiers(Qt::ControlModifier) << false << "";
    // The typed digit has to survive, which shows that the key was ignored and not just kept from
    // closing.
    QTest::newRow("Ctrl+Escape in a modified field") << "edNormal1" << "0" << Qt::KeyboardModifiers(Qt::ControlModifier) << false << "+0_:__";
    // clang-format on
}

void TestWindow::escape()
{
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closed);
    QFETCH(QString, display);

    QWidget *target = w.control(focus);
    if (qobject_cast<TMaskEdit *>(target))
        w.click(target);
    else
        target->setFocus(Qt::TabFocusReason);
    // Typed after the focus is set, since the text goes to whichever control has the focus; an
    // empty string types nothing.
    w.type(typed);

    w.key(Qt::Key_Escape, modifiers);

    QCOMPARE(!w.form()->isVisible(), closed);
    if (!display.isEmpty())
        QCOMPARE(w.display(focus), display);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

namespace {

// Does to key events what Qt's accessibility bridge does once an assistive
// technology listens (measured under X): it takes every key press and
// release that the window system delivers and keeps a copy without its
// timestamp, which it posts, in order, once the registry has answered
// (release()). Shortcut overrides are left alone.
class QueueingBridge : public QObject
{
public:
    // A filter on the application object sees events before their receivers do, whichever object
    // they are meant for.
    QueueingBridge() { QCoreApplication::instance()->installEventFilter(this); }

    void release()
    {
        // Taken out first, so keys arriving from now on go straight to their receivers instead of
        // into the queue that is being emptied.
        QCoreApplication::instance()->removeEventFilter(this);
        // A receiver may have been destroyed while its key was waiting; the QPointer is then null
        // and the key is skipped. postEvent() takes ownership of the event, which is why the
        // unique_ptr has to give it up.
        for (auto &[target, copy] : m_queue) {
            if (target)
                QCoreApplication::postEvent(target, copy.release());
        }
        // Frees the copies that were skipped because their receiver is gone.
        m_queue.clear();
        // Delivers the posted keys before returning, so the caller can check the window right
        // away.
        QCoreApplication::sendPostedEvents();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Posted events are not spontaneous, so this condition holds back input from the window
        // system but lets keys posted by the program through.
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The original event belongs to its sender and ends with this delivery, so a copy has to
        // be stored.
        m_queue.emplace_back(watched,
            std::make_unique<QKeyEvent>(type, key->key(), key->modifiers(), key->nativeScanCode(),
                key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                static_cast<quint16>(key->count())));
        // Swallows the original. Without this each key would act twice, once now and once from the
        // queue.
        return true;
    }

private:
    // Holds presses and releases in order of arrival, which is the order release() posts them in.
    // Copies still in here are freed along with the bridge.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> m_queue;
};

} // namespace

// The expected totals include row 1: 00:30 + 01:00 + 02:00 gives 03:30. When Escape undoes the
// 02:00, 01:30 remains. The copied text has one line per filled row, with clock time and
// industrial time separated by a tab, so 00:30 stands next to 0.50.
void TestWindow::keysQueuedByAnAccessibilityBridge_data()
{
    QTest::addColumn<bool>("bridge");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closed");
    // edNormal2, edNormal3, edDecimal3, the clock total.
    QTest::addColumn<QStringList>("shown");
    // What Zeilen kopieren put on the clipboard, or nothing to check.
    QTest::addColumn<QString>("copied");

    struct Case
    {
        const char *name;
        QString typed;
        bool closed;
        QStringList shown;
        QString copied;
    };
    // Typed into edNormal2, behind a row 1 of 00:30 that enables the
    // window's copy commands.
    const QList<Case> cases {
        {"Alt+L after two rows", QStringLiteral("0100<Tab>0200<Alt+L>"), false,
            {"+__:__", "+__:__", "+00.00", "00:00"}, {}},
        {"Ctrl+Shift+C after two rows", QStringLiteral("0100<Tab>0200<Ctrl+Shift+C>"), false,
            {"+01:00", "+02:00", "+02.00", "03:30"},
            QStringLiteral("00:30\t0.50\n01:00\t1.00\n02:00\t2.00\n")},
        {"Escape after digits undoes", QStringLiteral("0100<Tab>0200<Esc>"), false,
            {"+01:00", "+__:__", "+00.00", "01:30"}, {}},
        {"a second Escape closes", QStringLiteral("0100<Esc><Esc>"), true, {}, {}},
    };
    // Every case runs twice with the same expectations, since holding the keys back must not
    // change the result. The first part of the row name tells the case, the second how its keys
    // arrive.
    for (const bool bridge : {false, true}) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", c.name, bridge ? "keys queued" : "keys at once")
                << bridge << c.typed << c.closed << c.shown << c.copied;
        }
    }
}

// The window's keys act after every key typed before them, also when an
// accessibility bridge holds the keys back and delivers them later, in order.
void TestWindow::keysQueuedByAnAccessibilityBridge()
{
    QFETCH(bool, bridge);
    QFETCH(QString, typed);
    QFETCH(bool, closed);
    QFETCH(QStringList, shown);
    QFETCH(QString, copied);

    w.clickInto(QStringLiteral("edNormal1"));
    // Typed before a bridge exists, so it takes effect at once in both variants. The Tab moves on
    // to edNormal2, where the keys of the case begin.
    w.type(QStringLiteral("0030<Tab>"));
    // Emptied so that text left by an earlier row cannot pass for a fresh copy.
    QGuiApplication::clipboard()->clear();
    if (bridge) {
        // While the bridge is in place no key press takes effect, not even the Tab between the
        // rows. The second number can only reach edNormal3 because that Tab is delivered, and
        // moves the focus, ahead of it in release().
        QueueingBridge queue;
        w.type(typed);
        queue.release();
    } else {
        w.type(typed);
    }

    QCOMPARE(!w.form()->isVisible(), closed);
    // A closed window has nothing to compare; its row leaves the list of texts empty.
    if (!closed) {
        const QStringList names {
            QStringLiteral("edNormal2"), QStringLiteral("edNormal3"), QStringLiteral("edDecimal3")};
        QStringList seen;
        for (const QString &name : names)
            seen << w.display(name);
        seen << w.total(QStringLiteral("edSummNormal"));
        QCOMPARE(seen, shown);
    }
    if (!copied.isEmpty())
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

void TestWindow::beendenClickCloses()
{
    // A complete entry passes its check when the click takes the focus.
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("0830"));
    // The counterpart in entryErrorDialog() clicks the same button with "083" in the field and
    // gets the error box instead of a closed window.
    w.click(w.control(QStringLiteral("btnBeenden")));
    QVERIFY(!w.form()->isVisible());
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

void TestWindow::closingSkipsTheCheck_data()
{
    // clang-format off
    QTest::addColumn<int>("way");
    QTest::newRow("Alt+B") << 0;
    QTest::newRow("close box") << 1;
    // clang-format on
}

// Both ways of closing leave the focus in the field, unlike a click on btnBeenden, so the entry
// must not be checked and no box may hold the window open.
void TestWindow::closingSkipsTheCheck()
{
    QFETCH(int, way);

    // An incomplete, modified entry that would refuse a focus change.
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("083"));
    QVERIFY(w.field(QStringLiteral("edNormal2"))->isModified());

    // 0 sends the accelerator; the other value closes the native window, as the close box in the
    // title bar does.
    if (way == 0)
        w.key(Qt::Key_B, Qt::AltModifier);
    else
        w.window()->close();

    // Waits, as a close request to the native window need not be finished when the call returns.
    TRY_VERIFY(!w.form()->isVisible());
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

// The column holds either the name of a key or the object name of a control to click;
// entryErrorDialog() tells them apart by the two key names.
void TestWindow::entryErrorDialog_data()
{
    // clang-format off
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("click on btnBeenden") << "btnBeenden";
    QTest::newRow("click on another field") << "edDecimal5";
    QTest::newRow("Enter") << "Enter";
    // clang-format on
}

// Leaves the incomplete entry "083" in four ways, all of which must lead to the same single box
// and back into the same field. Enter belongs here although it moves no focus to a button: it also
// triggers the check.
void TestWindow::entryErrorDialog()
{
    QFETCH(QString, leaveBy);

    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("083"));

    if (leaveBy == QLatin1String("Tab"))
        w.key(Qt::Key_Tab);
    else if (leaveBy == QLatin1String("Enter"))
        w.key(Qt::Key_Return);
    else
        w.click(w.control(leaveBy));

    // The box comes up from a timer and not inside the key or click, so its arrival has to be
    // awaited.
    TRY_COMPARE(m_boxes->count(), 1);
    const MessageBoxCloser::Shown &box = m_boxes->shown().first();
    QCOMPARE(box.text,
        QStringLiteral(
            "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig."));
    // The title expected here is the name of this test program, not the window title
    // Stundenwandler.
    QCOMPARE(box.title, QStringLiteral("tst_window"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.parent, w.form());

    // Afterwards the window is active again, the field keeps the focus and
    // the caret stands on the missing digit.
    TRY_VERIFY(w.form()->isActiveWindow());
    QCOMPARE(w.focusName(), QStringLiteral("edNormal2"));
    // Positions count from 0 across the whole display: in "+08:3_" the sign is 0, the separator 3,
    // the typed 3 is 4 and the first blank is 5.
    QCOMPARE(w.field(QStringLiteral("edNormal2"))->caretPos(), 5);
    QCOMPARE(w.display(QStringLiteral("edNormal2")), QStringLiteral("+08:3_"));
    QVERIFY(w.form()->isVisible());

    // The program goes on: the entry can be completed.
    w.type(QStringLiteral("0"));
    // The digit lands on the caret and completes 08:30. Half an hour is 30 / 60 = 0.50, so the
    // industrial field shows 8.50.
    QCOMPARE(w.display(QStringLiteral("edDecimal2")), QStringLiteral("+08.50"));
}

// Keys that arrive between a failed check and its box (an auto-typer, a
// burst with an accelerator) are not applied: delivered as the window
// system delivers them, without giving the box's timer a turn in between.
void TestWindow::inputWaitsForErrorBox()
{
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("08"));
    // Passes press and release directly to the window without running the event loop in between.
    // Sending the keys with waits would let the box open after the Tab, and the keys behind it
    // would no longer arrive in the gap under test.
    const auto deliver = [this](int key, const QString &text, Qt::KeyboardModifiers modifiers) {
        qt_handleKeyEvent(w.window(), QEvent::KeyPress, key, modifiers, text);
        qt_handleKeyEvent(w.window(), QEvent::KeyRelease, key, modifiers, text);
    };
    // The Tab fails the check, as 08 lacks its minutes. Had the following keys been applied, 3 and
    // 0 would have completed the entry, Alt+B closed the window and Alt+L cleared the fields; the
    // checks below rule out each of these.
    deliver(Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier);
    deliver(Qt::Key_3, QStringLiteral("3"), Qt::NoModifier);
    deliver(Qt::Key_0, QStringLiteral("0"), Qt::NoModifier);
    deliver(Qt::Key_B, QStringLiteral("b"), Qt::AltModifier);
    deliver(Qt::Key_L, QStringLiteral("l"), Qt::AltModifier);

    // Exactly one box: the keys that were held off must not trigger a second check.
    QCOMPARE(m_boxes->shownAfterPendingEvents().size(), 1);
    QCOMPARE(m_boxes->shown().first().parent, w.form());
    QVERIFY(w.form()->isVisible());
    QCOMPARE(w.focusName(), QStringLiteral("edNormal1"));
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+08:__"));
    QCOMPARE(w.display(QStringLiteral("edDecimal1")), QStringLiteral("+00.00"));
    // Forgets the expected box, so the record is empty again for the rest of the test.
    m_boxes->clear();

    // Once the box has closed, keys count again.
    w.type(QStringLiteral("30"));
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+08:30"));
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("08:30"));
}

// Emits the field's signal directly instead of provoking a real failure, so it tests just the path
// from the signal to the box.
void TestWindow::failureInsideFieldIsShown()
{
    w.clickInto(QStringLiteral("edDecimal3"));
    TMaskEdit *field = w.field(QStringLiteral("edDecimal3"));
    emit field->handlerFailed(field, QStringLiteral("Kaputt"));
    TRY_COMPARE(m_boxes->count(), 1);
    // The window adds the full stop: "Kaputt" goes in and "Kaputt." is shown.
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Kaputt."));
    QCOMPARE(m_boxes->shown()[0].icon, QMessageBox::Critical);
    TRY_VERIFY(w.form()->isActiveWindow());
    QCOMPARE(w.focusName(), QStringLiteral("edDecimal3"));
}

// Positions are relative to the target control.
void TestWindow::contextMenu_data()
{
    // clang-format off
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("pos");

    // A free spot of the form: left of the group box, which starts at x = 8, and below its end at
    // 8 + 347 = 355.
    QTest::newRow("background") << "FormStundenwandler" << QPoint(4, 380);
    QTest::newRow("group box") << "GroupBox1" << QPoint(100, 30);
    QTest::newRow("Label1") << "Label1" << QPoint(5, 5);
    QTest::newRow("Label2") << "Label2" << QPoint(5, 5);
    // The rule is only 2 pixels high, so y = 1 is its last row.
    QTest::newRow("rule") << "Panel1" << QPoint(50, 1);
    QTest::newRow("btnLoeschen") << "btnLoeschen" << QPoint(10, 10);
    QTest::newRow("btnBeenden") << "btnBeenden" << QPoint(10, 10);
    // The totals are disabled and do not handle the mouse themselves, yet the window's menu must
    // open over them as well.
    QTest::newRow("disabled clock total") << "edSummNormal" << QPoint(10, 10);
    QTest::newRow("disabled industrial total") << "edSummDecimal" << QPoint(10, 10);
    // clang-format on
}

void TestWindow::contextMenu()
{
    QFETCH(QString, target);
    QFETCH(QPoint, pos);

    // The field being edited holds an incomplete entry: a right-click that
    // took the focus from it would check it and show the error instead.
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("083"));
    TMaskEdit *edited = w.field(QStringLiteral("edNormal2"));
    // Remembered so the end of the test can show that opening and closing the menu did not move
    // the caret.
    const int caret = edited->caretPos();

    // The background row names the form itself, which is taken from the fixture directly instead
    // of being looked up as one of its controls.
    QWidget *widget = target == w.form()->objectName() ? w.form() : w.control(target);
    auto *menu = w.control<QMenu>(QStringLiteral("PopupMenu1"));
    w.click(widget, pos, Qt::RightButton);

    TRY_VERIFY(menu->isVisible());
    // The menu must open exactly at the clicked point, converted from the control's coordinates to
    // the screen's.
    QCOMPARE(menu->pos(), widget->mapToGlobal(pos));
    // Closed before the remaining checks, which look at the focus and the entry as the user finds
    // them after dismissing the menu.
    menu->close();
    QVERIFY(w.form()->isVisible());
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    QCOMPARE(w.focusName(), QStringLiteral("edNormal2"));
    QCOMPARE(edited->displayText(), QStringLiteral("+08:3_"));
    QCOMPARE(edited->caretPos(), caret);
    // Still modified, so the entry was neither accepted nor undone, and Escape could still take it
    // back.
    QVERIFY(edited->isModified());
}

// A middle click on btnBeenden must not close the window, and one on another field must not take
// the focus, which would check the incomplete entry and raise the error box.
void TestWindow::otherMouseButtonsDoNothing()
{
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("083"));
    // The cast gives both list elements the same type; without it the loop could not deduce a type
    // for the braced list.
    for (QWidget *target : {w.control(QStringLiteral("btnBeenden")),
             static_cast<QWidget *>(w.field(QStringLiteral("edDecimal5")))})
        w.click(target, Qt::MiddleButton);

    QVERIFY(w.form()->isVisible());
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    QCOMPARE(w.focusName(), QStringLiteral("edNormal2"));
    QCOMPARE(w.display(QStringLiteral("edNormal2")), QStringLiteral("+08:3_"));
}

// Time fields bring their own menu, so a right-click there must open a popup other than
// PopupMenu1. It also moves the focus into the field, unlike the targets in contextMenu().
void TestWindow::contextMenuInTimeField()
{
    auto *menu = w.control<QMenu>(QStringLiteral("PopupMenu1"));
    w.click(w.field(QStringLiteral("edDecimal7")), Qt::RightButton);

    QCOMPARE(w.focusName(), QStringLiteral("edDecimal7"));
    TRY_VERIFY(QApplication::activePopupWidget());
    QVERIFY(QApplication::activePopupWidget() != menu);
    QVERIFY(!menu->isVisible());
}

// The last column names the menu expected for the focused control; an empty name means that no
// popup may open.
void TestWindow::contextMenuFromKeyboard_data()
{
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("menuName");

    // The Menu key becomes a context menu event in the X platform plugin,
    // not on offscreen: the end-to-end tests compare the two keys.
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Shift+F10 in a field") << int(Qt::Key_F10) << shift << "edNormal2" << "timeFieldMenu";
    QTest::newRow("Shift+F10 on a button") << int(Qt::Key_F10) << shift << "btnBeenden" << "PopupMenu1";
    QTest::newRow("F10 alone opens nothing") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << "edNormal2" << "";
    // clang-format on
}

void TestWindow::contextMenuFromKeyboard()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focus);
    QFETCH(QString, menuName);

    // An incomplete entry in the field: opening a menu checks nothing.
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("083"));
    // Moves the focus by program instead of by key or click. The checks at the end expect the
    // focus on the button, no box and the unfinished entry still in place, so this kind of change
    // must not run the entry check.
    if (focus != QLatin1String("edNormal2"))
        w.control(focus)->setFocus();

    w.key(Qt::Key(key), modifiers);

    if (menuName.isEmpty()) {
        QVERIFY(!QApplication::activePopupWidget());
    } else {
        TRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), menuName);
        // Closed first, so that the focus is compared without a popup in the way.
        QApplication::activePopupWidget()->close();
    }
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    QCOMPARE(w.focusName(), focus);
    QCOMPARE(w.display(QStringLiteral("edNormal2")), QStringLiteral("+08:3_"));
}

void TestWindow::rightClickOnFieldChecksTheEditedOne()
{
    // A right-click in another time field moves the focus there, as a left
    // click does, and so the field being left is checked first.
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("083"));
    w.click(w.field(QStringLiteral("edDecimal7")), Qt::RightButton);

    TRY_COMPARE(m_boxes->count(), 1);
    // Compares with the constant of the field class, whereas entryErrorDialog() spells out the
    // wording.
    QCOMPARE(m_boxes->shown()[0].text, TMaskEdit::entryErrorMessage);
    // The focus is settled only once the box has closed, so this waits for it to be back in the
    // field with the incomplete entry.
    TRY_COMPARE(w.focusName(), QStringLiteral("edNormal2"));
    QCOMPARE(w.field(QStringLiteral("edNormal2"))->caretPos(), 5);
}

// The test class is declared in a source file, so the code moc generates for its Q_OBJECT macro is
// included below, where the class definition is visible. Without it the program would not link.
int main(int argc, char **argv)
{
    return runWindowTest<TestWindow>(argc, argv);
}

#include "tst_window.moc"
