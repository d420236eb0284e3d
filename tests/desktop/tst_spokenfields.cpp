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
    QTest::addColumn<QString>("spoken");

    const QString clockPlus = QStringLiteral("!+90:00;0;_");
    const QString clockMinus = QStringLiteral("!-90:00;0;_");
    const QString industrialPlus = QStringLiteral("!+90.00;0;_");
    const QString industrialMinus = QStringLiteral("!-90.00;0;_");

    QTest::newRow("empty clock") << clockPlus << "" << "+__:__" << "leer";
    QTest::newRow("empty industrial") << industrialPlus << "" << "+__.__" << "leer";
    QTest::newRow("+08:30") << clockPlus << "0830" << "+08:30" << "plus 8 Stunden 30 Minuten";
    QTest::newRow("-08:30") << clockMinus << "0830" << "-08:30" << "minus 8 Stunden 30 Minuten";
    QTest::newRow("+_1:01") << clockPlus << "101" << "+_1:01" << "plus 1 Stunde 1 Minute";
    QTest::newRow("-08.50") << industrialMinus << "0850" << "-08.50" << "minus 8,50 Stunden";
    QTest::newRow("+01.00") << industrialPlus << "0100" << "+01.00" << "plus 1,00 Stunden";
    QTest::newRow("+_8:3 incomplete") << clockPlus << "83 " << "+_8:3 " << "plus 8 Stunden, unvollständig";
    QTest::newRow("-__:__ empty minus") << clockMinus << "" << "-__:__" << "minus, leer";
    // clang-format on
}

void TestSpokenFields::fieldDescribesItsCells()
{
    QFETCH(QString, mask);
    QFETCH(QString, fieldText);
    QFETCH(QString, display);
    QFETCH(QString, spoken);

    // Start from a field that says something else, so that a description
    // left over from before cannot pass.
    TMaskEdit field;
    field.setEditMask(QStringLiteral("!+90:00;0;_"));
    field.setFieldText(QStringLiteral("1234"));
    QCOMPARE(description(&field), "plus 12 Stunden 34 Minuten");

    field.setEditMask(mask);
    field.setFieldText(fieldText);
    QCOMPARE(field.displayText(), display);
    QCOMPARE(description(&field), spoken);
}

void TestSpokenFields::typedRowAndTotalsAreDescribed_data()
{
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("summNormal");
    QTest::addColumn<QString>("summDecimal");

    QTest::newRow("0830") << "0830" << "plus 8 Stunden 30 Minuten" << "plus 8,50 Stunden" << "8 Stunden 30 Minuten" << "8,50 Stunden";
    QTest::newRow("0115, then minus") << "0115-" << "minus 1 Stunde 15 Minuten" << "minus 1,25 Stunden" << "minus 1 Stunde 15 Minuten" << "minus 1,25 Stunden";
    // clang-format on
}

void TestSpokenFields::typedRowAndTotalsAreDescribed()
{
    QFETCH(QString, keys);
    QFETCH(QString, normal);
    QFETCH(QString, decimal);
    QFETCH(QString, summNormal);
    QFETCH(QString, summDecimal);

    TFormStundenwandler form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    auto *edNormal1 = form.findChild<TMaskEdit *>(QStringLiteral("edNormal1"));
    auto *edDecimal1 = form.findChild<TMaskEdit *>(QStringLiteral("edDecimal1"));
    auto *edSummNormal = form.findChild<QLineEdit *>(QStringLiteral("edSummNormal"));
    auto *edSummDecimal = form.findChild<QLineEdit *>(QStringLiteral("edSummDecimal"));
    QVERIFY(edNormal1 && edDecimal1 && edSummNormal && edSummDecimal);

    QCOMPARE(description(edNormal1), "leer");
    QCOMPARE(description(edDecimal1), "leer");
    QCOMPARE(description(edSummNormal), "leer");
    QCOMPARE(description(edSummDecimal), "leer");

    // Tab from btnLoeschen over btnBeenden into edNormal1, which selects
    // all its cells; keys go to the window as the X server sends them.
    typeKeys(form.windowHandle(), u"<Tab><Tab>");
    QCOMPARE(QApplication::focusWidget(), edNormal1);
    typeKeys(form.windowHandle(), keys);

    QCOMPARE(description(edNormal1), normal);
    QCOMPARE(description(edDecimal1), decimal);
    QCOMPARE(description(edSummNormal), summNormal);
    QCOMPARE(description(edSummDecimal), summDecimal);

    // Löschen empties every field and both totals, and says so.
    auto *btnLoeschen = form.findChild<QPushButton *>(QStringLiteral("btnLoeschen"));
    QVERIFY(btnLoeschen);
    btnLoeschen->click();
    QCOMPARE(description(edNormal1), "leer");
    QCOMPARE(description(edDecimal1), "leer");
    QCOMPARE(description(edSummNormal), "leer");
    QCOMPARE(description(edSummDecimal), "leer");
}

QTEST_MAIN(TestSpokenFields)
#include "tst_spokenfields.moc"
