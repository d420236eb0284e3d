#include "timefield/spokentime.h"

#include <QTest>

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
    // clang-format off
    QTest::addColumn<QString>("display");
    QTest::addColumn<TimeNotation>("notation");
    QTest::addColumn<QString>("expected");

    const auto clock = TimeNotation::Clock;
    const auto industrial = TimeNotation::Industrial;

    // Clock fields.
    QTest::newRow("+08:30") << "+08:30" << clock << "plus 8 Stunden 30 Minuten";
    QTest::newRow("-12:45") << "-12:45" << clock << "minus 12 Stunden 45 Minuten";
    QTest::newRow("+01:01 singular") << "+01:01" << clock << "plus 1 Stunde 1 Minute";
    QTest::newRow("+00:00") << "+00:00" << clock << "plus 0 Stunden 0 Minuten";
    QTest::newRow("+10:05") << "+10:05" << clock << "plus 10 Stunden 5 Minuten";
    QTest::newRow("+_8:30 short hour") << "+_8:30" << clock << "plus 8 Stunden 30 Minuten";
    QTest::newRow("+__:__ empty") << "+__:__" << clock << "leer";
    QTest::newRow("-__:__ empty minus") << "-__:__" << clock << "minus, leer";
    QTest::newRow("+_8:3_") << "+_8:3_" << clock << "plus 8 Stunden, unvollständig";
    QTest::newRow("-_8:3 space") << "-_8:3 " << clock << "minus 8 Stunden, unvollständig";
    QTest::newRow("+08:__") << "+08:__" << clock << "plus 8 Stunden, unvollständig";
    QTest::newRow("+__:30") << "+__:30" << clock << "plus 30 Minuten, unvollständig";
    QTest::newRow("+0_:30 hole in hours") << "+0_:30" << clock << "plus 30 Minuten, unvollständig";
    QTest::newRow("+1_:__") << "+1_:__" << clock << "plus, unvollständig";
    QTest::newRow("+__:_5") << "+__:_5" << clock << "plus, unvollständig";
    QTest::newRow("other time separator") << "+08.30" << clock << "plus 8 Stunden 30 Minuten";

    // Industrial fields.
    QTest::newRow("-08.50") << "-08.50" << industrial << "minus 8,50 Stunden";
    QTest::newRow("+01.00 stays plural") << "+01.00" << industrial << "plus 1,00 Stunden";
    QTest::newRow("+00.08") << "+00.08" << industrial << "plus 0,08 Stunden";
    QTest::newRow("+_8.50") << "+_8.50" << industrial << "plus 8,50 Stunden";
    QTest::newRow("+__.__ empty") << "+__.__" << industrial << "leer";
    QTest::newRow("+08.5_") << "+08.5_" << industrial << "plus 8 Stunden, unvollständig";
    QTest::newRow("+_1.__ singular") << "+_1.__" << industrial << "plus 1 Stunde, unvollständig";
    QTest::newRow("+__.50") << "+__.50" << industrial << "plus, unvollständig";

    // Totals: no plus, any number of hour digits; the industrial total
    // keeps the colon of the clock total.
    QTest::newRow("total 12:30") << "12:30" << clock << "12 Stunden 30 Minuten";
    QTest::newRow("total -01:15") << "-01:15" << clock << "minus 1 Stunde 15 Minuten";
    QTest::newRow("total -00:30") << "-00:30" << clock << "minus 0 Stunden 30 Minuten";
    QTest::newRow("total 999:50") << "999:50" << clock << "999 Stunden 50 Minuten";
    QTest::newRow("total 1006:00") << "1006:00" << clock << "1006 Stunden 0 Minuten";
    QTest::newRow("industrial total 12:50") << "12:50" << industrial << "12,50 Stunden";
    QTest::newRow("industrial total -00:50") << "-00:50" << industrial << "minus 0,50 Stunden";
    QTest::newRow("empty total") << "" << clock << "leer";
    QTest::newRow("empty industrial total") << "" << industrial << "leer";

    // Anything that is no time is left as it is.
    QTest::newRow("word") << "Summe" << clock << "Summe";
    QTest::newRow("no separator") << "+0830" << clock << "+0830";
    QTest::newRow("one minute cell") << "+08:3" << clock << "+08:3";
    QTest::newRow("endless digits") << QString(400, u'9') + ":00" << clock << QString(400, u'9') + " Stunden 0 Minuten";
    // clang-format on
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
    const QString cellValues = QStringLiteral("_ 0159");
    for (QChar sign : {u'+', u'-'}) {
        for (QChar h1 : cellValues) {
            for (QChar h2 : cellValues) {
                for (QChar m1 : cellValues) {
                    for (QChar m2 : cellValues) {
                        const QString display = QString(sign) + h1 + h2 + u':' + m1 + m2;
                        const QString spoken = spokenTime(display, notation);
                        QVERIFY2(!spoken.contains(u'_'), qPrintable(display + " → " + spoken));
                        QVERIFY2(!spoken.isEmpty(), qPrintable(display));
                        const bool complete = h2.isDigit() && m1.isDigit() && m2.isDigit();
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
