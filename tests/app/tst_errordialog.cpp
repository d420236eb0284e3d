// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowtestmain.h"

#include "tests/support/messageboxcloser.h"
#include "tests/support/trymacros.h"

#include "app/applicationtitle.h"
#include "app/errordialog.h"
#include "widgets/tmaskedit.h"

#include <QCoreApplication>
#include <QTest>

#include <stdexcept>

namespace {

// Throws from its event handling, as a faulty handler would.
class ThrowingObject : public QObject
{
public:
    // The first type Qt leaves to applications, so it cannot collide with a built-in event. The
    // next one, User + 1, is the harmless event that is counted.
    static constexpr QEvent::Type throwEvent = QEvent::User;
    // Goes up only for User + 1, so it shows whether events behind a throwing one still arrive.
    int handled = 0;

    bool event(QEvent *event) override
    {
        if (event->type() == throwEvent)
            throw std::runtime_error("Kaputt beim Rechnen");
        if (event->type() == QEvent::Type(QEvent::User + 1)) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

class TestErrorDialog : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void titleOfThisProgram();
    void dialogText_data();
    void dialogText();
    void exceptionFromEventIsShownAndLoopGoesOn();
    void guardedHandler_data();
    void guardedHandler();
};

// The rows fix this order: drop the folder, cut at the first dot, then lower all but the first
// character. "/opt/app.d/WANDLER" gives "Wandler"; cutting at the dot first would lose the name.
void TestErrorDialog::applicationTitle_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain name") << "Stundenwandler" << "Stundenwandler";
    QTest::newRow("folder left out") << "/usr/bin/Stundenwandler" << "Stundenwandler";
    QTest::newRow("lower-case name stays") << "/usr/bin/stundenwandler" << "stundenwandler";
    QTest::newRow("upper case with extension") << "KONVERTER.EXE" << "Konverter";
    QTest::newRow("cut at first dot") << "mein.tool.exe" << "mein";
    QTest::newRow("first letter keeps its case") << "kLEIN" << "klein";
    QTest::newRow("digits untouched") << "Rechner2GO" << "Rechner2go";
    QTest::newRow("dot in folder ignored") << "/opt/app.d/WANDLER" << "Wandler";
    QTest::newRow("umlauts lowered") << "/tmp/ÜBERSICHT.bin" << "Übersicht";
    // The first dot is the first character here, so nothing is left and the title is empty.
    QTest::newRow("only an extension") << "/tmp/.versteckt" << "";
    // clang-format on
}

void TestErrorDialog::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitleFor(path), title);
}

void TestErrorDialog::titleOfThisProgram()
{
    // This executable is tst_errordialog.
    QCOMPARE(::applicationTitle(), QStringLiteral("tst_errordialog"));
}

// A dot is added only if the last character has a higher code than the dot itself, 46. So "/" (47)
// gets one, while "-" (45) and a dot do not.
void TestErrorDialog::dialogText_data()
{
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets a dot") << "Fehler" << "Fehler.";
    QTest::newRow("dot stays single") << "Fehler." << "Fehler.";
    QTest::newRow("entry error unchanged") << TMaskEdit::entryErrorMessage << TMaskEdit::entryErrorMessage;
    QTest::newRow("question mark sorts after dot") << "Wirklich?" << "Wirklich?.";
    QTest::newRow("slash sorts after dot") << "Pfad /" << "Pfad /.";
    QTest::newRow("digit sorts after dot") << "Wert 0" << "Wert 0.";
    QTest::newRow("exclamation mark sorts before dot") << "Achtung!" << "Achtung!";
    QTest::newRow("comma sorts before dot") << "Liste," << "Liste,";
    QTest::newRow("minus sorts before dot") << "Wert -" << "Wert -";
    // The code of ü is 252, so it must compare as a positive number to land above the dot.
    QTest::newRow("umlaut sorts after dot") << "Größe ü" << "Größe ü.";
    // There is no last character to compare, so nothing is added.
    QTest::newRow("empty message") << "" << "";
    // clang-format on
}

void TestErrorDialog::dialogText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorDialogText(message), shown);
}

void TestErrorDialog::exceptionFromEventIsShownAndLoopGoesOn()
{
    MessageBoxCloser boxes;
    ThrowingObject object;

    QEvent throwing(ThrowingObject::throwEvent);
    // Reaching the next line is part of the test: an exception that got through sendEvent would
    // leave this function. sendEvent does not take ownership, hence the event on the stack.
    QCoreApplication::sendEvent(&object, &throwing);
    // Reported once the event has been dealt with.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(boxes.shownAfterPendingEvents().size(), 1);
    // The thrown text has no full stop; the dialog's has one, by the rule tested in dialogText().
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("Kaputt beim Rechnen."));
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("tst_errordialog"));
    QCOMPARE(boxes.shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.shown()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // A posted event that throws is shown too, and the events after it are
    // still delivered.
    QCoreApplication::postEvent(&object, new QEvent(ThrowingObject::throwEvent));
    // postEvent takes ownership, so these events are on the heap. Both have the same priority and
    // arrive in the order posted, so handled can reach 1 only after the throwing event has been
    // dealt with.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::Type(QEvent::User + 1)));
    TRY_COMPARE(object.handled, 1);
    // The count includes the box from the first half of the test, so two means one new box.
    QCOMPARE(boxes.shownAfterPendingEvents().size(), 2);
}

// kind picks what the handler does: 0 returns, 1 throws a std::exception, 2 throws an int. An int
// carries no message, so a fixed text is expected for it.
void TestErrorDialog::guardedHandler_data()
{
    // clang-format off
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("returns normally") << 0 << true << "";
    QTest::newRow("standard exception") << 1 << false << "Nein.";
    QTest::newRow("anything else thrown") << 2 << false << "Unbekannter Fehler.";
    // clang-format on
}

void TestErrorDialog::guardedHandler()
{
    QFETCH(int, kind);
    QFETCH(bool, completed);
    QFETCH(QString, shown);

    MessageBoxCloser boxes;
    // The result tells whether the handler ran to its end; in both throwing cases it is false and
    // nothing reaches the caller.
    const bool result = runGuarded([kind] {
        if (kind == 1)
            throw std::logic_error("Nein");
        if (kind == 2)
            throw 42;
    });
    QCOMPARE(result, completed);
    // The dialog comes once the handler's event has been dealt with.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(boxes.shownAfterPendingEvents().size(), shown.isEmpty() ? 0 : 1);
    // With kind 0 no box was shown, and index 0 would lie outside the list.
    if (!shown.isEmpty())
        QCOMPARE(boxes.shown()[0].text, shown);
}

int main(int argc, char **argv)
{
    return runWindowTest<TestErrorDialog>(argc, argv);
}

#include "tst_errordialog.moc"
