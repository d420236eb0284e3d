// SPDX-License-Identifier: GPL-3.0-or-later

#include "spokenwordings.h"

#include "app/tformstundenwandler.h"
#include "tests/support/typedkeys.h"
#include "widgets/tmaskedit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What a screen reader hears for a time field and for the totals: the
// accessible description, read through Qt's accessibility interface as an
// assistive technology reads it.
class TestSpokenFields : public QObject
{
    Q_OBJECT

private slots:
    void fieldDescribesItsCells_data();
    void fieldDescribesItsCells();
    void typedRowAndTotalsAreDescribed_data();
    void typedRowAndTotalsAreDescribed();

private:
    static QString description(QWidget *widget)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Description) : QString();
    }
};

void TestSpokenFields::fieldDescribesItsCells_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("display");

    const QString clockPlus = QStringLiteral("!+90:00;0;_");
    const QString clockMinus = QStringLiteral("!-90:00;0;_");
    const QString industrialPlus = QStringLiteral("!+90.00;0;_");
    const QString industrialMinus = QStringLiteral("!-90.00;0;_");

    // Each display is said as spokenwordings.h lists it.
    QTest::newRow("empty clock") << clockPlus << "" << "+__:__";
    QTest::newRow("empty industrial") << industrialPlus << "" << "+__.__";
    QTest::newRow("+08:30") << clockPlus << "0830" << "+08:30";
    QTest::newRow("-08:30") << clockMinus << "0830" << "-08:30";
    QTest::newRow("+_1:01") << clockPlus << "101" << "+_1:01";
    QTest::newRow("-08.50") << industrialMinus << "0850" << "-08.50";
    QTest::newRow("+01.00") << industrialPlus << "0100" << "+01.00";
    QTest::newRow("+_8:3 incomplete") << clockPlus << "83 " << "+_8:3 ";
    QTest::newRow("-__:__ empty minus") << clockMinus << "" << "-__:__";
    // clang-format on
}

void TestSpokenFields::fieldDescribesItsCells()
{
    QFETCH(QString, mask);
    QFETCH(QString, fieldText);
    QFETCH(QString, display);

    const TimeNotation notation =
        mask.contains(u':') ? TimeNotation::Clock : TimeNotation::Industrial;

    // Start from a field that says something else, so that a description
    // left over from before cannot pass.
    TMaskEdit field;
    field.setEditMask(QStringLiteral("!+90:00;0;_"));
    field.setFieldText(QStringLiteral("1234"));
    QCOMPARE(description(&field), listedWording(QStringLiteral("+12:34"), TimeNotation::Clock));

    field.setEditMask(mask);
    field.setFieldText(fieldText);
    QCOMPARE(field.displayText(), display);
    QCOMPARE(description(&field), listedWording(display, notation));
}

void TestSpokenFields::typedRowAndTotalsAreDescribed_data()
{
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("summNormal");
    QTest::addColumn<QString>("summDecimal");

    // What row 1 and the totals show; each is said as spokenwordings.h
    // lists it.
    QTest::newRow("0830") << "0830" << "+08:30" << "+08.50" << "08:30" << "08:50";
    QTest::newRow("0115, then minus") << "0115-" << "-01:15" << "-01.25" << "-01:15" << "-01:25";
    // clang-format on
}

void TestSpokenFields::typedRowAndTotalsAreDescribed()
{
    QFETCH(QString, keys);
    QFETCH(QString, normal);
    QFETCH(QString, decimal);
    QFETCH(QString, summNormal);
    QFETCH(QString, summDecimal);

    const auto clock = TimeNotation::Clock;
    const auto industrial = TimeNotation::Industrial;
    const QString emptyField = listedWording(QStringLiteral("+__:__"), clock);
    const QString emptyTotal = listedWording(QString(), clock);

    TFormStundenwandler form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    auto *edNormal1 = form.findChild<TMaskEdit *>(QStringLiteral("edNormal1"));
    auto *edDecimal1 = form.findChild<TMaskEdit *>(QStringLiteral("edDecimal1"));
    auto *edSummNormal = form.findChild<QLineEdit *>(QStringLiteral("edSummNormal"));
    auto *edSummDecimal = form.findChild<QLineEdit *>(QStringLiteral("edSummDecimal"));
    QVERIFY(edNormal1 && edDecimal1 && edSummNormal && edSummDecimal);

    QCOMPARE(description(edNormal1), emptyField);
    QCOMPARE(description(edDecimal1), emptyField);
    QCOMPARE(description(edSummNormal), emptyTotal);
    QCOMPARE(description(edSummDecimal), emptyTotal);

    // Tab from btnLoeschen over btnBeenden into edNormal1, which selects
    // all its cells; keys go to the window as the X server sends them.
    typeKeys(form.windowHandle(), u"<Tab><Tab>");
    QCOMPARE(QApplication::focusWidget(), edNormal1);
    typeKeys(form.windowHandle(), keys);

    QCOMPARE(edNormal1->displayText(), normal);
    QCOMPARE(edDecimal1->displayText(), decimal);
    QCOMPARE(edSummNormal->text(), summNormal);
    QCOMPARE(edSummDecimal->text(), summDecimal);
    QCOMPARE(description(edNormal1), listedWording(normal, clock));
    QCOMPARE(description(edDecimal1), listedWording(decimal, industrial));
    QCOMPARE(description(edSummNormal), listedWording(summNormal, clock));
    QCOMPARE(description(edSummDecimal), listedWording(summDecimal, industrial));

    // Löschen empties every field and both totals, and says so.
    auto *btnLoeschen = form.findChild<QPushButton *>(QStringLiteral("btnLoeschen"));
    QVERIFY(btnLoeschen);
    btnLoeschen->click();
    QCOMPARE(description(edNormal1), emptyField);
    QCOMPARE(description(edDecimal1), emptyField);
    QCOMPARE(description(edSummNormal), emptyTotal);
    QCOMPARE(description(edSummDecimal), emptyTotal);
}

QTEST_MAIN(TestSpokenFields)
#include "tst_spokenfields.moc"
