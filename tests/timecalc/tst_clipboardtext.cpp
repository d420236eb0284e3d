// SPDX-License-Identifier: GPL-3.0-or-later

// Tests of the clipboard texts: what a copy writes, and how a pasted column
// is read line by line, with the message for a line that cannot be read.

#include "timecalc/clipboardtext.h"

#include <QtTest>

#include <string>
#include <string_view>

using namespace timecalc;

// Column passes through addColumn() and QFETCH in a QVariant, so Qt must know it as a metatype.
// The macro specialises a Qt template, which is why it stands outside the unnamed namespace and
// names the type in full.
Q_DECLARE_METATYPE(timecalc::Column)

namespace {

using Lines = QList<QByteArray>;

// The Arabic decimal separator, two bytes in UTF-8.
const QByteArray ArabicComma("\u066B");

// The conversion goes by size, so a NUL inside the text survives. As a QByteArray the result
// compares directly with the expected column, and QCOMPARE prints both sides when they differ.
QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// The view points into the array, so the array must outlive its use. The size is handed over
// instead of being found from a closing NUL, which keeps the "NUL byte" row whole.
std::string_view view(const QByteArray &text)
{
    return {text.constData(), static_cast<std::size_t>(text.size())};
}

// "+8/30" for plus 8 hours and 30 minutes (or hundredths), "keep" for a row
// that is left as it is. Times that count in the other column than `pasted`
// have its letter in front: "I+8/50".
Lines timesOf(const ColumnReading &reading, Column pasted)
{
    // A reading has one column for the whole text, so the letter is worked out once and put in
    // front of each of its times.
    QByteArray other;
    if (reading.column != pasted)
        other = reading.column == Column::Clock ? "C" : "I";
    Lines lines;
    for (const std::optional<PastedTime> &time : reading.times) {
        // A missing time still takes a place in the list. Skipping it would move the later times
        // up a row and hide a mistake in the row order.
        if (!time) {
            lines << "keep";
            continue;
        }
        // The part is written without padding, so five minutes give "/5". The sign comes from its
        // own flag, which keeps "-0/0" distinct from "+0/0".
        lines << other + (time->negative ? "-" : "+") + QByteArray::number(time->hours) + "/" +
                QByteArray::number(time->part);
    }
    return lines;
}

// Gives the words that the data rows use for a problem. There is no default label, so a compiler
// can warn when a new enumerator lacks its words. "unknown" is expected by no row, so a value
// outside the enumerators fails its comparison.
QByteArray problemName(PasteProblem problem)
{
    switch (problem) {
    case PasteProblem::NotATime:
        return "not a time";
    case PasteProblem::MoreThan99Hours:
        return "more than 99 hours";
    case PasteProblem::MoreThan59Minutes:
        return "more than 59 minutes";
    case PasteProblem::MoreThanTwoDecimals:
        return "more than two decimals";
    case PasteProblem::SecondsNotZero:
        return "seconds not zero";
    case PasteProblem::NotTwelveHourClock:
        return "not 12-hour clock";
    case PasteProblem::SignWithDayPeriod:
        return "sign with AM/PM";
    case PasteProblem::NoRowLeft:
        return "no row left";
    case PasteProblem::GroupedNumber:
        return "grouped number";
    case PasteProblem::UnfinishedEntry:
        return "unfinished entry";
    }
    return "unknown";
}

QByteArray repeated(const QByteArray &piece, int count)
{
    return piece.repeated(count);
}

} // namespace

// Qt Test runs a slot once for each row that its "_data" partner adds. The values streamed into a
// row must follow the order and the exact types of the columns, hence the explicit QByteArray(...)
// and qint64(...) around literals. decimalTotalAgreesWithIndustrialTotal() has no partner and
// loops over its cases itself.
class TestClipboardText : public QObject
{
    Q_OBJECT

private slots:
    void clockCopyText_data();
    void clockCopyText();
    void decimalCopyText_data();
    void decimalCopyText();
    void decimalTotalCopyText_data();
    void decimalTotalCopyText();
    void decimalTotalAgreesWithIndustrialTotal();
    void pasteKind_data();
    void pasteKind();
    void readColumn_data();
    void readColumn();
    void readColumnErrors_data();
    void readColumnErrors();
    void groupSeparator_data();
    void groupSeparator();
    void calcClipboards_data();
    void calcClipboards();
    void privateRows_data();
    void privateRows();
    void copiedTimesPasteBack_data();
    void copiedTimesPasteBack();
    void largeText_data();
    void largeText();
    void message_data();
    void message();
};

// The rows fix the clock form of a copy: at least two digits for the hours, two for the minutes,
// no "+", and a "-" for a value below zero.
void TestClipboardText::clockCopyText_data()
{
    // clang-format off
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("08:30") << false << 8 << 30 << QByteArray("08:30");
    QTest::newRow("-01:15") << true << 1 << 15 << QByteArray("-01:15");
    QTest::newRow("00:00") << false << 0 << 0 << QByteArray("00:00");
    // The flag alone earns no "-": with hours and minutes both zero the text is unsigned. The two
    // rows after it show that one part other than zero is enough to bring the sign back.
    QTest::newRow("-00:00 has no sign") << true << 0 << 0 << QByteArray("00:00");
    QTest::newRow("-00:05") << true << 0 << 5 << QByteArray("-00:05");
    QTest::newRow("-05:00") << true << 5 << 0 << QByteArray("-05:00");
    QTest::newRow("99:59") << false << 99 << 59 << QByteArray("99:59");
    // Two digits are a minimum width, not a limit. Hours of three or four digits must come out
    // uncut.
    QTest::newRow("999 hours unpadded") << false << 999 << 50 << QByteArray("999:50");
    QTest::newRow("-1006:30") << true << 1006 << 30 << QByteArray("-1006:30");
    // clang-format on
}

void TestClipboardText::clockCopyText()
{
    QFETCH(bool, negative);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(QByteArray, expected);
    // The qualified name is needed: inside the class, the slot of the same name hides the function
    // under test.
    QCOMPARE(bytes(timecalc::clockCopyText(negative, hours, minutes)), expected);
}

// Unlike the clock form, the hours are not padded here, so 8 hours give "8,50" and not "08,50".
// The hundredths do keep two digits.
void TestClipboardText::decimalCopyText_data()
{
    // clang-format off
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("8,50") << false << 8 << 50 << QByteArray(",") << QByteArray("8,50");
    QTest::newRow("-1,25") << true << 1 << 25 << QByteArray(",") << QByteArray("-1,25");
    QTest::newRow("0,00") << false << 0 << 0 << QByteArray(",") << QByteArray("0,00");
    QTest::newRow("-0,00 has no sign") << true << 0 << 0 << QByteArray(",") << QByteArray("0,00");
    QTest::newRow("-0,01") << true << 0 << 1 << QByteArray(",") << QByteArray("-0,01");
    QTest::newRow("12.50 with a point") << false << 12 << 50 << QByteArray(".") << QByteArray("12.50");
    // The zero in front of the 5 carries the value. "0,5" would be half an hour, ten times as
    // much, when the text is pasted again.
    QTest::newRow("0,05 two decimals") << false << 0 << 5 << QByteArray(",") << QByteArray("0,05");
    QTest::newRow("999,83") << false << 999 << 83 << QByteArray(",") << QByteArray("999,83");
    QTest::newRow("-1006,50") << true << 1006 << 50 << QByteArray(",") << QByteArray("-1006,50");
    // The separator is passed as a text, not as one char, because U+066B takes two bytes in UTF-8.
    QTest::newRow("Arabic separator") << true << 8 << 50 << ArabicComma << QByteArray("-8\u066B50");
    // clang-format on
}

void TestClipboardText::decimalCopyText()
{
    QFETCH(bool, negative);
    QFETCH(int, hours);
    QFETCH(int, hundredths);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    QCOMPARE(
        bytes(timecalc::decimalCopyText(negative, hours, hundredths, view(separator))), expected);
}

// The totals are given in whole units, in which minutes and hundredths add up without a fraction:
// 300 is the smallest number that both 60 and 100 divide. 12.5 hours are therefore 3750 units.
void TestClipboardText::decimalTotalCopyText_data()
{
    // clang-format off
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    // A unit is 1/300 hour: a minute is 5 units, a hundredth 3.
    QTest::newRow("12,50") << qint64(3750) << QByteArray(",") << QByteArray("12,50");
    QTest::newRow("12.50 with a point") << qint64(3750) << QByteArray(".") << QByteArray("12.50");
    QTest::newRow("-0,50") << qint64(-150) << QByteArray(",") << QByteArray("-0,50");
    QTest::newRow("0,00") << qint64(0) << QByteArray(",") << QByteArray("0,00");
    // 5 units are 5 / 3 = 1.67 hundredths, which round to 2. The row below mirrors this for the
    // negative side.
    QTest::newRow("a minute is 0,02") << qint64(5) << QByteArray(",") << QByteArray("0,02");
    QTest::newRow("minus a minute") << qint64(-5) << QByteArray(",") << QByteArray("-0,02");
    // A third of a hundredth rounds down, two thirds up, away from zero on
    // both sides.
    QTest::newRow("1 unit rounds to 0,00") << qint64(1) << QByteArray(",") << QByteArray("0,00");
    QTest::newRow("-1 unit rounds to zero, no sign") << qint64(-1) << QByteArray(",") << QByteArray("0,00");
    QTest::newRow("2 units round up") << qint64(2) << QByteArray(",") << QByteArray("0,01");
    QTest::newRow("-2 units round down") << qint64(-2) << QByteArray(",") << QByteArray("-0,01");
    // 2400 + 295 = 2695 units, and 2695 / 3 = 898.33 hundredths, so the text is "8,98".
    QTest::newRow("8:59 is 8,98") << qint64(8 * 300 + 59 * 5) << QByteArray(",") << QByteArray("8,98");
    QTest::newRow("-8:59 is -8,98") << qint64(-(8 * 300 + 59 * 5)) << QByteArray(",") << QByteArray("-8,98");
    // This row shows why a sum is rounded once. 10 * 29995 = 299950 units are 99983.33 hundredths,
    // so 999,83. Rounding each 99:59 to 99,98 first would give 999,80.
    QTest::newRow("ten times 99:59") << qint64(10 * (99 * 300 + 59 * 5)) << QByteArray(",") << QByteArray("999,83");
    QTest::newRow("Arabic separator") << qint64(-3750) << ArabicComma << QByteArray("-12\u066B50");
    // clang-format on
}

void TestClipboardText::decimalTotalCopyText()
{
    QFETCH(qint64, total);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(timecalc::decimalTotalCopyText(total, view(separator))), expected);
}

// The copied total is the shown one: industrialTotalText without the
// padding of the hours, for every total of up to ten hours either way.
void TestClipboardText::decimalTotalAgreesWithIndustrialTotal()
{
    // 3000 units are ten hours. Going up by single units meets each remainder of the division by 3
    // on both sides of zero, so rounding up, rounding down and exact values are compared.
    for (Units total = -3000; total <= 3000; ++total) {
        QByteArray shown = bytes(industrialTotalText(total));
        // The sign is taken off first so that the padding zero stands at the front of the text,
        // and it is put back last.
        const bool negative = shown.startsWith('-');
        if (negative)
            shown.remove(0, 1);
        // One zero goes if another digit follows it: "08:50" becomes "8:50" and "00:50" becomes
        // "0:50". A single zero right before the colon has to stay.
        if (shown.startsWith('0') && shown.indexOf(':') > 1)
            shown.remove(0, 1);
        // The shown total has ":" between its parts, the copied one the decimal separator. This
        // has to wait until the colon has been used to find the padding.
        shown.replace(':', ',');
        if (negative)
            shown.prepend('-');
        QCOMPARE(bytes(timecalc::decimalTotalCopyText(total, ",")), shown);
    }
}

// Digits alone, after one sign at most, go into the cells by position, with
// the white space around them gone and the sign as typed; everything else is
// read as times, a single line included.
void TestClipboardText::pasteKind_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    // What goes into the cells, or Times for a text read as times.
    QTest::addColumn<QByteArray>("cells");
    // The marker cannot be mistaken for cells, which hold a sign and digits at most. pasteKind()
    // compares with the same literal, so the two must change together.
    const QByteArray Times("(times)");

    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // A lone line end leaves no digit, yet it counts as an empty text for the cells. Two of them,
    // as in the "\r\n\r\n" row below, are expected as times.
    QTest::newRow("only a line end") << QByteArray("\n") << QByteArray("");
    QTest::newRow("digits") << QByteArray("0830") << QByteArray("0830");
    QTest::newRow("one digit and \n") << QByteArray("5\n") << QByteArray("5");
    QTest::newRow("digits and \r\n") << QByteArray("0830\r\n") << QByteArray("0830");
    QTest::newRow("digits and \r") << QByteArray("0830\r") << QByteArray("0830");
    QTest::newRow("digits after a sign") << QByteArray("-0830") << QByteArray("-0830");
    QTest::newRow("digits after a plus") << QByteArray("+5") << QByteArray("+5");
    // A sign needs a digit behind it to go into the cells, although no text at all is accepted.
    QTest::newRow("a sign alone") << QByteArray("-") << Times;
    QTest::newRow("two signs") << QByteArray("--0830") << Times;
    // One line end belongs to the line it closes. A second one adds a blank line, which makes the
    // text a column of two rows.
    QTest::newRow("digits and two line ends") << QByteArray("0830\n\n") << Times;
    QTest::newRow("one time") << QByteArray("8:30") << Times;
    QTest::newRow("one time and \n") << QByteArray("8:30\n") << Times;
    QTest::newRow("one time and \r\n") << QByteArray("8:30\r\n") << Times;
    QTest::newRow("one time and \r") << QByteArray("8:30\r") << Times;
    QTest::newRow("industrial cell") << QByteArray("8,5") << Times;
    QTest::newRow("white space around digits") << QByteArray(" 0830") << QByteArray("0830");
    QTest::newRow("a space after digits") << QByteArray("0830 ") << QByteArray("0830");
    QTest::newRow("a tab after digits") << QByteArray("0830\t") << QByteArray("0830");
    // A no-break space and a left-to-right mark stand in front, a narrow no-break space and a line
    // end behind. They are stripped together, mixed as they are, and the sign stays.
    QTest::newRow("no-break spaces and a mark around a sign") << QByteArray("\u00A0\u200E+5\u202F\n") << QByteArray("+5");
    QTest::newRow("white space between digits") << QByteArray("08 30") << Times;
    // White space is dropped around the whole text, not between the sign and its digits.
    QTest::newRow("white space after a sign") << QByteArray("- 0830") << Times;
    QTest::newRow("a letter") << QByteArray("8a") << Times;
    QTest::newRow("typographic minus") << QByteArray("\u22128") << QByteArray("-8");
    // The cells get the ASCII "-" whichever of the two dashes was pasted. The em dash two rows
    // below is not taken for a minus.
    QTest::newRow("minus sign U+2212 before digits") << QByteArray("\u22120830") << QByteArray("-0830");
    QTest::newRow("en dash U+2013 before digits") << QByteArray("\u20130830") << QByteArray("-0830");
    QTest::newRow("em dash is no minus") << QByteArray("\u20140830") << Times;
    QTest::newRow("a field's text") << QByteArray("+_8:30") << Times;
    // U+0668 is the Arabic-Indic digit eight. It is a digit to Unicode, but the cells take ASCII
    // digits.
    QTest::newRow("other-script digits") << QByteArray("\u0668") << Times;
    QTest::newRow("two lines") << QByteArray("8:30\n9:00") << Times;
    QTest::newRow("two lines of digits") << QByteArray("8\n9") << Times;
    QTest::newRow("two lines by \r") << QByteArray("8:30\r9:00") << Times;
    QTest::newRow("two line ends") << QByteArray("8:30\n\n") << Times;
    QTest::newRow("\\r\\n\\r\\n") << QByteArray("\r\n\r\n") << Times;
    QTest::newRow("one line with a tab") << QByteArray("8:30\t8,50") << Times;
    QTest::newRow("one line with a tab and \n") << QByteArray("8:30\t8,50\n") << Times;
    // A tab after digits is dropped as white space, but a text of nothing else is expected as
    // times, unlike a single line end.
    QTest::newRow("only a tab") << QByteArray("\t") << Times;
    // clang-format on
}

void TestClipboardText::pasteKind()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, cells);
    // The expected kind follows from the cells column, so a row cannot contradict itself about the
    // two.
    const bool times = cells == "(times)";
    QCOMPARE(timecalc::pasteKindOf(view(text)) == PasteKind::Times, times);
    const std::optional<std::string> pasted = timecalc::pastedCells(view(text));
    // Two functions answer the same question and must agree: pastedCells() gives a value exactly
    // where pasteKindOf() does not say Times.
    QCOMPARE(pasted.has_value(), !times);
    // A text read as times has no cells, and an empty optional must not be dereferenced.
    if (pasted)
        QCOMPARE(bytes(*pasted), cells);
}

// A row gives the text, the column pasted into, the locale's two separators and the number of rows
// free for the paste. The expected list is in the notation of timesOf().
void TestClipboardText::readColumn_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Column>("column");
    QTest::addColumn<QByteArray>("clockSeparator");
    QTest::addColumn<QByteArray>("decimalSeparator");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Lines>("expected");

    const auto clock = Column::Clock;
    const auto industrial = Column::Industrial;
    const QByteArray colon(":");
    const QByteArray comma(",");

    // An empty text has no line, so the list is empty and does not hold one "keep".
    QTest::newRow("empty text") << QByteArray("") << clock << colon << comma << 10 << Lines {};
    QTest::newRow("clock 8:30") << QByteArray("8:30") << clock << colon << comma << 10 << Lines {"+8/30"};
    QTest::newRow("clock 08:30") << QByteArray("08:30") << clock << colon << comma << 10 << Lines {"+8/30"};
    // Seconds are accepted as long as they are zero; readColumnErrors_data() has the case of 15
    // seconds.
    QTest::newRow("clock 8:30:00") << QByteArray("8:30:00") << clock << colon << comma << 10 << Lines {"+8/30"};
    QTest::newRow("clock whole hours") << QByteArray("8") << clock << colon << comma << 10 << Lines {"+8/0"};
    // Reading keeps the sign of "-0:00", while the copy functions drop it from a zero.
    QTest::newRow("clock signs") << QByteArray("+8:30\n-1:15\n-0:00") << clock << colon << comma << 10 << Lines {"+8/30", "-1/15", "-0/0"};
    QTest::newRow("clock 99:59") << QByteArray("99:59") << clock << colon << comma << 10 << Lines {"+99/59"};
    // The limit of 99 hours goes by the value, not by the number of digits.
    QTest::newRow("clock hours with leading zeros") << QByteArray("0008:30") << clock << colon << comma << 10 << Lines {"+8/30"};
    // The second line shows that ":" is still read when the locale has another separator, even
    // within the same text.
    QTest::newRow("clock locale separator") << QByteArray("8.30\n9:15") << clock << QByteArray(".") << comma << 10 << Lines {"+8/30", "+9/15"};
    // U+2236 takes three bytes in UTF-8, so a reader that took the separator for a single byte
    // would fail here.
    QTest::newRow("clock multi-byte separator") << QByteArray("8\u2236" "30") << clock << QByteArray("\u2236") << comma << 10 << Lines {"+8/30"};
    // One decimal means tenths, so "8,5" has 50 hundredths and not 5. The row "industrial 0,05" is
    // the counterpart with 5.
    QTest::newRow("industrial 8,5") << QByteArray("8,5") << industrial << colon << comma << 10 << Lines {"+8/50"};
    // A point is read as the decimal separator although the locale's is a comma.
    // groupSeparator_data() covers the locale in which the point groups digits.
    QTest::newRow("industrial 8.50") << QByteArray("8.50") << industrial << colon << comma << 10 << Lines {"+8/50"};
    QTest::newRow("industrial whole hours") << QByteArray("8") << industrial << colon << comma << 10 << Lines {"+8/0"};
    QTest::newRow("industrial -1,25") << QByteArray("-1,25") << industrial << colon << comma << 10 << Lines {"-1/25"};
    QTest::newRow("industrial 0,05") << QByteArray("0,05") << industrial << colon << comma << 10 << Lines {"+0/5"};
    // An industrial value may leave out its hours. The clock column refuses the same shape: ":30"
    // is among the errors.
    QTest::newRow("industrial ,5 is 0,50") << QByteArray(",5\n-.25") << industrial << colon << comma << 10 << Lines {"+0/50", "-0/25"};
    // Zeros beyond the second decimal do not change the value, so nothing is lost. "8,505" would
    // lose something and is an error.
    QTest::newRow("industrial zeros after two decimals") << QByteArray("8,500") << industrial << colon << comma << 10 << Lines {"+8/50"};
    QTest::newRow("industrial Arabic separator") << QByteArray("8\u066B" "5") << industrial << colon << ArabicComma << 10 << Lines {"+8/50"};
    QTest::newRow("spaces, \\v, \\f and no-break spaces trimmed") << QByteArray(" \v8:30\f\u00A0\n\u00A0\u00A0-1:00 ") << clock << colon << comma << 10 << Lines {"+8/30", "-1/0"};
    QTest::newRow("blank lines keep their rows") << QByteArray("8:30\n\n  \n\u00A0\n9:00") << clock << colon << comma << 10 << Lines {"+8/30", "keep", "keep", "keep", "+9/0"};
    // "\r\n" closes one line, but "\n\r" closes two: the "\n" ends "4:00" and the "\r" ends an
    // empty line, which accounts for the "keep" before "5:00".
    QTest::newRow("mixed line ends") << QByteArray("1:00\r\n2:00\r3:00\n4:00\n\r5:00") << clock << colon << comma << 10 << Lines {"+1/0", "+2/0", "+3/0", "+4/0", "keep", "+5/0"};
    // A closing line end adds no further row. The next row has two of them, and the second does
    // leave a "keep".
    QTest::newRow("one line end at the end") << QByteArray("1:00\n2:00\r\n") << clock << colon << comma << 10 << Lines {"+1/0", "+2/0"};
    QTest::newRow("two line ends at the end") << QByteArray("1:00\n\n") << clock << colon << comma << 10 << Lines {"+1/0", "keep"};
    // The pasted column picks the cell: the clock reads what stands before the first tab, the
    // industrial column what follows it. The same text therefore gives different times in the next
    // row.
    QTest::newRow("two columns, clock") << QByteArray("8:30\t8,50\n-1:15\t-1,25") << clock << colon << comma << 10 << Lines {"+8/30", "-1/15"};
    QTest::newRow("two columns, industrial") << QByteArray("8:30\t8,50\n-1:15\t-1,25") << industrial << colon << comma << 10 << Lines {"+8/50", "-1/25"};
    // Cells behind the second are ignored, even though "x" and "last" are no times.
    QTest::newRow("ten columns, clock") << QByteArray("8:30\t8,50\tx\ty\tz\t\t\t\t\tlast") << clock << colon << comma << 10 << Lines {"+8/30"};
    QTest::newRow("ten columns, industrial") << QByteArray("8:30\t8,50\tx\ty\tz\t\t\t\t\tlast") << industrial << colon << comma << 10 << Lines {"+8/50"};
    // An empty cell works like a blank line: its row is left alone and the next time still goes
    // one row further down.
    QTest::newRow("empty clock cell") << QByteArray("\t8,50\n9:00\t9,00") << clock << colon << comma << 10 << Lines {"keep", "+9/0"};
    QTest::newRow("empty industrial cells") << QByteArray("8:30\t\n9:00\t") << industrial << colon << comma << 10 << Lines {"keep", "keep"};
    QTest::newRow("blank industrial cell") << QByteArray("8:30\t \u00A0\tx") << industrial << colon << comma << 10 << Lines {"keep"};
    QTest::newRow("exactly the rows") << QByteArray("1\n2\n3") << clock << colon << comma << 3 << Lines {"+1/0", "+2/0", "+3/0"};
    // Four blank lines follow the two times. They need no row, so the text fits two rows, and they
    // add no "keep" beyond them.
    QTest::newRow("blank lines beyond the rows") << QByteArray("1\n2\n\n \n\t\r\n\u00A0\n") << clock << colon << comma << 2 << Lines {"+1/0", "+2/0"};
    QTest::newRow("blank cells beyond the rows") << QByteArray("1\t1\n2\t2\n3\t\n4\t") << industrial << colon << comma << 2 << Lines {"+1/0", "+2/0"};
    QTest::newRow("no rows, only blank lines") << QByteArray("\n\n") << clock << colon << comma << 0 << Lines {};
    // The 12-hour clock that English spreadsheets copy.
    QTest::newRow("8:30 AM") << QByteArray("8:30 AM") << clock << colon << comma << 10 << Lines {"+8/30"};
    QTest::newRow("08:30:00 AM") << QByteArray("08:30:00 AM") << clock << colon << comma << 10 << Lines {"+8/30"};
    // PM adds twelve to the hours from 1 to 11, so 2:45 becomes 14:45.
    QTest::newRow("2:45 PM") << QByteArray("2:45 PM") << clock << colon << comma << 10 << Lines {"+14/45"};
    QTest::newRow("02:45:00 PM") << QByteArray("02:45:00 PM") << clock << colon << comma << 10 << Lines {"+14/45"};
    // Twelve is the exception on both sides: with AM it is hour 0, and with PM, in the next row,
    // it stays 12.
    QTest::newRow("12:15:00 AM is 00:15") << QByteArray("12:15:00 AM") << clock << colon << comma << 10 << Lines {"+0/15"};
    QTest::newRow("12:00 PM is noon") << QByteArray("12:00 PM") << clock << colon << comma << 10 << Lines {"+12/0"};
    QTest::newRow("11:59 PM") << QByteArray("11:59 PM") << clock << colon << comma << 10 << Lines {"+23/59"};
    // The letters may be upper or lower case or a mix, and they may follow the minutes directly.
    QTest::newRow("any case, no space") << QByteArray("8:30am\n8:30Pm\n1:00pM") << clock << colon << comma << 10 << Lines {"+8/30", "+20/30", "+13/0"};
    QTest::newRow("whole hour with AM") << QByteArray("8 AM") << clock << colon << comma << 10 << Lines {"+8/0"};
    QTest::newRow("no-break space before PM") << QByteArray("8:30\u00A0PM") << clock << colon << comma << 10 << Lines {"+20/30"};
    QTest::newRow("locale separator with PM") << QByteArray("8.30 PM") << clock << QByteArray(".") << comma << 10 << Lines {"+20/30"};
    // Current English time formats put a narrow no-break space before it.
    QTest::newRow("narrow no-break space before AM") << QByteArray("8:30\u202FAM") << clock << colon << comma << 10 << Lines {"+8/30"};
    QTest::newRow("narrow no-break space before PM, seconds") << QByteArray("2:45:00\u202FPM") << clock << colon << comma << 10 << Lines {"+14/45"};
    // Spaces of other widths are trimmed like the ASCII one: the figure and thin space in front,
    // the ideographic and narrow no-break space behind.
    QTest::newRow("Unicode spaces around") << QByteArray("\u2007\u2009-1:30\u3000\u202F") << clock << colon << comma << 10 << Lines {"-1/30"};
    // The minus signs of word processors and web pages.
    QTest::newRow("minus sign U+2212") << QByteArray("\u22121:30") << clock << colon << comma << 10 << Lines {"-1/30"};
    QTest::newRow("en dash U+2013") << QByteArray("\u20131:30") << clock << colon << comma << 10 << Lines {"-1/30"};
    // The second line combines two allowances, a dash for the minus and no hours, and still gives
    // minus half an hour.
    QTest::newRow("industrial minus sign") << QByteArray("\u22121,25\n\u2013,5") << industrial << colon << comma << 10 << Lines {"-1/25", "-0/50"};
    // Invisible marks around a value.
    QTest::newRow("direction marks around") << QByteArray("\u200E-1:30\u200F\n\u200F8:30\u200E") << clock << colon << comma << 10 << Lines {"-1/30", "+8/30"};
    // Some programs start a text with U+FEFF. Left in place, it would make the first line
    // unreadable.
    QTest::newRow("byte order mark in front") << QByteArray("\uFEFF8,5") << industrial << colon << comma << 10 << Lines {"+8/50"};
    // Marks and spaces may alternate, so trimming one kind and then the other once would leave
    // something in front of the sign.
    QTest::newRow("marks and spaces mixed") << QByteArray(" \u200E\u00A0\u22122:00 \u200F") << clock << colon << comma << 10 << Lines {"-2/0"};
    QTest::newRow("a mark alone is blank") << QByteArray("\u200E\n1:00") << clock << colon << comma << 10 << Lines {"keep", "+1/0"};
    // A field's text, copied from it, as the field counts it; the other
    // column's field alone counts there.
    QTest::newRow("clock field's text") << QByteArray("+_8:30") << clock << colon << comma << 10 << Lines {"+8/30"};
    // A blank cell may hold a space instead of "_". Here the space between sign and digit is
    // accepted, because the text has the six cells of a field.
    QTest::newRow("clock field's text, a space cell") << QByteArray("+ 8:30") << clock << colon << comma << 10 << Lines {"+8/30"};
    QTest::newRow("industrial field's text") << QByteArray("-_8.50\n+12.05") << industrial << colon << comma << 10 << Lines {"-8/50", "+12/5"};
    // A lone field text says by its separator which column it belongs to. The reading then carries
    // that column instead of the pasted one, which timesOf() shows by the "I".
    QTest::newRow("industrial field's text into the clock column") << QByteArray("+_8.50") << clock << colon << comma << 10 << Lines {"I+8/50"};
    QTest::newRow("clock field's text into the industrial column") << QByteArray("-08:30\n") << industrial << colon << comma << 10 << Lines {"C-8/30"};
    QTest::newRow("field's text with the locale's clock separator") << QByteArray("+_8\u2236" "30") << industrial << QByteArray("\u2236") << comma << 10 << Lines {"C+8/30"};
    // With "." as the clock separator too, the text fits a field of either column. It is then read
    // for the column pasted into, here as 8 hours and 50 minutes, so no letter appears.
    QTest::newRow("\".\" for both columns, clock") << QByteArray("+_8.50") << clock << QByteArray(".") << comma << 10 << Lines {"+8/50"};
    QTest::newRow("\".\" for both columns, industrial") << QByteArray("+_8.50") << industrial << QByteArray(".") << comma << 10 << Lines {"+8/50"};
    // clang-format on
}

void TestClipboardText::readColumn()
{
    QFETCH(QByteArray, text);
    QFETCH(Column, column);
    QFETCH(QByteArray, clockSeparator);
    QFETCH(QByteArray, decimalSeparator);
    QFETCH(int, rows);
    QFETCH(Lines, expected);
    const ColumnReading reading = timecalc::readColumn(view(text), column, view(clockSeparator),
        view(decimalSeparator), static_cast<std::size_t>(rows));
    // Checked before the times, so that a failure prints the message naming the line instead of
    // two differing lists.
    QVERIFY2(!reading.error, bytes(columnPasteMessage(reading, column)).constData());
    QCOMPARE(timesOf(reading, column), expected);
    // A reading without an error must have no message to show.
    QVERIFY(columnPasteMessage(reading, column).empty());
}

// "line" counts from 1 and includes blank lines. "lineText" is the line as a message quotes it:
// the whole line and not just the pasted cell, shortened and with unprintable characters replaced.
void TestClipboardText::readColumnErrors_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Column>("column");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("problem");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("lineText");

    const auto clock = Column::Clock;
    const auto industrial = Column::Industrial;

    QTest::newRow("clock word") << QByteArray("abc") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("abc");
    // Minutes need two digits, as "8:5" could mean 8:05 or 8:50. The good first line shows that
    // the error carries the number of its own line.
    QTest::newRow("clock 8:5") << QByteArray("8:30\n8:5") << clock << 10 << QByteArray("not a time") << 2 << QByteArray("8:5");
    QTest::newRow("clock 8:300") << QByteArray("8:300") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:300");
    QTest::newRow("clock :30") << QByteArray(":30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray(":30");
    QTest::newRow("clock 8:") << QByteArray("8:") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:");
    QTest::newRow("clock sign alone") << QByteArray("-") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("-");
    QTest::newRow("clock two signs") << QByteArray("+-8:30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("+-8:30");
    QTest::newRow("clock space inside") << QByteArray("8 :30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8 :30");
    QTest::newRow("clock industrial text") << QByteArray("8,50") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8,50");
    QTest::newRow("clock 8:30:0") << QByteArray("8:30:0") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:30:0");
    QTest::newRow("clock 100:00") << QByteArray("100:00") << clock << 10 << QByteArray("more than 99 hours") << 1 << QByteArray("100:00");
    // Read as a time, digits alone are whole hours, so this is 100 hours and not 1:00. The row
    // "digits" in pasteKind_data() shows where four digits go into the cells instead.
    QTest::newRow("clock 0100") << QByteArray("0100") << clock << 10 << QByteArray("more than 99 hours") << 1 << QByteArray("0100");
    QTest::newRow("clock 8:75") << QByteArray("1:00\n2:00\n8:75") << clock << 10 << QByteArray("more than 59 minutes") << 3 << QByteArray("8:75");
    // 60 is the first value above the limit, and the sign does not hide it.
    QTest::newRow("clock 8:60") << QByteArray("-8:60") << clock << 10 << QByteArray("more than 59 minutes") << 1 << QByteArray("-8:60");
    QTest::newRow("clock seconds") << QByteArray("8:30:15") << clock << 10 << QByteArray("seconds not zero") << 1 << QByteArray("8:30:15");
    QTest::newRow("industrial 8,") << QByteArray("8,") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("8,");
    QTest::newRow("industrial comma alone") << QByteArray(",") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray(",");
    QTest::newRow("industrial clock text") << QByteArray("8:30") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("8:30");
    QTest::newRow("industrial two separators") << QByteArray("1.000,50") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("1.000,50");
    QTest::newRow("industrial exponent") << QByteArray("8.5e0") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("8.5e0");
    QTest::newRow("industrial 100,5") << QByteArray("100,5") << industrial << 10 << QByteArray("more than 99 hours") << 1 << QByteArray("100,5");
    QTest::newRow("industrial 8,505") << QByteArray("8,505") << industrial << 10 << QByteArray("more than two decimals") << 1 << QByteArray("8,505");
    QTest::newRow("industrial 8,5001") << QByteArray("8,5001") << industrial << 10 << QByteArray("more than two decimals") << 1 << QByteArray("8,5001");
    // The problem is in the second cell, but the quoted text keeps the first cell and the tab, so
    // the line can be found in its source.
    QTest::newRow("industrial error in the second cell") << QByteArray("8:30\t8,50\n9:00\tx") << industrial << 10 << QByteArray("not a time") << 2 << QByteArray("9:00\tx");
    QTest::newRow("Arabic-Indic digits") << QByteArray("\u0668:\u0663\u0660") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("\u0668:\u0663\u0660");
    QTest::newRow("full-width digits") << QByteArray("\uFF18,\uFF15") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("\uFF18,\uFF15");
    QTest::newRow("superscript digit") << QByteArray("8:3\u2070") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:3\u2070");
    // A byte that is no UTF-8 makes the value unreadable and appears as U+FFFD, so the quoted text
    // is valid UTF-8 again.
    QTest::newRow("invalid UTF-8 byte") << QByteArray("8:30\xff") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:30\uFFFD");
    // The sequence lacks its third byte. Both bytes that are there get a U+FFFD of their own.
    QTest::newRow("cut UTF-8 sequence") << QByteArray("8,5\xe2\x82") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("8,5\uFFFD\uFFFD");
    QTest::newRow("overlong UTF-8 for a digit") << QByteArray("8:3\xc0\xb0") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:3\uFFFD\uFFFD");
    // The literal is in two parts because a hex escape takes every hex digit that follows, so
    // "\x808" would be one escape. The encoded surrogate is invalid and gives three replacements.
    QTest::newRow("UTF-8 surrogate") << QByteArray("\xed\xa0\x80" "8") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("\uFFFD\uFFFD\uFFFD8");
    // Escape, delete, U+0085, U+2028 and U+202E could break up or reorder a message, so each
    // becomes U+FFFD. The tab stays, as it is what separates the cells.
    QTest::newRow("control characters replaced, tab kept") << QByteArray("\x1b[1m\t8:30\x7f\u0085\u2028\u202E") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("\uFFFD[1m\t8:30\uFFFD\uFFFD\uFFFD\uFFFD");
    // An octal escape ends after three digits, so the literal is "8:3", a NUL and "0". The
    // explicit length of 5 keeps the constructor from stopping at the NUL.
    QTest::newRow("NUL byte") << QByteArray("8:3\0000", 5) << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:3\uFFFD0");
    QTest::newRow("40 characters are not cut") << repeated("x", 40) << clock << 10 << QByteArray("not a time") << 1 << repeated("x", 40);
    // The limit is 40 characters with the ellipsis included: 41 leave 39 and "…".
    QTest::newRow("41 characters are cut") << repeated("x", 41) << clock << 10 << QByteArray("not a time") << 1 << repeated("x", 39) + "…";
    // The limit counts characters, not bytes. Fifty "ä" are 100 bytes, and the cut leaves 39 whole
    // ones.
    QTest::newRow("cut between two-byte characters") << repeated("ä", 50) << clock << 10 << QByteArray("not a time") << 1 << repeated("ä", 39) + "…";
    QTest::newRow("too many lines") << QByteArray("1\n2\n3\n4:00\n5") << clock << 3 << QByteArray("no row left") << 4 << QByteArray("4:00");
    // Blank lines use up their place once a time follows them: "5:00" would need a fifth row.
    QTest::newRow("too many lines after blank ones") << QByteArray("1\n\n\n \n5:00") << clock << 2 << QByteArray("no row left") << 5 << QByteArray("5:00");
    QTest::newRow("too many lines, industrial cell") << QByteArray("1\t1\n2\t\n3\t3") << industrial << 1 << QByteArray("no row left") << 3 << QByteArray("3\t3");
    QTest::newRow("no rows at all") << QByteArray("8:30") << clock << 0 << QByteArray("no row left") << 1 << QByteArray("8:30");
    QTest::newRow("first error wins over a later one") << QByteArray("1\n8:75\nabc\n4\n5") << clock << 3 << QByteArray("more than 59 minutes") << 2 << QByteArray("8:75");
    QTest::newRow("13 PM") << QByteArray("13:00 PM") << clock << 10 << QByteArray("not 12-hour clock") << 1 << QByteArray("13:00 PM");
    QTest::newRow("0 AM") << QByteArray("0:30 AM") << clock << 10 << QByteArray("not 12-hour clock") << 1 << QByteArray("0:30 AM");
    // The range from 1 to 12 is judged before the limit of 99 hours, so the 12-hour problem is the
    // one reported.
    QTest::newRow("100 PM") << QByteArray("100:00 PM") << clock << 10 << QByteArray("not 12-hour clock") << 1 << QByteArray("100:00 PM");
    QTest::newRow("minus with AM") << QByteArray("1:00\n-8:30 AM") << clock << 10 << QByteArray("sign with AM/PM") << 2 << QByteArray("-8:30 AM");
    QTest::newRow("plus with PM") << QByteArray("+8:30 PM") << clock << 10 << QByteArray("sign with AM/PM") << 1 << QByteArray("+8:30 PM");
    QTest::newRow("seconds with PM") << QByteArray("02:45:15 PM") << clock << 10 << QByteArray("seconds not zero") << 1 << QByteArray("02:45:15 PM");
    QTest::newRow("minutes above 59 with PM") << QByteArray("2:75 PM") << clock << 10 << QByteArray("more than 59 minutes") << 1 << QByteArray("2:75 PM");
    QTest::newRow("AM alone") << QByteArray("AM") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("AM");
    QTest::newRow("A M apart") << QByteArray("8:30 A M") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8:30 A M");
    QTest::newRow("AM in the industrial column") << QByteArray("8,5 AM") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("8,5 AM");
    QTest::newRow("two minus signs") << QByteArray("\u2212\u22121:30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("\u2212\u22121:30");
    QTest::newRow("em dash is no minus") << QByteArray("\u20141:30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("\u20141:30");
    // A mark within a value is not trimmed. It cannot be seen, so the quoted text gives its code;
    // otherwise the line would look like a correct 8:30.
    QTest::newRow("a mark inside is shown by its code") << QByteArray("8\u200E:30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("8<U+200E>:30");
    // These marks would be stripped from a readable value, but once the value fails they are shown
    // with it.
    QTest::newRow("marks around an unread value shown") << QByteArray("\uFEFF\u200Fabc\u200E") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("<U+FEFF><U+200F>abc<U+200E>");
    QTest::newRow("a zero-width space is no white space") << QByteArray("\u200B8:30") << clock << 10 << QByteArray("not a time") << 1 << QByteArray("<U+200B>8:30");
    // "<U+200B>" is eight characters long and still counts as one, so 41 marks leave 39 codes and
    // the ellipsis.
    QTest::newRow("a shown code counts as one character") << repeated("\u200B", 41) << clock << 10 << QByteArray("not a time") << 1 << repeated("<U+200B>", 39) + "…";
    // For a line beyond the free rows the missing row is the problem reported, even where its text
    // is no time either.
    QTest::newRow("first error wins over rows") << QByteArray("1\n2\nabc") << clock << 2 << QByteArray("no row left") << 3 << QByteArray("abc");
    // pasteKind_data() sends this text to the cells. Read as a time, it loses its space and is 830
    // hours.
    QTest::newRow("digits with a space are no cells") << QByteArray("0830 ") << clock << 10 << QByteArray("more than 99 hours") << 1 << QByteArray("0830 ");
    // A field's unfinished text, refused as the field's check refuses it.
    QTest::newRow("unfinished field's text") << QByteArray("+1_:__") << clock << 10 << QByteArray("unfinished entry") << 1 << QByteArray("+1_:__");
    // The minutes or hundredths alone do not make an entry: the units of the hours have to be
    // filled too.
    QTest::newRow("unfinished, hour units blank") << QByteArray("+__.50") << industrial << 10 << QByteArray("unfinished entry") << 1 << QByteArray("+__.50");
    // The last cell is the difference from the next row: with a space there the text is expected
    // as no time, with "_" as an unfinished entry of the other column.
    QTest::newRow("unfinished, other column") << QByteArray("-08:3 ") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("-08:3 ");
    QTest::newRow("unfinished, other column, blank") << QByteArray("-08:3_") << industrial << 10 << QByteArray("unfinished entry") << 1 << QByteArray("-08:3_");
    QTest::newRow("field's text above 59 minutes") << QByteArray("+08:75") << clock << 10 << QByteArray("more than 59 minutes") << 1 << QByteArray("+08:75");
    // The other column's field text counts when it is the whole paste. Among several lines it is
    // refused, since one reading has a single column.
    QTest::newRow("other column's field text among lines") << QByteArray("1:00\n+_8.50") << clock << 10 << QByteArray("not a time") << 2 << QByteArray("+_8.50");
    // With these separators a field has ":" or "." in its fourth cell, so a comma there makes it
    // neither column's text.
    QTest::newRow("a field's text of no column") << QByteArray("+_8,50") << industrial << 10 << QByteArray("not a time") << 1 << QByteArray("+_8,50");
    // clang-format on
}

void TestClipboardText::readColumnErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(Column, column);
    QFETCH(int, rows);
    QFETCH(QByteArray, problem);
    QFETCH(int, line);
    QFETCH(QByteArray, lineText);
    const ColumnReading reading =
        timecalc::readColumn(view(text), column, ":", ",", static_cast<std::size_t>(rows));
    // Stops with a clear failure here, because the lines below dereference the error.
    if (!reading.error)
        QFAIL("the text was read without an error");
    // A failed reading gives no times at all, not even those of the good lines before the error,
    // so a caller cannot paste half a column.
    QVERIFY(reading.times.empty());
    const PasteError &error = *reading.error;
    QCOMPARE(problemName(error.problem), problem);
    QCOMPARE(error.line, static_cast<std::size_t>(line));
    QCOMPARE(bytes(error.lineText), lineText);
    // The error hands back the number of rows it was given, which the message about missing rows
    // needs for its wording.
    QCOMPARE(error.rowsAvailable, static_cast<std::size_t>(rows));
}

// A number that the locale writes with its group separator is refused, never
// read as hours: "2.000" is two thousand in German, and a German spreadsheet
// shows it so. Where the separator groups no digits it is the decimal one.
void TestClipboardText::groupSeparator_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decimalSeparator");
    QTest::addColumn<QByteArray>("groupSeparator");
    QTest::addColumn<Lines>("expected");
    QTest::addColumn<QByteArray>("message"); // empty: read

    // Stands for "no message" and so marks the rows whose text is read.
    const QByteArray read;
    // Builds the whole message for a refused number, so a row states its text once more as it must
    // be quoted.
    const auto grouped = [](const QByteArray &text) {
        return "„" + text + "“ ist keine gültige Industriezeit: eine Zahl mit Tausendertrennzeichen. Es wurde nichts eingefügt.";
    };
    QTest::newRow("de_DE 2.000") << QByteArray("2.000") << QByteArray(",") << QByteArray(".") << Lines {} << grouped("2.000");
    // The mirror image of the German row: here the comma groups and the point would be the decimal
    // separator.
    QTest::newRow("en_US 2,000") << QByteArray("2,000") << QByteArray(".") << QByteArray(",") << Lines {} << grouped("2,000");
    // U+202F is trimmed as white space around a value, but between digits it has to be recognised
    // as the group separator. It also takes three bytes.
    QTest::newRow("fr_FR 2 000") << QByteArray("2\u202F000") << QByteArray(",") << QByteArray("\u202F") << Lines {} << grouped("2\u202F000");
    QTest::newRow("de_CH 2’000") << QByteArray("2’000") << QByteArray(".") << QByteArray("’") << Lines {} << grouped("2’000");
    QTest::newRow("de_DE -1.500") << QByteArray("-1.500") << QByteArray(",") << QByteArray(".") << Lines {} << grouped("-1.500");
    // Refused as a grouped number, not as more than 99 hours, so the message names the cause.
    QTest::newRow("de_DE 100.000") << QByteArray("100.000") << QByteArray(",") << QByteArray(".") << Lines {} << grouped("100.000");
    QTest::newRow("de_DE 2,000") << QByteArray("2,000") << QByteArray(",") << QByteArray(".") << Lines {"+2/0"} << read;
    // A group has exactly three digits. With two behind it, or four as in the next row, the point
    // is taken as the decimal separator.
    QTest::newRow("de_DE 2.00") << QByteArray("2.00") << QByteArray(",") << QByteArray(".") << Lines {"+2/0"} << read;
    QTest::newRow("de_DE 2.0000") << QByteArray("2.0000") << QByteArray(",") << QByteArray(".") << Lines {"+2/0"} << read;
    // Three digits follow, but none stands before the point, so there is nothing to group and the
    // value is half an hour.
    QTest::newRow("de_DE .500") << QByteArray(".500") << QByteArray(",") << QByteArray(".") << Lines {"+0/50"} << read;
    QTest::newRow("en_US 2.000") << QByteArray("2.000") << QByteArray(".") << QByteArray(",") << Lines {"+2/0"} << read;
    QTest::newRow("fr_FR 2.000") << QByteArray("2.000") << QByteArray(",") << QByteArray("\u202F") << Lines {"+2/0"} << read;
    // The comma already separates decimals, so the point leaves a text that is no industrial
    // value. The message is the plain one, without the remark about grouping.
    QTest::newRow("de_DE 1.000,50") << QByteArray("1.000,50") << QByteArray(",") << QByteArray(".")  << Lines {}
        << QByteArray("„1.000,50“ ist keine gültige Industriezeit. Es wurde nichts eingefügt.");
    // clang-format on
}

void TestClipboardText::groupSeparator()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decimalSeparator);
    QFETCH(QByteArray, groupSeparator);
    QFETCH(Lines, expected);
    QFETCH(QByteArray, message);
    const Column column = Column::Industrial;
    // The last argument is the group separator, which the other calls in these tests leave out.
    // The clock separator has no influence on the values in these rows.
    const ColumnReading reading = timecalc::readColumn(
        view(text), column, ":", view(decimalSeparator), 10, view(groupSeparator));
    // A refused text has no times, so for those rows this compares two empty lists, and the
    // message check below tells the cases apart.
    QCOMPARE(timesOf(reading, column), expected);
    QCOMPARE(bytes(columnPasteMessage(reading, column)), message);
}

// Clipboards as LibreOffice Calc 7.4 writes them (German and English),
// read for either column: a column exactly, and a single cell like a line
// of a column, with or without the line end.
void TestClipboardText::calcClipboards_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Column>("column");
    QTest::addColumn<Lines>("expected");
    QTest::addColumn<QByteArray>("problem"); // empty: read

    const auto clock = Column::Clock;
    const auto industrial = Column::Industrial;
    const QByteArray read;

    QTest::newRow("times with seconds") << QByteArray("08:30:00\n07:45:00\n-1:15\n00:30:00\n") << clock << Lines {"+8/30", "+7/45", "-1/15", "+0/30"} << read;
    QTest::newRow("times over a day") << QByteArray("25:30:00\n99:59:00\n48:00:00\n-30:15:00\n") << clock << Lines {"+25/30", "+99/59", "+48/0", "-30/15"} << read;
    // The same bytes are read for both columns in the two rows below, so the choice of column
    // alone makes the difference.
    const QByteArray german("08:30:00\t1,5\n07:45:00\t2,25\n-1:15\t-0,75\n");
    QTest::newRow("German rows, clock") << german << clock << Lines {"+8/30", "+7/45", "-1/15"} << read;
    QTest::newRow("German rows, industrial") << german << industrial << Lines {"+1/50", "+2/25", "-0/75"} << read;
    // The last line is a tab by itself. It gives a "keep" in both columns, and the line end behind
    // it adds no fifth row.
    const QByteArray gaps("08:30:00\t8,5\n\t1,25\n07:45:00\t\n\t\n");
    QTest::newRow("empty cells, clock") << gaps << clock << Lines {"+8/30", "keep", "+7/45", "keep"} << read;
    QTest::newRow("empty cells, industrial") << gaps << industrial << Lines {"+8/50", "+1/25", "keep", "keep"} << read;
    // A negative time stands without AM between two lines with a day period, so each line has to
    // be judged for itself.
    const QByteArray english("08:30:00 AM\t8.5\n-01:15:00\t-1.25\n02:45:00 PM\t14.75\n");
    QTest::newRow("English rows, clock") << english << clock << Lines {"+8/30", "-1/15", "+14/45"} << read;
    QTest::newRow("English rows, industrial") << english << industrial << Lines {"+8/50", "-1/25", "+14/75"} << read;
    // The value is refused and not rounded to 7,33, as rounding would change the time without a
    // word.
    QTest::newRow("a third of an hour") << QByteArray("7,33333333333333") << industrial << Lines {} << QByteArray("more than two decimals");
    // Runs the same single cells twice, without and with the line end, and expects the same
    // result.
    for (const QByteArray &end : {QByteArray(), QByteArray("\n")}) {
        // The row name needs a suffix to tell the two passes apart. The doubled backslash prints
        // "\n" as two characters instead of breaking the name.
        const QByteArray tail = end.isEmpty() ? QByteArray() : QByteArray(" and \\n");
        QTest::addRow("8,5%s", tail.constData()) << "8,5" + end << industrial << Lines {"+8/50"} << read;
        QTest::addRow("8%s", tail.constData()) << "8" + end << industrial << Lines {"+8/0"} << read;
        QTest::addRow("02:45:00 PM%s", tail.constData()) << "02:45:00 PM" + end << clock << Lines {"+14/45"} << read;
        QTest::addRow("12:15:00 AM%s", tail.constData()) << "12:15:00 AM" + end << clock << Lines {"+0/15"} << read;
        QTest::addRow("08:30:15%s", tail.constData()) << "08:30:15" + end << clock << Lines {} << QByteArray("seconds not zero");
        QTest::addRow("100:00%s", tail.constData()) << "100:00" + end << clock << Lines {} << QByteArray("more than 99 hours");
        QTest::addRow("1:5%s", tail.constData()) << "1:5" + end << clock << Lines {} << QByteArray("not a time");
    }
    // clang-format on
}

void TestClipboardText::calcClipboards()
{
    QFETCH(QByteArray, text);
    QFETCH(Column, column);
    QFETCH(Lines, expected);
    QFETCH(QByteArray, problem);
    // The comma is the decimal separator for the English rows as well; their points are read all
    // the same.
    const ColumnReading reading = timecalc::readColumn(view(text), column, ":", ",", 10);
    // Comparing the problem before the times makes an unexpected error show by its name.
    QCOMPARE(reading.error ? problemName(reading.error->problem) : QByteArray(), problem);
    QCOMPARE(timesOf(reading, column), expected);
}

// The rows' private text: written as the rows count and read back as
// written; anything else, or more rows than fit, is not read at all.
void TestClipboardText::privateRows_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plain"); // beside it on the clipboard
    QTest::addColumn<int>("rows");
    QTest::addColumn<Lines>("expected"); // "C+8/30"
    QTest::addColumn<bool>("read");

    // What the two counted rows of the first case write as plain text. Minus one hundredth is 0.6
    // minutes, which rounds to the "-00:01" beside it.
    const QByteArray two("08:30\t8,50\n-00:01\t-0,01\n");
    QTest::newRow("clock and industrial") << QByteArray("C+8:30\nI-0:1\n") << two << 10 << Lines {"C+8/30", "I-0/1"} << true;
    // "8,5" is the same time as "8,50" but not what the rows would write. The private text is
    // ignored then, because the two do not belong together.
    QTest::newRow("beside another plain text") << QByteArray("C+8:30\nI-0:1\n") << QByteArray("08:30\t8,5\n-00:01\t-0,01\n") << 10 << Lines {} << false;
    QTest::newRow("beside the plain text of another separator") << QByteArray("C+8:30\nI-0:1\n") << QByteArray("08:30\t8.50\n-00:01\t-0.01\n") << 10 << Lines {} << false;
    // An empty private text is a valid reading of no rows, which differs from a text that is not
    // read: a value is there, and it holds an empty list.
    QTest::newRow("nothing copied") << QByteArray("") << QByteArray("") << 10 << Lines {} << true;
    QTest::newRow("exactly the rows") << QByteArray("C+1:0\nC+2:0\n") << QByteArray("01:00\t1,00\n02:00\t2,00\n") << 2 << Lines {"C+1/0", "C+2/0"} << true;
    // Two rows do not fit into one, and nothing is read, not even the first.
    QTest::newRow("more rows than fit") << QByteArray("C+1:0\nC+2:0\n") << QByteArray("01:00\t1,00\n02:00\t2,00\n") << 1 << Lines {} << false;
    // The letter decides the limit of the part: 99 is valid behind "I", while 60 behind "C" is
    // refused below.
    QTest::newRow("99 hundredths") << QByteArray("I+99:99\n") << QByteArray("99:59\t99,99\n") << 10 << Lines {"I+99/99"} << true;
    // The final line end is required, so a text that was cut off there is not taken for a complete
    // one.
    QTest::newRow("no final line end") << QByteArray("C+8:30") << QByteArray("08:30\t8,50\n") << 10 << Lines {} << false;
    QTest::newRow("60 minutes") << QByteArray("C+8:60\n") << QByteArray("08:60\t9,00\n") << 10 << Lines {} << false;
    QTest::newRow("100 hours") << QByteArray("I+100:0\n") << QByteArray("100:00\t100,00\n") << 10 << Lines {} << false;
    QTest::newRow("no sign") << QByteArray("C8:30\n") << QByteArray("08:30\t8,50\n") << 10 << Lines {} << false;
    QTest::newRow("other column") << QByteArray("X+8:30\n") << QByteArray("08:30\t8,50\n") << 10 << Lines {} << false;
    QTest::newRow("white space") << QByteArray("C+8: 30\n") << QByteArray("08:30\t8,50\n") << 10 << Lines {} << false;
    QTest::newRow("a spreadsheet's text") << QByteArray("08:30\t8,50\n") << QByteArray("08:30\t8,50\n") << 10 << Lines {} << false;
    // clang-format on
}

void TestClipboardText::privateRows()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plain);
    QFETCH(int, rows);
    QFETCH(Lines, expected);
    QFETCH(bool, read);
    const auto counted =
        readRowsPrivateText(view(text), view(plain), ",", static_cast<std::size_t>(rows));
    QCOMPARE(counted.has_value(), read);
    // For a refused text the comparison above was the whole test; there is no value to look at.
    if (!counted)
        return;
    Lines lines;
    for (const TimeRows::CountedTime &row : *counted)
        lines << QByteArray(row.column == Column::Clock ? "C" : "I") +
                (row.time.negative ? "-" : "+") + QByteArray::number(row.time.hours) + "/" +
                QByteArray::number(row.time.part);
    QCOMPARE(lines, expected);

    // What the rows write for what they count reads back as the same rows.
    TimeRows model;
    // The rows go into an empty model from the first row on. Both texts written from it must equal
    // the input byte for byte, the plain one with the same decimal separator.
    model.pasteRows(0, *counted);
    QCOMPARE(bytes(rowsPrivateText(model)), text);
    QCOMPARE(bytes(rowsCopyText(model, ",")), plain);
}

// The three kinds of line end are spread over the rows, so each is tested over a whole column
// without multiplying the cases.
void TestClipboardText::copiedTimesPasteBack_data()
{
    QTest::addColumn<Column>("column");
    QTest::addColumn<QByteArray>("decimalSeparator");
    QTest::addColumn<QByteArray>("lineEnd");

    QTest::newRow("clock, \\n") << Column::Clock << QByteArray(",") << QByteArray("\n");
    QTest::newRow("industrial with comma, \\r\\n")
        << Column::Industrial << QByteArray(",") << QByteArray("\r\n");
    QTest::newRow("industrial with point, \\r")
        << Column::Industrial << QByteArray(".") << QByteArray("\r");
    QTest::newRow("industrial with Arabic separator, \\n")
        << Column::Industrial << ArabicComma << QByteArray("\n");
}

// Every time a field can hold, copied with both signs into one column text,
// reads back as itself; the zero that lost its "-" reads as plus.
void TestClipboardText::copiedTimesPasteBack()
{
    QFETCH(Column, column);
    QFETCH(QByteArray, decimalSeparator);
    QFETCH(QByteArray, lineEnd);
    // A clock hour has 60 parts and an industrial one 100, so the text has 12000 or 20000 lines
    // with both signs.
    const int parts = column == Column::Clock ? 60 : 100;

    std::string text;
    Lines expected;
    for (const bool negative : {false, true}) {
        for (int hours = 0; hours <= 99; ++hours) {
            for (int part = 0; part < parts; ++part) {
                text += column == Column::Clock
                    ? timecalc::clockCopyText(negative, hours, part)
                    : timecalc::decimalCopyText(negative, hours, part, view(decimalSeparator));
                text += lineEnd.toStdString();
                // The copy of minus zero has no "-", so the second pass has to expect a plus
                // there.
                const bool minus = negative && (hours != 0 || part != 0);
                expected << QByteArray(minus ? "-" : "+") + QByteArray::number(hours) + "/" +
                        QByteArray::number(part);
            }
        }
    }
    // As many rows are free as times were written. The text ends with a line end, so this also
    // shows that it adds no line.
    const ColumnReading reading = timecalc::readColumn(
        text, column, ":", view(decimalSeparator), static_cast<std::size_t>(expected.size()));
    QVERIFY2(!reading.error, bytes(columnPasteMessage(reading, column)).constData());
    QCOMPARE(timesOf(reading, column), expected);
}

void TestClipboardText::largeText_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Column>("column");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArray>("problem");
    QTest::addColumn<int>("line");

    const int million = 1000000;
    QTest::newRow("a million lines for a million rows") << repeated("8:30\n", million) << Column::Clock << million << million << QByteArray() << 0;
    QTest::newRow("a million lines for ten rows") << repeated("8,5\r\n", million) << Column::Industrial << 10 << 0 << QByteArray("no row left") << 11;
    // The blank lines need no row however many there are, and the ten times are kept.
    QTest::newRow("a million blank lines beyond the rows") << repeated("1\n", 10) + repeated(" \t\r\n", million) << Column::Clock << 10 << 10 << QByteArray() << 0;
    // The industrial cell between the first two tabs is empty, which gives one "keep" and so one
    // entry.
    QTest::newRow("a million tabs in a line") << "8:30" + repeated("\t", million) << Column::Industrial << 10 << 1 << QByteArray() << 0;
    // The number is far too large for an integer. It must be reported as too many hours and not
    // wrap round to something that fits.
    QTest::newRow("a megabyte of hour digits") << repeated("9", million) + ":00" << Column::Clock << 10 << 0 << QByteArray("more than 99 hours") << 1;
    // The counterpart with zeros: the length is the same, but the value is 8 hours and is read.
    QTest::newRow("a megabyte of leading zeros") << repeated("0", million) + "8:30" << Column::Clock << 10 << 1 << QByteArray() << 0;
    QTest::newRow("a megabyte of zero decimals") << "8," + repeated("0", million) << Column::Industrial << 10 << 1 << QByteArray() << 0;
    QTest::newRow("a megabyte of invalid bytes") << repeated("\xff", million) << Column::Clock << 10 << 0 << QByteArray("not a time") << 1;
    // Each no-break space takes two bytes, so a megabyte has to be trimmed on either side of the
    // time.
    QTest::newRow("a megabyte of no-break spaces") << repeated("\u00A0", million / 2) + "-1:15" + repeated("\u00A0", million / 2) << Column::Clock << 10 << 1 << QByteArray() << 0;
    // clang-format on
}

// Megabytes are read in one pass. A million lines take a fraction of a second
// optimised and several seconds in an unoptimised sanitizer build on a busy
// machine; a reading that copied the rest of the text or the times read so
// far for each line would take many minutes either way.
void TestClipboardText::largeText()
{
    QFETCH(QByteArray, text);
    QFETCH(Column, column);
    QFETCH(int, rows);
    QFETCH(int, times);
    QFETCH(QByteArray, problem);
    QFETCH(int, line);

    QElapsedTimer timer;
    // The measured span includes the message, so slow cutting of a long line would show as well.
    timer.start();
    const ColumnReading reading =
        timecalc::readColumn(view(text), column, ":", ",", static_cast<std::size_t>(rows));
    const std::string message = columnPasteMessage(reading, column);
    // The bound is far above what a single pass needs; it is there to catch work that grows with
    // the square of the text.
    QVERIFY2(timer.elapsed() < 60000, QByteArray::number(timer.elapsed()).constData());

    // Rows left as they are count here too, as they have an empty entry in the list.
    QCOMPARE(reading.times.size(), static_cast<std::size_t>(times));
    if (problem.isEmpty()) {
        QVERIFY(!reading.error);
        return;
    }
    if (!reading.error)
        QFAIL("the text was read without an error");
    const PasteError &error = *reading.error;
    QCOMPARE(problemName(error.problem), problem);
    QCOMPARE(error.line, static_cast<std::size_t>(line));
    // The line is cut for the message, which stays short and valid UTF-8.
    QVERIFY(message.size() < 300);
    QVERIFY(QUtf8StringView(message).isValidUtf8());
}

// The expected texts are complete messages, so a change of wording, quotes or punctuation in the
// program has to be repeated here.
void TestClipboardText::message_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Column>("column");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("expected");

    const auto clock = Column::Clock;
    const auto industrial = Column::Industrial;

    // With two lines in the text, the message names the number of the line and puts its text in
    // brackets.
    QTest::newRow("not a clock time") << QByteArray("8:30\nabc") << clock << 10
        << QByteArray("Zeile 2 („abc“) ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("not an industrial time") << QByteArray("8:30\n1") << industrial << 10
        << QByteArray("Zeile 1 („8:30“) ist keine gültige Industriezeit. Es wurde nichts eingefügt.");
    // A text of one line is named by its text alone.
    QTest::newRow("one line, more than 59 minutes") << QByteArray("8:75") << clock << 10
        << QByteArray("„8:75“ ist keine gültige Uhrzeit: mehr als 59 Minuten. Es wurde nichts eingefügt.");
    // The closing line end makes no second line, so the message still has no line number.
    QTest::newRow("one line with its line end") << QByteArray("8:30\n") << industrial << 10
        << QByteArray("„8:30“ ist keine gültige Industriezeit. Es wurde nichts eingefügt.");
    QTest::newRow("one line with a tab") << QByteArray("8:30\tacht") << industrial << 10
        << QByteArray("„8:30\tacht“ ist keine gültige Industriezeit. Es wurde nichts eingefügt.");
    QTest::newRow("a third of an hour") << QByteArray("7,33333333333333") << industrial << 10
        << QByteArray("„7,33333333333333“ ist keine gültige Industriezeit: mehr als zwei Nachkommastellen. Es wurde nichts eingefügt.");
    QTest::newRow("13 PM") << QByteArray("13:00 PM") << clock << 10
        << QByteArray("„13:00 PM“ ist keine gültige Uhrzeit: mit AM oder PM gehen die Stunden von 1 bis 12. Es wurde nichts eingefügt.");
    QTest::newRow("sign with AM") << QByteArray("1:00\n-1:00 AM") << clock << 10
        << QByteArray("Zeile 2 („-1:00 AM“) ist keine gültige Uhrzeit: eine Uhrzeit mit AM oder PM hat kein Vorzeichen. Es wurde nichts eingefügt.");
    QTest::newRow("an invisible mark shown") << QByteArray("\u200Eacht") << clock << 10
        << QByteArray("„<U+200E>acht“ ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("more than 59 minutes") << QByteArray("1\n2\n8:75") << clock << 10
        << QByteArray("Zeile 3 („8:75“) ist keine gültige Uhrzeit: mehr als 59 Minuten. Es wurde nichts eingefügt.");
    QTest::newRow("more than 99 hours, clock") << QByteArray("120:00") << clock << 10
        << QByteArray("„120:00“ ist keine gültige Uhrzeit: mehr als 99 Stunden. Es wurde nichts eingefügt.");
    QTest::newRow("more than 99 hours, industrial") << QByteArray("120,5") << industrial << 10
        << QByteArray("„120,5“ ist keine gültige Industriezeit: mehr als 99 Stunden. Es wurde nichts eingefügt.");
    QTest::newRow("more than two decimals") << QByteArray("8,125") << industrial << 10
        << QByteArray("„8,125“ ist keine gültige Industriezeit: mehr als zwei Nachkommastellen. Es wurde nichts eingefügt.");
    QTest::newRow("seconds") << QByteArray("8:30:15") << clock << 10
        << QByteArray("„8:30:15“ ist keine gültige Uhrzeit: Sekunden müssen „00“ sein. Es wurde nichts eingefügt.");
    // This wording names how many rows are free. The two rows below have a wording of their own
    // for one free row and for none.
    QTest::newRow("too many lines") << QByteArray("1\n2\n3\n4\n5") << clock << 4
        << QByteArray("Zeile 5 („5“) passt nicht mehr hinein: Ab diesem Feld sind nur noch 4 Zeilen frei. Es wurde nichts eingefügt.");
    QTest::newRow("too many lines for one row") << QByteArray("1\t1\n2\t2") << industrial << 1
        << QByteArray("Zeile 2 („2\t2“) passt nicht mehr hinein: Ab diesem Feld ist nur noch eine Zeile frei. Es wurde nichts eingefügt.");
    QTest::newRow("no row") << QByteArray("1") << clock << 0
        << QByteArray("„1“ passt nicht mehr hinein: Ab diesem Feld ist keine Zeile frei. Es wurde nichts eingefügt.");
    // The cut keeps 39 characters, "abc" and 36 zeros, and the ellipsis is the fortieth.
    QTest::newRow("long line cut") << "abc" + repeated("0", 100) << clock << 10
        << "„abc" + repeated("0", 36) + "…“ ist keine gültige Uhrzeit. Es wurde nichts eingefügt.";
    // U+2028 does not end a line when the text is read, but it could break the line in a message
    // box, so it is replaced.
    QTest::newRow("line with a line separator stays one line") << QByteArray("8\u2028:30") << clock << 10
        << QByteArray("„8\uFFFD:30“ ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("unfinished field's text") << QByteArray("+1_:__") << clock << 10
        << QByteArray("„+1_:__“ ist keine gültige Uhrzeit: die Eingabe ist unvollständig. Es wurde nichts eingefügt.");
    // clang-format on
}

void TestClipboardText::message()
{
    QFETCH(QByteArray, text);
    QFETCH(Column, column);
    QFETCH(int, rows);
    QFETCH(QByteArray, expected);
    const ColumnReading reading =
        timecalc::readColumn(view(text), column, ":", ",", static_cast<std::size_t>(rows));
    QCOMPARE(bytes(columnPasteMessage(reading, column)), expected);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The class is
// defined in a source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
