// SPDX-License-Identifier: GPL-3.0-or-later

#include "spokenwordings.h"

#include "timefield/spokentime.h"

#include <QTest>

// Checks spokenTime() in two ways: against the listed wordings one by one, and against rules that
// must hold for any mix of cells.
class TestSpokenTime : public QObject
{
    Q_OBJECT

private slots:
    void spoken_data();
    void spoken();
    void neverUnderscores_data();
    void neverUnderscores();
};

void TestSpokenTime::spoken_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<TimeNotation>("notation");
    QTest::addColumn<QString>("expected");

    // Each listed wording becomes one row under its own name, so a wording added to the list is
    // tested here without further changes.
    for (const SpokenWording &wording : spokenWordings())
        QTest::newRow(wording.name) << wording.display << wording.notation << wording.spoken;
}

void TestSpokenTime::spoken()
{
    QFETCH(QString, display);
    QFETCH(TimeNotation, notation);
    QFETCH(QString, expected);

    QCOMPARE(spokenTime(display, notation), expected);
}

// Every display a time field can show, read in both notations: blanks are
// never spoken, and a complete field is never called incomplete.
void TestSpokenTime::neverUnderscores_data()
{
    // clang-format off
    QTest::addColumn<TimeNotation>("notation");
    QTest::newRow("clock") << TimeNotation::Clock;
    QTest::newRow("industrial") << TimeNotation::Industrial;
    // clang-format on
}

void TestSpokenTime::neverUnderscores()
{
    QFETCH(TimeNotation, notation);
    // Six values for each of four cells and two signs give 2 × 6 × 6 × 6 × 6 = 2592 displays per
    // notation.
    const QString cellValues = QStringLiteral("_ 0159");
    for (QChar sign : {u'+', u'-'}) {
        for (QChar h1 : cellValues) {
            for (QChar h2 : cellValues) {
                for (QChar m1 : cellValues) {
                    for (QChar m2 : cellValues) {
                        // The separator is a colon in the industrial run too; the two rows differ
                        // only in the notation argument.
                        const QString display = QString(sign) + h1 + h2 + u':' + m1 + m2;
                        const QString spoken = spokenTime(display, notation);
                        QVERIFY2(!spoken.contains(u'_'), qPrintable(display + " → " + spoken));
                        QVERIFY2(!spoken.isEmpty(), qPrintable(display));
                        // h1 is left out because a blank first cell still makes a complete time,
                        // as in "+_1:01".
                        const bool complete = h2.isDigit() && m1.isDigit() && m2.isDigit();
                        // A complete display must not end this way. An incomplete one must, unless
                        // it is said as "leer" or "minus, leer".
                        QCOMPARE(spoken.endsWith(u"unvollständig"),
                            !complete && spoken != u"leer" && spoken != u"minus, leer");
                    }
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestSpokenTime)
#include "tst_spokentime.moc"
