// SPDX-License-Identifier: GPL-3.0-or-later

#include "timefield/timecells.h"
#include "timefield/timemask.h"

#include <QTest>

// The cell rules of a time field, without a widget: each row starts from an
// assigned text under a mask, with one cell selected, and runs a list of
// operations. Operations: a single character is typed; "Left", "Right",
// "Home", "End" move; with "S-" in front they extend, with "C-" they move by
// words and "CS-" extends by words; "Release" selects the cell at the caret
// as the release of a word move does; "Del", "BS", "Cut", "Revert",
// "SelectAll"; "Paste:TEXT"; "Select:START,LENGTH"; "Drag:PRESSED,CELL".
class TestTimeCells : public QObject
{
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void wordMoves_data();
    void wordMoves();
    void masks_data();
    void masks();
    void characterAtReadsSurrogatePairAsOne();
};

namespace {

QString cutText;

// Looks the operation up among the calls without arguments first, then tries the prefixes, and
// types whatever is left. A misspelled name is therefore typed letter by letter. In that last loop
// characterAt moves the index itself, by two units for a surrogate pair, so the loop has no
// increment of its own.
void apply(TimeCells &cells, const QString &operation)
{
    using Step = void (TimeCells::*)();
    // The table is built once. It holds members of one signature, so cut, which returns text, and
    // the calls with arguments are handled below.
    static const QHash<QString, Step> steps {
        {"Left", &TimeCells::moveLeft},
        {"Right", &TimeCells::moveRight},
        {"Home", &TimeCells::moveHome},
        {"End", &TimeCells::moveEnd},
        {"S-Left", &TimeCells::extendLeft},
        {"S-Right", &TimeCells::extendRight},
        {"S-Home", &TimeCells::extendHome},
        {"S-End", &TimeCells::extendEnd},
        {"C-Left", &TimeCells::moveWordLeft},
        {"C-Right", &TimeCells::moveWordRight},
        {"CS-Left", &TimeCells::extendWordLeft},
        {"CS-Right", &TimeCells::extendWordRight},
        {"Release", &TimeCells::selectCaretCell},
        {"Del", &TimeCells::deleteKey},
        {"BS", &TimeCells::backspace},
        {"Revert", &TimeCells::revert},
        {"SelectAll", &TimeCells::selectAll},
    };
    if (const auto step = steps.value(operation)) {
        (cells.*step)();
    } else if (operation == QLatin1String("Cut")) {
        cutText = cells.cut();
    } else if (operation.startsWith(QLatin1String("Paste:"))) {
        cells.paste(QStringView(operation).sliced(6));
    } else if (operation.startsWith(QLatin1String("UserMask:"))) {
        QVERIFY(cells.setMaskByUser(operation.sliced(9)));
    } else if (operation.startsWith(QLatin1String("Select:")) ||
        operation.startsWith(QLatin1String("Drag:"))) {
        const QStringList numbers = operation.section(u':', 1).split(u',');
        const int first = numbers.value(0).toInt();
        const int second = numbers.value(1).toInt();
        if (operation.startsWith(QLatin1String("Select:")))
            cells.setSelection(first, second);
        else
            cells.dragSelect(first, second);
    } else {
        // Typed text, one character at a time as the field types it.
        for (qsizetype i = 0; i < operation.size();)
            cells.type(TimeCells::characterAt(operation, i));
    }
}

} // namespace

void TestTimeCells::operations_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("modified");

    // The cells are 0 the sign, 1 and 2 the hours, 3 the separator, 4 and 5 the minutes or
    // hundredths; position 6 is behind the last. One selected cell reads as anchor n and cursor n
    // + 1.
    const QString clock = timeMask(TimeNotation::Clock, TimeSign::Plus);
    const QString industrial = timeMask(TimeNotation::Industrial, TimeSign::Plus);
    const QString minus = timeMask(TimeNotation::Clock, TimeSign::Minus);
    using L = QStringList;
    // Typing, from cell 1.
    QTest::newRow("digits fill the cells") << clock << "" << L {"0", "8", "3", "0"} << "+08:30" << 6 << 6 << true;
    QTest::newRow("separator skips to cell 4") << clock << "" << L {"0", ":"} << "+0_:__" << 4 << 5 << true;
    QTest::newRow("industrial skips on '.'") << industrial << "" << L {"."} << "+__.__" << 4 << 5 << false;
    QTest::newRow("':' refused in industrial") << industrial << "" << L {":"} << "+__.__" << 1 << 2 << false;
    // Home selects the sign cell. The 5 is spent there and the caret moves on to cell 1, whose 0
    // stays; the text is the same but counts as modified.
    QTest::newRow("literal cell uses the character up") << minus << "0830" << L {"Home", "5"} << "-08:30" << 1 << 2 << true;
    QTest::newRow("over a selection blanks first") << clock << "0830" << L {"SelectAll", "1"} << "+1_:__" << 2 << 3 << true;
    QTest::newRow("behind the last cell nothing") << clock << "0830" << L {"End", "1"} << "+08:30" << 6 << 6 << false;
    // The two code units of the pair are refused together and the caret stays at cell 1, so the 5
    // replaces the 0.
    QTest::newRow("surrogate pair is one refused character") << clock << "0830" << L {QString::fromUtf8("\xF0\x9F\x98\x80"), "5"} << "+58:30" << 2 << 3 << true;
    // Editing keys.
    QTest::newRow("Left stops at cell 1") << clock << "0830" << L {"Left", "Left"} << "+08:30" << 1 << 2 << false;
    QTest::newRow("Right passes the separator") << clock << "0830" << L {"Right", "Right"} << "+08:30" << 4 << 5 << false;
    QTest::newRow("Delete keeps the caret") << clock << "0830" << L {"Select:4,1", "Del"} << "+08:_0" << 4 << 5 << true;
    // Stepping back from cell 4 passes the separator at 3 and blanks cell 2.
    QTest::newRow("Backspace blanks the cell before") << clock << "0830" << L {"Select:4,1", "BS"} << "+0_:30" << 2 << 3 << true;
    QTest::newRow("Backspace at cell 1 nothing") << clock << "0830" << L {"BS"} << "+08:30" << 1 << 2 << false;
    QTest::newRow("Shift+Right grows the selection") << clock << "0830" << L {"S-Right", "S-Right"} << "+08:30" << 1 << 4 << false;
    // The anchor goes to 5, the far side of cell 4, so that cell stays selected while the caret
    // goes to 0.
    QTest::newRow("Shift+Home from cell 4") << clock << "0830" << L {"Select:4,1", "S-Home"} << "+08:30" << 5 << 0 << false;
    // Word moves: a caret between cells, then the release selects a cell.
    QTest::newRow("Ctrl+Right") << clock << "0830" << L {"C-Right"} << "+08:30" << 3 << 3 << false;
    QTest::newRow("Ctrl+Right, released") << clock << "0830" << L {"C-Right", "Release"} << "+08:30" << 3 << 4 << false;
    QTest::newRow("Ctrl+Left from the end") << clock << "0830" << L {"End", "C-Left"} << "+08:30" << 4 << 4 << false;
    QTest::newRow("Ctrl+Shift+Right extends") << clock << "0830" << L {"CS-Right"} << "+08:30" << 1 << 3 << false;
    // The caret counts as being at 4, the near side of the selected cell, so the stop before it is
    // the separator at 3; the anchor is put at 5 to keep cell 4 in the selection.
    QTest::newRow("Ctrl+Shift+Left extends") << clock << "0830" << L {"Select:4,1", "CS-Left"} << "+08:30" << 5 << 3 << false;
    // Dragging selects whole cells either way.
    QTest::newRow("drag right") << clock << "0830" << L {"Drag:1,4"} << "+08:30" << 1 << 5 << false;
    QTest::newRow("drag left") << clock << "0830" << L {"Drag:4,1"} << "+08:30" << 5 << 1 << false;
    QTest::newRow("drag beyond the end") << clock << "0830" << L {"Drag:5,6"} << "+08:30" << 5 << 6 << false;
    // Clipboard.
    QTest::newRow("cut blanks like Delete") << clock << "0830" << L {"Select:1,2", "Cut"} << "+__:30" << 1 << 2 << true;
    // A paste is the user's change, as typing is.
    QTest::newRow("paste blanks the selection first") << clock << "0830" << L {"Select:1,5", "Paste:1"} << "+1_:__" << 2 << 3 << true;
    QTest::newRow("paste passes literals it matches") << clock << "" << L {"Paste:12:45"} << "+12:45" << 6 << 6 << true;
    // Typing refuses the pair, but a paste goes by position: it blanks cell 1 and the 7 lands in
    // cell 2. The literal is split before the 7 because the hex escape would otherwise take that
    // digit in.
    QTest::newRow("paste of a surrogate pair blanks a cell") << clock << "0830" << L {"Select:1,2", QString::fromUtf8("Paste:\xF0\x9F\x98\x80" "7")} << "+_7:30" << 3 << 4 << true;
    // Revert takes back the paste and the typed 5 together and clears the modified state, but
    // leaves the caret where the typing had brought it.
    QTest::newRow("paste is undone by revert") << clock << "0830" << L {"Paste:9", "5", "Revert"} << "+08:30" << 4 << 5 << false;
    QTest::newRow("empty paste blanks the selection") << clock << "0830" << L {"Select:1,5", "Paste:"} << "+__:__" << 1 << 2 << true;
    QTest::newRow("paste behind the last cell") << clock << "0830" << L {"Select:6,0", "Paste:12"} << "+08:30" << 6 << 6 << false;
    // The tens of the minutes of a clock field take 0 to 5, whatever the path.
    QTest::newRow("minute tens: paste by position") << clock << "" << L {"Paste:0875"} << "+08:_5" << 6 << 6 << true;
    // A refused digit must not blank the selection: unlike the accepted 1 typed over SelectAll,
    // the 7 changes nothing, and cells 3 and 4 stay selected. The assigned 08 fills the last two
    // cells.
    QTest::newRow("minute tens: typed over a selection") << clock << "08" << L {"Select:3,2", "7"} << "+__:08" << 3 << 5 << false;
    QTest::newRow("minute tens: the next digit fits") << clock << "" << L {"08", "Select:3,2", "75"} << "+08:5_" << 5 << 6 << true;
    QTest::newRow("minute tens: 5 fits") << clock << "" << L {"0859"} << "+08:59" << 6 << 6 << true;
    QTest::newRow("tenths take any digit") << industrial << "" << L {"08", "Select:3,2", "75"} << "+08.75" << 6 << 6 << true;
    // A sign chosen by the user keeps every cell, blanks included.
    QTest::newRow("user's sign keeps blanks") << clock << "" << L {"08", "UserMask:" + minus} << "-08:__" << 4 << 5 << true;
    // Revert restores the sign along with the digits, so the mask is part of what it brings back.
    QTest::newRow("user's sign is undone") << clock << "0830" << L {"UserMask:" + minus, "Revert"} << "+08:30" << 1 << 2 << false;
    QTest::newRow("revert after typing") << clock << "0830" << L {"1", "2", "Revert"} << "+08:30" << 4 << 5 << false;
    // clang-format on
}

void TestTimeCells::operations()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QFETCH(QString, display);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(bool, modified);

    TimeCells cells;
    // The mask goes first, because the text is laid out in its cells. The caret is then put on the
    // tens of the hours, so that the steps of a row start with cell 1 selected.
    cells.setMask(mask);
    cells.setFieldText(text);
    cells.placeCaret(TimeCells::HourTensCell);
    for (const QString &step : steps)
        apply(cells, step);

    QCOMPARE(cells.display(), display);
    // Anchor and cursor are compared apart, since a selection made to the left has its cursor
    // below its anchor.
    QCOMPARE(cells.anchor(), anchor);
    QCOMPARE(cells.cursor(), cursor);
    QCOMPARE(cells.isModified(), modified);
}

void TestTimeCells::wordMoves_data()
{
    // clang-format off
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("left");

    // Word characters and separators form runs; white space after a run
    // belongs to it, white space before a word is a stop of its own. The
    // widget test compares every display with a plain line edit.
    QTest::newRow("+08:30 from 1") << "+08:30" << 1 << 3 << 0;
    QTest::newRow("+08:30 from 3") << "+08:30" << 3 << 4 << 1;
    QTest::newRow("+08:30 from 6") << "+08:30" << 6 << 6 << 4;
    // The separator and the two spaces behind it are one run, so the move from 3 ends at 6.
    QTest::newRow("spaces from an assignment") << "-08:  " << 3 << 6 << 1;
    QTest::newRow("space before a word") << "+ 8:30" << 1 << 2 << 0;
    QTest::newRow("blanks are word characters") << "+__.__" << 1 << 3 << 0;
    // clang-format on
}

void TestTimeCells::wordMoves()
{
    QFETCH(QString, display);
    QFETCH(int, from);
    QFETCH(int, right);
    QFETCH(int, left);

    TimeCells cells;
    // The masks and the text are derived from the wanted display: its fourth character gives the
    // notation, its first the sign.
    cells.setMask(display[3] == u'.' ? timeMask(TimeNotation::Industrial, TimeSign::Plus)
                                     : timeMask(TimeNotation::Clock, TimeSign::Plus));
    if (display[0] == u'-')
        cells.setMask(timeMask(notationOf(cells.mask()), TimeSign::Minus));
    // Sign and separator come from the mask and are left out: "-08:  " is assigned as 08 and two
    // spaces. The comparison makes sure that the moves start from the display the row names.
    cells.setFieldText(display.mid(1, 2) + display.mid(4, 2));
    QCOMPARE(cells.display(), display);

    cells.select(from, from);
    cells.moveWordRight();
    QCOMPARE(cells.cursor(), right);
    cells.select(from, from);
    cells.moveWordLeft();
    QCOMPARE(cells.cursor(), left);
}

void TestTimeCells::masks_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("valid");

    QTest::newRow("clock plus") << timeMask(TimeNotation::Clock, TimeSign::Plus) << true;
    QTest::newRow("industrial minus") << timeMask(TimeNotation::Industrial, TimeSign::Minus) << true;
    // In a Qt input mask 0 is a required digit and 9 an optional one; a mask that requires every
    // digit is accepted too.
    QTest::newRow("all digits required") << "!+00:00;0;_" << true;
    QTest::newRow("no leading !") << "+90:00;0;_" << false;
    QTest::newRow("other blank") << "!+90:00;0;*" << false;
    QTest::newRow("other separator") << "!+90,00;0;_" << false;
    QTest::newRow("letter cell") << "!+9a:00;0;_" << false;
    QTest::newRow("empty") << "" << false;
    // clang-format on
}

void TestTimeCells::masks()
{
    QFETCH(QString, mask);
    QFETCH(bool, valid);

    QCOMPARE(isTimeMask(mask), valid);
    TimeCells cells;
    const QString before = cells.mask();
    // setMask returns whether the mask changed, so a valid mask equal to the one a new TimeCells
    // starts with gives false. A refused mask leaves the old one.
    QCOMPARE(cells.setMask(mask), valid && mask != before);
    QCOMPARE(cells.mask(), valid ? mask : before);
    if (valid) {
        // The mask starts with "!", so a cell's character is one place further on in the mask: the
        // sign of cell 0 at 1, the separator of cell 3 at 4.
        QCOMPARE(cells.display()[TimeCells::SignCell], mask[1]);
        QCOMPARE(notationOf(mask) == TimeNotation::Clock, mask[4] == u':');
        QCOMPARE(signOf(mask) == TimeSign::Minus, mask[1] == u'-');
    }
}

void TestTimeCells::characterAtReadsSurrogatePairAsOne()
{
    // Four code units: the 1, a pair and a lone high surrogate, which is appended as a QChar
    // because UTF-8 cannot express it.
    const QString text = QString::fromUtf8("1\xF0\x9F\x98\x80") + QChar(0xD800);
    qsizetype index = 0;
    QCOMPARE(TimeCells::characterAt(text, index), QChar(u'1'));
    QCOMPARE(TimeCells::characterAt(text, index), QChar(QChar::ReplacementCharacter));
    QCOMPARE(index, 3);
    // A lone surrogate stays itself; no cell takes it either.
    QCOMPARE(TimeCells::characterAt(text, index), QChar(0xD800));
    // The lone surrogate moves the index by one unit, from 3 to 4, and so not past the end of the
    // text.
    QCOMPARE(index, text.size());
}

QTEST_GUILESS_MAIN(TestTimeCells)

#include "tst_timecells.moc"
