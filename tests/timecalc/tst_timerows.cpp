// SPDX-License-Identifier: GPL-3.0-or-later

// Tests of the rows model: which field of a row counts, what an edit, a sign
// key, Escape's undo, a key release, a pasted column and its undo and
// Löschen do to a row, the totals taken from what the rows count, and the
// history of steps that Ctrl+Z and Ctrl+Y walk.

#include "timecalc/timerows.h"

#include <QtTest>

#include <optional>
#include <vector>

using namespace timecalc;

namespace {

// "+0830", "-0001", "+", "+83_": a sign and a field text, "_" for a space.
FieldValue valueOf(QStringView text)
{
    // The first character is cut off as the sign whatever it is, so the text must not be empty; a
    // value with no digits is written as "+" or "-". Blanks inside the digits survive: "+83_"
    // becomes plus with the digits "83 ".
    return {text.startsWith(u'-'), text.sliced(1).toString().replace(u'_', u' ').toStdString()};
}

QString textOf(const FieldValue &value)
{
    return (value.negative ? QStringLiteral("-") : QStringLiteral("+")) +
        QString::fromStdString(value.digits).replace(u' ', u'_');
}

Column columnOf(QStringView name)
{
    return name == u"C" ? Column::Clock : Column::Industrial;
}

QString countedOf(const TimeRows::Row &row)
{
    if (!row.counted)
        return QStringLiteral("-");
    return *row.counted == Column::Clock ? QStringLiteral("C") : QStringLiteral("I");
}

// "+8/30" for plus 8 hours and 30 minutes (or hundredths), "keep" for a
// row that a pasted column leaves as it is.
std::optional<PastedTime> pastedOf(QStringView text)
{
    if (text == u"keep")
        return std::nullopt;
    // For "-1/15" the slash is at 2: the hours are the one character from 1, the minutes start at
    // 3. The sign is taken from the first character and not from the hours, so a time must have
    // both a sign and a slash.
    const qsizetype slash = text.indexOf(u'/');
    return PastedTime {
        text.startsWith(u'-'), text.sliced(1, slash - 1).toInt(), text.sliced(slash + 1).toInt()};
}

// What the last "paste" step returned.
std::size_t lastPasted = 0;
// What the last "undopaste" step returned.
bool lastUndone = false;
// What the last "z" or "y" step returned.
std::optional<TimeRows::StepInfo> lastStep;

// "edit 0 C", "paste 2 I", "clear 1 C", "clear" or "none".
QString stepText(const std::optional<TimeRows::StepInfo> &step)
{
    if (!step)
        return QStringLiteral("none");
    QString text;
    switch (step->kind) {
    case TimeRows::StepKind::Edit:
        text = QStringLiteral("edit");
        break;
    case TimeRows::StepKind::Paste:
        text = QStringLiteral("paste");
        break;
    case TimeRows::StepKind::Clear:
        text = QStringLiteral("clear");
        break;
    }
    if (step->field) {
        text += QStringLiteral(" %1 %2").arg(QString::number(step->field->row),
            step->field->column == Column::Clock ? QStringLiteral("C") : QStringLiteral("I"));
    }
    return text;
}

// Steps, each "enter ROW [C|I]", "edit ROW C|I VALUE", "undo ROW C|I VALUE"
// (Escape's), "convert ROW C|I", "paste ROW C|I TIME,TIME,...",
// "undopaste", "clear [ROW C|I]" (the field that has the focus), "z" (undo a
// step) or "y" (redo one), separated by ";".
void perform(TimeRows &rows, const QString &steps)
{
    for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
        // Spaces separate the words of a step, which is why a value writes its blanks as "_" and
        // pasted times are joined by commas.
        const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        const QString &verb = words.at(0);
        // The verbs that can stand alone come first and continue, because the reading of the row
        // below needs a second word.
        if (verb == u"clear") {
            if (words.size() == 3)
                rows.clear(TimeRows::FieldRef {words.at(1).toInt(), columnOf(words.at(2))});
            else
                rows.clear();
            continue;
        }
        if (verb == u"undopaste") {
            lastUndone = rows.undoPaste();
            continue;
        }
        if (verb == u"z" || verb == u"y") {
            // lastStep is set by "z" and "y" but not by "undopaste" or "undo", so a data row with
            // just those two expects "none" as the step taken.
            lastStep = verb == u"z" ? rows.undoStep() : rows.redoStep();
            continue;
        }
        // From here on each verb needs a row. An unknown verb ends in QFAIL, which records the
        // failure and returns from perform alone; the calling test goes on to its comparisons.
        const int row = words.at(1).toInt();
        if (verb == u"enter")
            rows.enter(row, words.size() > 2 ? columnOf(words.at(2)) : Column::Clock);
        else if (verb == u"edit")
            rows.edit(row, columnOf(words.at(2)), valueOf(words.at(3)));
        else if (verb == u"undo")
            rows.undoField(row, columnOf(words.at(2)), valueOf(words.at(3)));
        else if (verb == u"convert")
            rows.convert(row, columnOf(words.at(2)));
        else if (verb == u"paste") {
            // The row of the step is where the first time goes. A "keep" uses up its row, so the
            // times after it still land on their own lines.
            std::vector<std::optional<PastedTime>> times;
            for (const QString &time : words.at(3).split(u','))
                times.push_back(pastedOf(time));
            lastPasted = rows.pasteColumn(row, columnOf(words.at(2)), times);
        } else
            QFAIL(qPrintable(QStringLiteral("no step \"%1\"").arg(step)));
    }
}

} // namespace

class TestTimeRows : public QObject
{
    Q_OBJECT

private slots:
    void rowRules_data();
    void rowRules();
    void totalsAddWhatRowsCount_data();
    void totalsAddWhatRowsCount();
    void pastedColumn_data();
    void pastedColumn();
    void history_data();
    void history();
    void historyLimit();
};

// What a row shows and counts after the user's steps; row 0 is looked at.
void TestTimeRows::rowRules_data()
{
    // clang-format off
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("industrial");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<bool>("totalsShown");

    QTest::newRow("new") << "" << "+" << "+" << "-" << false;
    QTest::newRow("release in an empty row converts it")
        << "convert 0 C" << "+" << "+0000" << "-" << true;
    QTest::newRow("release in the other empty field converts from there")
        << "convert 0 C;convert 0 I" << "+0000" << "+0000" << "-" << true;
    QTest::newRow("clock edit counts and converts")
        << "edit 0 C +0830" << "+0830" << "+0850" << "C" << true;
    // One hundredth of an hour is 0.6 minutes and rounds to 1, so both fields read 0001; the minus
    // goes to both.
    QTest::newRow("industrial edit counts and converts")
        << "edit 0 I -0001" << "-0001" << "-0001" << "I" << true;
    // Converting the clock's 0001 back would give 1.67 hundredths and so 0002. The row still
    // counts the industrial field, so the release leaves the typed 0001 alone.
    QTest::newRow("release keeps the typed hundredths")
        << "edit 0 I +0001;convert 0 C" << "+0001" << "+0001" << "I" << true;
    QTest::newRow("incomplete clock converts to zero")
        << "edit 0 C +83_" << "+83_" << "+0000" << "C" << true;
    // The clock's digits are still 0001 and just the sign differs, so the edit turns the sign of
    // the row and the industrial field goes on counting. Taken as a new clock value it would give
    // 0002 in the industrial field.
    QTest::newRow("sign key keeps the counted size")
        << "edit 0 I +0001;edit 0 C -0001" << "-0001" << "-0001" << "I" << true;
    QTest::newRow("sign key back to plus")
        << "edit 0 I +0001;edit 0 C -0001;edit 0 C +0001" << "+0001" << "+0001" << "I" << true;
    QTest::newRow("sign key in the counted field converts")
        << "edit 0 C +0830;edit 0 C -0830" << "-0830" << "-0850" << "C" << true;
    // Here the digits change as well, so the clock takes over the count: 2 minutes are 3.33
    // hundredths, shown as 0003.
    QTest::newRow("digits after the sign count")
        << "edit 0 I +0001;edit 0 C -0001;edit 0 C -0002" << "-0002" << "-0003" << "C" << true;
    QTest::newRow("sign of a row that counts nothing")
        << "edit 0 C -" << "-" << "-0000" << "C" << true;
    // Entering the field keeps the row as it was, with the industrial 0001 counting. The value
    // passed to undo is the clock's alone; recounting from it would give 0002 hundredths and make
    // the clock count.
    QTest::newRow("undo brings back the row as entered")
        << "edit 0 I +0001;enter 0;edit 0 C +0005;undo 0 C +0001"
        << "+0001" << "+0001" << "I" << true;
    QTest::newRow("undo of a sign key")
        << "edit 0 I +0050;enter 0;edit 0 C -0030;undo 0 C +0030"
        << "+0030" << "+0050" << "I" << true;
    QTest::newRow("undo in a row never changed counts nothing")
        << "enter 0;edit 0 C +0830;undo 0 C +" << "+" << "+0000" << "-" << true;
    QTest::newRow("undo after the other field was edited")
        << "enter 0;edit 0 I +0100;enter 0;edit 0 C +0200;undo 0 C +0100"
        << "+0100" << "+0100" << "I" << true;
    QTest::newRow("clear empties and counts nothing")
        << "edit 0 C -1200;clear" << "+" << "+" << "-" << false;
    // Löschen also replaces what entering the field kept; otherwise the undo would bring back
    // 1200.
    QTest::newRow("clear is what the undo brings back")
        << "edit 0 C +1200;enter 0;clear;edit 0 C +3;undo 0 C +"
        << "+" << "+0000" << "-" << true;
    // clang-format on
}

void TestTimeRows::rowRules()
{
    QFETCH(QString, steps);
    QFETCH(QString, clock);
    QFETCH(QString, industrial);
    QFETCH(QString, counted);
    QFETCH(bool, totalsShown);

    TimeRows rows;
    perform(rows, steps);
    const TimeRows::Row &row = rows.row(0);
    QCOMPARE(textOf(row.clock), clock);
    QCOMPARE(textOf(row.industrial), industrial);
    QCOMPARE(countedOf(row), counted);
    QCOMPARE(rows.totalsShown(), totalsShown);
    // The other rows are untouched.
    for (int i = 1; i < TimeRows::RowCount; ++i)
        QCOMPARE(rows.row(i), TimeRows::Row {});
}

// The totals add each row's counted field exactly and round once.
void TestTimeRows::totalsAddWhatRowsCount_data()
{
    // clang-format off
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("clockTotal");
    QTest::addColumn<QString>("industrialTotal");

    QTest::newRow("nothing") << "" << "00:00" << "00:00";
    QTest::newRow("one clock row") << "edit 0 C +0830" << "08:30" << "08:50";
    // 8:30 less 1:15 is 7:15, and 8.50 less 1.25 is 7.25. The industrial total is written with a
    // colon too.
    QTest::newRow("clock and industrial rows")
        << "edit 0 C +0830;edit 1 I -0125" << "07:15" << "07:25";
    // Ten times 0.6 minutes are 6. Adding the shown clock fields, each rounded to 1 minute, would
    // give 10.
    QTest::newRow("ten hundredths are six minutes")
        << "edit 0 I +0001;edit 1 I +0001;edit 2 I +0001;edit 3 I +0001;edit 4 I +0001;"
           "edit 5 I +0001;edit 6 I +0001;edit 7 I +0001;edit 8 I +0001;edit 9 I +0001"
        << "00:06" << "00:10";
    // Two hundredths are 1.2 minutes, rounded to 1; the two shown clock fields would add up to 2.
    QTest::newRow("the counted field, not the shown conversion")
        << "edit 0 I +0001;edit 1 I +0001;convert 0 C;convert 1 C" << "00:01" << "00:02";
    QTest::newRow("negative sign key keeps the hundredth")
        << "edit 1 I +0001;edit 1 C -0001" << "-00:01" << "-00:01";
    QTest::newRow("a converted empty row counts nothing")
        << "convert 3 C;edit 0 C +0100" << "01:00" << "01:00";
    QTest::newRow("incomplete field counts zero") << "edit 0 C +83_;edit 1 C +0100" << "01:00" << "01:00";
    QTest::newRow("after clear") << "edit 0 C +0830;clear;edit 1 C +0100" << "01:00" << "01:00";
    // clang-format on
}

void TestTimeRows::totalsAddWhatRowsCount()
{
    QFETCH(QString, steps);
    QFETCH(QString, clockTotal);
    QFETCH(QString, industrialTotal);

    TimeRows rows;
    perform(rows, steps);
    // The total itself stays unrounded and each text rounds it for its own unit, so neither text
    // may be computed from the other.
    QCOMPARE(QString::fromStdString(clockTotalText(rows.total())), clockTotal);
    QCOMPARE(QString::fromStdString(industrialTotalText(rows.total())), industrialTotal);
}

// A pasted column gives each row what typing its value would give, counts
// the rows it filled, and is undone whole until the next step of the user.
void TestTimeRows::pastedColumn_data()
{
    // clang-format off
    QTest::addColumn<QString>("steps");
    // Rows 0 to 3, each "COUNTED CLOCK INDUSTRIAL".
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("pasted"); // what the last paste returned
    QTest::addColumn<bool>("undone"); // what the last undopaste returned
    QTest::addColumn<QString>("clockTotal");

    using L = QStringList;
    // An untouched row: the "-" says that nothing counts, the two "+" are fields without digits.
    const QString empty = QStringLiteral("- + +");
    QTest::newRow("clock column with a gap")
        << "paste 0 C +8/30,keep,-1/15" << L {"C +0830 +0850", empty, "C -0115 -0125", empty} << 2 << false << "07:15";
    // 0.01 less 2.50 hours is -2.49 hours or -149.4 minutes, which rounds to -149 and so to
    // -02:29.
    QTest::newRow("industrial column from row 1")
        << "paste 1 I +0/1,-2/50" << L {empty, "I +0001 +0001", "I -0230 -0250", empty} << 2 << false << "-02:29";
    QTest::newRow("one line is as typing its value")
        << "paste 0 C -8/30;edit 1 C -0830" << L {"C -0830 -0850", "C -0830 -0850", empty, empty} << 1 << false << "-17:00";
    QTest::newRow("a pasted row counts the pasted column")
        << "edit 0 I +0001;paste 0 C +2/0" << L {"C +0200 +0200", empty, empty, empty} << 1 << false << "02:00";
    QTest::newRow("only blanks fill nothing")
        << "edit 1 C +0100;paste 0 C keep,keep" << L {empty, "C +0100 +0100", empty, empty} << 0 << false << "01:00";
    QTest::newRow("the last row")
        << "paste 9 I +1/50" << L {empty, empty, empty, empty} << 1 << false << "01:30";
    QTest::newRow("undone whole")
        << "edit 0 C +0100;edit 2 I +0050;paste 0 C +2/0,+3/0,+4/0;undopaste"
        << L {"C +0100 +0100", empty, "I +0030 +0050", empty} << 3 << true << "01:30";
    QTest::newRow("undone only once")
        << "edit 0 C +0100;paste 0 C +2/0;undopaste;undopaste" << L {"C +0100 +0100", empty, empty, empty} << 1 << false << "01:00";
    QTest::newRow("an edit ends the undo")
        << "paste 0 C +2/0;edit 1 C +0300;undopaste" << L {"C +0200 +0200", "C +0300 +0300", empty, empty} << 1 << false << "05:00";
    QTest::newRow("entering a field ends the undo")
        << "paste 0 C +2/0;enter 1;undopaste" << L {"C +0200 +0200", empty, empty, empty} << 1 << false << "02:00";
    QTest::newRow("clear ends the undo")
        << "paste 0 C +2/0;clear;undopaste" << L {empty, empty, empty, empty} << 1 << false << "00:00";
    QTest::newRow("nothing to undo") << "undopaste" << L {empty, empty, empty, empty} << 0 << false << "00:00";
    // A paste that fills nothing returns 0 and leaves the undo of the earlier paste in place, so
    // the undopaste here still empties row 0.
    QTest::newRow("blanks keep the undo of the paste before")
        << "paste 0 C +2/0;paste 1 C keep;undopaste" << L {empty, empty, empty, empty} << 0 << true << "00:00";
    // The field's own undo stays behind the paste's: as the row was entered.
    QTest::newRow("undo of the paste, then of the typing")
        << "enter 2;edit 2 C +0830;paste 2 C +2/0,+3/0;undopaste;undo 2 C +"
        << L {empty, empty, "- + +0000", empty} << 2 << true << "00:00";
    // The undo of the field goes behind both the typing and the paste in row 2, to the row as
    // entered. Row 3 was not entered and keeps its pasted 2:00.
    QTest::newRow("typed over the paste, then undone")
        << "enter 2;edit 2 C +0830;paste 2 C +1/0,+2/0;edit 2 C +0130;undo 2 C +"
        << L {empty, empty, "- + +0000", "C +0200 +0200"} << 2 << false << "02:00";
    QTest::newRow("a paste below leaves the pasted row's undo")
        << "enter 2;edit 2 C +1___;paste 2 C keep,+4/0;undopaste"
        << L {empty, empty, "C +1___ +0000", empty} << 1 << true << "00:00";
    // clang-format on
}

void TestTimeRows::pastedColumn()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);
    QFETCH(int, pasted);
    QFETCH(bool, undone);
    QFETCH(QString, clockTotal);

    // These results live at file scope and would otherwise carry over from the data row before; a
    // row without a paste expects 0.
    lastPasted = 0;
    lastUndone = false;
    TimeRows rows;
    perform(rows, steps);
    for (int i = 0; i < int(shown.size()); ++i) {
        const TimeRows::Row &row = rows.row(i);
        QCOMPARE(
            countedOf(row) + u' ' + textOf(row.clock) + u' ' + textOf(row.industrial), shown[i]);
    }
    QCOMPARE(lastPasted, std::size_t(pasted));
    QCOMPARE(lastUndone, undone);
    QCOMPARE(QString::fromStdString(clockTotalText(rows.total())), clockTotal);
}

// The steps that undo and redo walk: an edit from entering a field to the
// next, a paste, Löschen; each taken back and redone whole, with which field
// counts, the signs and blank totals.
void TestTimeRows::history_data()
{
    // clang-format off
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("shown"); // rows 0 to 3: counted, clock, industrial
    QTest::addColumn<QString>("clockTotal"); // "" while the totals are blank
    QTest::addColumn<QString>("taken"); // what the last z or y returned
    QTest::addColumn<QString>("nextUndo");
    QTest::addColumn<QString>("nextRedo");

    using L = QStringList;
    const QString empty = QStringLiteral("- + +");
    QTest::newRow("nothing to undo")
        << "z" << L {empty, empty, empty, empty} << "" << "none" << "none" << "none";
    QTest::newRow("an edit is taken back whole, totals blank again")
        << "enter 0;edit 0 C +08__;edit 0 C +0830;enter 1;z"
        << L {empty, empty, empty, empty} << "" << "edit 0 C" << "none" << "edit 0 C";
    QTest::newRow("and redone")
        << "enter 0;edit 0 C +0830;enter 1;z;y"
        << L {"C +0830 +0850", empty, empty, empty} << "08:30" << "edit 0 C" << "edit 0 C" << "none";
    // No enter follows the second edit, yet z finds it: the open change is treated as the newest
    // step and comes before the finished one in row 0.
    QTest::newRow("the change in progress goes first")
        << "enter 0;edit 0 C +0100;enter 1 I;edit 1 I +0050;z"
        << L {"C +0100 +0100", empty, empty, empty} << "01:00" << "edit 1 I" << "edit 0 C" << "edit 1 I";
    QTest::newRow("a typed industrial value comes back as typed")
        << "enter 0 I;edit 0 I +0001;enter 0 C;edit 0 C +0200;enter 1;z"
        << L {"I +0001 +0001", empty, empty, empty} << "00:01" << "edit 0 C" << "edit 0 I" << "edit 0 C";
    QTest::newRow("a sign key is a step")
        << "enter 0 I;edit 0 I +0050;enter 0 C;edit 0 C -0030;enter 1;z"
        << L {"I +0030 +0050", empty, empty, empty} << "00:30" << "edit 0 C" << "edit 0 I" << "edit 0 C";
    // Löschen first closes the open entry as a step of its own, so z brings back 1:45 and the edit
    // is still there to be undone.
    QTest::newRow("Löschen with the entry in progress, taken back")
        << "enter 0;edit 0 C +0145;clear 0 C;z"
        << L {"C +0145 +0175", empty, empty, empty} << "01:45" << "clear 0 C" << "edit 0 C" << "clear 0 C";
    QTest::newRow("Löschen redone")
        << "enter 0;edit 0 C -0145;enter 1;edit 1 C +0100;clear 1 C;z;y"
        << L {empty, empty, empty, empty} << "" << "clear 1 C" << "clear 1 C" << "none";
    // 02_ lacks a digit and gets no step, so z after Löschen finds row 1 empty and the next undo
    // is the edit of row 0.
    QTest::newRow("Löschen drops an unfinished entry")
        << "enter 0;edit 0 C +0100;enter 1;edit 1 C +02_;clear 1 C;z"
        << L {"C +0100 +0100", empty, empty, empty} << "01:00" << "clear 1 C" << "edit 0 C" << "clear 1 C";
    QTest::newRow("Löschen of nothing is no step")
        << "clear;clear 0 C" << L {empty, empty, empty, empty} << "" << "none" << "none" << "none";
    QTest::newRow("totals shown by a release are no step")
        << "convert 0 C;z" << L {QStringLiteral("- + +0000"), empty, empty, empty} << "00:00" << "none" << "none" << "none";
    // Unlike Löschen, a paste takes the open entry into its own step: one z goes back behind the
    // 0830 as well, and nothing is left to undo.
    QTest::newRow("a paste whole, with what was typed before it")
        << "enter 2;edit 2 C +0830;paste 2 C +1/0,+2/0;enter 0;z"
        << L {empty, empty, empty, empty} << "" << "paste 2 C" << "none" << "paste 2 C";
    QTest::newRow("Escape's undo of a paste can be redone")
        << "enter 0;paste 0 C +1/0,+2/0;undopaste;y"
        << L {"C +0100 +0100", "C +0200 +0200", empty, empty} << "03:00" << "paste 0 C" << "paste 0 C" << "none";
    // With the typing back as the open change, the next undo is that edit and no redo is offered.
    // The case below takes the typing back too and the paste is on offer again, so it was held
    // back and not dropped.
    QTest::newRow("Escape's undo of a paste brings back the typing")
        << "enter 0;edit 0 C +05__;paste 0 C keep,+2/0;undopaste"
        << L {"C +05__ +0000", empty, empty, empty} << "00:00" << "none" << "edit 0 C" << "none";
    QTest::newRow("then the typing, and the paste is ahead again")
        << "enter 0;edit 0 C +05__;paste 0 C keep,+2/0;undopaste;undo 0 C +"
        << L {QStringLiteral("- + +0000"), empty, empty, empty} << "00:00" << "none" << "none" << "paste 0 C";
    QTest::newRow("Escape past a paste is a step of its own")
        << "enter 0;paste 0 C +1/0;edit 0 C +0130;undo 0 C +;enter 1;z"
        << L {"C +0100 +0100", empty, empty, empty} << "01:00" << "edit 0 C" << "paste 0 C" << "edit 0 C";
    QTest::newRow("a complete entry taken back by Escape is one redo away")
        << "enter 0;edit 0 C +0830;undo 0 C +;y"
        << L {"C +0830 +0850", empty, empty, empty} << "08:30" << "edit 0 C" << "edit 0 C" << "none";
    QTest::newRow("an unfinished one is not")
        << "enter 0;edit 0 C +08_;undo 0 C +"
        << L {QStringLiteral("- + +0000"), empty, empty, empty} << "00:00" << "none" << "none" << "none";
    // The two z put the edits of rows 0 and 1 ahead; the edit in row 3 removes both, so the next
    // redo is none. The step taken is still that of the second z.
    QTest::newRow("a new change drops the steps ahead")
        << "enter 0;edit 0 C +0100;enter 1;edit 1 C +0200;enter 2;z;z;enter 3;edit 3 C +0300;enter 0"
        << L {empty, empty, empty, "C +0300 +0300"} << "03:00" << "edit 0 C" << "edit 3 C" << "none";
    // The two z take back the Löschen and then the edit of row 1; y redoes the edit, which leaves
    // the Löschen ahead. 1:00 and 0.50 hours are 01:30.
    QTest::newRow("undo and redo walk the steps in order")
        << "enter 0;edit 0 C +0100;enter 1;edit 1 I +0050;clear 1 I;z;z;y"
        << L {"C +0100 +0100", "I +0030 +0050", empty, empty} << "01:30" << "edit 1 I" << "edit 1 I" << "clear 1 I";
    // clang-format on
}

void TestTimeRows::history()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, clockTotal);
    QFETCH(QString, taken);
    QFETCH(QString, nextUndo);
    QFETCH(QString, nextRedo);

    // Without the reset a data row that has no z or y would see the step of the row before.
    lastStep.reset();
    TimeRows rows;
    perform(rows, steps);
    for (int i = 0; i < int(shown.size()); ++i) {
        const TimeRows::Row &row = rows.row(i);
        QCOMPARE(
            countedOf(row) + u' ' + textOf(row.clock) + u' ' + textOf(row.industrial), shown[i]);
    }
    // Blank totals are compared as an empty string, which a null QString equals; this tells blank
    // totals from a shown 00:00.
    QCOMPARE(rows.totalsShown() ? QString::fromStdString(clockTotalText(rows.total())) : QString(),
        clockTotal);
    QCOMPARE(stepText(lastStep), taken);
    QCOMPARE(stepText(rows.nextUndo()), nextUndo);
    QCOMPARE(stepText(rows.nextRedo()), nextRedo);
}

// The oldest steps go once the history is full; the newest are all kept.
void TestTimeRows::historyLimit()
{
    TimeRows rows;
    const int edits = int(TimeRows::HistoryLimit) + 20;
    // Odd edits go to row 1 and even ones to row 0. Entering the other row closes the edit before,
    // so each edit is a step of its own; the last one stays open and still counts as one.
    for (int i = 1; i <= edits; ++i) {
        rows.enter(i % 2, Column::Clock);
        rows.edit(i % 2, Column::Clock, {false, std::to_string(1000 + i)});
    }
    int undone = 0;
    while (rows.undoStep())
        ++undone;
    QCOMPARE(undone, int(TimeRows::HistoryLimit));
    // What the oldest step kept left behind: edits 19 and 20, the last that
    // no step takes back.
    QCOMPARE(rows.row(1).clock.digits, std::string("1019"));
    // Undoing edit 22 puts 1020 back into row 0, and undoing edit 21 puts 1019 back into row 1.
    QCOMPARE(rows.row(0).clock.digits, std::string("1020"));
    int redone = 0;
    while (rows.redoStep())
        ++redone;
    QCOMPARE(redone, undone);
    // The last edit is in row 0 as long as HistoryLimit is even; an odd limit would put it in row
    // 1.
    QCOMPARE(rows.row(0).clock.digits, std::to_string(1000 + edits));
}

QTEST_GUILESS_MAIN(TestTimeRows)
#include "tst_timerows.moc"
