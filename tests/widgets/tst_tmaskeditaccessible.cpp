// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldhost.h"

#include "widgets/tmaskedit.h"
#include "widgets/tmaskeditaccessible.h"

#include <QAccessible>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Where the caret stands before the keys: after Tab (all cells selected) or
// on one cell.
constexpr int AfterTab = -1;

// Returns null if the widget has no interface or the interface offers no text. Qt's accessibility
// cache owns the result: callers must not delete it or use it after the widget is gone.
QAccessibleTextInterface *textOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->textInterface() : nullptr;
}

} // namespace

// What assistive technology reads from a time field, asked through Qt's
// accessibility interface as the AT-SPI bridge asks it.
class TestTMaskEditAccessible : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again for each data row, so beep counts, text and focus
    // start fresh every time.
    void init();
    void cleanup();

    void isTheFieldsOwnInterface();
    void readsNameRoleStateAndText();
    void caretAndSelection_data();
    void caretAndSelection();
    void dragOverCellsIsSelection_data();
    void dragOverCellsIsSelection();
    void leftFieldHasNoSelection();
    void characterRectsAreTheCells();
    void assistiveTechnologyMovesCaretAndSelection();
    void editsFollowFieldRules_data();
    void editsFollowFieldRules();

private:
    void placeCaret(int caret);
    QPoint cellCenter(int cell) const;

    std::unique_ptr<FieldHost> host;
    // Borrowed from the clock field of the current host and valid only as long as that host lives.
    QAccessibleTextInterface *text = nullptr;
};

void TestTMaskEditAccessible::init()
{
    QLocale::setDefault(QLocale::c());
    host = std::make_unique<FieldHost>();
    text = textOf(host->clock);
    QVERIFY(text);
}

void TestTMaskEditAccessible::cleanup()
{
    // Dropped before the host, since the interface goes away with its widget.
    text = nullptr;
    host.reset();
}

void TestTMaskEditAccessible::placeCaret(int caret)
{
    // The focus has to come first: entering by Tab selects all cells and would replace a caret set
    // earlier.
    host->tabIntoClock();
    // The field shows its caret as a selection of one cell. At EndPos no cell is left to mark, so
    // the length is 0 there.
    if (caret != AfterTab)
        host->clock->setSelection(caret, caret < TMaskEdit::EndPos ? 1 : 0);
}

QPoint TestTMaskEditAccessible::cellCenter(int cell) const
{
    // characterRect answers in screen coordinates, while the mouse helpers expect a point inside
    // the field.
    return host->clock->mapFromGlobal(text->characterRect(cell).center());
}

void TestTMaskEditAccessible::isTheFieldsOwnInterface()
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(host->clock);
    // QAccessibleInterface is not a QObject, so dynamic_cast is what can tell the class here.
    QVERIFY(dynamic_cast<TMaskEditAccessible *>(accessible));
    QVERIFY(accessible->editableTextInterface());
    // A plain line edit keeps Qt's own interface.
    QLineEdit plain;
    QVERIFY(!dynamic_cast<TMaskEditAccessible *>(QAccessible::queryAccessibleInterface(&plain)));
}

void TestTMaskEditAccessible::readsNameRoleStateAndText()
{
    TMaskEdit *field = host->clock;
    field->setAccessibleName(QStringLiteral("Uhrzeit 1"));
    field->setFieldText(QStringLiteral("0830"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), "Uhrzeit 1");
    QCOMPARE(accessible->text(QAccessible::Description), field->accessibleDescription());
    // The comparison above would also pass with two empty strings, so the text is required to
    // exist as well.
    QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    QCOMPARE(accessible->text(QAccessible::Value), "+08:30");
    QCOMPARE(text->characterCount(), 6);
    QCOMPARE(text->text(0, 6), "+08:30");
    // The end offset is exclusive: 1 to 3 reads cells 1 and 2. An end beyond the last cell is cut
    // off, as the next line shows with 99.
    QCOMPARE(text->text(1, 3), "08");
    QCOMPARE(text->text(4, 99), "30");
    QAccessible::State state = accessible->state();
    QVERIFY(state.editable);
    QVERIFY(!state.readOnly);
    QVERIFY(state.selectableText);
    QVERIFY(state.focusable);
    QVERIFY(!state.focused);
    host->tabIntoClock();
    QVERIFY(accessible->state().focused);
    field->setReadOnly(true);
    // State is a value copied at the time of the call, so it must be fetched again after the field
    // changes.
    state = accessible->state();
    QVERIFY(state.readOnly);
    QVERIFY(!state.editable);
}

void TestTMaskEditAccessible::caretAndSelection_data()
{
    // clang-format off
    QTest::addColumn<int>("caret");
    // Plain characters are typed and names in angle brackets are pressed as keys. An empty string
    // leaves the caret as placeCaret set it.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("selections");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<int>("cursor");

    // The caret cell is the caret before that cell, nothing selected.
    QTest::newRow("caret cell") << 1 << "" << 0 << 0 << 0 << 1;
    QTest::newRow("digit moves the caret") << 1 << "0" << 0 << 0 << 0 << 2;
    // The 8 fills cell 2. Cell 3 is the separator, so the caret goes on to 4; Left from cell 4
    // jumps back over it to 2 in the same way.
    QTest::newRow("digit skips the separator") << 2 << "8" << 0 << 0 << 0 << 4;
    QTest::newRow("last digit: caret at the end") << 5 << "0" << 0 << 0 << 0 << 6;
    QTest::newRow("four digits") << 1 << "0830" << 0 << 0 << 0 << 6;
    QTest::newRow("refused letter") << 1 << "x" << 0 << 0 << 0 << 1;
    QTest::newRow("Right") << 1 << "<Right>" << 0 << 0 << 0 << 2;
    QTest::newRow("Left") << 4 << "<Left>" << 0 << 0 << 0 << 2;
    QTest::newRow("Home: the sign cell") << 4 << "<Home>" << 0 << 0 << 0 << 0;
    QTest::newRow("End") << 1 << "<End>" << 0 << 0 << 0 << 6;
    QTest::newRow("Delete") << 2 << "<Del>" << 0 << 0 << 0 << 2;
    QTest::newRow("Backspace") << 2 << "<Backspace>" << 0 << 0 << 0 << 1;
    // The digit ends the selection of all cells and goes into cell 1, as cell 0 holds the sign.
    // The caret then stands at 2.
    QTest::newRow("Tab, then a digit") << AfterTab << "0" << 0 << 0 << 0 << 2;
    // Shift+Right widens cell 1 to the range 1 to 3 and Shift+Left takes it back to 1 to 2. One
    // cell counts as the caret again, not as a selection.
    QTest::newRow("narrowed back to one cell") << 1 << "<Shift+Right><Shift+Left>" << 0 << 0 << 0 << 1;
    // Selections of the user stay selections.
    QTest::newRow("Tab selects all") << AfterTab << "" << 1 << 0 << 6 << 6;
    // The range grows from cell 2 to cells 1 and 2, and the cursor is reported at the end that
    // moved: 1 here, but 3 for Shift+Right from cell 1.
    QTest::newRow("Shift+Left") << 2 << "<Shift+Left>" << 1 << 1 << 3 << 1;
    QTest::newRow("Shift+Right") << 1 << "<Shift+Right>" << 1 << 1 << 3 << 3;
    QTest::newRow("Shift+End") << 1 << "<Shift+End>" << 1 << 1 << 6 << 6;
    QTest::newRow("Ctrl+A") << 4 << "<Ctrl+A>" << 1 << 0 << 6 << 6;
    // clang-format on
}

void TestTMaskEditAccessible::caretAndSelection()
{
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(int, selections);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(int, cursor);

    host->clock->setFieldText(QStringLiteral("0830"));
    placeCaret(caret);
    host->keys(keys);

    QCOMPARE(text->selectionCount(), selections);
    // Preset to a value no row expects, so the test also proves that selection() writes both
    // numbers when nothing is selected and reports 0 and 0.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, selectionStart);
    QCOMPARE(end, selectionEnd);
    QCOMPARE(text->cursorPosition(), cursor);
    QCOMPARE(text->text(0, text->characterCount()), host->clock->displayText());
}

void TestTMaskEditAccessible::dragOverCellsIsSelection_data()
{
    QTest::addColumn<int>("fromCell");
    QTest::addColumn<int>("toCell");
    QTest::addColumn<int>("selections");
    QTest::addColumn<int>("cursor");

    QTest::newRow("click: the caret") << 2 << 2 << 0 << 2;
    // Both end cells belong to the selection, so dragging from 1 to 4 covers offsets 1 to 5 and
    // the cursor stands at 5. Dragging left from 5 to 2 puts it at 2, the left edge of the last
    // cell reached.
    QTest::newRow("drag from cell 1 to 4") << 1 << 4 << 1 << 5;
    QTest::newRow("drag to the left") << 5 << 2 << 1 << 2;
}

void TestTMaskEditAccessible::dragOverCellsIsSelection()
{
    QFETCH(int, fromCell);
    QFETCH(int, toCell);
    QFETCH(int, selections);
    QFETCH(int, cursor);

    TMaskEdit *field = host->clock;
    host->tabIntoClock();
    // Both points are taken before the press, so the drag runs between fixed positions whatever
    // the field does meanwhile.
    const QPoint from = cellCenter(fromCell);
    const QPoint to = cellCenter(toCell);
    QTest::mousePress(host->handle(), Qt::LeftButton, {}, host->inWindow(field, from));
    QTest::mouseMove(host->handle(), host->inWindow(field, to));
    QTest::mouseRelease(host->handle(), Qt::LeftButton, {}, host->inWindow(field, to));

    QCOMPARE(text->selectionCount(), selections);
    QCOMPARE(text->cursorPosition(), cursor);
}

void TestTMaskEditAccessible::leftFieldHasNoSelection()
{
    host->tabIntoClock();
    QCOMPARE(text->selectionCount(), 1);
    host->key(Qt::Key_Tab);
    QVERIFY(host->industrial->hasFocus());
    // The field left behind must report no selection, while the one entered by Tab has all its
    // cells selected. Otherwise a screen reader would find two selections at once.
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(textOf(host->industrial)->selectionCount(), 1);
}

void TestTMaskEditAccessible::characterRectsAreTheCells()
{
    TMaskEdit *field = host->clock;
    field->setFieldText(QStringLiteral("0830"));
    host->tabIntoClock();
    const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    int previousRight = fieldOnScreen.left();
    for (int cell = 0; cell < TMaskEdit::CellCount; ++cell) {
        const QRect rect = text->characterRect(cell);
        QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(QString::number(cell)));
        QVERIFY(fieldOnScreen.contains(rect));
        // QRect::right() is the last pixel inside the rectangle, so cells may touch or share one
        // pixel column but must run from left to right.
        QVERIFY(rect.left() >= previousRight);
        previousRight = rect.right();
        QCOMPARE(text->offsetAtPoint(rect.center()), cell);
        // The field itself finds the same cell under the pointer.
        host->click(field, field->mapFromGlobal(rect.center()));
        // This holds for the sign cell 0 and the separator cell 3 too: a click puts the caret on
        // them although no digit fits there.
        QCOMPARE(field->caretPos(), cell);
    }
    // Offset 6 is a valid caret position after the last cell, but no cell stands there, so its
    // rectangle is null.
    QVERIFY(text->characterRect(TMaskEdit::CellCount).isNull());
    QVERIFY(text->characterRect(-1).isNull());
    QCOMPARE(text->offsetAtPoint(fieldOnScreen.bottomRight() + QPoint(5, 5)), -1);
}

void TestTMaskEditAccessible::assistiveTechnologyMovesCaretAndSelection()
{
    TMaskEdit *field = host->clock;
    field->setFieldText(QStringLiteral("0830"));
    host->tabIntoClock();

    text->setCursorPosition(4);
    QCOMPARE(field->caretPos(), 4);
    // The field marks the caret cell with a selection of length 1, and the interface hides that:
    // the same moment reads as no selection with the cursor at 4.
    QCOMPARE(field->selectionLength(), 1);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 4);
    // Typing after the move shows that the caret really moved: the 5 overwrites the 3 in cell 4.
    host->keys(QStringLiteral("5"));
    QCOMPARE(field->displayText(), "+08:50");

    text->setSelection(0, 1, 5);
    QCOMPARE(field->caretPos(), 1);
    QCOMPARE(field->selectedText(), "08:5");
    QCOMPARE(text->selectionCount(), 1);
    // Removing the selection leaves the caret at its start, with one cell marked, and does not
    // touch the text.
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(field->caretPos(), 1);
    QCOMPARE(field->selectionLength(), 1);

    text->addSelection(2, 6);
    QCOMPARE(field->selectedText(), "8:50");
    text->setCursorPosition(6);
    QCOMPARE(field->caretPos(), 6);
    QCOMPARE(field->selectionLength(), 0);
    QCOMPARE(field->displayText(), "+08:50");
}

void TestTMaskEditAccessible::editsFollowFieldRules_data()
{
    // clang-format off
    QTest::addColumn<QString>("initial");
    // Names the call to make. An insert ignores the end column and a delete ignores the inserted
    // text.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("display");
    // Counts the edited signal, which comes at most once per call: four digits inserted together
    // still give 1, and a call that changes nothing gives 0.
    QTest::addColumn<int>("edits");
    QTest::addColumn<int>("beeps");

    QTest::newRow("insert types over the cells") << "" << "insert" << 1 << 1 << "0830" << "+08:30" << 1 << 0;
    // The 4 meets the separator in cell 3 and is swallowed without a beep, unlike letters, which
    // beep once each.
    QTest::newRow("insert at the separator: used up there") << "0830" << "insert" << 3 << 3 << "4" << "+08:30" << 0 << 0;
    QTest::newRow("insert of letters is refused") << "0830" << "insert" << 1 << 1 << "ab" << "+08:30" << 0 << 2;
    // 1 and 2 fill cells 4 and 5. The remaining digits are dropped silently.
    QTest::newRow("insert of many digits stops at the end") << "" << "insert" << 4 << 4 << "123456" << "+__:12" << 1 << 0;
    QTest::newRow("replace all") << "0830" << "replace" << 0 << 6 << "1245" << "+12:45" << 1 << 0;
    QTest::newRow("replace one cell") << "0830" << "replace" << 2 << 3 << "9" << "+09:30" << 1 << 0;
    // Both cells are cleared before the 9 goes into the first, so cell 2 stays blank instead of
    // keeping its 8.
    QTest::newRow("replace of two cells") << "0830" << "replace" << 1 << 3 << "9" << "+9_:30" << 1 << 0;
    QTest::newRow("replace with nothing deletes") << "0830" << "replace" << 1 << 3 << "" << "+__:30" << 1 << 0;
    QTest::newRow("delete two cells") << "0830" << "delete" << 1 << 3 << "" << "+__:30" << 1 << 0;
    // Cells 2 and 4 become blank while the separator between them stays, and nothing moves up to
    // close the gap.
    QTest::newRow("delete over the separator") << "0830" << "delete" << 2 << 5 << "" << "+0_:_0" << 1 << 0;
    QTest::newRow("delete of the separator keeps it") << "0830" << "delete" << 3 << 4 << "" << "+08:30" << 0 << 0;
    QTest::newRow("delete of nothing") << "0830" << "delete" << 2 << 2 << "" << "+08:30" << 0 << 0;
    QTest::newRow("delete beyond the end") << "0830" << "delete" << 5 << 99 << "" << "+08:3_" << 1 << 0;
    // clang-format on
}

void TestTMaskEditAccessible::editsFollowFieldRules()
{
    QFETCH(QString, initial);
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    QFETCH(QString, display);
    QFETCH(int, edits);
    QFETCH(int, beeps);

    TMaskEdit *field = host->clock;
    field->setFieldText(initial);
    host->tabIntoClock();
    // Created after the initial text and the focus change, so that it counts signals of the edit
    // under test alone.
    QSignalSpy edited(field, &TMaskEdit::edited);
    QAccessibleEditableTextInterface *editable =
        QAccessible::queryAccessibleInterface(field)->editableTextInterface();
    if (edit == QLatin1String("insert"))
        editable->insertText(start, inserted);
    else if (edit == QLatin1String("replace"))
        editable->replaceText(start, end, inserted);
    else
        editable->deleteText(start, end);

    QCOMPARE(field->displayText(), display);
    QCOMPARE(field->text(), display);
    QCOMPARE(edited.count(), edits);
    QCOMPARE(host->beeps->count(), beeps);
}

QTEST_MAIN(TestTMaskEditAccessible)
#include "tst_tmaskeditaccessible.moc"
