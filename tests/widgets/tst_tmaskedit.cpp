// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldhost.h"

#include "timefield/timecells.h"
#include "timefield/timemask.h"
#include "timefield/timeseparator.h"
#include "widgets/tmaskedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Drives a TMaskEdit with simulated keys, clicks, clipboard text and focus changes, and compares
// its display, field text, caret, selection, modified flag and signals with expected values.
// Table-driven slots fetch their rows by column name from the matching _data slot; the others are
// scripted scenarios whose steps build on one another. Positions count through the display: 0 is
// the sign, 1 and 2 the hours, 3 the separator, 4 and 5 the last two digits, and 6 the place
// behind the last cell.
const QString plusClock = QStringLiteral("!+90:00;0;_");
const QString minusClock = QStringLiteral("!-90:00;0;_");
const QString plusIndustrial = QStringLiteral("!+90.00;0;_");
const QString minusIndustrial = QStringLiteral("!-90.00;0;_");

// Where the caret stands before the keys: after Tab (all cells selected) or
// on one cell, as a click handler sets it.
constexpr int AfterTab = -1;

} // namespace

// Qt Test runs the private slots in the order declared and calls init() and cleanup() around each
// data row. A slot finds its table by name, with _data appended, and its columns by their strings,
// so a renamed column fails at run time and not when compiling.
class TestTMaskEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsFieldText_data();
    void readsFieldText();
    void assignsFieldText_data();
    void assignsFieldText();
    void assignmentOfEqualTextOrMaskChangesNothing();
    void assignsMask_data();
    void assignsMask();
    void maskChangeKeepsCaret();
    void refusesOtherMasks();

    void keySequences_data();
    void keySequences();
    void copyPutsSelectedCellsOnClipboard_data();
    void copyPutsSelectedCellsOnClipboard();
    void pasteOfHugeTextStopsAtLastCell();
    void signIsAValue_data();
    void signIsAValue();
    void wordMoveSelectsCellOnRelease();
    void wordBoundariesAreThoseOfLineEdit();

    void leavingByTabChecksEntry_data();
    void leavingByTabChecksEntry();
    void clickOnOtherFieldOrButtonChecksEntry();
    void clickOnButtonPassesWhenComplete();
    void rightClickOnBackgroundChecksNothing();
    void clickWhileMenuOpenOrWindowInactiveChecksEntry();
    void enterChecksEntry();
    void restoreTextSurvivesFailedCheck();
    void escapeUndoesOnlyModifiedField();
    void escapeDiscardedByHandler();
    void heldEscapeUndoesOnce_data();
    void heldEscapeUndoesOnce();

    void keyPressHandlerSeesControlCharacters();
    void discardedCharacterGivesNoBeep();
    void throwingHandlerIsReported();
    void keyUpRules();
    void clickPlacesCaretAndHandlerSelectionStays();
    void dragSelectsWholeCells();
    void middleClickPastesNothing();

    void localeSeparator_data();
    void localeSeparator();
    void timeSeparatorOfFormat_data();
    void timeSeparatorOfFormat();
    void contextMenu();
    void lineEditEditingCannotChangeCells();
    void lineEditSelectionFunctionsMoveCaret();
    void inputMethodCommitFollowsTypingRules();
    void dropsAreRefused();

private:
    // Null between cleanup() and the next init(). The fields are children of the host's window and
    // die with it, so a field pointer is valid within one row only.
    std::unique_ptr<FieldHost> host;
};

void TestTMaskEdit::init()
{
    // The clock field takes its separator from the default locale when it is made, so the C locale
    // must be set before the FieldHost. The expected displays with ":" depend on it.
    QLocale::setDefault(QLocale::c());
    // Rows without clipboard text of their own rely on this; the clipboard outlives the FieldHost
    // and would still hold the text of an earlier row.
    QGuiApplication::clipboard()->clear();
    host = std::make_unique<FieldHost>();
}

// QCOMPARE and QVERIFY return from the slot at the first failure. Qt Test still calls cleanup()
// then, so the window goes away after a failed row as well.
void TestTMaskEdit::cleanup()
{
    host.reset();
}

// --- Reading and assigning --------------------------------------------------

void TestTMaskEdit::readsFieldText_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("display");
    // Digits without sign and separator. Assigned text is laid in from the right: "830" puts 8 in
    // cell 2, 3 in cell 4 and 0 in cell 5, and the blank left in cell 1 drops out again when the
    // text is read.
    QTest::addColumn<QString>("fieldText");

    QTest::newRow("0830") << plusClock << "0830" << "+08:30" << "0830";
    QTest::newRow("1245 minus") << minusClock << "1245" << "-12:45" << "1245";
    QTest::newRow("830") << plusClock << "830" << "+_8:30" << "830";
    QTest::newRow("30") << plusClock << "30" << "+__:30" << "30";
    QTest::newRow("5") << plusClock << "5" << "+__:_5" << "5";
    QTest::newRow("empty") << plusClock << "" << "+__:__" << "";
    // Four characters fill all four cells, so nothing shifts to the right. The last cell holds a
    // real space, which shows as " " and not as the blank "_".
    QTest::newRow("083 ") << plusClock << "083 " << "+08:3 " << "083 ";
    QTest::newRow("0 30") << plusClock << "0 30" << "+0 :30" << "0 30";
    QTest::newRow("industrial 0850") << plusIndustrial << "0850" << "+08.50" << "0850";
    // A space in front is a cell's content, unlike the blank in front of "830": it shows as " "
    // and comes back in the field text.
    QTest::newRow("leading space kept") << plusClock << " 830" << "+ 8:30" << " 830";
    QTest::newRow("longer text keeps its last four") << plusClock << "120830" << "+08:30" << "0830";
    // A character that is no digit keeps its place and becomes a space: a goes to cell 2 and x to
    // cell 5, so the digits around them do not move.
    QTest::newRow("letters laid in as spaces") << plusClock << "0a3x" << "+0 :3 " << "0 3 ";
    // clang-format on
}

void TestTMaskEdit::readsFieldText()
{
    QFETCH(QString, mask);
    QFETCH(QString, assigned);
    QFETCH(QString, display);
    QFETCH(QString, fieldText);
    TMaskEdit *field = host->clock;
    // The mask goes in before the text, because assigning another mask lays the present text in
    // anew, which is what assignsMask covers.
    field->setEditMask(mask);
    field->setFieldText(assigned);
    QCOMPARE(field->displayText(), display);
    // The inherited text() has to agree with the cells, since code that knows the field as a
    // QLineEdit reads it there.
    QCOMPARE(field->text(), display);
    QCOMPARE(field->fieldText(), fieldText);
    // An assignment is the program's change and not the user's, so it leaves the flag clear; the
    // check on leaving depends on that flag.
    QVERIFY(!field->isModified());
}

void TestTMaskEdit::assignsFieldText_data()
{
    // clang-format off
    QTest::addColumn<bool>("focused");
    QTest::newRow("without focus") << false;
    QTest::newRow("with focus") << true;
    // clang-format on
}

void TestTMaskEdit::assignsFieldText()
{
    QFETCH(bool, focused);
    TMaskEdit *field = host->clock;
    if (focused)
        host->tabIntoClock();
    // With the focus in the field this replaces the entry and sets the modified flag, so the clear
    // flag checked below is the work of the assignment.
    host->keys("7");
    field->setFieldText("0830");
    QCOMPARE(field->displayText(), "+08:30");
    QVERIFY(!field->isModified());
    if (focused) {
        // Assigning to a focused field puts the caret on the first digit cell, so the 5 that
        // follows overwrites one cell and does not start a new entry.
        QCOMPARE(field->caretPos(), 1);
        // The assignment is the new restore text.
        host->keys("5<Esc>");
        QCOMPARE(field->displayText(), "+08:30");
    }
}

void TestTMaskEdit::assignmentOfEqualTextOrMaskChangesNothing()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    host->keys("1230");
    // Both assignments below repeat what the field already holds. Were they carried out, they
    // would clear this flag, and the text would also move the caret from 6 to 1 and renew the
    // restore text, as assignsFieldText shows.
    QVERIFY(field->isModified());
    field->setFieldText("1230");
    field->setEditMask(plusClock);
    QVERIFY(field->isModified());
    QCOMPARE(field->caretPos(), 6);
    // The restore text is still the display of entering.
    host->keys("<Esc>");
    QCOMPARE(field->displayText(), "+08:30");
}

void TestTMaskEdit::assignsMask_data()
{
    // clang-format off
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("oldMask");
    QTest::addColumn<QString>("newMask");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("fieldText");

    QTest::newRow("sign") << "0830" << plusClock << minusClock << "-08:30" << "0830";
    // Typing "83" from cell 2 shows "+_8:3_", which reads as "83 ". Under the new mask these three
    // characters are laid in from the right: 8 and 3 keep their cells, and the last one now holds
    // a space instead of a blank.
    QTest::newRow("blank behind a digit becomes space") << "" << plusClock << minusClock << "-_8:3 " << "83 ";
    // The cells are typed into and then blanked, so the field is empty but modified when the mask
    // arrives. The row thus also covers that a new mask clears the flag.
    QTest::newRow("empty") << "" << plusClock << minusClock << "-__:__" << "";
    QTest::newRow("industrial to clock") << "0850" << plusIndustrial << plusClock << "+08:50" << "0850";
    QTest::newRow("clock to industrial minus") << "1245" << plusClock << minusIndustrial << "-12.45" << "1245";
    // clang-format on
}

void TestTMaskEdit::assignsMask()
{
    QFETCH(QString, before);
    QFETCH(QString, oldMask);
    QFETCH(QString, newMask);
    QFETCH(QString, after);
    QFETCH(QString, fieldText);
    TMaskEdit *field = host->clock;
    field->setEditMask(oldMask);
    field->setFieldText(before);
    if (before.isEmpty()) {
        // "+_8:3_" can only be typed.
        host->tabIntoClock();
        // Tab leaves all cells selected, and the first digit would then go into cell 1. Selecting
        // cell 2 alone lets 8 land there and 3 in cell 4.
        field->setSelection(2, 1);
        host->keys("83");
        // Both rows with an empty start text have the same masks, so the expected display tells
        // them apart. After "83" the caret is on cell 5; Shift+Home extends the selection to the
        // sign, and Delete blanks all the digits.
        if (newMask == minusClock && after == "-__:__")
            host->keys("<Shift+Home><Del>");
    }
    field->setEditMask(newMask);
    QCOMPARE(field->editMask(), newMask);
    QCOMPARE(field->displayText(), after);
    QCOMPARE(field->fieldText(), fieldText);
    QVERIFY(!field->isModified());
    // Sign, four digits and separator make six characters in both notations, so no mask change may
    // alter the length.
    QCOMPARE(field->maxLength(), 6);
}

void TestTMaskEdit::maskChangeKeepsCaret()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    field->setSelection(4, 1);
    field->setEditMask(minusClock);
    QCOMPARE(field->caretPos(), 4);
    QCOMPARE(field->selectionLength(), 1);
    // Behind the last cell nothing is selected. The mask change must leave it so and not pull the
    // caret back onto a cell.
    host->keys("<End>");
    field->setEditMask(plusClock);
    QCOMPARE(field->caretPos(), 6);
    QCOMPARE(field->selectionLength(), 0);

    // All cells selected, as after Tab: the selection stays whole, so the
    // next digit starts a new entry instead of being used up at the sign.
    host->keys("<Home><Shift+End>");
    field->setEditMask(minusClock);
    QCOMPARE(field->caretPos(), 0);
    QCOMPARE(field->selectionLength(), 6);
    host->keys("0945");
    QCOMPARE(field->displayText(), QStringLiteral("-09:45"));
}

void TestTMaskEdit::refusesOtherMasks()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    // Texts close to the four masks in use, among them one with more digit cells, one without a
    // sign and one with a slash as separator. Each refusal must leave both mask and cells as they
    // were.
    for (const char *mask :
        {"", "!+99:99:99;0;_", "00:00", "!+90:00;1;_", "!x90:00;0;_", "!+90/00;0;_"}) {
        // Has to come before the call that warns. Qt Test fails the slot if the announced message
        // does not appear, so a silent refusal is caught too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no time field mask"));
        field->setEditMask(QString::fromLatin1(mask));
        QCOMPARE(field->editMask(), plusClock);
        QCOMPARE(field->displayText(), "+08:30");
    }
}

// --- Typing, editing keys, clipboard ----------------------------------------

void TestTMaskEdit::keySequences_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    // Blank cells in front of the first filled one drop out, and blanks behind it read as spaces:
    // "+_8:30" gives "830", but "+0_:30" gives "0 30" and "+08:__" gives "08" with two spaces.
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<int>("caretAfter");
    // A caret resting on a cell selects that cell, so 1 is the usual value. At position 6 there is
    // no cell to select and the value is 0.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("beeps");

    // Stays null, which keySequences() takes as a sign to leave the clipboard alone.
    const QString none;
    // Typing
    QTest::newRow("0830 typed") << plusClock << "" << 1 << none << "0830" << "+08:30" << "0830" << 6 << 0 << true << 0;
    // With the caret at 6 there is no cell to fill; further digits are dropped without a beep and
    // without overwriting the last cell.
    QTest::newRow("digits behind the last cell") << plusClock << "" << 1 << none << "083012" << "+08:30" << "0830" << 6 << 0 << true << 0;
    QTest::newRow("after 8 caret passes separator") << plusClock << "" << 1 << none << "08" << "+08:__" << "08  " << 4 << 1 << true << 0;
    // The separator key moves the caret to the cell behind the separator. It changes no cell, so
    // the field stays unmodified.
    QTest::newRow(": on cell 1 jumps") << plusClock << "" << 1 << none << ":" << "+__:__" << "" << 4 << 1 << false << 0;
    QTest::newRow(": on cell 2 jumps") << plusClock << "" << 1 << none << "1:" << "+1_:__" << "1   " << 4 << 1 << true << 0;
    QTest::newRow(". in clock beeps") << plusClock << "" << 1 << none << "." << "+__:__" << "" << 1 << 1 << false << 1;
    QTest::newRow(". in industrial jumps") << plusIndustrial << "" << 2 << none << "." << "+__.__" << "" << 4 << 1 << false << 0;
    QTest::newRow(": in industrial beeps") << plusIndustrial << "" << 1 << none << ":" << "+__.__" << "" << 1 << 1 << false << 1;
    // The counterpart of the clock rows below: in the industrial notation cell 4 takes all ten
    // digits and has no silent drop, so the wrong separator beeps there.
    QTest::newRow(": on hundredths cell beeps") << plusIndustrial << "0850" << 4 << none << ":" << "+08.50" << "0850" << 4 << 1 << false << 1;
    // The tens of the minutes take 0 to 5 only: anything else is dropped there.
    QTest::newRow(": on minute tens dropped") << plusClock << "0830" << 4 << none << ":" << "+08:30" << "0830" << 4 << 1 << false << 0;
    // Neither key changes anything or beeps, and the caret stays on cell 4. The 7 is refused
    // because the tens of the minutes end at 5.
    QTest::newRow("letter on minute tens dropped") << plusClock << "0830" << 4 << none << "a7" << "+08:30" << "0830" << 4 << 1 << false << 0;
    QTest::newRow("letter on cell 4 beeps") << plusIndustrial << "0850" << 4 << none << "a" << "+08.50" << "0850" << 4 << 1 << false << 1;
    // Two refused keys, two beeps. The field treats sign keys as unwanted characters here;
    // discardedCharacterGivesNoBeep covers a field with setTakesSignKeys(true).
    QTest::newRow("+ and - are no sign keys") << plusIndustrial << "0850" << 5 << none << "+-" << "+08.50" << "0850" << 5 << 1 << false << 2;
    // The sign cell uses the digit up: the caret goes on to cell 1 and no cell changes, yet the
    // field counts as modified.
    QTest::newRow("digit on sign after Home") << plusClock << "0830" << 4 << none << "<Home>5" << "+08:30" << "0830" << 1 << 1 << true << 0;
    // On the separator even a letter passes without a beep. It moves the caret on and sets the
    // modified flag, just as a digit does on the sign.
    QTest::newRow("letter on literal is used up") << plusClock << "0830" << 3 << none << "x" << "+08:30" << "0830" << 4 << 1 << true << 0;
    // The first character typed over the full selection blanks all the cells and then goes into
    // cell 1, so the old entry is replaced and not overwritten digit by digit.
    QTest::newRow("Tab then 1") << plusClock << "0830" << AfterTab << none << "1" << "+1_:__" << "1   " << 2 << 1 << true << 0;
    // The blanking comes before the letter is judged: the entry is gone and the field modified,
    // although the letter itself is refused with a beep.
    QTest::newRow("Tab then letter blanks and beeps") << plusClock << "0830" << AfterTab << none << "a" << "+__:__" << "" << 1 << 1 << true << 1;
    // Blanking cells that are blank already is no change, so the beep is the only effect.
    QTest::newRow("Tab then letter on empty field") << plusClock << "" << AfterTab << none << "a" << "+__:__" << "" << 1 << 1 << false << 1;
    // The ":" blanks the selection and jumps from cell 1 to cell 4, where the 5 lands. The two
    // blanks in front drop out of the field text, and the one behind the 5 reads as a space.
    QTest::newRow("Tab then : jumps after blanking") << plusClock << "0830" << AfterTab << none << ":5" << "+__:5_" << "5 " << 5 << 1 << true << 0;
    QTest::newRow("minus mask keeps sign") << minusClock << "" << AfterTab << none << "0830" << "-08:30" << "0830" << 6 << 0 << true << 0;
    // QChar::isDigit() is true for this character and for the full-width one below, but the cells
    // take only 0 to 9. Both are refused like a letter.
    QTest::newRow("Arabic-Indic digit") << plusClock << "" << 1 << none << QString(QChar(0x0663)) << "+__:__" << "" << 1 << 1 << false << 1;
    QTest::newRow("full-width digit") << plusClock << "" << 1 << none << QString(QChar(0xFF13)) << "+__:__" << "" << 1 << 1 << false << 1;
    QTest::newRow("umlaut") << plusClock << "" << 2 << none << QString::fromUtf8("ä") << "+__:__" << "" << 2 << 1 << false << 1;
    // The emoji is a surrogate pair, two QChars in one character, and must not be refused once for
    // each half.
    QTest::newRow("emoji beeps once") << plusClock << "" << 5 << none << QString::fromUtf8("😀") << "+__:__" << "" << 5 << 1 << false << 1;
    // Spaces get into the cells through assigned text but not by typing.
    QTest::newRow("space beeps") << plusClock << "0830" << 1 << none << " " << "+08:30" << "0830" << 1 << 1 << false << 1;
    // Editing keys
    QTest::newRow("Backspace on cell 4") << plusClock << "0830" << 4 << none << "<Backspace>" << "+0_:30" << "0 30" << 2 << 1 << true << 0;
    QTest::newRow("Backspace on cell 1") << plusClock << "0830" << 1 << none << "<Backspace>" << "+08:30" << "0830" << 1 << 1 << false << 0;
    QTest::newRow("Backspace on sign") << plusClock << "0830" << 0 << none << "<Backspace>" << "+08:30" << "0830" << 0 << 1 << false << 0;
    // Backspace blanks the cell before the caret and steps onto it: from 6 it blanks cell 5, from
    // 5 it blanks cell 4. The one cell the caret selects does not count as a selection here; a
    // longer one, as in the next row, is blanked itself.
    QTest::newRow("Backspace at end") << plusClock << "0830" << 6 << none << "<Backspace><Backspace>" << "+08:__" << "08  " << 4 << 1 << true << 0;
    QTest::newRow("Backspace over selection") << plusClock << "0830" << AfterTab << none << "<Backspace>" << "+__:__" << "" << 1 << 1 << true << 0;
    // Delete blanks the cell in place. The digits behind it do not close up and the caret does not
    // move, so a second Delete hits the same cell.
    QTest::newRow("Delete on cell 4") << plusClock << "0830" << 4 << none << "<Del>" << "+08:_0" << "08 0" << 4 << 1 << true << 0;
    QTest::newRow("Delete twice stays") << plusClock << "0830" << 1 << none << "<Del><Del>" << "+_8:30" << "830" << 1 << 1 << true << 0;
    QTest::newRow("Delete on blank cell") << plusClock << "830" << 1 << none << "<Del>" << "+_8:30" << "830" << 1 << 1 << false << 0;
    QTest::newRow("Delete on literal") << plusClock << "0830" << 0 << none << "<Del>" << "+08:30" << "0830" << 0 << 1 << false << 0;
    QTest::newRow("Delete at end") << plusClock << "0830" << 6 << none << "<Del>" << "+08:30" << "0830" << 6 << 0 << false << 0;
    QTest::newRow("Delete all") << plusClock << "0830" << AfterTab << none << "<Del>" << "+__:__" << "" << 1 << 1 << true << 0;
    // A plain line edit deletes to the end of the word with this key; the field blanks one cell.
    QTest::newRow("Ctrl+Delete acts as Delete") << plusClock << "0830" << 2 << none << "<Ctrl+Del>" << "+0_:30" << "0 30" << 2 << 1 << true << 0;
    QTest::newRow("Left from 4") << plusClock << "0830" << 4 << none << "<Left>" << "+08:30" << "0830" << 2 << 1 << false << 0;
    QTest::newRow("Left from 1 stays") << plusClock << "0830" << 1 << none << "<Left>" << "+08:30" << "0830" << 1 << 1 << false << 0;
    QTest::newRow("Left from end") << plusClock << "0830" << 6 << none << "<Left>" << "+08:30" << "0830" << 5 << 1 << false << 0;
    // The plain arrow keys keep off the sign. From cell 1 Left stays where it is, and from the
    // sign, which Home can reach, it goes forward to cell 1.
    QTest::newRow("Left from sign to cell 1") << plusClock << "0830" << 0 << none << "<Left>" << "+08:30" << "0830" << 1 << 1 << false << 0;
    QTest::newRow("Right from 2") << plusClock << "0830" << 2 << none << "<Right>" << "+08:30" << "0830" << 4 << 1 << false << 0;
    QTest::newRow("Right from 5") << plusClock << "0830" << 5 << none << "<Right><Right>" << "+08:30" << "0830" << 6 << 0 << false << 0;
    // The full selection has its caret at 0, so Right goes to the first digit cell and not to the
    // end of the selection.
    QTest::newRow("Right after Tab") << plusClock << "0830" << AfterTab << none << "<Right>" << "+08:30" << "0830" << 1 << 1 << false << 0;
    QTest::newRow("Home") << plusClock << "0830" << 4 << none << "<Home>" << "+08:30" << "0830" << 0 << 1 << false << 0;
    QTest::newRow("End") << plusClock << "0830" << 2 << none << "<End>" << "+08:30" << "0830" << 6 << 0 << false << 0;
    QTest::newRow("Up and Down") << plusClock << "0830" << 2 << none << "<Up><Down>" << "+08:30" << "0830" << 2 << 1 << false << 0;
    QTest::newRow("Shift+Left") << plusClock << "0830" << 2 << none << "<Shift+Left>" << "+08:30" << "0830" << 1 << 2 << false << 0;
    QTest::newRow("Shift+Right twice") << plusClock << "0830" << 1 << none << "<Shift+Right><Shift+Right>" << "+08:30" << "0830" << 1 << 3 << false << 0;
    // The selection grows to cells 1 and 2, shrinks back to cell 1, and then grows to the left
    // over the sign, giving start 0 and length 2. From a single cell it can be extended either
    // way.
    QTest::newRow("Shift+Right back") << plusClock << "0830" << 1 << none << "<Shift+Right><Shift+Left><Shift+Left>" << "+08:30" << "0830" << 0 << 2 << false << 0;
    // The cell under the caret belongs to the selection: from cell 4 the positions 0 to 4 are
    // taken, five in all.
    QTest::newRow("Shift+Home") << plusClock << "0830" << 4 << none << "<Shift+Home>" << "+08:30" << "0830" << 0 << 5 << false << 0;
    QTest::newRow("Shift+End") << plusClock << "0830" << 2 << none << "<Shift+End>" << "+08:30" << "0830" << 2 << 4 << false << 0;
    QTest::newRow("Shift+Left after Tab") << plusClock << "0830" << AfterTab << none << "<Shift+Left>" << "+08:30" << "0830" << 0 << 5 << false << 0;
    // Two steps extend the selection from cell 2 over the separator to cell 4. The 7 blanks them,
    // leaving "+0_:_0", goes into cell 2 and moves the caret past the separator to 4.
    QTest::newRow("digit over Shift selection") << plusClock << "0830" << 2 << none << "<Shift+Right><Shift+Right>7" << "+07:_0" << "07 0" << 4 << 1 << true << 0;
    // Typing overwrites the cell with or without Insert; there is no mode in which the digits
    // behind it shift.
    QTest::newRow("Insert does nothing") << plusClock << "0830" << 1 << none << "<Ins>5" << "+58:30" << "5830" << 2 << 1 << true << 0;
    QTest::newRow("Ctrl+Z undoes as Escape, Ctrl+Y is not the field's") << plusClock << "0830" << 1 << none << "5<Ctrl+Z><Ctrl+Y>" << "+08:30" << "0830" << 1 << 1 << false << 0;
    QTest::newRow("Ctrl+Z in an unchanged field is not the field's") << plusClock << "0830" << 2 << none << "<Ctrl+Z>" << "+08:30" << "0830" << 2 << 1 << false << 0;
    QTest::newRow("Ctrl+A selects all") << plusClock << "0830" << 4 << none << "<Ctrl+A>" << "+08:30" << "0830" << 0 << 6 << false << 0;
    // Clipboard
    QTest::newRow("cut with Ctrl+X") << plusClock << "0830" << AfterTab << none << "<Ctrl+X>" << "+__:__" << "" << 1 << 1 << true << 0;
    QTest::newRow("cut with Shift+Delete") << plusClock << "0830" << 2 << none << "<Shift+Del>" << "+0_:30" << "0 30" << 2 << 1 << true << 0;
    // A paste is the user's change: modified, and undone by Escape.
    QTest::newRow("paste 1234 after Tab") << plusClock << "" << AfterTab << "1234" << "<Ctrl+V>" << "+12:34" << "1234" << 6 << 0 << true << 0;
    // Digits after one sign at most go in by position, as typing them would.
    QTest::newRow("paste digits and a line end") << plusClock << "" << AfterTab << "12\n" << "<Ctrl+V>" << "+12:__" << "12  " << 3 << 1 << true << 0;
    // The selection after Tab starts at the sign cell, so the minus has a place to go and changes
    // the sign of the field.
    QTest::newRow("paste digits after a minus") << plusClock << "" << AfterTab << "-0830" << "<Ctrl+V>" << "-08:30" << "0830" << 6 << 0 << true << 0;
    // A paste leaves the caret right behind the last character laid in, here on the separator at
    // 3. Typing the same digit would have moved it past the separator to 4.
    QTest::newRow("paste stops at end of text") << plusClock << "0830" << 2 << "9" << "<Ctrl+V>" << "+09:30" << "0930" << 3 << 1 << true << 0;
    // The caret stays at the start of the blanked selection, at 0, while Delete over the same
    // selection moves it to 1.
    QTest::newRow("paste empty text blanks selection") << plusClock << "0830" << AfterTab << "" << "<Ctrl+V>" << "+__:__" << "" << 0 << 1 << true << 0;
    QTest::newRow("paste at end") << plusClock << "0830" << 6 << "12" << "<Ctrl+V>" << "+08:30" << "0830" << 6 << 0 << false << 0;
    // The 7 gives "+78:30", Left goes back to cell 1, the paste gives "+12:30" and the 5 in cell 4
    // "+12:50". One Escape undoes all of it, since the restore text is the display of entering and
    // not that of the last step.
    QTest::newRow("paste is undone by Escape") << plusClock << "0830" << 1 << "12" << "7<Left><Ctrl+V><Right>5<Esc>" << "+08:30" << "0830" << 1 << 1 << false << 0;

    // A paste goes on by position: the 7 is dropped and leaves cell 4 blank, but the 5 still goes
    // into cell 5. A 7 typed there would leave the caret waiting on cell 4.
    QTest::newRow("paste digits over the minute tens") << plusClock << "" << AfterTab << "0875" << "<Ctrl+V>" << "+08:_5" << "08 5" << 6 << 0 << true << 0;
    // Any other text is read as times by the field's owner, which fills its
    // rows (the window); a field without a paste handler refuses it whole
    // with a beep and lays none of it into its cells.
    QTest::newRow("paste letter refused") << plusClock << "0830" << 4 << "a5" << "<Ctrl+V>" << "+08:30" << "0830" << 4 << 1 << false << 1;
    QTest::newRow("paste emoji refused") << plusClock << "" << 1 << QString::fromUtf8("😀1") << "<Ctrl+V>" << "+__:__" << "" << 1 << 1 << false << 1;
    QTest::newRow("paste whole time refused") << plusClock << "" << 4 << "8:30" << "<Ctrl+V>" << "+__:__" << "" << 4 << 1 << false << 1;
    // The text is judged before the selection is touched, so all six cells stay selected and
    // unmodified. A refused letter that is typed has blanked them by then.
    QTest::newRow("paste whole time with sign refused") << plusClock << "" << AfterTab << "+12:34" << "<Shift+Ins>" << "+__:__" << "" << 0 << 6 << false << 1;
    QTest::newRow("paste whole time, minute tens 7 refused") << plusClock << "0830" << 1 << "9:75" << "<Ctrl+V>" << "+08:30" << "0830" << 1 << 1 << false << 1;
    QTest::newRow("paste whole industrial time refused") << plusIndustrial << "" << 1 << "8,75" << "<Ctrl+V>" << "+__.__" << "" << 1 << 1 << false << 1;
    // It is the separator in the text that leads to the refusal and not the sign: "-0830" above is
    // taken.
    QTest::newRow("paste other sign refused") << plusClock << "0830" << 2 << "-12:34" << "<Ctrl+V>" << "+08:30" << "0830" << 2 << 1 << false << 1;
    // Enter and Escape
    QTest::newRow("Escape brings back") << plusClock << "0830" << AfterTab << none << "12<Esc>" << "+08:30" << "0830" << 1 << 1 << false << 0;
    // Enter checks the entry but does not settle it: the field stays modified, so Escape can still
    // undo it.
    QTest::newRow("Enter on complete entry") << plusClock << "" << 1 << none << "0830<Return>" << "+08:30" << "0830" << 6 << 0 << true << 0;
    // The failed check beeps once and leaves the caret on cell 5, the one still blank.
    QTest::newRow("Enter on incomplete entry") << plusClock << "" << 1 << none << "083<Return>" << "+08:3_" << "083 " << 5 << 1 << true << 1;
    // clang-format on
}

void TestTMaskEdit::keySequences()
{
    QFETCH(QString, mask);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, fieldText);
    QFETCH(int, caretAfter);
    QFETCH(int, selected);
    QFETCH(bool, modified);
    QFETCH(int, beeps);

    TMaskEdit *field = host->clock;
    QSignalSpy fieldBeeps(field, &TMaskEdit::beeped);
    field->setEditMask(mask);
    field->setFieldText(initial);
    if (!clipboard.isNull())
        QGuiApplication::clipboard()->setText(clipboard);
    host->tabIntoClock();
    // Ensures that the Tab was a real entering before the caret is moved; the rows with AfterTab
    // start from this selection.
    QCOMPARE(field->selectionLength(), 6);
    if (caret != AfterTab)
        field->setSelection(caret, caret < 6 ? 1 : 0);

    host->keys(keys);

    QVERIFY(field->hasFocus());
    QCOMPARE(field->displayText(), display);
    QCOMPARE(field->text(), display);
    QCOMPARE(field->fieldText(), fieldText);
    QCOMPARE(field->caretPos(), caretAfter);
    // Compares the line edit's own state with caretPos(), which is the left end of a selection.
    // QLineEdit reports -1 as selection start when nothing is selected, and then its cursor
    // position counts.
    QCOMPARE(field->selectionStart() == -1 ? field->cursorPosition() : field->selectionStart(),
        caretAfter);
    QCOMPARE(field->selectionLength(), selected);
    QCOMPARE(field->isModified(), modified);
    QCOMPARE(fieldBeeps.count(), beeps);
}

void TestTMaskEdit::copyPutsSelectedCellsOnClipboard_data()
{
    // clang-format off
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("display");

    QTest::newRow("Ctrl+C one cell") << 1 << 1 << "<Ctrl+C>" << "0" << "+08:30";
    QTest::newRow("Ctrl+Insert all") << 0 << 6 << "<Ctrl+Ins>" << "+08:30" << "+08:30";
    // Delete blanks cell 2, and two extensions take the positions 2 to 4. The copy holds the
    // characters as shown, "_" and separator included, where the field text would have a space.
    QTest::newRow("Ctrl+C blank cells as shown") << 2 << 1 << "<Del><Shift+Right><Shift+Right><Ctrl+C>" << "_:3" << "+0_:30";
    // The copied text includes the separator, but cutting blanks only the digit cells around it.
    QTest::newRow("Ctrl+X") << 2 << 3 << "<Ctrl+X>" << "8:3" << "+0_:_0";
    QTest::newRow("nothing selected copies nothing") << 6 << 0 << "<Ctrl+C>" << "before" << "+08:30";
    // clang-format on
}

void TestTMaskEdit::copyPutsSelectedCellsOnClipboard()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, display);
    // Text that no selection of the field can yield, so a copy that should not take place shows up
    // as a lost "before".
    QGuiApplication::clipboard()->setText("before");
    host->clock->setFieldText("0830");
    host->tabIntoClock();
    host->clock->setSelection(start, length);
    host->keys(keys);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(host->clock->displayText(), display);
}

// The sign is a value of the field, set and read without its mask: the
// notation and the cells stay, blanks included, and like an assigned mask
// it is what Escape brings back.
void TestTMaskEdit::signIsAValue_data()
{
    // clang-format off
    QTest::addColumn<bool>("industrial");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("minus");
    QTest::addColumn<QString>("mask");

    QTest::newRow("clock") << false << "0830" << "-08:30" << "!-90:00;0;_";
    QTest::newRow("industrial") << true << "0850" << "-08.50" << "!-90.00;0;_";
    // Three digits leave cell 1 blank, and the change of sign must neither fill that cell nor
    // shift the others.
    QTest::newRow("blanks stay") << false << "830" << "-_8:30" << "!-90:00;0;_";
    // clang-format on
}

void TestTMaskEdit::signIsAValue()
{
    QFETCH(bool, industrial);
    QFETCH(QString, text);
    QFETCH(QString, minus);
    QFETCH(QString, mask);
    TMaskEdit *field = industrial ? host->industrial : host->clock;
    field->setFieldText(text);
    QVERIFY(!field->isNegative());

    field->setNegative(true);
    QVERIFY(field->isNegative());
    QCOMPARE(field->displayText(), minus);
    // The mask follows the sign, so reading it back gives the notation with the present sign.
    QCOMPARE(field->editMask(), mask);
    // Setting the sign by program is no user change, unlike a typed sign key, which sets the flag
    // in discardedCharacterGivesNoBeep.
    QVERIFY(!field->isModified());
    field->setNegative(false);
    QVERIFY(!field->isNegative());
    // The two signs may differ in the first character only, so the plus display is derived from
    // the minus one.
    QCOMPARE(field->displayText(), QString(minus).replace(0, 1, u'+'));
}

void TestTMaskEdit::pasteOfHugeTextStopsAtLastCell()
{
    // 5 is valid in all four digit cells, the tens of the minutes included, so the cells fill up
    // completely. The rest of the 1,048,576 characters must be dropped.
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'5'));
    host->tabIntoClock();
    host->keys("<Ctrl+V>");
    QCOMPARE(host->clock->displayText(), "+55:55");
    QCOMPARE(host->clock->caretPos(), 6);
}

void TestTMaskEdit::wordMoveSelectsCellOnRelease()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    field->setSelection(1, 1);
    // The caret moves by words as in a plain line edit...
    QLineEdit plain("+08:30");
    // A plain line edit with the same text supplies the expected stop, so the test does not depend
    // on the word rules of one Qt.
    plain.setCursorPosition(1);
    plain.cursorWordForward(false);
    const int wordStop = plain.cursorPosition();
    // Guards the comparison below: without it the test would also pass if neither caret had moved.
    QVERIFY(wordStop > 1);

    // Press and release are sent apart because keyClick would run both and hide the state between
    // them, where nothing is selected yet.
    QTest::keyPress(host->handle(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(field->caretPos(), wordStop);
    QCOMPARE(field->selectionLength(), 0);
    // ...and the release selects the cell at the caret.
    QTest::keyRelease(host->handle(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(field->caretPos(), wordStop);
    // If the word move ends at 6, the release finds no cell to select.
    QCOMPARE(field->selectionLength(), wordStop < 6 ? 1 : 0);

    host->keys("<End>");
    plain.setCursorPosition(6);
    plain.cursorWordBackward(false);
    host->keys("<Ctrl+Left>");
    QCOMPARE(field->caretPos(), plain.cursorPosition());
    // keys() sends press and release, so the cell at the caret is already selected here.
    QCOMPARE(field->selectionLength(), 1);
    QCOMPARE(field->displayText(), "+08:30");
}

void TestTMaskEdit::wordBoundariesAreThoseOfLineEdit()
{
    // Every display the cells can show, each caret position, both ways.
    const QString digitCells = QStringLiteral("05_ ");
    QLineEdit plain;
    for (const auto notation : {TimeNotation::Clock, TimeNotation::Industrial}) {
        // The low eight bits choose a character for each digit cell, two bits per cell starting
        // with the lowest, and bit 8 chooses the sign. Pattern 27, binary 00011011, gives the
        // indexes 3, 2, 1 and 0 and so the text " _50" with a plus.
        for (int pattern = 0; pattern < 512; ++pattern) {
            TimeCells cells;
            cells.setMask(timeMask(notation, pattern >= 256 ? TimeSign::Minus : TimeSign::Plus));
            QString digits;
            for (int cell = 0; cell < 4; ++cell)
                digits += digitCells[(pattern >> (2 * cell)) & 3];
            cells.setFieldText(digits);
            // The line edit gets the display and not the chosen digits, so both sides judge the
            // same six characters.
            plain.setText(cells.display());
            for (int from = 0; from <= TimeCells::EndPos; ++from) {
                for (const bool forward : {true, false}) {
                    plain.setCursorPosition(from);
                    forward ? plain.cursorWordForward(false) : plain.cursorWordBackward(false);
                    // An empty selection places the caret. Both carets are set again for each
                    // direction, because the move before has shifted them.
                    cells.select(from, from);
                    forward ? cells.moveWordRight() : cells.moveWordLeft();
                    const auto stops = QStringLiteral("\"%1\" from %2 %3: %4, line edit %5");
                    // The loops are not data rows that Qt Test could name, so the message has to
                    // tell the display, the start and the direction that failed.
                    QVERIFY2(cells.cursor() == plain.cursorPosition(),
                        qPrintable(stops.arg(cells.display(), QString::number(from),
                            forward ? QStringLiteral("right") : QStringLiteral("left"),
                            QString::number(cells.cursor()),
                            QString::number(plain.cursorPosition()))));
                }
            }
        }
    }
}

// --- Checking the entry on leaving -----------------------------------------

void TestTMaskEdit::leavingByTabChecksEntry_data()
{
    // clang-format off
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Qt::Key>("leaveKey");
    // Position of the caret after the failed check, or -1 when the field may be left.
    QTest::addColumn<int>("failingCell");

    QTest::newRow("incomplete minutes, Tab") << "0830" << "083" << Qt::Key_Tab << 5;
    QTest::newRow("incomplete minutes, Shift+Tab") << "0830" << "083" << Qt::Key_Backtab << 5;
    // All the cells are blank, but the first one to fail is cell 2: a blank cell 1 is allowed, as
    // the row with "830" below shows.
    QTest::newRow("all deleted fails at cell 2") << "0830" << "<Del>" << Qt::Key_Tab << 2;
    // After Tab the three steps go to cells 1, 2 and 4, so Delete leaves "+08:_0".
    QTest::newRow("cell 4 blank") << "0830" << "<Right><Right><Right><Del>" << Qt::Key_Tab << 4;
    QTest::newRow("optional cell 1 blank passes") << "" << "<Right><Right>830" << Qt::Key_Tab << -1;
    QTest::newRow("empty, never typed passes") << "" << "" << Qt::Key_Tab << -1;
    // Laid in from the right, "83" leaves both hour cells blank. That would fail the check, but
    // moving the caret is no change, and an unmodified field is not checked.
    QTest::newRow("incomplete but unmodified passes") << "83" << "<Right><Left>" << Qt::Key_Tab << -1;
    QTest::newRow("refused letter does not modify") << "" << "<Right>a" << Qt::Key_Tab << -1;
    // clang-format on
}

void TestTMaskEdit::leavingByTabChecksEntry()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(Qt::Key, leaveKey);
    QFETCH(int, failingCell);
    TMaskEdit *field = host->clock;
    field->setFieldText(initial);
    host->tabIntoClock();
    host->keys(keys);
    // Typing may beep by itself, as the refused letter does, so only the beeps from leaving are
    // compared.
    const qsizetype beepsBefore = host->beeps->count();
    const QString shown = field->displayText();

    // Qt reports Shift+Tab as the key Backtab with the Shift modifier still set, and the simulated
    // key has to look the same.
    host->key(leaveKey, leaveKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

    if (failingCell < 0) {
        QVERIFY(!field->hasFocus());
        QCOMPARE(host->errors->count(), 0);
        QCOMPARE(host->beeps->count(), beepsBefore);
        return;
    }
    QVERIFY(field->hasFocus());
    // The failed check changes no cell; it only moves the caret to the one that has to be filled.
    QCOMPARE(field->displayText(), shown);
    QCOMPARE(field->caretPos(), failingCell);
    QCOMPARE(field->selectionLength(), 1);
    QCOMPARE(host->beeps->count(), beepsBefore + 1);
    QCOMPARE(host->errors->count(), 1);
    QCOMPARE(host->errors->at(0).at(0).value<TMaskEdit *>(), field);
    QCOMPARE(host->errors->at(0).at(1).toString(), TMaskEdit::entryErrorMessage);
    // Comparing the signal with the constant would pass for any wording, so the wording itself is
    // pinned here.
    QCOMPARE(TMaskEdit::entryErrorMessage,
        QString::fromUtf8(
            "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig."));
    QVERIFY(field->isModified());

    // Escape brings back the display of entering; then the field can be left.
    host->keys("<Esc>");
    QCOMPARE(field->displayText(), initial.isEmpty() ? "+__:__" : QStringLiteral("+08:30"));
    QVERIFY(!field->isModified());
    // The field took the Escape for its undo, so the window's cancel shortcut must not have fired.
    QCOMPARE(host->escapeShortcuts->count(), 0);
    host->key(leaveKey, leaveKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(!field->hasFocus());
    // After the undo the field is unmodified, and the second leaving is not checked.
    QCOMPARE(host->errors->count(), 1);
}

void TestTMaskEdit::clickOnOtherFieldOrButtonChecksEntry()
{
    TMaskEdit *field = host->clock;
    host->tabIntoClock();
    // Leaves "+08:__" with the caret on cell 4, the first blank that has to be filled.
    host->keys("08");
    for (QWidget *target :
        {static_cast<QWidget *>(host->industrial), static_cast<QWidget *>(host->button)}) {
        const qsizetype errorsBefore = host->errors->count();
        host->click(target);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->caretPos(), 4);
        QCOMPARE(host->errors->count(), errorsBefore + 1);
        // Beeps and errors rise in step here, one each for a failed check, and typing "08" beeped
        // not at all. The count of errors therefore serves for both.
        QCOMPARE(host->beeps->count(), errorsBefore + 1);
    }
    // A right-click on the other field would give it the focus as well.
    host->click(host->industrial, Qt::RightButton);
    QVERIFY(field->hasFocus());
    QCOMPARE(host->errors->count(), 3);
    // The press that failed the check is kept from the button; otherwise its action would run on
    // an incomplete entry.
    QCOMPARE(host->buttonClicks->count(), 0);
    // The right-click is held back as well and opens no menu on the other field.
    QVERIFY(!QApplication::activePopupWidget());
    // A click into the field itself is no leaving.
    host->click(field);
    QCOMPARE(host->errors->count(), 3);
}

void TestTMaskEdit::clickOnButtonPassesWhenComplete()
{
    host->tabIntoClock();
    host->keys("0830");
    host->click(host->button);
    QVERIFY(host->button->hasFocus());
    // When the check passes, the same click still has to reach the button; the user must not have
    // to click twice.
    QCOMPARE(host->buttonClicks->count(), 1);
    QCOMPARE(host->errors->count(), 0);
    // Unmodified and incomplete: leaving by click checks nothing.
    host->clock->setFieldText("3");
    // The focus is on the button at this point, so the field has to be entered again before the
    // next click can leave it. Its "3" stays an incomplete entry.
    host->click(host->clock);
    host->click(host->industrial);
    QVERIFY(host->industrial->hasFocus());
    QCOMPARE(host->errors->count(), 0);
}

void TestTMaskEdit::rightClickOnBackgroundChecksNothing()
{
    host->tabIntoClock();
    host->keys("08");
    // The point lies below both fields, which end at about y 31, and above the button, which
    // starts at 80. A click there moves no focus, so nothing is being left.
    QTest::mouseClick(host->handle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 60));
    QTest::mouseClick(host->handle(), Qt::RightButton, Qt::NoModifier, QPoint(200, 60));
    QVERIFY(host->clock->hasFocus());
    QCOMPARE(host->errors->count(), 0);
    QCOMPARE(host->beeps->count(), 0);
}

void TestTMaskEdit::clickWhileMenuOpenOrWindowInactiveChecksEntry()
{
    TMaskEdit *field = host->clock;
    host->tabIntoClock();
    host->keys("08");
    // The field's own menu takes the focus for a while; that is no leaving.
    host->click(field, Qt::RightButton);
    QVERIFY(QApplication::activePopupWidget());
    QCOMPARE(host->errors->count(), 0);
    QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();

    // Another window active: a click on the button still leaves the field.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing the activation to another window is no leaving, even with an incomplete entry.
    QCOMPARE(host->errors->count(), 0);
    // The click goes to the host's QWindow although the other window is the active one.
    host->click(host->button);
    QCOMPARE(host->errors->count(), 1);
    QCOMPARE(host->buttonClicks->count(), 0);
    // Asks the window for its focus widget, since hasFocus() is false for the field as long as
    // another window is active.
    QCOMPARE(host->window.focusWidget(), field);
}

void TestTMaskEdit::enterChecksEntry()
{
    host->tabIntoClock();
    // Enter on an entry nobody changed checks nothing, even though the cells are blank.
    host->keys("<Return>");
    QCOMPARE(host->errors->count(), 0);
    host->keys("1<Return>");
    QCOMPARE(host->errors->count(), 1);
    QCOMPARE(host->clock->caretPos(), 2);
    // The failed check has selected cell 2 alone, so these digits continue the entry to "+12:30".
    // With all cells selected, the 2 would have started a new one.
    host->keys("230<Return>");
    QCOMPARE(host->errors->count(), 1);
    QCOMPARE(host->beeps->count(), 1);
    QCOMPARE(host->clock->displayText(), "+12:30");
}

void TestTMaskEdit::restoreTextSurvivesFailedCheck()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    host->keys("12");
    host->key(Qt::Key_Tab);
    QCOMPARE(host->errors->count(), 1);
    // The error box takes the focus for a while and gives it back.
    QWidget box;
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QVERIFY(!field->hasFocus());
    box.close();
    host->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host->window));
    field->setFocus();
    QVERIFY(field->hasFocus());
    // Going to the box and back must not count as a new entering, which would take the incomplete
    // "12" as restore text.
    QVERIFY(field->isModified());
    host->keys("<Esc>");
    QCOMPARE(field->displayText(), "+08:30");

    // A later entering renews the restore text.
    host->keys("0945<Tab>");
    QVERIFY(!field->hasFocus());
    // Shift+Tab comes back from the industrial field. This is a true entering, so "+09:45" is now
    // what the Escape brings back.
    host->keys("<Shift+Tab>5<Esc>");
    QCOMPARE(field->displayText(), "+09:45");

    // Whatever reason the focus comes back with after a failed check, the
    // restore text stays the one from before.
    host->keys("<End><Backspace><Tab>");
    QCOMPARE(host->errors->count(), 2);
    // Both events are sent by hand to pair two different reasons: out as by a change of window, in
    // as by a plain setFocus(). A rule that relied on the reason of the FocusIn alone would renew
    // the restore text here.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(field, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &in);
    host->keys("<Esc>");
    QCOMPARE(field->displayText(), "+09:45");
}

void TestTMaskEdit::escapeUndoesOnlyModifiedField()
{
    TMaskEdit *field = host->clock;
    QSignalSpy keyUps(field, &TMaskEdit::keyUp);
    host->tabIntoClock();
    // The release of the Tab that entered the field is reported too and would spoil the counts
    // below.
    keyUps.clear();
    host->keys("<Esc>");
    QCOMPARE(host->escapeShortcuts->count(), 1);
    // A modified field takes the Escape with Shift too, but not with Ctrl.
    host->keys("5");
    keyUps.clear();
    host->keys("<Shift+Esc>");
    QCOMPARE(host->escapeShortcuts->count(), 1);
    QCOMPARE(field->displayText(), "+__:__");
    QVERIFY(!field->isModified());
    // Only the release of Shift is reported.
    QCOMPARE(keyUps.count(), 1);
    QCOMPARE(keyUps.at(0).at(1).toInt(), int(Qt::Key_Shift));
    host->keys("5");
    // With Ctrl the key is neither the field's undo nor the window's shortcut, which stands for
    // the plain Escape, so the 5 stays.
    host->keys("<Ctrl+Esc>");
    QCOMPARE(host->escapeShortcuts->count(), 1);
    QCOMPARE(field->displayText(), "+5_:__");
    keyUps.clear();
    host->keys("<Esc>");
    QCOMPARE(host->escapeShortcuts->count(), 1);
    QCOMPARE(field->displayText(), "+__:__");
    QVERIFY(!field->isModified());
    // The release of the Escape the field took reaches no handler.
    QCOMPARE(keyUps.count(), 0);
    // The undo has left the field unmodified, so this Escape goes to the window's shortcut, and
    // its release is reported to handlers again.
    host->keys("<Esc>");
    QCOMPARE(host->escapeShortcuts->count(), 2);
    QCOMPARE(keyUps.count(), 1);
}

void TestTMaskEdit::escapeDiscardedByHandler()
{
    TMaskEdit *field = host->clock;
    // Setting the key to a null QChar discards it. The field has claimed the Escape before the
    // handler runs, so a discarded one neither undoes nor passes on to the window.
    field->setOnKeyPress([](TMaskEdit *, QChar &key) {
        if (key == QChar(27))
            key = QChar();
    });
    host->tabIntoClock();
    host->keys("5<Esc>");
    QCOMPARE(field->displayText(), "+5_:__");
    QVERIFY(field->isModified());
    QCOMPARE(host->escapeShortcuts->count(), 0);
    // Held down, the Escape repeats without pressing the window's button.
    qt_handleKeyEvent(host->handle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, {}, false);
    // The last argument marks a repeat of a held key, which QTest::keyClick cannot send.
    qt_handleKeyEvent(host->handle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, {}, true);
    qt_handleKeyEvent(
        host->handle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, {}, false);
    QCoreApplication::processEvents();
    QCOMPARE(host->escapeShortcuts->count(), 0);
    QVERIFY(field->isModified());
}

namespace {

constexpr quint32 EscapeScanCode = 9; // as X reports it

// An Escape as the window system delivers it to the focused field: the
// ShortcutOverride first, the key press only when the field claims it (else
// the window's shortcut would take it). Returns whether it claimed the press.
// Delivered straight to the field: QApplication would route a key event
// made here as one a program sent, with a ShortcutOverride of its own.
bool pressEscape(QObject *field, quint64 time, quint32 scanCode, bool autoRepeat)
{
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier, scanCode, 0, 0,
        QString(QChar(27)), autoRepeat);
    override.setTimestamp(time);
    // Events start out accepted. Without this, isAccepted() below would be true even if the field
    // had ignored the override.
    override.ignore();
    field->event(&override);
    if (!override.isAccepted())
        return false;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, scanCode, 0, 0,
        QString(QChar(27)), autoRepeat);
    press.setTimestamp(time);
    field->event(&press);
    return true;
}

// A release has no ShortcutOverride before it, so one event is enough. Its time matters because
// the press that follows may carry the same one.
void releaseEscape(QObject *field, quint64 time, quint32 scanCode, bool autoRepeat)
{
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, scanCode, 0, 0,
        QString(QChar(27)), autoRepeat);
    release.setTimestamp(time);
    field->event(&release);
}

} // namespace

// X repeats a held key as release/press pairs with one timestamp, which Qt
// marks as repeats only sometimes. The field takes every repeat of Escape,
// so that the window's close button never sees one, and undoes only on the
// first press; a new press (another timestamp) is the window's again.
void TestTMaskEdit::heldEscapeUndoesOnce_data()
{
    QTest::addColumn<bool>("firstPressToField");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("sameTime");
    // Whether the field accepts the second press. If not, pressEscape() delivers no key press, as
    // the window's shortcut would have taken it.
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<QString>("display");

    // Release and second press both come at 1100 with a native scan code. The equal times alone
    // make the press a repeat, so it is claimed without a mark.
    QTest::newRow("unmarked pair") << true << EscapeScanCode << false << true << true << "+__:__";
    QTest::newRow("marked pair") << true << EscapeScanCode << true << true << true << "+__:__";
    // The second press comes at 1150, after the release at 1100. The first one has left the field
    // unmodified, so this one is for the window.
    QTest::newRow("new press") << true << EscapeScanCode << false << false << false << "+__:__";
    // Events without native key data come from programs, not from a held
    // key: their timestamps say nothing.
    QTest::newRow("no native data") << true << 0u << false << true << false << "+__:__";
    // The mark is enough on its own; scan code and times are needed only for repeats that Qt has
    // not marked.
    QTest::newRow("marked, no native data") << true << 0u << true << true << true << "+__:__";
    // The error box took the first press: its repeats neither undo nor close.
    QTest::newRow("box took the press")
        << false << EscapeScanCode << false << true << true << "+5_:__";
}

void TestTMaskEdit::heldEscapeUndoesOnce()
{
    QFETCH(bool, firstPressToField);
    QFETCH(quint32, scanCode);
    QFETCH(bool, marked);
    QFETCH(bool, sameTime);
    QFETCH(bool, claimed);
    QFETCH(QString, display);

    TMaskEdit *field = host->clock;
    host->tabIntoClock();
    host->keys("5");
    // Made after the typing, so the release of the 5 is not counted.
    QSignalSpy keyUps(field, &TMaskEdit::keyUp);
    if (firstPressToField) {
        QVERIFY(pressEscape(field, 1000, scanCode, false));
        QCOMPARE(field->displayText(), "+__:__");
    }
    // When the first press went elsewhere, this release is the first the field sees of the held
    // key, while its 5 is still to be undone.
    releaseEscape(field, 1100, scanCode, marked);
    // This decides the row: 1100 is the time of the release just sent, 1150 a later one.
    QCOMPARE(pressEscape(field, sameTime ? 1100 : 1150, scanCode, marked), claimed);
    releaseEscape(field, 1200, scanCode, false);
    QCOMPARE(field->displayText(), display);
    // The releases of an Escape the field took reach no handler.
    if (claimed && firstPressToField)
        QCOMPARE(keyUps.count(), 0);
}

// --- Events for handlers ------------------------------------------------------

void TestTMaskEdit::keyPressHandlerSeesControlCharacters()
{
    TMaskEdit *field = host->clock;
    QList<ushort> seen;
    QStringList displaysSeen;
    field->setOnKeyPress([&](TMaskEdit *sender, QChar &key) {
        // Inside the lambda QCOMPARE returns from the lambda only. A mismatch still fails the
        // test, but the keys go on.
        QCOMPARE(sender, field);
        seen.append(key.unicode());
        displaysSeen.append(sender->displayText());
    });
    field->setFieldText("0830");
    host->tabIntoClock();
    field->setSelection(4, 1);
    host->keys("<Backspace><Del><Ctrl+C><Ctrl+V><Ctrl+X><Return><Left><Up><Home><End>"
               "<Ctrl+Ins><Shift+Ins><Shift+Del>");
    // In the order typed: Backspace is 8, Ctrl+C 3, Ctrl+V 22, Ctrl+X 24 and Return 13. Delete,
    // the arrows, Home, End and the Insert and Delete forms of the clipboard keys carry no
    // character and reach no handler.
    const QList<ushort> expected {8, 3, 22, 24, 13};
    QCOMPARE(seen, expected);
    // Backspace erased before its character arrived.
    QCOMPARE(displaysSeen.first(), "+0_:30");
    seen.clear();
    host->keys("<Home><Right>5<Esc>");
    // The Escape arrives as character 27 because the field is modified; in an unmodified one the
    // window's shortcut would take it.
    QCOMPARE(seen, (QList<ushort> {'5', 27}));
    seen.clear();
    // The handler is asked before the field judges the character, so it sees even those the cells
    // refuse.
    host->typeChar(QChar(0x0663));
    host->typeChar(u'x');
    QCOMPARE(seen, (QList<ushort> {0x0663, 'x'}));
}

void TestTMaskEdit::discardedCharacterGivesNoBeep()
{
    TMaskEdit *field = host->clock;
    field->setTakesSignKeys(true);
    field->setOnKeyPress([](TMaskEdit *, QChar &key) {
        // The handler may drop a character by making it null or exchange it for another, and the
        // field goes on with whatever it finds afterwards.
        if (key == u'7') {
            key = QChar();
        } else if (key == u'1') {
            key = u'2';
        }
    });
    host->tabIntoClock();
    host->keys("0");
    // The minus changes the sign and leaves the caret on cell 2, the x is refused with a beep, and
    // the 7 is gone before the field can judge it.
    host->keys("-x7");
    // The sign key keeps the blanks, and is the user's change.
    QCOMPARE(field->displayText(), "-0_:__");
    QVERIFY(field->isModified());
    QCOMPARE(host->beeps->count(), 1); // the letter only
    host->keys("1");
    // The handler turned the 1 into a 2, which went into cell 2.
    QCOMPARE(field->displayText(), "-02:__");
}

void TestTMaskEdit::throwingHandlerIsReported()
{
    TMaskEdit *field = host->clock;
    QSignalSpy failures(field, &TMaskEdit::handlerFailed);
    // Exceptions must not pass through Qt's event loop, so the field has to catch what a handler
    // throws and report it as a signal.
    field->setOnKeyPress([](TMaskEdit *, QChar &key) {
        if (key == u'9')
            throw std::runtime_error("kaputt");
    });
    // Sender and receiver live in one thread, so the slot runs inside the emit and its exception
    // comes back to the field.
    QObject::connect(
        field, &TMaskEdit::keyUp, field, [](TMaskEdit *, int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_8)
                throw std::runtime_error("auch kaputt");
        });
    host->tabIntoClock();
    host->keys("98");
    QCOMPARE(failures.count(), 2);
    QCOMPARE(failures.at(0).at(1).toString(), "kaputt");
    QCOMPARE(failures.at(1).at(1).toString(), "auch kaputt");
    // The 9 failed before it reached a cell and is lost. The 8 failed only on its release, when it
    // already stood in cell 1.
    QCOMPARE(field->displayText(), "+8_:__");
}

void TestTMaskEdit::keyUpRules()
{
    TMaskEdit *field = host->clock;
    QSignalSpy keyUps(field, &TMaskEdit::keyUp);
    host->button->setFocus();
    QTest::keyPress(host->handle(), Qt::Key_Tab);
    QVERIFY(field->hasFocus());
    QCOMPARE(keyUps.count(), 0);
    // The press moved the focus here, so the field gets the release of a key whose press went to
    // the button, and reports it.
    QTest::keyRelease(host->handle(), Qt::Key_Tab);
    QCOMPARE(keyUps.count(), 1);
    QCOMPARE(keyUps.at(0).at(1).toInt(), int(Qt::Key_Tab));

    keyUps.clear();
    QTest::keyPress(host->handle(), Qt::Key_Shift);
    QTest::keyRelease(host->handle(), Qt::Key_Shift);
    host->keys("<Left><Up>5");
    // One each for Shift, Left, Up and the 5; keys without a character count as well.
    QCOMPARE(keyUps.count(), 4);
    QCOMPARE(keyUps.at(0).at(1).toInt(), int(Qt::Key_Shift));

    // A key held down is released once.
    keyUps.clear();
    for (int i = 0; i < 3; ++i) {
        qt_handleKeyEvent(host->handle(), QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4", i > 0);
        // Between the three presses come two releases marked as repeats; only the last, unmarked
        // release may be reported.
        if (i < 2)
            qt_handleKeyEvent(
                host->handle(), QEvent::KeyRelease, Qt::Key_4, Qt::NoModifier, "4", true);
    }
    qt_handleKeyEvent(host->handle(), QEvent::KeyRelease, Qt::Key_4, Qt::NoModifier, "4", false);
    QCoreApplication::processEvents();
    QCOMPARE(keyUps.count(), 1);
    // Left went from the sign to cell 1, where the 5 was typed. The press and its two repeats then
    // put a 4 into cells 2, 4 and 5.
    QCOMPARE(field->displayText(), "+54:44");

    // Assignments raise no event.
    keyUps.clear();
    QSignalSpy clicks(field, &TMaskEdit::clicked);
    field->setFieldText("1");
    field->setEditMask(minusClock);
    QCOMPARE(keyUps.count(), 0);
    QCOMPARE(clicks.count(), 0);
}

void TestTMaskEdit::clickPlacesCaretAndHandlerSelectionStays()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    QSignalSpy clicks(field, &TMaskEdit::clicked);
    // No position of the caret, so a handler that was not called does not go unnoticed.
    int caretSeenByHandler = -2;
    QObject::connect(field, &TMaskEdit::clicked, field, [&](TMaskEdit *sender) {
        QVERIFY(sender->hasFocus());
        caretSeenByHandler = sender->caretPos();
        sender->setSelection(1, 1);
    });
    // Right of the text: the caret goes behind the last cell.
    host->click(field, QPoint(field->width() - 3, field->height() / 2));
    QCOMPARE(clicks.count(), 1);
    // The caret has been placed before the signal, so the handler can read where the click went.
    QCOMPARE(caretSeenByHandler, 6);
    // The handler's own selection is the last word; nothing after the signal may put the caret
    // back to 6.
    QCOMPARE(field->caretPos(), 1);
    QCOMPARE(field->selectionLength(), 1);
    QCOMPARE(field->selectedText(), "0");
    // Entering with the mouse does not select all cells, so typing goes on.
    host->keys("1");
    // Only cell 1 is overwritten. After entering by Tab the same key would have blanked the other
    // cells first.
    QCOMPARE(field->displayText(), "+18:30");
    // Left edge of the text: the sign cell.
    field->setSelection(5, 1);
    host->click(field, QPoint(3, field->height() / 2));
    // Looks at what the handler saw, since the handler has moved the caret back to cell 1 by now.
    QCOMPARE(caretSeenByHandler, 0);
}

void TestTMaskEdit::dragSelectsWholeCells()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    QSignalSpy clicks(field, &TMaskEdit::clicked);
    const QPoint y(0, field->height() / 2);
    QTest::mousePress(host->handle(), Qt::LeftButton, {}, host->inWindow(field, QPoint(3, 0) + y));
    QTest::mouseMove(host->handle(), host->inWindow(field, QPoint(field->width() / 2, 0) + y));
    QVERIFY(field->selectionLength() >= 1);
    QCOMPARE(field->caretPos(), 0);
    // The selected text has to be the start of the display, cut at a cell border. How many cells
    // the middle of the field covers depends on the font, so their number is left open.
    QCOMPARE(field->selectedText(), field->displayText().left(field->selectionLength()));
    // Ending outside the field: no click, the dragged selection stays.
    QTest::mouseMove(host->handle(), host->inWindow(field, QPoint(field->width() + 30, 0) + y));
    // The release comes 30 pixels right of the field. The drag has taken all six cells, and a
    // release outside is no click, so no handler can replace the selection.
    QTest::mouseRelease(host->handle(), Qt::LeftButton, {},
        host->inWindow(field, QPoint(field->width() + 30, 0) + y));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(field->caretPos(), 0);
    QCOMPARE(field->selectionLength(), 6);
    // A drag inside the field is a click.
    QTest::mousePress(host->handle(), Qt::LeftButton, {}, host->inWindow(field, QPoint(3, 0) + y));
    QTest::mouseMove(host->handle(), host->inWindow(field, QPoint(field->width() / 2, 0) + y));
    QTest::mouseRelease(host->handle(), Qt::LeftButton, {},
        host->inWindow(field, QPoint(field->width() / 2, 0) + y));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(field->displayText(), "+08:30");
}

void TestTMaskEdit::middleClickPastesNothing()
{
    // On X11 the middle button pastes the primary selection, which is apart from the clipboard.
    // Both get text here, so a paste from either one would show up in the empty field.
    QGuiApplication::clipboard()->setText("1234", QClipboard::Selection);
    QGuiApplication::clipboard()->setText("1234");
    host->tabIntoClock();
    host->click(host->clock, Qt::MiddleButton);
    QCOMPARE(host->clock->displayText(), "+__:__");
}

// --- Locale, context menu, other ways in -----------------------------------

// Which separator a locale has is the running Qt's locale data: the test
// reads it through the rule the field uses, whose own cases are in
// timeSeparatorOfFormat.
void TestTMaskEdit::localeSeparator_data()
{
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("C") << QLocale::c();
    QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland);
    QTest::newRow("Korean, day period first") << QLocale(QLocale::Korean, QLocale::SouthKorea);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    // A locale that does not separate by ":", so that the switch is tried
    // whatever this Qt's data says of the locales above.
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    const auto other = std::find_if(all.begin(), all.end(), [](const QLocale &locale) {
        return timeSeparatorOf(locale.timeFormat(QLocale::ShortFormat)) != u':';
    });
    // Has to stand before the iterator is read: QVERIFY2 leaves the function when no such locale
    // exists.
    QVERIFY2(other != all.end(), "no locale of this Qt separates the hours by anything but ':'");
    QTest::newRow("first without ':'") << *other;
}

void TestTMaskEdit::localeSeparator()
{
    QFETCH(QLocale, locale);
    const QChar separator = timeSeparatorOf(locale.timeFormat(QLocale::ShortFormat));
    const QString shown = "+08" + QString(separator) + "30";
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->industrial->setFieldText("0850");
    QLocale::setDefault(locale);
    // QLocale::setDefault() sends no event of its own, so the test tells the application about the
    // change.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCoreApplication::processEvents();
    QCOMPARE(field->displayText(), shown);
    QCOMPARE(field->fieldText(), "0830");
    // The point belongs to the industrial notation and does not follow the locale.
    QCOMPARE(host->industrial->displayText(), "+08.50");
    // The mask keeps its ":" under any of these locales; only the display takes the locale's
    // separator.
    QCOMPARE(field->editMask(), plusClock);

    // The clock field takes the locale's separator and refuses the other one.
    const QChar refused = separator == u':' ? u'.' : u':';
    host->tabIntoClock();
    // The 1 goes into cell 1, the separator jumps to cell 4 and the 3 moves the caret to cell 5.
    // The refused one is typed there because the tens of the minutes would drop it without a beep.
    host->keys("1" + QString(separator) + "3" + refused);
    QCOMPARE(field->displayText(), "+1_" + QString(separator) + "3_");
    QCOMPARE(host->beeps->count(), 1);
    host->keys("<Esc>");
    // The restored display carries the locale's separator, too.
    QCOMPARE(field->displayText(), shown);

    // A field made under a locale reads it at once.
    TMaskEdit fresh;
    QCOMPARE(fresh.displayText(), "+__" + QString(separator) + "__");

    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(field->displayText(), "+08:30");
}

void TestTMaskEdit::timeSeparatorOfFormat_data()
{
    // clang-format off
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");

    QTest::newRow("C") << "HH:mm:ss" << ":";
    QTest::newRow("Finnish") << "H.mm" << ".";
    // The space behind the day period stands before the hours and must not be taken for their
    // separator.
    QTest::newRow("day period first") << "AP h:mm" << ":";
    QTest::newRow("day period first, dot") << "AP h.mm" << ".";
    QTest::newRow("day period glued") << "Bh:mm" << ":";
    QTest::newRow("quoted text first") << "'Kl'. H.mm" << ".";
    // The point behind the quoted text comes after the minutes; only what follows the hours
    // counts.
    QTest::newRow("quoted text after") << "H:mm 'ч'." << ":";
    // Nothing that could serve as a separator stands behind the hours here and in the next two
    // rows, so the expected ":" is the fallback. The unclosed quote must also end the search at
    // the end of the text.
    QTest::newRow("quoted letter between") << "HH 'h' mm" << ":";
    QTest::newRow("doubled quote between") << "HH''mm" << ":";
    QTest::newRow("unclosed quote") << "HH 'x" << ":";
    QTest::newRow("no hours") << "mm:ss" << ":";
    QTest::newRow("empty") << "" << ":";
    // clang-format on
}

void TestTMaskEdit::timeSeparatorOfFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QCOMPARE(QString(timeSeparatorOf(format)), separator);
}

void TestTMaskEdit::contextMenu()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    host->keys("12"); // modified and incomplete: opening the menu checks nothing
    field->setSelection(1, 2);
    QGuiApplication::clipboard()->setText("x");
    // Opens a new menu for each command, since trigger() closes the one it used. The right-click
    // must leave the selection alone, or the copy below would not yield "12".
    const auto openMenu = [&]() -> QMenu * {
        host->click(field, Qt::RightButton);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu;
    };
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(host->errors->count(), 0);
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QCOMPARE(texts,
        (QStringList {QString::fromUtf8("&Rückgängig\tEsc"), "Aus&schneiden", "&Kopieren",
            QString::fromUtf8("&Einfügen"), "E&ntfernen", QString::fromUtf8("Alles &auswählen")}));
    // The commands that change the display report it as an edit.
    QSignalSpy edited(field, &TMaskEdit::edited);
    const auto trigger = [&](QMenu *open, const QString &text) {
        for (QAction *action : open->actions()) {
            // A label that matches nothing triggers nothing and raises no failure here. The
            // comparison of the labels above and the checks after each call catch that.
            if (action->text() == text) {
                QVERIFY(action->isEnabled());
                action->trigger();
            }
        }
        // Triggering an action from code does not close the menu as a mouse click would.
        open->close();
        QCoreApplication::processEvents();
    };
    trigger(menu, "&Kopieren");
    QCOMPARE(QGuiApplication::clipboard()->text(), "12");
    QCOMPARE(edited.size(), 0);
    trigger(openMenu(), "Aus&schneiden");
    QCOMPARE(field->displayText(), "+__:__");
    QVERIFY(field->isModified());
    QCOMPARE(edited.size(), 1);
    QGuiApplication::clipboard()->setText("0945");
    trigger(openMenu(), "Alles &auswählen");
    QCOMPARE(field->selectionLength(), 6);
    QCOMPARE(edited.size(), 1);
    // The selection covers the sign cell as well, but the text brings no sign, so the plus stays
    // and the digits fill the cells.
    trigger(openMenu(), QString::fromUtf8("&Einfügen"));
    QCOMPARE(field->displayText(), "+09:45");
    QVERIFY(field->isModified());
    QCOMPARE(edited.size(), 2);
    field->setSelection(4, 2);
    trigger(openMenu(), "E&ntfernen");
    QCOMPARE(field->displayText(), "+09:__");
    QVERIFY(field->isModified());
    QCOMPARE(edited.size(), 3);
    // The undo goes back to the display on entering, paste and all, and is
    // reported as such.
    QSignalSpy undone(field, &TMaskEdit::undone);
    trigger(openMenu(), QString::fromUtf8("&Rückgängig\tEsc"));
    QCOMPARE(field->displayText(), "+08:30");
    QVERIFY(!field->isModified());
    // An undo gives its own signal and is not counted among the edits.
    QCOMPARE(edited.size(), 3);
    QCOMPARE(undone.size(), 1);
    QVERIFY(field->hasFocus());
    QCOMPARE(host->beeps->count(), 0);
}

void TestTMaskEdit::lineEditEditingCannotChangeCells()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    // The editing functions of QLineEdit are not virtual, so a caller with a base pointer goes
    // past whatever the field declares itself. The cells must win over such calls as well.
    QLineEdit *plain = field;
    plain->setText("abc");
    plain->insert("9");
    plain->del();
    plain->backspace();
    plain->clear();
    plain->undo();
    plain->redo();
    plain->paste();
    // A shorter limit would cut the line edit's text to "+08", so the field has to put back its
    // length of six.
    plain->setMaxLength(3);
    QCOMPARE(field->displayText(), "+08:30");
    QCOMPARE(field->maxLength(), 6);
    QCOMPARE(field->text(), "+08:30");
    QVERIFY(!field->isModified());
    QCOMPARE(field->fieldText(), "0830");
}

void TestTMaskEdit::lineEditSelectionFunctionsMoveCaret()
{
    TMaskEdit *field = host->clock;
    field->setFieldText("0830");
    host->tabIntoClock();
    QLineEdit *plain = field;
    // A selection made through the base class must move the field's caret too, or the next digit
    // would go into the cell where the field last saw it.
    plain->setSelection(4, 1);
    QCOMPARE(field->caretPos(), 4);
    host->keys("5");
    QCOMPARE(field->displayText(), "+08:50");
    field->setCursorPosition(2);
    host->keys("7");
    QCOMPARE(field->displayText(), "+07:50");
    field->selectAll();
    QCOMPARE(field->caretPos(), 0);
    host->keys("<Del>");
    QCOMPARE(field->displayText(), "+__:__");
    // Puts the caret at 6. Backspace then steps onto cell 5 even though that cell is blank
    // already.
    field->end(false);
    host->keys("<Backspace>");
    QCOMPARE(field->caretPos(), 5);
    QCOMPARE(field->selectionLength(), 1);
}

void TestTMaskEdit::inputMethodCommitFollowsTypingRules()
{
    TMaskEdit *field = host->clock;
    host->tabIntoClock();
    // Text still being composed is no input yet and must not touch the cells.
    QInputMethodEvent compose(QStringLiteral("1"), {});
    QCoreApplication::sendEvent(field, &compose); // preedit only
    QCOMPARE(field->displayText(), "+__:__");
    QInputMethodEvent commit;
    // The commit runs character by character as if typed: 2 and 3 fill cells 1 and 2, and the
    // letter between them beeps once without stopping the rest.
    commit.setCommitString(QString::fromUtf8("2é3"));
    QCoreApplication::sendEvent(field, &commit);
    QCOMPARE(field->displayText(), "+23:__");
    QCOMPARE(host->beeps->count(), 1);
}

void TestTMaskEdit::dropsAreRefused()
{
    // Dropped text would be one more way into the line edit, past the rules for typing and
    // pasting.
    QVERIFY(!host->clock->acceptDrops());
    QVERIFY(!host->clock->dragEnabled());
}

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestTMaskEdit)
#include "tst_tmaskedit.moc"
