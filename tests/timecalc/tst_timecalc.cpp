// SPDX-License-Identifier: GPL-3.0-or-later

// Tests of the time arithmetic: number rules, text operations, row
// conversions and column totals.

#include "timecalc/timecalc.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace timecalc;

namespace {

// The data columns hold QByteArray, so std::string results go through here before QCOMPARE, which
// needs the same type on both sides.
QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// The display text a clock field shows for a field text: cells filled from the
// right, blank cells as "_".
std::string displayOf(char sign, std::string fieldText)
{
    // The min keeps the unsigned subtraction from wrapping when the text is longer than four
    // characters. "830" gets one blank in front and becomes " 830"; a text of four or more
    // characters is left as it is.
    fieldText.insert(0, 4 - std::min<std::size_t>(fieldText.size(), 4), ' ');
    for (char &cell : fieldText) {
        // Blanks inside the text count as empty cells too, not just those added in front: "08 5"
        // becomes "08_5".
        if (cell == ' ')
            cell = '_';
    }
    // The text has at least four characters by now, so both substr calls stay in range. For '+'
    // and "830" the result is "+_8:30"; characters after the fourth would be dropped.
    return std::string(1, sign) + fieldText.substr(0, 2) + ":" + fieldText.substr(2, 2);
}

// Independent reading of the integer grammar: spaces, one optional sign, then
// only digits, within 32 bits.
std::optional<std::int32_t> expectedInt(const std::string &text)
{
    std::size_t index = 0;
    // Only the space character is skipped, so a tab falls through to the digit loop and is
    // refused.
    while (index < text.size() && text[index] == ' ')
        ++index;
    long long sign = 1;
    // One sign at most is consumed here. A second one, or a space after the sign, reaches the
    // digit loop and makes the text invalid.
    if (index < text.size() && (text[index] == '+' || text[index] == '-'))
        sign = text[index++] == '-' ? -1 : 1;
    // Nothing left at this point means the text was empty, only spaces, or a sign without digits.
    // Without this check the loop below would not run and such texts would read as 0.
    if (index == text.size())
        return std::nullopt;
    long long value = 0;
    for (; index < text.size(); ++index) {
        if (text[index] < '0' || text[index] > '9')
            return std::nullopt;
        value = value * 10 + (text[index] - '0');
    }
    // The cast does not check the range, so callers have to pass short texts. The ones from
    // parseAgreesOnShortTexts have at most three characters, which keeps the value between -99 and
    // 999.
    return static_cast<std::int32_t>(sign * value);
}

// A fallback that no row expects as a parsed value, so returning it can only mean that the text
// was refused. Plain min() would not do, because "-2147483648" is a valid text with exactly that
// value.
constexpr std::int32_t Sentinel = std::numeric_limits<std::int32_t>::min() + 7;

// The strict reading, with a refusal as no value.
std::optional<std::int32_t> strictIntOf(const std::string &text)
{
    // Only EConvertError counts as a refusal; another exception type would pass through and fail
    // the test run.
    try {
        return toIntStrict(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

} // namespace

// Qt Test calls the private slots by itself: a slot with a matching _data slot runs once for each
// row that the latter adds, the others run once. Several slots bear the name of the function they
// test, and inside the class the member name hides the one from the using directive. Calls to
// those functions therefore need the timecalc:: prefix, while names such as toIntOr or truncOf do
// not.
class TestTimecalc : public QObject
{
    Q_OBJECT

private slots:
    void fixedPointText_data();
    void fixedPointText();
    void formatFixed_data();
    void formatFixed();
    void twoDigitText_data();
    void twoDigitText();
    void parse_data();
    void parse();
    void parseAgreesOnShortTexts();
    void truncAndFrac();
    void position_data();
    void position();
    void substring_data();
    void substring();
    void replaceAll_data();
    void replaceAll();
    void normalToDecimal_data();
    void normalToDecimal();
    void decimalToNormal_data();
    void decimalToNormal();
    void everyFourDigitText();
    void masks_data();
    void masks();
    void readNormal_data();
    void readNormal();
    void totals_data();
    void totals();
};

void TestTimecalc::fixedPointText_data()
{
    // clang-format off
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("separator");
    // Rows must stream their values in column order and with exactly these types. The texts are
    // wrapped in QByteArray because Qt Test stores a bare string literal as QString, which would
    // not match the column.
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("0") << 0.0 << '.' << QByteArray("0.00");
    QTest::newRow("-0") << -0.0 << '.' << QByteArray("0.00");
    QTest::newRow("0.5") << 0.5 << '.' << QByteArray("0.50");
    QTest::newRow("1/60") << 1.0 / 60 << '.' << QByteArray("0.02");
    // 0.125 has an exact binary form, so this is a real tie. Rounding half to even would give 0.12
    // here.
    QTest::newRow("0.125 tie away from zero") << 0.125 << '.' << QByteArray("0.13");
    QTest::newRow("-0.125 tie away from zero") << -0.125 << '.' << QByteArray("-0.13");
    // Both kept decimals are 0 before rounding, so the 1 in the result comes from the carry alone.
    QTest::newRow("0.005 rounds up from k=0") << 0.005 << '.' << QByteArray("0.01");
    QTest::newRow("-0.005") << -0.005 << '.' << QByteArray("-0.01");
    // The sign has to be decided after rounding: -0.004 becomes zero, and "-0.00" would be wrong.
    QTest::newRow("-0.004 loses its sign") << -0.004 << '.' << QByteArray("0.00");
    QTest::newRow("-0.001 loses its sign") << -0.001 << '.' << QByteArray("0.00");
    QTest::newRow("0.996 carries into the whole part") << 0.996 << '.' << QByteArray("1.00");
    // The nearest double to 1.005 is slightly smaller, so plain rounding goes down. formatFixed
    // has the same value in its table and expects 1.01 there, because it nudges the value first.
    QTest::newRow("1.005 stored below the tie") << 1.005 << '.' << QByteArray("1.00");
    QTest::newRow("123.45") << 123.45 << '.' << QByteArray("123.45");
    QTest::newRow("0.5 with comma") << 0.5 << ',' << QByteArray("0,50");
    // 0.285 is stored as 0.28499999999999998; at 18 digits that is still
    // below the tie, so without the nudge it rounds down.
    QTest::newRow("0.285 stored below the tie") << 0.285 << '.' << QByteArray("0.28");
    // 1000.005 is stored as 1000.00499999999999545..., which is the tie
    // 1000.00500000000000000 at 18 digits; the rounding goes by that string.
    QTest::newRow("tie made by the 18-digit string") << 1000.005 << '.' << QByteArray("1000.01");
    // Ten significant places at most: the hundredths are cut off.
    QTest::newRow("precision caps the places") << 123456789.125 << '.' << QByteArray("123456789.10");
    // The value is 9.9951, clearly above the tie, so the row checks the carry only: it runs
    // through both decimals and the 9 in front, and the whole part grows by a digit.
    QTest::newRow("9.995 carry through nines") << 9.9951 << '.' << QByteArray("10.00");
    QTest::newRow("1e-300 is zero") << 1e-300 << '.' << QByteArray("0.00");
    // clang-format on
}

void TestTimecalc::fixedPointText()
{
    QFETCH(double, value);
    QFETCH(char, separator);
    QFETCH(QByteArray, expected);
    // Precision 10 and two decimals hold for every row of the table. In 123456789.125 the nine
    // whole digits leave one significant place for the decimals, and the second decimal is filled
    // with a zero.
    QCOMPARE(bytes(timecalc::fixedPointText(value, 10, 2, separator)), expected);
}

void TestTimecalc::formatFixed_data()
{
    // clang-format off
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("0") << 1 << 2 << 0.0 << '.' << QByteArray("0.00");
    QTest::newRow("-0") << 1 << 2 << -0.0 << '.' << QByteArray("0.00");
    QTest::newRow("1/60") << 1 << 2 << 1.0 / 60 << '.' << QByteArray("0.02");
    QTest::newRow("0.5") << 1 << 2 << 0.5 << '.' << QByteArray("0.50");
    QTest::newRow("59/60") << 1 << 2 << 59.0 / 60 << '.' << QByteArray("0.98");
    QTest::newRow("1") << 1 << 2 << 1.0 << '.' << QByteArray("1.00");
    // The nudge makes up for decimal ties that are stored a little too low, so the result is what
    // a reader of "1.005" expects.
    QTest::newRow("1.005 nudged over the tie") << 1 << 2 << 1.005 << '.' << QByteArray("1.01");
    // For negative values the nudge has to go away from zero as well; the same shift upwards would
    // leave -1.00.
    QTest::newRow("-1.005 nudged over the tie") << 1 << 2 << -1.005 << '.' << QByteArray("-1.01");
    QTest::newRow("0.285 nudged over the tie") << 1 << 2 << 0.285 << '.' << QByteArray("0.29");
    // A comma is the one separator in this table that is turned into a point; the semicolon in the
    // next row passes unchanged.
    QTest::newRow("comma becomes point") << 1 << 2 << 0.5 << ',' << QByteArray("0.50");
    QTest::newRow("other separator stays") << 1 << 2 << 0.5 << ';' << QByteArray("0;50");
    // The width is a minimum for the whole text: "0.50" has four characters, so width 6 puts two
    // spaces in front, while widths 0 and 1 add nothing and cut nothing.
    QTest::newRow("width 6 pads in front") << 6 << 2 << 0.5 << '.' << QByteArray("  0.50");
    QTest::newRow("width 0 pads nothing") << 0 << 2 << 0.5 << '.' << QByteArray("0.50");
    QTest::newRow("4 decimals are not nudged") << 1 << 4 << 0.125 << '.' << QByteArray("0.1250");
    // 0.5005 and 0.50005 are both stored just below their tie.
    QTest::newRow("3 decimals are nudged") << 1 << 3 << 0.5005 << '.' << QByteArray("0.501");
    // With a nudge this would come out as 0.5001. Together with the row before it, it fixes the
    // border: three decimals are nudged, four are not.
    QTest::newRow("4 decimals below the tie") << 1 << 4 << 0.50005 << '.' << QByteArray("0.5000");
    // clang-format on
}

void TestTimecalc::formatFixed()
{
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(char, separator);
    QFETCH(QByteArray, expected);
    const auto text = timecalc::formatFixed(
        static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(decimals), value, separator);
    QCOMPARE(bytes(text), expected);
}

void TestTimecalc::twoDigitText_data()
{
    // clang-format off
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("0") << 0.0 << QByteArray("00");
    QTest::newRow("-0") << -0.0 << QByteArray("00");
    QTest::newRow("5") << 5.0 << QByteArray("05");
    QTest::newRow("12") << 12.0 << QByteArray("12");
    QTest::newRow("59.4") << 59.4 << QByteArray("59");
    QTest::newRow("0.6") << 0.6 << QByteArray("01");
    QTest::newRow("0.4") << 0.4 << QByteArray("00");
    QTest::newRow("0.5 away from zero") << 0.5 << QByteArray("01");
    // Half to even would give 02 here, so this row tells the two tie rules apart, which 0.6 or
    // 59.4 cannot do.
    QTest::newRow("2.5 away from zero") << 2.5 << QByteArray("03");
    // The sign is not counted in the two digits: -1 is padded to "01" first and then gets its
    // minus.
    QTest::newRow("-1") << -1.0 << QByteArray("-01");
    QTest::newRow("-12") << -12.0 << QByteArray("-12");
    QTest::newRow("-0.4 loses its sign") << -0.4 << QByteArray("00");
    QTest::newRow("-0.5 away from zero") << -0.5 << QByteArray("-01");
    // Two digits are the minimum, not the limit. Hour totals such as 1006 have to come through
    // uncut.
    QTest::newRow("100") << 100.0 << QByteArray("100");
    QTest::newRow("1006") << 1006.0 << QByteArray("1006");
    QTest::newRow("9.5 carries a digit") << 9.5 << QByteArray("10");
    // truncOf(-0.5) is a negative zero, as truncAndFrac checks, and must still be printed without
    // a sign.
    QTest::newRow("truncOf(-0.5)") << truncOf(-0.5) << QByteArray("00");
    // clang-format on
}

void TestTimecalc::twoDigitText()
{
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(timecalc::twoDigitText(value)), expected);
}

void TestTimecalc::parse_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    // In rows that are not valid the 0 is only a filler; parse() reads the value for valid rows
    // alone.
    QTest::addColumn<int>("value");

    QTest::newRow("12") << QByteArray("12") << true << 12;
    QTest::newRow("05") << QByteArray("05") << true << 5;
    QTest::newRow("00") << QByteArray("00") << true << 0;
    QTest::newRow("leading space") << QByteArray(" 5") << true << 5;
    QTest::newRow("many leading spaces") << QByteArray("    7") << true << 7;
    QTest::newRow("+5") << QByteArray("+5") << true << 5;
    QTest::newRow("-5") << QByteArray("-5") << true << -5;
    QTest::newRow("-0") << QByteArray("-0") << true << 0;
    QTest::newRow("trailing space") << QByteArray("5 ") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("spaces only") << QByteArray("  ") << false << 0;
    QTest::newRow("space after sign") << QByteArray("- 5") << false << 0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0;
    QTest::newRow("two signs") << QByteArray("--") << false << 0;
    QTest::newRow("underscore") << QByteArray("_5") << false << 0;
    QTest::newRow("tab is not skipped") << QByteArray("\t5") << false << 0;
    QTest::newRow("hex prefix") << QByteArray("0x1") << false << 0;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("above largest") << QByteArray("2147483648") << false << 0;
    // The magnitude 2147483648 does not fit a positive 32-bit integer, so a parser that builds the
    // positive number in 32 bits and negates it afterwards would fail on this row.
    QTest::newRow("smallest") << QByteArray("-2147483648") << true
                              << std::numeric_limits<int>::min();
    QTest::newRow("below smallest") << QByteArray("-2147483649") << false << 0;
    // Twenty digits exceed 64 bits too, so the range has to be checked while the digits are read,
    // not only at the end of a 64-bit sum.
    QTest::newRow("far out of range") << QByteArray("99999999999999999999") << false << 0;
    // The value decides about the range, not the number of digits: fifteen characters are fine if
    // they amount to 42.
    QTest::newRow("long leading zeros") << QByteArray("000000000000042") << true << 42;
    // clang-format on
}

void TestTimecalc::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::string input = text.toStdString();

    // The lenient form must return the fallback exactly for the texts that the strict form refuses
    // below.
    QCOMPARE(toIntOr(input, Sentinel), valid ? value : Sentinel);
    if (valid) {
        QCOMPARE(toIntStrict(input), value);
    } else {
        try {
            toIntStrict(input);
            // Reached only if the call above did not throw. QFAIL records the failure and leaves
            // the test function.
            QFAIL("toIntStrict accepted the text");
        } catch (const EConvertError &error) {
            // The message quotes the input as it was passed, spaces included. Both sides are
            // decoded from UTF-8 because the German text contains an umlaut.
            QCOMPARE(QString::fromUtf8(error.what()),
                QString::fromUtf8("'" + text + "' ist kein gültiger Integerwert"));
        }
    }
}

// Every text of up to three characters over digits, space, signs, "_" and a
// letter: toIntStrict fails exactly where toIntOr falls back, and both agree
// with an independent reading of the grammar.
void TestTimecalc::parseAgreesOnShortTexts()
{
    const std::string alphabet = "0123456789 +-_a";
    // The list starts with the empty text, which is both a case to test and the seed for the texts
    // of length one.
    std::vector<std::string> texts {""};
    for (std::size_t length = 1, first = 0; length <= 3; ++length) {
        // The texts from first up to last are those of the previous length. The end is taken
        // before the loop appends to the same vector, otherwise the new texts would be extended in
        // the same pass and the loop would not end.
        const std::size_t last = texts.size();
        for (std::size_t index = first; index < last; ++index) {
            // Elements are reached by index, since push_back may move the storage and would
            // invalidate iterators into it.
            for (char c : alphabet)
                texts.push_back(texts[index] + c);
        }
        first = last;
    }
    // 1 + 15 + 225 + 3375 = 3616 texts; this guards the enumeration itself, so that a slip in the
    // loop cannot quietly shrink the test.
    QCOMPARE(texts.size(), std::size_t {1 + 15 + 15 * 15 + 15 * 15 * 15});

    int parsed = 0;
    for (const std::string &text : texts) {
        const auto expected = expectedInt(text);
        const std::int32_t lenient = toIntOr(text, Sentinel);
        const std::optional<std::int32_t> strict = strictIntOf(text);
        const QByteArray name = "'" + bytes(text) + "'";
        // Comparing the optionals covers both outcomes at once: two empty ones are equal, an empty
        // one never equals a number. The quoted text is the failure message, which makes blanks
        // visible.
        QVERIFY2(strict == expected, name);
        QVERIFY2(lenient == expected.value_or(Sentinel), name);
        parsed += expected.has_value();
    }
    // 0-9, 00-99, 000-999, " d", "  d", " dd", "+d", "-d", "+dd", "-dd", " +d", " -d".
    QCOMPARE(parsed, 10 + 100 + 1000 + 10 + 10 + 100 + 20 + 200 + 20);
}

void TestTimecalc::truncAndFrac()
{
    QCOMPARE(truncOf(1.5), 1.0);
    QCOMPARE(truncOf(-1.5), -1.0);
    QCOMPARE(truncOf(0.5), 0.0);
    QCOMPARE(truncOf(-0.5), 0.0);
    // QCOMPARE treats 0.0 and -0.0 as equal, so the sign of the zero needs a check of its own.
    // Truncation keeps the minus, and twoDigitText has a row that relies on this value.
    QVERIFY(std::signbit(truncOf(-0.5)));
    QVERIFY(!std::signbit(truncOf(0.5)));

    QCOMPARE(fracOf(1.5), 0.5);
    QCOMPARE(fracOf(-1.5), -0.5);
    QCOMPARE(fracOf(2.0), 0.0);
    QVERIFY(!std::signbit(fracOf(2.0)));
    // Unlike truncOf, fracOf gives a positive zero for a whole negative number.
    QVERIFY(!std::signbit(fracOf(-2.0)));
    // The fraction is exact: 12.375 - 12 leaves nothing behind.
    QCOMPARE(fracOf(12.375), 0.375);
}

void TestTimecalc::position_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("sought");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    // Positions count from 1, and 0 means not found: in "!+90:00;0;_" the colon is the fifth
    // character.
    QTest::newRow("colon in mask") << QByteArray(":") << QByteArray("!+90:00;0;_") << 5;
    QTest::newRow("no minus") << QByteArray("-") << QByteArray("0830") << 0;
    QTest::newRow("first of several") << QByteArray("0") << QByteArray("0830") << 1;
    QTest::newRow("longer sought") << QByteArray("30") << QByteArray("830") << 2;
    // An empty sought text counts as not found, whereas std::string::find would report a match at
    // the very start.
    QTest::newRow("empty sought") << QByteArray("") << QByteArray("0830") << 0;
    QTest::newRow("empty text") << QByteArray("-") << QByteArray("") << 0;
    QTest::newRow("sought longer than text") << QByteArray("08300") << QByteArray("0830") << 0;
    // clang-format on
}

void TestTimecalc::position()
{
    QFETCH(QByteArray, sought);
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(timecalc::position(sought.toStdString(), text.toStdString()),
        static_cast<std::size_t>(expected));
}

void TestTimecalc::substring_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("minutes") << QByteArray("0830") << 3 << 2 << QByteArray("30");
    QTest::newRow("start 0 counts as 1") << QByteArray("0830") << 0 << 2 << QByteArray("08");
    // Only the start is moved to 1; the count stays 3 and is not shortened by the skipped
    // positions, hence "083".
    QTest::newRow("start -5 counts as 1") << QByteArray("0830") << -5 << 3 << QByteArray("083");
    QTest::newRow("start beyond end") << QByteArray("0830") << 5 << 2 << QByteArray("");
    QTest::newRow("count beyond end") << QByteArray("0830") << 3 << 9 << QByteArray("30");
    QTest::newRow("count 0") << QByteArray("0830") << 2 << 0 << QByteArray("");
    // A negative count gives an empty text. Passed on as an unsigned length it would turn into a
    // huge number and return the rest of the text.
    QTest::newRow("negative count") << QByteArray("0830") << 2 << -1 << QByteArray("");
    QTest::newRow("empty text") << QByteArray("") << 1 << 2 << QByteArray("");
    // clang-format on
}

void TestTimecalc::substring()
{
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(timecalc::substring(text.toStdString(), start, count)), expected);
}

void TestTimecalc::replaceAll_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("oldText");
    QTest::addColumn<QByteArray>("newText");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("colon to point") << QByteArray("!+90:00;0;_") << QByteArray(":") << QByteArray(".") << QByteArray("!+90.00;0;_");
    QTest::newRow("nothing to replace") << QByteArray("!+90.00;0;_") << QByteArray(":") << QByteArray(".") << QByteArray("!+90.00;0;_");
    QTest::newRow("case ignored") << QByteArray("AbA") << QByteArray("a") << QByteArray("x") << QByteArray("xbx");
    // The search ignores case, so "B" matches both "B" and "b", but the characters around the
    // matches must be copied from the original and not from a case-folded copy.
    QTest::newRow("rest keeps its case") << QByteArray("aBcAbC") << QByteArray("B") << QByteArray("-") << QByteArray("a-cA-C");
    // Matches are taken from the left and do not share characters: the first two are replaced, the
    // third stays.
    QTest::newRow("no overlap") << QByteArray("aaa") << QByteArray("aa") << QByteArray("b") << QByteArray("ba");
    // The search goes on behind the inserted text. Searching it again would find the new points
    // over and over.
    QTest::newRow("new text holds old text") << QByteArray("a.b") << QByteArray(".") << QByteArray("..") << QByteArray("a..b");
    QTest::newRow("empty text") << QByteArray("") << QByteArray(":") << QByteArray(".") << QByteArray("");
    QTest::newRow("empty old text") << QByteArray("abc") << QByteArray("") << QByteArray("x") << QByteArray("abc");
    // clang-format on
}

void TestTimecalc::replaceAll()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, oldText);
    QFETCH(QByteArray, newText);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(timecalc::replaceAll(
                 text.toStdString(), oldText.toStdString(), newText.toStdString())),
        expected);
}

void TestTimecalc::normalToDecimal_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("clock");
    QTest::addColumn<QByteArray>("industrial");

    QTest::newRow("0830") << QByteArray("0830") << QByteArray("0850");
    QTest::newRow("0815") << QByteArray("0815") << QByteArray("0825");
    QTest::newRow("0845") << QByteArray("0845") << QByteArray("0875");
    // 1 minute is 1.67 hundredths and rounds to 02; 2 minutes are 3.33 and round to 03.
    QTest::newRow("0801") << QByteArray("0801") << QByteArray("0802");
    QTest::newRow("0802") << QByteArray("0802") << QByteArray("0803");
    QTest::newRow("0859") << QByteArray("0859") << QByteArray("0898");
    QTest::newRow("0000") << QByteArray("0000") << QByteArray("0000");
    // The minutes are taken modulo 60 and the hour digits are left alone, so 60 minutes give 00
    // and 75 minutes count as 15, which is 25 hundredths.
    QTest::newRow("60 minutes are not carried") << QByteArray("0860") << QByteArray("0800");
    QTest::newRow("0875") << QByteArray("0875") << QByteArray("0825");
    QTest::newRow("0899") << QByteArray("0899") << QByteArray("0865");
    QTest::newRow("empty") << QByteArray("") << QByteArray("0000");
    // Short texts are filled with zeros on the left up to four digits, so "830" reads as 0830 and
    // "5" as five minutes: 8.33 hundredths, shown as 08.
    QTest::newRow("blank tens of hours") << QByteArray("830") << QByteArray("0850");
    QTest::newRow("blank hours") << QByteArray("30") << QByteArray("0050");
    QTest::newRow("one digit") << QByteArray("5") << QByteArray("0008");
    // A blank within the text makes the whole of it unreadable and resets the hours too, unlike
    // minutes that are merely not a number, where the hour digits stay.
    QTest::newRow("inner blank") << QByteArray("08 5") << QByteArray("0000");
    QTest::newRow("last cell blank") << QByteArray("083 ") << QByteArray("0000");
    QTest::newRow("short text with a blank") << QByteArray("3 ") << QByteArray("0000");
    // For texts longer than four characters everything before the last two is kept as it is,
    // including sign, colon and extra hour digits. This lets the same function convert totals.
    QTest::newRow("total keeps its colon") << QByteArray("12:30") << QByteArray("12:50");
    QTest::newRow("negative total") << QByteArray("-01:30") << QByteArray("-01:50");
    QTest::newRow("four hour digits") << QByteArray("1006:30") << QByteArray("1006:50");
    QTest::newRow("zero total") << QByteArray("00:00") << QByteArray("00:00");
    QTest::newRow("largest total") << QByteArray("999:50") << QByteArray("999:83");
    QTest::newRow("minutes not a number") << QByteArray("08ab") << QByteArray("0800");
    // clang-format on
}

void TestTimecalc::normalToDecimal()
{
    QFETCH(QByteArray, clock);
    QFETCH(QByteArray, industrial);
    QCOMPARE(bytes(timecalc::normalToDecimal(clock.toStdString())), industrial);
}

void TestTimecalc::decimalToNormal_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("industrial");
    QTest::addColumn<QByteArray>("clock");

    QTest::newRow("0850") << QByteArray("0850") << QByteArray("0830");
    QTest::newRow("0825") << QByteArray("0825") << QByteArray("0815");
    QTest::newRow("0875") << QByteArray("0875") << QByteArray("0845");
    // One hundredth is 0.6 minutes and two are 1.2, so 01 and 02 both become minute 01. The
    // conversion therefore cannot be undone exactly in every case.
    QTest::newRow("0.6 rounds up") << QByteArray("0801") << QByteArray("0801");
    QTest::newRow("1.2 rounds down") << QByteArray("0802") << QByteArray("0801");
    QTest::newRow("4.8") << QByteArray("0808") << QByteArray("0805");
    QTest::newRow("49.8") << QByteArray("0883") << QByteArray("0850");
    // 99 hundredths are 59.4 minutes, so two digits never round up to 60 and no carry into the
    // hours is needed.
    QTest::newRow("59.4") << QByteArray("0899") << QByteArray("0859");
    QTest::newRow("0800") << QByteArray("0800") << QByteArray("0800");
    QTest::newRow("empty") << QByteArray("") << QByteArray("0000");
    QTest::newRow("blank tens of hours") << QByteArray("850") << QByteArray("0830");
    QTest::newRow("blank hours") << QByteArray("50") << QByteArray("0030");
    // This direction accepts four characters at most; a longer text gives 0000, while
    // normalToDecimal converts longer totals.
    QTest::newRow("too long") << QByteArray("08500") << QByteArray("0000");
    QTest::newRow("inner blank") << QByteArray("08 5") << QByteArray("0000");
    QTest::newRow("underscore") << QByteArray("08_5") << QByteArray("0000");
    QTest::newRow("short text with underscore") << QByteArray("_5") << QByteArray("0000");
    QTest::newRow("hundredths not a number") << QByteArray("08ab") << QByteArray("0800");
    // clang-format on
}

void TestTimecalc::decimalToNormal()
{
    QFETCH(QByteArray, industrial);
    QFETCH(QByteArray, clock);
    QCOMPARE(bytes(timecalc::decimalToNormal(industrial.toStdString())), clock);
}

// For every four-digit text the hour digits stay and the last two become the
// rounded hundredths (or minutes), computed here in integers. 100 m / 60 and
// 6 d / 10 never fall on a half, so rounding to nearest is (2 n + q) / (2 q).
void TestTimecalc::everyFourDigitText()
{
    for (int value = 0; value <= 9999; ++value) {
        const QByteArray text = QByteArray::number(value).rightJustified(4, '0');
        const QByteArray hours = text.left(2);
        const int lastTwo = value % 100;

        // With n = 100 m and q = 60, 59 minutes give (11800 + 60) / 120 = 98. The modulo mirrors
        // the rule that minutes from 60 up are not carried.
        const int hundredths = (2 * 100 * (lastTwo % 60) + 60) / (2 * 60);
        const QByteArray industrial = hours + QByteArray::number(hundredths).rightJustified(2, '0');
        QCOMPARE(bytes(timecalc::normalToDecimal(text.toStdString())), industrial);

        // With n = 6 d and q = 10, 83 hundredths give (996 + 10) / 20 = 50, the rounded value of
        // 49.8.
        const int minutes = (2 * 6 * lastTwo + 10) / (2 * 10);
        const QByteArray clock = hours + QByteArray::number(minutes).rightJustified(2, '0');
        QCOMPARE(bytes(timecalc::decimalToNormal(text.toStdString())), clock);
    }
}

void TestTimecalc::masks_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("clockMask");
    QTest::addColumn<QByteArray>("industrialMask");

    QTest::newRow("plus") << QByteArray("!+90:00;0;_") << QByteArray("!+90.00;0;_");
    QTest::newRow("minus") << QByteArray("!-90:00;0;_") << QByteArray("!-90.00;0;_");
    // clang-format on
}

void TestTimecalc::masks()
{
    QFETCH(QByteArray, clockMask);
    QFETCH(QByteArray, industrialMask);
    const std::string clock = clockMask.toStdString();
    const std::string industrial = industrialMask.toStdString();
    // Only the separator may change between the two masks; sign, digits and the parts after the
    // semicolons must come through untouched.
    QCOMPARE(bytes(maskNormalToDecimal(clock)), industrialMask);
    QCOMPARE(bytes(maskDecimalToNormal(industrial)), clockMask);
    // A mask that already is of the target kind stays as it is.
    QCOMPARE(bytes(maskNormalToDecimal(industrial)), industrialMask);
    QCOMPARE(bytes(maskDecimalToNormal(clock)), clockMask);
}

void TestTimecalc::readNormal_data()
{
    // clang-format off
    QTest::addColumn<char>("sign");
    QTest::addColumn<QByteArray>("fieldText");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");

    QTest::newRow("plus 0830") << '+' << QByteArray("0830") << 8 << 30;
    // The sign applies to both parts. With -1 and +30 the sum would be minus 30 minutes instead of
    // minus 90.
    QTest::newRow("minus 0130") << '-' << QByteArray("0130") << -1 << -30;
    QTest::newRow("plus 830") << '+' << QByteArray("830") << 8 << 30;
    QTest::newRow("minus 830") << '-' << QByteArray("830") << -8 << -30;
    QTest::newRow("plus 30") << '+' << QByteArray("30") << 0 << 30;
    QTest::newRow("minus empty") << '-' << QByteArray("") << 0 << 0;
    // The minutes cells read as a blank and a 5, and a leading blank is allowed in a number, so
    // this gives 5 minutes.
    QTest::newRow("blank tens of minutes") << '+' << QByteArray("08 5") << 8 << 5;
    QTest::newRow("blank last cell") << '+' << QByteArray("083 ") << 0 << 0;
    // A blank after a digit is not a number, and one unreadable part voids both: the valid 30
    // minutes are dropped with the hours.
    QTest::newRow("blank units of hours") << '-' << QByteArray("0 30") << 0 << 0;
    QTest::newRow("minutes over 59 kept") << '+' << QByteArray("0875") << 8 << 75;
    // clang-format on
}

void TestTimecalc::readNormal()
{
    QFETCH(char, sign);
    QFETCH(QByteArray, fieldText);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    const std::string text = fieldText.toStdString();
    const Reading reading = timecalc::readNormal(text, displayOf(sign, text));
    QCOMPARE(reading.hours, hours);
    QCOMPARE(reading.minutes, minutes);
}

// Rows of signed clock fields ("+0830", "-") and of industrial fields that the
// user typed; the rest of the ten rows count nothing.
void TestTimecalc::totals_data()
{
    // clang-format off
    QTest::addColumn<QList<QByteArray>>("clockFields");
    QTest::addColumn<QList<QByteArray>>("industrialFields");
    QTest::addColumn<QByteArray>("clockTotal");
    QTest::addColumn<QByteArray>("industrialTotal");

    using Fields = QList<QByteArray>;
    QTest::newRow("all empty") << Fields {} << Fields {} << QByteArray("00:00") << QByteArray("00:00");
    QTest::newRow("0830 + 0145") << Fields {"+0830", "+0145"} << Fields {} << QByteArray("10:15") << QByteArray("10:25");
    // 510 - 585 = -75 minutes. The minus stands once in front and the rest is written from the
    // magnitude, which gives -01:15 and not hours and minutes rounded separately.
    QTest::newRow("0830 - 0945") << Fields {"+0830", "-0945"} << Fields {} << QByteArray("-01:15") << QByteArray("-01:25");
    QTest::newRow("negative under an hour") << Fields {"-0030"} << Fields {} << QByteArray("-00:30") << QByteArray("-00:50");
    QTest::newRow("minus zero") << Fields {"-0000"} << Fields {} << QByteArray("00:00") << QByteArray("00:00");
    QTest::newRow("minutes carried") << Fields {"+0045", "+0030"} << Fields {} << QByteArray("01:15") << QByteArray("01:25");
    QTest::newRow("ten times 9959") << Fields(10, "+9959") << Fields {} << QByteArray("999:50") << QByteArray("999:83");
    // 9999 counts as 99 * 60 + 99 = 6039 minutes; ten of them are 60390 minutes, or 1006 hours and
    // 30 minutes.
    QTest::newRow("ten times minus 9999") << Fields(10, "-9999") << Fields {} << QByteArray("-1006:30") << QByteArray("-1006:50");
    QTest::newRow("0875 carried") << Fields {"+0875"} << Fields {} << QByteArray("09:15") << QByteArray("09:25");
    QTest::newRow("blank tens of hours") << Fields {"+830"} << Fields {} << QByteArray("08:30") << QByteArray("08:50");
    QTest::newRow("blank tens of minutes") << Fields {"+08 5"} << Fields {} << QByteArray("08:05") << QByteArray("08:08");
    QTest::newRow("blank last cell") << Fields {"+083 "} << Fields {} << QByteArray("00:00") << QByteArray("00:00");
    QTest::newRow("blank units of hours") << Fields {"+0 30"} << Fields {} << QByteArray("00:00") << QByteArray("00:00");
    QTest::newRow("blank hours") << Fields {"+30"} << Fields {} << QByteArray("00:30") << QByteArray("00:50");
    QTest::newRow("minus empty") << Fields {"-"} << Fields {} << QByteArray("00:00") << QByteArray("00:00");
    // The unreadable field counts as zero and does not spoil the sum: 60 - 15 = 45 minutes.
    QTest::newRow("unreadable field among others") << Fields {"+0100", "+083 ", "-0015"} << Fields {} << QByteArray("00:45") << QByteArray("00:75");
    // Industrial rows are summed in hundredths, not in their rounded minutes.
    QTest::newRow("ten times 0001") << Fields {} << Fields(10, "+0001") << QByteArray("00:06") << QByteArray("00:10");
    QTest::newRow("industrial 0850") << Fields {} << Fields {"+0850"} << QByteArray("08:30") << QByteArray("08:50");
    // 1 + 0.6 = 1.6 minutes round to 02, and 1.67 + 1 = 2.67 hundredths round to 03.
    QTest::newRow("a minute and a hundredth") << Fields {"+0001"} << Fields {"+0001"} << QByteArray("00:02") << QByteArray("00:03");
    // The industrial text comes from the unrounded total. Converting the rounded clock text
    // instead would turn one minute into 02 hundredths.
    QTest::newRow("minus a hundredth") << Fields {} << Fields {"-0001"} << QByteArray("-00:01") << QByteArray("-00:01");
    // 1 - 1.2 = -0.2 minutes: the total is negative, but the rounded text is zero and must not
    // carry a minus.
    QTest::newRow("rounds to zero, no sign") << Fields {"+0001"} << Fields {"-0001", "-0001"} << QByteArray("00:00") << QByteArray("00:00");
    QTest::newRow("ten times 9999") << Fields {} << Fields(10, "+9999") << QByteArray("999:54") << QByteArray("999:90");
    QTest::newRow("industrial blank tenths") << Fields {} << Fields {"+08 5"} << QByteArray("08:03") << QByteArray("08:05");
    QTest::newRow("industrial blank last cell") << Fields {} << Fields {"-085 "} << QByteArray("00:00") << QByteArray("00:00");
    // clang-format on
}

void TestTimecalc::totals()
{
    QFETCH(QList<QByteArray>, clockFields);
    QFETCH(QList<QByteArray>, industrialFields);
    QFETCH(QByteArray, clockTotal);
    QFETCH(QByteArray, industrialTotal);
    // Guards the table itself: a row may not describe more fields than the ten rows there are.
    QVERIFY(clockFields.size() + industrialFields.size() <= 10);

    // Both kinds of field go into one sum, so unitsOf has to express minutes and hundredths in the
    // same unit. Rounding is left to the two text functions at the end.
    Units total = 0;
    for (const QByteArray &field : clockFields) {
        // The first character is the sign and the rest is the field text, so an entry needs at
        // least the sign; "-" alone stands for an empty field.
        const std::string text = field.mid(1).toStdString();
        total += unitsOf(timecalc::readNormal(text, displayOf(field.at(0), text)));
    }
    for (const QByteArray &field : industrialFields) {
        const std::string text = field.mid(1).toStdString();
        total += unitsOf(timecalc::readDecimal(text, displayOf(field.at(0), text)));
    }
    QCOMPARE(bytes(clockTotalText(total)), clockTotal);
    QCOMPARE(bytes(industrialTotalText(total)), industrialTotal);
}

// Supplies a main() without a GUI application. The moc output has to be included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTimecalc)
#include "tst_timecalc.moc"
