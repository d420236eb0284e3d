// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"
#include "windowtestmain.h"

#include "tests/support/messageboxcloser.h"
#include "tests/support/trymacros.h"
#include "tests/support/typedkeys.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>

// Drives the time converter window with simulated clicks, keys, pastes and menu commands, then
// checks what its fields and totals show. A row pairs a clock field with an industrial one that
// holds the same time in hundredths of an hour; an edit in one is expected to rewrite the other
// and both totals. Test functions with a _data partner run once per table row, and init() and
// cleanup() open and close the window around each run. An error box that a test expects has to be
// cleared from m_boxes before the test ends, because cleanup() accepts none left over.
class TestHandlers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowTyped_data();
    void rowTyped();
    void signKeyIsTheUsersChange();
    void signKeyAfterTabStartsEntry();
    void minuteRuleDiscards_data();
    void minuteRuleDiscards();
    void minuteTensTakesCommands_data();
    void minuteTensTakesCommands();
    void everyEditConverts_data();
    void everyEditConverts();
    void releaseInAnotherFieldStillConverts();
    void releaseThatChangesNothingRewritesRow_data();
    void releaseThatChangesNothingRewritesRow();
    void tabIntoEmptyField_data();
    void tabIntoEmptyField();
    void clickSelectsFirstHourDigit_data();
    void clickSelectsFirstHourDigit();
    void clearButton();
    void clearAcceleratorInField();
    void clearEndsPendingUndo();
    void stayOnTopTwice();
    void totals_data();
    void totals();
    void userValueKept_data();
    void userValueKept();
    void announcements_data();
    void announcements();

private:
    // What a change of the window style has to leave as it was. stayOnTopTwice() takes one before
    // the first switch and one after each, and compares the members singly so that a failure names
    // the part that differs.
    struct Snapshot
    {
        QStringList displays;
        QString totals;
        QString focus;
        // Stays -1 when the focus is in none of the mask fields.
        int caret = -1;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const;
    void useMenuItem();
    // Steps in pairs: "click" a field, "type" keys, "copy" a clipboard text,
    // "mark" (with an empty argument) calls `mark`.
    void perform(const QStringList &steps, const std::function<void()> &mark = {});

    // Opened by init() and closed by cleanup(); the tests count on finding the fields empty when
    // they start.
    WindowFixture w;
    // Held by pointer so that init() can make a new one for each run, without boxes recorded by
    // the run before.
    std::unique_ptr<MessageBoxCloser> m_boxes;
};

namespace {

// The cell numbers in the tests follow this template: 0 is the sign, 1 and 2 the hours, 3 the
// separator, 4 and 5 the minutes or hundredths. A caret at 4 thus stands on the tens of the
// minutes, and 6 lies behind the last cell.
const QString emptyNormal = QStringLiteral("+__:__");
const QString emptyDecimal = QStringLiteral("+__.__");

// The empty template of the named field's column.
QString emptyDisplay(const QString &fieldName)
{
    // A name without "Decimal" in it counts as a clock field.
    return fieldName.contains(QLatin1String("Decimal")) ? emptyDecimal : emptyNormal;
}

} // namespace

void TestHandlers::init()
{
    // Made before the window opens and reset only after it has closed, so that the closer exists
    // for as long as the window does.
    m_boxes = std::make_unique<MessageBoxCloser>();
    QVERIFY(w.open());
}

void TestHandlers::cleanup()
{
    // A test that fails while a menu is open returns at once and leaves the popup up. It is closed
    // first, because an open popup takes the input meant for other windows.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // No test here ends in an error dialog, nor in one still to come.
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    w.close();
    m_boxes.reset();
}

TestHandlers::Snapshot TestHandlers::snapshot() const
{
    Snapshot s;
    for (const QString &name : WindowFixture::fieldNames())
        s.displays << w.display(name);
    // Both totals go into one string, so a single comparison covers them.
    s.totals = w.total(QStringLiteral("edSummNormal")) + QLatin1Char('|') +
        w.total(QStringLiteral("edSummDecimal"));
    s.focus = w.focusName();
    // The focus may be on something other than a mask field; then there is no caret to record.
    if (TMaskEdit *field = w.field(s.focus))
        s.caret = field->caretPos();
    return s;
}

// Each row types its keys into one empty field and gives the display of that field, of its
// partner, both totals and the number of beeps. The industrial total is written with a colon as
// well, so 8.50 hours appear as "08:50" in summDecimal.
void TestHandlers::rowTyped_data()
{
    // clang-format off
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QString>("otherShown");
    QTest::addColumn<QString>("summNormal");
    QTest::addColumn<QString>("summDecimal");
    QTest::addColumn<int>("beeps");

    QTest::newRow("clock 08:30") << "edNormal1" << "0830" << "+08:30" << "edDecimal1" << "+08.50" << "08:30" << "08:50" << 0;
    // 59 minutes are 0.9833 hours and round to 98 hundredths.
    QTest::newRow("clock 99:59 in row 10") << "edNormal10" << "9959" << "+99:59" << "edDecimal10" << "+99.98" << "99:59" << "99:98" << 0;
    // 0.75 hours times 60 gives 45 minutes.
    QTest::newRow("industrial 08.75") << "edDecimal3" << "0875" << "+08.75" << "edNormal3" << "+08:45" << "08:45" << "08:75" << 0;
    // The limit of 5 for the tens belongs to clock minutes alone. 0.95 hours are 57 minutes, so
    // the 9 has to be accepted here.
    QTest::newRow("industrial takes 9 at tenths") << "edDecimal2" << "0295" << "+02.95" << "edNormal2" << "+02:57" << "02:57" << "02:95" << 0;
    // The Right arrow leaves the tens of the hours blank.
    QTest::newRow("clock blank tens of hours") << "edNormal4" << "<Right>830" << "+_8:30" << "edDecimal4" << "+08.50" << "08:30" << "08:50" << 0;
    QTest::newRow("industrial blank tens of hours") << "edDecimal5" << "<Right>850" << "+_8.50" << "edNormal5" << "+08:30" << "08:30" << "08:50" << 0;
    // With the last digit missing the row has no value yet. The partner shows zeros and the totals
    // count nothing, rather than reading the entry as 08:30 or 08:03.
    QTest::newRow("clock incomplete") << "edNormal6" << "083" << "+08:3_" << "edDecimal6" << "+00.00" << "00:00" << "00:00" << 0;
    // The 7 is dropped at the minute tens and the caret stays there, so the 5 lands in that cell.
    // The next row adds the 0 that completes 08:50, which is 8.8333 hours.
    QTest::newRow("clock minute rule 0,8,7,5") << "edNormal7" << "0875" << "+08:5_" << "edDecimal7" << "+00.00" << "00:00" << "00:00" << 0;
    QTest::newRow("clock minute rule then 0") << "edNormal7" << "08750" << "+08:50" << "edDecimal7" << "+08.83" << "08:50" << "08:83" << 0;

    // Sign keys.
    QTest::newRow("clock minus") << "edNormal1" << "0830-" << "-08:30" << "edDecimal1" << "-08.50" << "-08:30" << "-08:50" << 0;
    QTest::newRow("clock minus then plus") << "edNormal1" << "0830-+" << "+08:30" << "edDecimal1" << "+08.50" << "08:30" << "08:50" << 0;
    // Minus sets the sign and does not toggle it, so the second one changes nothing.
    QTest::newRow("clock minus twice") << "edNormal2" << "0830--" << "-08:30" << "edDecimal2" << "-08.50" << "-08:30" << "-08:50" << 0;
    QTest::newRow("clock minus at minute tens") << "edNormal1" << "08-30" << "-08:30" << "edDecimal1" << "-08.50" << "-08:30" << "-08:50" << 0;
    // A sign alone is no value. It is passed on to the partner, but the totals show zero without a
    // minus.
    QTest::newRow("empty clock minus") << "edNormal3" << "-" << "-__:__" << "edDecimal3" << "-00.00" << "00:00" << "00:00" << 0;
    QTest::newRow("edDecimal1 minus") << "edDecimal1" << "0850-" << "-08.50" << "edNormal1" << "-08:30" << "-08:30" << "-08:50" << 0;
    QTest::newRow("edDecimal1 minus then plus") << "edDecimal1" << "08-50+" << "+08.50" << "edNormal1" << "+08:30" << "08:30" << "08:50" << 0;
    // Unlike edDecimal1, this field refuses the sign keys. Each one typed at the tenths beeps and
    // moves neither sign nor caret, so in the next row the 50 still lands behind the point, after
    // two beeps.
    QTest::newRow("edDecimal2 minus at tenths beeps") << "edDecimal2" << "08-" << "+08.__" << "edNormal2" << "+00:00" << "00:00" << "00:00" << 1;
    QTest::newRow("edDecimal2 plus and minus") << "edDecimal2" << "08+-50" << "+08.50" << "edNormal2" << "+08:30" << "08:30" << "08:50" << 2;
    // Behind the last cell the refused sign key makes no sound.
    QTest::newRow("edDecimal10 minus after entry") << "edDecimal10" << "0850-" << "+08.50" << "edNormal10" << "+08:30" << "08:30" << "08:50" << 0;
    // clang-format on
}

void TestHandlers::rowTyped()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, otherName);
    QFETCH(QString, otherShown);
    QFETCH(QString, summNormal);
    QFETCH(QString, summDecimal);
    QFETCH(int, beeps);

    // The spy is in place before the click, so a beep on entering the field would be counted too.
    QSignalSpy beeped(w.field(fieldName), &TMaskEdit::beeped);
    w.clickInto(fieldName);
    w.type(keys);

    QCOMPARE(w.display(fieldName), shown);
    QCOMPARE(w.display(otherName), otherShown);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), summNormal);
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), summDecimal);
    QCOMPARE(beeped.size(), beeps);
    // No other row was touched.
    for (const QString &name : WindowFixture::fieldNames()) {
        // A conversion that reached a wrong row would be seen here even without a value, because
        // it writes zeros where the empty template has blanks.
        if (name != fieldName && name != otherName)
            QCOMPARE(w.display(name), emptyDisplay(name));
    }
}

void TestHandlers::signKeyIsTheUsersChange()
{
    // The sign key changes the sign cell only; an incomplete entry is still
    // refused on leaving, and Escape takes the sign back with the digits.
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("08-"));
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("-08:__"));
    // The minutes are still blank, so Tab has to end in the entry error with the focus back in the
    // field.
    w.key(Qt::Key_Tab);
    QCOMPARE(m_boxes->shownAfterPendingEvents().size(), 1);
    // This box was expected. Left in the record, it would make cleanup() fail.
    m_boxes->clear();
    QCOMPARE(w.focusName(), QStringLiteral("edNormal1"));
    // The field holds a change, so this Escape undoes it and the window stays open. In an
    // unchanged field Escape closes the window, which clearEndsPendingUndo() relies on.
    w.key(Qt::Key_Escape);
    QVERIFY(w.form()->isVisible());
    QCOMPARE(w.display(QStringLiteral("edNormal1")), emptyNormal);
    // Zeros and not blanks: the row has been converted, and going back to an empty entry does not
    // give the partner its empty template again.
    QCOMPARE(w.display(QStringLiteral("edDecimal1")), QStringLiteral("+00.00"));
}

void TestHandlers::signKeyAfterTabStartsEntry()
{
    // Tab selects every cell of the field; the sign key must not narrow that
    // to the sign cell, where the first digit of the entry would be lost.
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("0830"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusName(), QStringLiteral("edNormal2"));
    w.type(QStringLiteral("-0945"));
    QCOMPARE(w.display(QStringLiteral("edNormal2")), QStringLiteral("-09:45"));
    QCOMPARE(w.display(QStringLiteral("edDecimal2")), QStringLiteral("-09.75"));
    // 8:30 minus 9:45 leaves minus 75 minutes, which is minus 1.25 hours.
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("-01:15"));
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), QStringLiteral("-01:25"));
}

// Each row sends one key to the tens of the minutes, where only the digits 0 to 5 are valid. A
// dropped key leaves the cell blank and must cause neither a beep nor an error box.
void TestHandlers::minuteRuleDiscards_data()
{
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("open");

    // Typed after "08", with the caret on the tens of the minutes.
    QTest::newRow("5 is taken") << int(Qt::Key_5) << "+08:5_" << true;
    QTest::newRow("0 is taken") << int(Qt::Key_0) << "+08:0_" << true;
    QTest::newRow("6 discarded") << int(Qt::Key_6) << "+08:__" << true;
    QTest::newRow("9 discarded") << int(Qt::Key_9) << "+08:__" << true;
    QTest::newRow("letter discarded silently") << int(Qt::Key_A) << "+08:__" << true;
    QTest::newRow("separator discarded") << int(Qt::Key_Colon) << "+08:__" << true;
    // The rule holds back characters, not editing keys. Backspace steps over the separator and
    // erases the 8 in cell 2.
    QTest::newRow("Backspace still erases") << int(Qt::Key_Backspace) << "+0_:__" << true;
    // clang-format on
}

void TestHandlers::minuteRuleDiscards()
{
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(bool, open);

    const QString name = QStringLiteral("edNormal5");
    TMaskEdit *field = w.field(name);
    w.clickInto(name);
    w.type(QStringLiteral("08"));
    // After the second digit the caret has skipped the separator in cell 3. The expected displays
    // hold only from this position.
    QCOMPARE(field->caretPos(), 4);
    QSignalSpy beeped(field, &TMaskEdit::beeped);

    w.key(Qt::Key(key));
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());

    QCOMPARE(w.display(name), shown);
    QCOMPARE(w.form()->isVisible(), open);
    // Silence is part of the rule here, in contrast to the beep of a sign key at the tenths of
    // edDecimal2.
    QCOMPARE(beeped.size(), 0);
    QCOMPARE(w.focusName(), name);
}

void TestHandlers::minuteTensTakesCommands_data()
{
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("entryError");

    // Typed after "083" and Left, with the caret on the 3 at the tens of the
    // minutes and "4" on the clipboard: the commands act as at any cell.
    QTest::newRow("Enter checks the entry") << "<Return>" << "+08:3_" << "4" << true;
    QTest::newRow("Escape undoes") << "<Esc>" << "+__:__" << "4" << false;
    // As the caret is in front of the 3, Backspace takes the hour digit before the separator and
    // leaves the 3 in its place.
    QTest::newRow("Backspace erases") << "<Backspace>" << "+0_:3_" << "4" << false;
    // With nothing selected by the user, the copy takes the one character at the caret.
    QTest::newRow("Ctrl+C copies") << "<Ctrl+C>" << "+08:3_" << "3" << false;
    QTest::newRow("Ctrl+X cuts") << "<Ctrl+X>" << "+08:__" << "3" << false;
    QTest::newRow("Ctrl+V pastes") << "<Ctrl+V>" << "+08:4_" << "4" << false;
    QTest::newRow("a character still discarded") << "7" << "+08:3_" << "4" << false;
    // clang-format on
}

void TestHandlers::minuteTensTakesCommands()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, clipboard);
    QFETCH(bool, entryError);

    const QString name = QStringLiteral("edNormal5");
    TMaskEdit *field = w.field(name);
    w.clickInto(name);
    // The three digits bring the caret to cell 5; Left puts it back on the filled cell 4.
    w.type(QStringLiteral("083<Left>"));
    QCOMPARE(field->caretPos(), 4);
    // The text differs from the 3 under the caret, so the later comparison tells the cases apart:
    // "3" means that the command wrote to the clipboard, "4" that it left it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("4"));
    QSignalSpy beeped(field, &TMaskEdit::beeped);

    w.type(keys);

    QCOMPARE(w.display(name), shown);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(w.form()->isVisible());
    if (entryError) {
        // The check fails at the units of the minutes.
        TRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->shown()[0].text, TMaskEdit::entryErrorMessage);
        // Cleared so that cleanup() finds no box left over.
        m_boxes->clear();
        QCOMPARE(beeped.size(), 1);
        // The check moved the caret from cell 4 to the blank cell where it stopped, so the user
        // can go on typing there.
        QCOMPARE(field->caretPos(), 5);
    } else {
        QCOMPARE(beeped.size(), 0);
    }
    // The focus may return to the field only some time after the box has closed, hence the waiting
    // comparison.
    TRY_COMPARE(w.focusName(), name);
}

void TestHandlers::everyEditConverts_data()
{
    // clang-format off
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectFrom"); // then selects two cells, unless -1
    QTest::addColumn<QString>("action"); // a key, or "menu:" and an item of the edit menu
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("otherShown");
    QTest::addColumn<QString>("summNormal");
    QTest::addColumn<QString>("summDecimal");

    // "0945" is on the clipboard. The row and the totals must follow before
    // any key is released.
    QTest::newRow("typed digit") << "edNormal1" << "083" << -1 << "0" << "+08:30" << "+08.50" << "08:30" << "08:50";
    // Left goes from behind the last cell to cell 5, and Delete blanks it. The entry is incomplete
    // again, so the partner and totals must fall back to zero instead of keeping 08:30.
    QTest::newRow("Delete") << "edNormal1" << "0830<Left>" << -1 << "<Del>" << "+08:3_" << "+00.00" << "00:00" << "00:00";
    QTest::newRow("Backspace") << "edDecimal2" << "0850" << -1 << "<Backspace>" << "+08.5_" << "+00:00" << "00:00" << "00:00";
    QTest::newRow("sign key") << "edNormal3" << "0830" << -1 << "-" << "-08:30" << "-08.50" << "-08:30" << "-08:50";
    QTest::newRow("Escape undo") << "edNormal1" << "0830" << -1 << "<Esc>" << "+__:__" << "+00.00" << "00:00" << "00:00";
    // Cells 1 and 2 are cut. Blank hours with complete minutes still make a value: 30 minutes are
    // 0.50 hours.
    QTest::newRow("Ctrl+X") << "edNormal4" << "0830" << 1 << "<Ctrl+X>" << "+__:30" << "+00.50" << "00:30" << "00:50";
    // The four pasted digits start at the selected hours and run on over the hundredths, beyond
    // the selection. 0.45 hours are 27 minutes.
    QTest::newRow("Ctrl+V") << "edDecimal5" << "0850" << 1 << "<Ctrl+V>" << "+09.45" << "+09:27" << "09:27" << "09:45";
    QTest::newRow("Shift+Delete") << "edNormal6" << "0830" << 4 << "<Shift+Del>" << "+08:__" << "+00.00" << "00:00" << "00:00";
    QTest::newRow("Shift+Insert") << "edNormal7" << "0830" << 1 << "<Shift+Ins>" << "+09:45" << "+09.75" << "09:45" << "09:75";
    QTest::newRow("menu Ausschneiden") << "edNormal8" << "0830" << 1 << "menu:Aus&schneiden" << "+__:30" << "+00.50" << "00:30" << "00:50";
    QTest::newRow("menu Einfügen") << "edNormal9" << "0830" << 1 << "menu:&Einfügen" << "+09:45" << "+09.75" << "09:45" << "09:75";
    QTest::newRow("menu Entfernen") << "edDecimal10" << "0850" << 4 << "menu:E&ntfernen" << "+08.__" << "+00:00" << "00:00" << "00:00";
    // A menu item's text includes the shortcut shown after the tab character, so the name has to
    // carry it in order to match.
    QTest::newRow("menu Rückgängig") << "edNormal1" << "0830" << -1 << "menu:&Rückgängig\tEsc" << "+__:__" << "+00.00" << "00:00" << "00:00";
    // clang-format on
}

void TestHandlers::everyEditConverts()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(int, selectFrom);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QFETCH(QString, otherShown);
    QFETCH(QString, summNormal);
    QFETCH(QString, summDecimal);

    const bool clock = fieldName.contains(QLatin1String("Normal"));
    // The partner has the same row number, so swapping the column word gives its name: edNormal4
    // becomes edDecimal4. replace() works on a copy, which keeps fieldName intact.
    const QString otherName = clock
        ? QString(fieldName).replace(QLatin1String("Normal"), QLatin1String("Decimal"))
        : QString(fieldName).replace(QLatin1String("Decimal"), QLatin1String("Normal"));
    TMaskEdit *field = w.field(fieldName);
    w.clickInto(fieldName);
    w.type(typed);
    // A selection starting at 1 covers the hours, one starting at 4 the minutes or hundredths.
    if (selectFrom >= 0)
        field->setSelection(selectFrom, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("0945"));
    const QString menuPrefix = QStringLiteral("menu:");

    if (action.startsWith(menuPrefix)) {
        // The expected results need the right click to keep the selection: in the Ausschneiden
        // case it is the two hour digits that must go.
        w.click(field, Qt::RightButton);
        // The menu may open a little after the click, so the test waits before it asks for the
        // popup.
        TRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QString item = action.mid(menuPrefix.size());
        QAction *command = nullptr;
        for (QAction *candidate : menu->actions()) {
            // The whole text is compared, with the & of the mnemonic.
            if (candidate->text() == item)
                command = candidate;
        }
        // Names the missing item in the failure message and keeps the null pointer from being used
        // below.
        QVERIFY2(command, qPrintable(item));
        // Clicked through the menu's own window, at the middle of the item, as a user would.
        // Triggering the action directly would skip the menu's mouse handling.
        QTest::mouseClick(
            menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(command).center());
        // The command and the return of the focus belong to the closing of the menu, so the
        // displays are read only after it is gone.
        TRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        // Only the press: nothing is released yet.
        pressKey(w.window(), action);
    }

    QCOMPARE(w.display(fieldName), shown);
    QCOMPARE(w.display(otherName), otherShown);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), summNormal);
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), summDecimal);
    QCOMPARE(w.focusName(), fieldName);
    QVERIFY(w.form()->isVisible());
}

void TestHandlers::releaseInAnotherFieldStillConverts()
{
    // A fast typist: the last digit is still down when Tab is pressed, and
    // both releases reach the next field.
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("083"));
    // Only pressed. The digit completes 08:30 while the focus is still in edNormal1.
    QTest::keyPress(w.window(), Qt::Key_0);
    QTest::keyPress(w.window(), Qt::Key_Tab);
    // Tab moves the focus on its press, so the two releases that follow go to edNormal2.
    QCOMPARE(w.focusName(), QStringLiteral("edNormal2"));
    QTest::keyRelease(w.window(), Qt::Key_0);
    QTest::keyRelease(w.window(), Qt::Key_Tab);

    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+08:30"));
    QCOMPARE(w.display(QStringLiteral("edDecimal1")), QStringLiteral("+08.50"));
    // The zeros show that the releases converted the second row, which must not disturb the values
    // of the first.
    QCOMPARE(w.display(QStringLiteral("edDecimal2")), QStringLiteral("+00.00"));
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("08:30"));
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), QStringLiteral("08:50"));
}

// Each of these keys leaves the digits as they are, yet its release has to bring the row and the
// totals up to date.
void TestHandlers::releaseThatChangesNothingRewritesRow_data()
{
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::newRow("Shift") << int(Qt::Key_Shift);
    QTest::newRow("Control") << int(Qt::Key_Control);
    QTest::newRow("Left") << int(Qt::Key_Left);
    QTest::newRow("Up") << int(Qt::Key_Up);
    // clang-format on
}

void TestHandlers::releaseThatChangesNothingRewritesRow()
{
    QFETCH(int, key);

    w.clickInto(QStringLiteral("edNormal8"));
    w.type(QStringLiteral("0830"));
    // Changed without a key release in the row: nothing follows yet. A
    // value the program assigned counts nothing: only the user's do.
    w.field(QStringLiteral("edDecimal8"))->setFieldText(QStringLiteral("1111"));
    w.field(QStringLiteral("edNormal9"))->setFieldText(QStringLiteral("0100"));
    // Emptied by hand, so the total seen below must have been written anew.
    w.control<QLineEdit>(QStringLiteral("edSummNormal"))->clear();

    w.key(Qt::Key(key));

    QCOMPARE(w.display(QStringLiteral("edDecimal8")), QStringLiteral("+08.50"));
    // 08:30 and not 09:30, although edNormal9 shows the 01:00 that was assigned to it.
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("08:30"));
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), QStringLiteral("08:50"));
    // Only the focused row is converted.
    QCOMPARE(w.display(QStringLiteral("edDecimal9")), emptyDecimal);
}

void TestHandlers::tabIntoEmptyField_data()
{
    // clang-format off
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("into");
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QString>("otherShown");

    QTest::newRow("clock to clock") << "edNormal1" << "edNormal2" << "edDecimal2" << "+00.00";
    // The Tab order runs down the clock column first and goes from its last field to the top of
    // the industrial column.
    QTest::newRow("clock to industrial") << "edNormal10" << "edDecimal1" << "edNormal1" << "+00:00";
    QTest::newRow("industrial to industrial") << "edDecimal4" << "edDecimal5" << "edNormal5" << "+00:00";
    // clang-format on
}

void TestHandlers::tabIntoEmptyField()
{
    QFETCH(QString, from);
    QFETCH(QString, into);
    QFETCH(QString, otherName);
    QFETCH(QString, otherShown);

    w.clickInto(from);
    w.key(Qt::Key_Tab);

    QCOMPARE(w.focusName(), into);
    // Nothing was typed, but the release of Tab converts the row it arrives in, so the blank
    // partner changes to zeros.
    QCOMPARE(w.display(otherName), otherShown);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("00:00"));
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), QStringLiteral("00:00"));
    // The press of Tab left the first field; its release came to the second.
    const QString fromPartner = from.contains(QLatin1String("Decimal"))
        ? QString(from).replace(QLatin1String("Decimal"), QLatin1String("Normal"))
        : QString(from).replace(QLatin1String("Normal"), QLatin1String("Decimal"));
    // The row left behind saw no release and has to keep its blanks.
    QCOMPARE(w.display(fromPartner), emptyDisplay(fromPartner));
}

void TestHandlers::clickSelectsFirstHourDigit_data()
{
    // clang-format off
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("shown");

    // After the click "1" is typed into the field filled with 08:30.
    QTest::newRow("clock, left edge") << "edNormal2" << 2 << "+18:30";
    // Wherever the click lands, the caret goes to cell 1 and not to the cell under the mouse.
    QTest::newRow("clock, right edge") << "edNormal2" << 57 << "+18:30";
    QTest::newRow("industrial, middle") << "edDecimal6" << 30 << "+18.50";
    // clang-format on
}

void TestHandlers::clickSelectsFirstHourDigit()
{
    QFETCH(QString, fieldName);
    QFETCH(int, x);
    QFETCH(QString, shown);

    TMaskEdit *field = w.field(fieldName);
    // The text holds digits only; the display then shows them with a plus sign.
    field->setFieldText(fieldName.contains(QLatin1String("Decimal")) ? QStringLiteral("0850")
                                                                     : QStringLiteral("0830"));
    w.click(field, QPoint(x, field->height() / 2));
    QCOMPARE(w.focusName(), fieldName);
    QCOMPARE(field->caretPos(), 1);
    // One cell is selected, so the 1 typed next replaces the 0 and gives 18:30. An insertion would
    // shift the other digits.
    QCOMPARE(field->selectedText(), QStringLiteral("0"));

    w.type(QStringLiteral("1"));
    QCOMPARE(field->displayText(), shown);
}

void TestHandlers::clearButton()
{
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("0830-"));
    w.clickInto(QStringLiteral("edDecimal2"));
    w.type(QStringLiteral("1250"));
    w.clickInto(QStringLiteral("edNormal3"));
    w.type(QStringLiteral("0100-"));
    w.form()->setFormStyle(TFormStundenwandler::fsStayOnTop);
    // Makes sure that there is something to clear: -8:30 + 12:30 - 1:00 = 3:00, taken from both
    // columns.
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("03:00"));

    w.click(w.control(QStringLiteral("btnLoeschen")));

    for (const QString &name : WindowFixture::fieldNames()) {
        TMaskEdit *field = w.field(name);
        const bool decimal = name.contains(QLatin1String("Decimal"));
        QCOMPARE(field->displayText(), decimal ? emptyDecimal : emptyNormal);
        // The mask of each column has to come through the clearing unchanged, or later entries
        // would follow other rules.
        QCOMPARE(field->editMask(),
            decimal ? QStringLiteral("!+90.00;0;_") : QStringLiteral("!+90:00;0;_"));
    }
    // Emptied, not recomputed.
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QString());
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), QString());
    QCOMPARE(w.form()->formStyle(), TFormStundenwandler::fsStayOnTop);
}

void TestHandlers::clearAcceleratorInField()
{
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("0830"));
    w.clickInto(QStringLiteral("edDecimal6"));
    w.type(QStringLiteral("-08")); // incomplete, but the accelerator checks nothing

    w.key(Qt::Key_L, Qt::AltModifier);

    QCOMPARE(w.focusName(), QStringLiteral("edDecimal6"));
    QCOMPARE(w.display(QStringLiteral("edDecimal6")), emptyDecimal);
    // The releases of L and Alt reached the focused field and converted its row.
    QCOMPARE(w.display(QStringLiteral("edNormal6")), QStringLiteral("+00:00"));
    // The button leaves the totals blank, as clearButton() shows. With the accelerator the key
    // releases come after the clearing and write zeros.
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("00:00"));
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), QStringLiteral("00:00"));
    for (const QString &name : WindowFixture::fieldNames()) {
        if (name != QLatin1String("edNormal6"))
            QCOMPARE(w.display(name), emptyDisplay(name));
    }
}

// A field that already showed blanks keeps its display through Löschen; its
// undo must not bring back a row that Löschen took out of the totals.
void TestHandlers::clearEndsPendingUndo()
{
    w.clickInto(QStringLiteral("edNormal1"));
    // Leaving the field and coming back selects all of it, so Delete blanks the whole entry. The
    // field now looks empty while an undo is still pending.
    w.type(QStringLiteral("1200<Tab><Shift+Tab><Del>"));
    // Without a pending undo the rest of the test would prove nothing.
    QVERIFY(w.field(QStringLiteral("edNormal1"))->isModified());

    w.key(Qt::Key_L, Qt::AltModifier);

    QCOMPARE(w.display(QStringLiteral("edNormal1")), emptyNormal);
    QCOMPARE(w.display(QStringLiteral("edDecimal1")), QStringLiteral("+00.00"));
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("00:00"));
    // Asked of all fields, because any one left modified could still bring back a cleared value.
    for (const QString &name : WindowFixture::fieldNames())
        QVERIFY2(!w.field(name)->isModified(), qPrintable(name));
    // Nothing is left to undo: Escape closes the window, as in any field
    // the user has not changed.
    w.key(Qt::Key_Escape);
    QVERIFY(!w.form()->isVisible());
}

void TestHandlers::useMenuItem()
{
    auto *menu = w.control<QMenu>(QStringLiteral("PopupMenu1"));
    // The click goes to the form itself, near its left edge, to open the form's menu and not the
    // edit menu of a field.
    w.click(w.form(), QPoint(4, 380), Qt::RightButton);
    TRY_VERIFY(menu->isVisible());
    QAction *item = w.control<QAction>(QStringLiteral("ImmerimVordergrund1"));
    QTest::mouseClick(
        menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // Returns only once the menu is gone, so the caller looks at the window without a popup over
    // it.
    TRY_VERIFY(!menu->isVisible());
}

void TestHandlers::stayOnTopTwice()
{
    w.clickInto(QStringLiteral("edNormal4"));
    w.type(QStringLiteral("1245-"));
    w.clickInto(QStringLiteral("edDecimal2"));
    // The entry stays incomplete on purpose: a switch that made the field lose the focus for good,
    // or checked it, would show. Two steps left lead from cell 4 over the separator to cells 2 and
    // 1.
    w.type(QStringLiteral("03<Left><Left>"));
    QCOMPARE(w.field(QStringLiteral("edDecimal2"))->caretPos(), 1);

    const Snapshot before = snapshot();
    // The native window has to survive the switch. If it were created anew, its id would change.
    const WId id = w.form()->winId();
    const QRect geometry = w.form()->geometry();

    // The window starts in the normal style, so the same menu item first sets the flag and then
    // takes it back.
    for (const auto style : {TFormStundenwandler::fsStayOnTop, TFormStundenwandler::fsNormal}) {
        useMenuItem();
        const bool onTop = style == TFormStundenwandler::fsStayOnTop;
        QCOMPARE(w.form()->formStyle(), style);
        QCOMPARE(w.form()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        // The flag is asked of the widget and of its native window, because the two could drift
        // apart if only one were updated.
        QCOMPARE(w.window()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QCOMPARE(w.form()->winId(), id);
        QCOMPARE(w.form()->geometry(), geometry);
        QVERIFY(w.form()->isVisible());
        // Activation comes from the window system with some delay, so it is waited for before the
        // focus is recorded.
        TRY_VERIFY(w.form()->isActiveWindow());
        const Snapshot after = snapshot();
        QCOMPARE(after.displays, before.displays);
        QCOMPARE(after.totals, before.totals);
        QCOMPARE(after.focus, before.focus);
        QCOMPARE(after.caret, before.caret);
    }
}

void TestHandlers::totals_data()
{
    // clang-format off
    // Each entry: a field's name and the keys typed into it after a click.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("summNormal");
    QTest::addColumn<QString>("summDecimal");

    using E = QStringList;
    QTest::newRow("all empty") << E {} << "00:00" << "00:00";
    QTest::newRow("+0830 +0145") << E {"edNormal1", "0830", "edNormal2", "0145"} << "10:15" << "10:25";
    QTest::newRow("+0830 -0945") << E {"edNormal1", "0830", "edNormal2", "0945-"} << "-01:15" << "-01:25";
    QTest::newRow("-0030") << E {"edNormal1", "0030-"} << "-00:30" << "-00:50";
    // A total of zero carries no minus, whatever sign the row has.
    QTest::newRow("-0000") << E {"edNormal1", "0000-"} << "00:00" << "00:00";
    QTest::newRow("+0045 +0030") << E {"edNormal1", "0045", "edNormal2", "0030"} << "01:15" << "01:25";
    QTest::newRow("blank tens of hours") << E {"edNormal1", "0830<Home><Right><Del>"} << "08:30" << "08:50";
    // The two Left keys lead to cell 4. A blank there still reads as 5 minutes, which are 0.0833
    // hours.
    QTest::newRow("blank minute tens") << E {"edNormal1", "0805<Left><Left><Del>"} << "08:05" << "08:08";
    QTest::newRow("7 dropped at the minute tens") << E {"edNormal1", "0875"} << "00:00" << "00:00";
    QTest::newRow("-0830 in row 10") << E {"edNormal10", "0830-"} << "-08:30" << "-08:50";
    // Industrial rows count their hundredths, not their rounded minutes.
    QTest::newRow("industrial 0850") << E {"edDecimal3", "0850"} << "08:30" << "08:50";
    // One minute is 0.0167 hours; with 0.01 added that makes 0.0267 hours, or 1.6 minutes.
    // Rounding only at the end gives 00:02 and 00:03.
    QTest::newRow("a minute and a hundredth") << E {"edNormal1", "0001", "edDecimal2", "0001"} << "00:02" << "00:03";
    // 0.01 hours are 0.6 minutes and round to one minute, with the sign kept.
    QTest::newRow("minus a hundredth") << E {"edDecimal1", "0001-"} << "-00:01" << "-00:01";
    QTest::newRow("sign from the clock field") << E {"edDecimal2", "0050", "edNormal2", "-"} << "-00:30" << "-00:50";
    // The later entry replaces the hundredth typed first: 2 minutes are 0.0333 hours.
    QTest::newRow("clock field typed last counts") << E {"edDecimal4", "0001", "edNormal4", "0002"} << "00:02" << "00:03";
    QStringList tenRows;
    QStringList tenIndustrial;
    for (int row = 1; row <= 10; ++row) {
        tenRows << QStringLiteral("edNormal%1").arg(row) << QStringLiteral("9959");
        tenIndustrial << QStringLiteral("edDecimal%1").arg(row) << QStringLiteral("0001");
    }
    // 590 minutes carry over as 9:50, and 999:50 is 999.83 hours. Adding the displayed 99.98 ten
    // times would give 999.80.
    QTest::newRow("ten times +9959") << tenRows << "999:50" << "999:83";
    // Ten hundredths are 0.10 hours, or 6 minutes. Adding the ten displayed minutes instead would
    // give 00:10.
    QTest::newRow("ten times 0.01 hours") << tenIndustrial << "00:06" << "00:10";
    // clang-format on
}

void TestHandlers::totals()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, summNormal);
    QFETCH(QString, summDecimal);

    // The entries come in pairs of name and keys; the condition keeps entries[i + 1] within the
    // list, and an empty list skips the loop.
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
        w.clickInto(entries[i]);
        w.type(entries[i + 1]);
    }
    // A key released in any field sums all ten rows. Shift changes no field.
    if (entries.isEmpty())
        w.clickInto(QStringLiteral("edNormal1"));
    // Without entries this release is what makes the totals appear, which is why a field needed
    // the focus first.
    w.key(Qt::Key_Shift);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), summNormal);
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), summDecimal);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

// A "mark" step without a function ends in QFAIL like an unknown step. QFAIL leaves only this
// method, so the caller runs on, in a test that already counts as failed.
void TestHandlers::perform(const QStringList &steps, const std::function<void()> &mark)
{
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
        const QString &step = steps[i];
        if (step == QLatin1String("click"))
            w.clickInto(steps[i + 1]);
        else if (step == QLatin1String("type"))
            w.type(steps[i + 1]);
        else if (step == QLatin1String("copy"))
            QGuiApplication::clipboard()->setText(steps[i + 1]);
        else if (step == QLatin1String("mark") && mark)
            mark();
        else
            QFAIL(qPrintable(QStringLiteral("no step \"%1\"").arg(step)));
    }
}

// What the user gave a row stays as given: moving the focus, a paste, a sign
// key and Escape's undo neither lose, rewrite nor miscount it.
void TestHandlers::userValueKept_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("steps"); // see perform()
    // Pairs of a field's name and the display it must show.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("summNormal");
    QTest::addColumn<QString>("summDecimal");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("beeps");

    using L = QStringList;
    // The clock field shows the hundredth as one rounded minute. Converting that back would give
    // 0.0167 hours, shown as 00.02, so 00.01 proves that entering the field converts nothing back.
    QTest::newRow("click into the clock field")
        << L {"click", "edDecimal1", "type", "0001", "click", "edNormal1"}
        << L {"edDecimal1", "+00.01", "edNormal1", "+00:01"} << "00:01" << "00:01" << 0 << 0;
    // Ten steps back lead through edNormal10 up to edNormal1. The empty rows passed on the way get
    // zeros in their industrial field, as row 5 shows, and still count nothing.
    QTest::newRow("Tab round into the clock field")
        << L {"click", "edDecimal1", "type", "0001" + QStringLiteral("<Shift+Tab>").repeated(10)}
        << L {"edDecimal1", "+00.01", "edNormal1", "+00:01", "edNormal5", "+__:__", "edDecimal5", "+00.00"} << "00:01" << "00:01" << 0 << 0;
    // The 5 replaces the first hour digit. Escape has to restore the hundredth that was typed, not
    // work out a new value from 00:01.
    QTest::newRow("undo in the clock field gives back hundredths")
        << L {"click", "edDecimal1", "type", "0001", "click", "edNormal1", "type", "5<Esc>"}
        << L {"edDecimal1", "+00.01", "edNormal1", "+00:01"} << "00:01" << "00:01" << 0 << 0;
    QTest::newRow("undo of a sign in the clock field")
        << L {"click", "edDecimal1", "type", "0050", "click", "edNormal1", "type", "-<Esc>"}
        << L {"edDecimal1", "+00.50", "edNormal1", "+00:30"} << "00:30" << "00:50" << 0 << 0;
    QTest::newRow("undo in a row never typed counts nothing")
        << L {"click", "edNormal5", "type", "0830<Esc>"}
        << L {"edNormal5", "+__:__", "edDecimal5", "+00.00"} << "00:00" << "00:00" << 0 << 0;
    // The separator places the digits: a single hour digit goes to the units, with a 0 before it.
    // Filled from the left, the same digits would read 83:0.
    QTest::newRow("paste a whole time")
        << L {"copy", "8:30", "click", "edNormal1", "type", "<Ctrl+V>"}
        << L {"edNormal1", "+08:30", "edDecimal1", "+08.50"} << "08:30" << "08:50" << 0 << 0;
    QTest::newRow("paste a time with its sign")
        << L {"copy", "-1:15", "click", "edNormal2", "type", "<Ctrl+V>"}
        << L {"edNormal2", "-01:15", "edDecimal2", "-01.25"} << "-01:15" << "-01:25" << 0 << 0;
    // The comma in the pasted text is taken as the decimal point.
    QTest::newRow("paste a sign into the first industrial field")
        << L {"copy", "-1,25", "click", "edDecimal1", "type", "<Ctrl+V>"}
        << L {"edDecimal1", "-01.25", "edNormal1", "-01:15"} << "-01:15" << "-01:25" << 0 << 0;
    // No sign key works there, but a pasted time brings its sign.
    QTest::newRow("paste a sign into another industrial field")
        << L {"copy", "-1.25", "click", "edDecimal2", "type", "<Ctrl+V>"}
        << L {"edDecimal2", "-01.25", "edNormal2", "-01:15"} << "-01:15" << "-01:25" << 0 << 0;
    // The digits stay the same and only the sign differs, which must still reach the partner and
    // the totals.
    QTest::newRow("paste only the sign into another industrial field")
        << L {"click", "edDecimal3", "type", "0001", "copy", "-0.01", "click", "edDecimal3", "type", "<Ctrl+V>"}
        << L {"edDecimal3", "-00.01", "edNormal3", "-00:01"} << "-00:01" << "-00:01" << 0 << 0;
    // Without a separator the digits fill the cells from the left, so 83 becomes the hours. Tab
    // then refuses the incomplete entry with one box and one beep.
    QTest::newRow("pasted digits are checked on leaving")
        << L {"copy", "83", "click", "edNormal1", "type", "<Ctrl+V><Tab>"}
        << L {"edNormal1", "+83:__"} << "00:00" << "00:00" << 1 << 1;
    QTest::newRow("paste undone by Escape")
        << L {"copy", "0915", "click", "edNormal7", "type", "<Ctrl+V><Esc>"}
        << L {"edNormal7", "+__:__", "edDecimal7", "+00.00"} << "00:00" << "00:00" << 0 << 0;
    // Only the sign of the stored value turns. Reading the clock field anew would give -00.02.
    QTest::newRow("sign key keeps the industrial value")
        << L {"click", "edDecimal2", "type", "0001", "click", "edNormal2", "type", "-"}
        << L {"edDecimal2", "-00.01", "edNormal2", "-00:01"} << "-00:01" << "-00:01" << 0 << 0;
    // Once digits are typed, the clock field is the source again: 2 minutes are 0.0333 hours.
    QTest::newRow("digits after the sign key count the clock")
        << L {"click", "edDecimal2", "type", "0001", "click", "edNormal2", "type", "-0002"}
        << L {"edDecimal2", "-00.03", "edNormal2", "-00:02"} << "-00:02" << "-00:03" << 0 << 0;
    // The 7 is dropped even over a selection and must not erase what is selected. The 5 then goes
    // to the minute tens and leaves 08 whole.
    QTest::newRow("minute tens over a selection")
        << L {"click", "edNormal1", "type", "08<Shift+Left>75"}
        << L {"edNormal1", "+08:5_"} << "00:00" << "00:00" << 0 << 0;
    // clang-format on
}

void TestHandlers::userValueKept()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, summNormal);
    QFETCH(QString, summDecimal);
    QFETCH(int, boxes);
    QFETCH(int, beeps);

    // A spy on each field, since a beep may come from a field other than the last one typed into.
    QList<QSignalSpy *> beepSpies;
    for (const QString &name : WindowFixture::fieldNames())
        beepSpies << new QSignalSpy(w.field(name), &TMaskEdit::beeped);
    perform(steps);
    QCOMPARE(m_boxes->shownAfterPendingEvents().size(), boxes);
    // The expected number was compared above; cleanup() must find none.
    m_boxes->clear();
    QVERIFY(w.form()->isVisible());
    for (qsizetype i = 0; i + 1 < shown.size(); i += 2)
        QCOMPARE(w.display(shown[i]), shown[i + 1]);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), summNormal);
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), summDecimal);
    qsizetype beeped = 0;
    for (QSignalSpy *spy : beepSpies)
        beeped += spy->size();
    // Deleted before the last comparison, which returns from the function when it fails.
    qDeleteAll(beepSpies);
    QCOMPARE(beeped, qsizetype(beeps));
}

namespace {

// What screen readers were told, as QAccessible's update handler sees it.
QStringList announced;

// The handler has to be a plain function, which can hold no state of its own, so the messages go
// into the list above.
void recordAnnouncement(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Other accessibility events, such as changes of focus or value, arrive here too and are left
    // out.
    if (event->type() == QAccessible::Announcement)
        announced << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#else
    Q_UNUSED(event);
#endif
}

} // namespace

// After an edit that completes a field, screen readers hear the row's other
// field and the total in its notation; nothing else is announced.
void TestHandlers::announcements_data()
{
    // clang-format off
    // Steps as for perform(); "mark" forgets what was announced so far.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    using L = QStringList;
    // An edit of the clock field is read out in industrial notation, the next row's edit the other
    // way round.
    QTest::newRow("complete clock field")
        << L {"click", "edNormal1", "type", "0830"}
        << L {"Industriezeit 1: plus 8,50 Stunden. Summe: 8,50 Stunden"};
    QTest::newRow("complete industrial field")
        << L {"click", "edDecimal2", "type", "0850"}
        << L {"Uhrzeit 2: plus 8 Stunden 30 Minuten. Summe: 8 Stunden 30 Minuten"};
    // The refused Tab brings up the entry error, which announcements() clears afterwards.
    QTest::newRow("incomplete field") << L {"click", "edNormal1", "type", "083<Tab>"} << L {};
    // The mark comes after both rows are filled, so only the four moves of the focus are judged.
    QTest::newRow("Tab through filled rows")
        << L {"click", "edNormal1", "type", "0830", "click", "edNormal2", "type", "0100", "mark", "", "type", "<Shift+Tab><Tab><Tab><Tab>"}
        << L {};
    QTest::newRow("clear") << L {"click", "edNormal1", "type", "0830", "mark", "", "type", "<Alt+L>"} << L {};
    QTest::newRow("sign key")
        << L {"click", "edNormal1", "type", "0830", "mark", "", "type", "-"}
        << L {"Industriezeit 1: minus 8,50 Stunden. Summe: minus 8,50 Stunden"};
    // A time of one line is announced as a column is.
    QTest::newRow("paste")
        << L {"copy", "1:15", "click", "edNormal3", "type", "<Ctrl+V>"}
        << L {"1 Zeile eingefügt. Summe: 1 Stunde 15 Minuten"};
    // Digits without a separator count as typing, so the partner is read out and the total is in
    // its notation.
    QTest::newRow("paste of digits, as typed")
        << L {"copy", "0115", "click", "edNormal3", "type", "<Ctrl+V>"}
        << L {"Industriezeit 3: plus 1,25 Stunden. Summe: 1,25 Stunden"};
    // Two rows change, but one message covers them. 8:30 and 1:00 make 9:30, spoken in the
    // notation of the field pasted into.
    QTest::newRow("pasted column, once")
        << L {"copy", "8:30\n1:00\n", "click", "edNormal1", "type", "<Ctrl+V>"}
        << L {"2 Zeilen eingefügt. Summe: 9 Stunden 30 Minuten"};
    // The same rule in the other column: the paste went into an industrial field, so the total is
    // given in hundredths.
    QTest::newRow("pasted column of one row")
        << L {"copy", "8:30\t8,5\n", "click", "edDecimal1", "type", "<Ctrl+V>"}
        << L {"1 Zeile eingefügt. Summe: 8,50 Stunden"};
    // clang-format on
}

void TestHandlers::announcements()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt before 6.8 has no accessibility announcements");
#endif
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    // The list outlives a table row and may still hold messages from the one before.
    announced.clear();
    // The handler applies to the whole program. The old one is put back before the comparison
    // below, because a failing QCOMPARE returns at once and would leave the recorder installed.
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler(&recordAnnouncement);
    perform(steps, [] { announced.clear(); });
    QAccessible::installUpdateHandler(previous);
    m_boxes->clear();
    QCOMPARE(announced, expected);
}

int main(int argc, char **argv)
{
    return runWindowTest<TestHandlers>(argc, argv);
}

#include "tst_handlers.moc"
