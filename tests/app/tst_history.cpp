// SPDX-License-Identifier: GPL-3.0-or-later

// The history of the rows in the window: Ctrl+Z takes back the last step and
// Ctrl+Y (or Ctrl+Shift+Z) redoes it, together with Escape's undo of a
// field and of a paste; what the fields, the totals and the copied rows
// show, where the focus goes, and what the menus name.

#include "windowfixture.h"
#include "windowtestmain.h"

#include "tests/support/messageboxcloser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QTest>

#include <memory>

// Plays scripts of clicks, keys and pastes on an open window and compares what is left with the
// expected display, totals, focus, menu entries and copied rows. Each row of sequences_data() is
// one script for sequences(); fieldMenuNamesTheSteps() takes the same history through a field's
// popup menu instead. init() opens the window anew for each script, so no history carries over
// from one to the next, and cleanup() closes it. The clipboard outlives the window and is
// therefore emptied separately.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sequences_data();
    void sequences();
    void fieldMenuNamesTheSteps();

private:
    QAction *action(const QString &name) const { return w.control<QAction>(name); }
    // The entry's text without the keys shown beside it.
    QString entryText(const QString &name) const
    {
        // Menu texts carry their keys after a tab: "Rückgängig: Löschen\tStrg+Z" gives
        // "Rückgängig: Löschen". A text without a tab comes back whole.
        return action(name)->text().section(u'\t', 0, 0);
    }

    WindowFixture w;
    std::unique_ptr<MessageBoxCloser> m_boxes;
};

void TestHistory::init()
{
    // Set before the window opens, since a default-constructed QLocale takes the default of that
    // moment. The expected rows are in German form, "1,75" with a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_boxes = std::make_unique<MessageBoxCloser>();
    QVERIFY(w.open());
    // sequences() ends by copying rows, and without this the next script would start with them on
    // the clipboard.
    QGuiApplication::clipboard()->setText(QString());
}

void TestHistory::cleanup()
{
    // A check that fails in fieldMenuNamesTheSteps() returns before the menu is closed, so a popup
    // can still be open here.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // The reverse of init(): the box closer goes only after the window, so it is still there while
    // the window closes.
    w.close();
    m_boxes.reset();
    QLocale::setDefault(QLocale::c());
}

void TestHistory::sequences_data()
{
    // clang-format off
    // "click FIELD", "type KEYS" or "paste TEXT", in turn.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown"); // pairs of a field and its display
    // Both totals in one string, clock time before industrial time: "02:15 02:25" is 2 h 15 min
    // and the same as 2.25 h.
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("rows"); // copied; empty: nothing to copy
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("undo"); // the menu entries, without their keys
    QTest::addColumn<QString>("redo");

    using L = QStringList;
    // No Tab after the last digits: edDecimal2 still has the focus when the next step comes, which
    // is why the scripts built on this expect the focus there.
    const L typed {"click edNormal1", "type 0145", "click edDecimal2", "type 0050"};
    // The second row is typed as industrial time, so its clock time is the derived one: 0.50 h is
    // 00:30. With 01:45 that makes 02:15.
    const L typedRows {"edNormal1", "+01:45", "edDecimal2", "+00.50", "edNormal2", "+00:30"};
    QTest::newRow("Alt+L, Ctrl+Z: every row back")
        << typed + L {"type <Alt+L><Ctrl+Z>"} << typedRows << "02:15 02:25"
        << "01:45\t1,75\n00:30\t0,50\n" << "edDecimal2" << "Rückgängig: Industriezeit 2" << "Wiederholen: Löschen";
    // As Löschen left them, with the row that the release of Alt+L converted.
    QTest::newRow("Alt+L, Ctrl+Z, Ctrl+Y: cleared again")
        << typed + L {"type <Alt+L><Ctrl+Z><Ctrl+Y>"}
        << L {"edNormal1", "+__:__", "edDecimal2", "+__.__", "edNormal2", "+00:00"} << "00:00 00:00"
        << "" << "edDecimal2" << "Rückgängig: Löschen" << "Wiederholen";
    QTest::newRow("Löschen clicked: undone into the field left for the button")
        << L {"click edNormal1", "type 0145", "click btnLoeschen", "type <Ctrl+Z>"}
        << L {"edNormal1", "+01:45", "edDecimal1", "+01.75"} << "01:45 01:75"
        << "01:45\t1,75\n" << "edNormal1" << "Rückgängig: Uhrzeit 1" << "Wiederholen: Löschen";
    QTest::newRow("Ctrl+Shift+Z redoes as Ctrl+Y")
        << typed + L {"type <Alt+L><Ctrl+Z><Ctrl+Shift+Z>"}
        << L {"edNormal1", "+__:__", "edDecimal2", "+__.__"} << "00:00 00:00"
        << "" << "edDecimal2" << "Rückgängig: Löschen" << "Wiederholen";
    // The release of a key converts the row it reaches, as every release
    // does: the focused empty row shows zero, and so do the totals.
    QTest::newRow("a paste, Tab, two edits, Ctrl+Z three times")
        << L {"click edNormal1", "paste 1:00\n2:00", "type <Tab>0300<Tab>0400<Tab><Ctrl+Z><Ctrl+Z><Ctrl+Z>"}
        << L {"edNormal1", "+__:__", "edDecimal1", "+00.00", "edNormal2", "+__:__", "edNormal3", "+__:__"} << "00:00 00:00"
        << "" << "edNormal1" << "Rückgängig" << "Wiederholen: Einfügen";
    // The paste is one step however many rows it fills. Of the three steps undone, two come back:
    // the paste (1:00 and 2:00), then 3:00 typed over the 2:00. That totals 04:00 and leaves the
    // 0400 of the third row ahead.
    QTest::newRow("and twice Ctrl+Y")
        << L {"click edNormal1", "paste 1:00\n2:00", "type <Tab>0300<Tab>0400<Tab><Ctrl+Z><Ctrl+Z><Ctrl+Z><Ctrl+Y><Ctrl+Y>"}
        << L {"edNormal1", "+01:00", "edNormal2", "+03:00", "edNormal3", "+__:__"} << "04:00 04:00"
        << "01:00\t1,00\n03:00\t3,00\n" << "edNormal2" << "Rückgängig: Uhrzeit 2" << "Wiederholen: Uhrzeit 3";
    // The lone "1" is no step yet: Ctrl+Z empties the field, the finished 08:30 stays, and nothing
    // is left to redo.
    QTest::newRow("a half-typed field: its own undo first")
        << L {"click edNormal1", "type 0830<Tab>1<Ctrl+Z>"}
        << L {"edNormal1", "+08:30", "edNormal2", "+__:__"} << "08:30 08:50"
        << "08:30\t8,50\n" << "edNormal2" << "Rückgängig: Uhrzeit 1" << "Wiederholen";
    QTest::newRow("then the last step")
        << L {"click edNormal1", "type 0830<Tab>1<Ctrl+Z><Ctrl+Z>"}
        << L {"edNormal1", "+__:__", "edDecimal1", "+00.00", "edNormal2", "+__:__"} << "00:00 00:00"
        << "" << "edNormal1" << "Rückgängig" << "Wiederholen: Uhrzeit 1";
    // Tried twice, right after opening and again with a field clicked.
    QTest::newRow("nothing to undo: nothing changes, nothing closes")
        << L {"type <Ctrl+Z><Ctrl+Y>", "click edNormal1", "type <Ctrl+Z><Ctrl+Y>"}
        << L {"edNormal1", "+__:__", "edNormal2", "+__:__"} << "00:00 00:00" << "" << "edNormal1" << "Rückgängig" << "Wiederholen";
    // Both entries name the same field but different steps: undo would take back the typed 0830,
    // redo would set the minus sign again.
    QTest::newRow("a sign key is a step")
        << L {"click edNormal1", "type 0830<Tab>", "click edNormal1", "type -<Tab><Ctrl+Z>"}
        << L {"edNormal1", "+08:30", "edDecimal1", "+08.50"} << "08:30 08:50"
        << "08:30\t8,50\n" << "edNormal1" << "Rückgängig: Uhrzeit 1" << "Wiederholen: Uhrzeit 1";
    // 0.01 h is 0.6 minutes, shown as 00:01. Converted back, one minute is 0.0167 h, nearer to
    // 00.02, so 00.01 shows that the typed value was restored and not calculated from the clock
    // time.
    QTest::newRow("a typed industrial value comes back as typed")
        << L {"click edDecimal1", "type 0001", "click edNormal1", "type 0200<Tab><Ctrl+Z>"}
        << L {"edNormal1", "+00:01", "edDecimal1", "+00.01"} << "00:01 00:01"
        << "00:01\t0,01\n" << "edNormal1" << "Rückgängig: Industriezeit 1" << "Wiederholen: Uhrzeit 1";
    QTest::newRow("Escape takes back a typed entry, Ctrl+Y brings it back")
        << L {"click edNormal1", "type 0830<Esc><Ctrl+Y>"}
        << L {"edNormal1", "+08:30", "edDecimal1", "+08.50"} << "08:30 08:50"
        << "08:30\t8,50\n" << "edNormal1" << "Rückgängig: Uhrzeit 1" << "Wiederholen";
    // The paste starts at the focused field and fills rows 3 and 4. The empty rows above them are
    // left out of the copied text.
    QTest::newRow("Escape after a paste, then Ctrl+Y")
        << L {"click edNormal3", "paste 2:00\n3:00", "type <Esc><Ctrl+Y>"}
        << L {"edNormal3", "+02:00", "edNormal4", "+03:00"} << "05:00 05:00"
        << "02:00\t2,00\n03:00\t3,00\n" << "edNormal3" << "Rückgängig: Einfügen" << "Wiederholen";
    // The pasted text has an empty first line, so 4:00 goes to row 4. Undoing it brings back the
    // half-typed "08", not an empty field; such a row counts as zero in the totals and is copied
    // as 00:00.
    QTest::newRow("Ctrl+Z right after a paste is Escape's")
        << L {"click edNormal3", "type 08", "paste \n4:00", "type <Ctrl+Z>"}
        << L {"edNormal3", "+08:__", "edNormal4", "+__:__"} << "00:00 00:00"
        << "00:00\t0,00\n" << "edNormal3" << "Rückgängig: Uhrzeit 3" << "Wiederholen";
    // After the undo, the 0200 of row 2 could be redone. Typing 0500 in row 5 discards it, so the
    // redo entry names nothing; the total is 1:00 + 5:00.
    QTest::newRow("a new change drops the steps ahead")
        << L {"click edNormal1", "type 0100<Tab>0200<Tab><Ctrl+Z>", "click edNormal5", "type 0500<Tab>"}
        << L {"edNormal1", "+01:00", "edNormal2", "+__:__", "edNormal5", "+05:00"} << "06:00 06:00"
        << "01:00\t1,00\n05:00\t5,00\n" << "edNormal6" << "Rückgängig: Uhrzeit 5" << "Wiederholen";
    // clang-format on
}

void TestHistory::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, totals);
    QFETCH(QString, rows);
    QFETCH(QString, focus);
    QFETCH(QString, undo);
    QFETCH(QString, redo);

    for (const QString &step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        // Everything after the first blank, line breaks included: "paste \n4:00" gives "\n4:00".
        const QString argument = step.section(u' ', 1);
        if (verb == u"click") {
            w.click(w.control(argument));
        } else if (verb == u"type") {
            w.type(argument);
        } else if (verb == u"paste") {
            QGuiApplication::clipboard()->setText(argument);
            w.key(Qt::Key_V, Qt::ControlModifier);
        } else {
            // A misspelt verb fails the script here; skipped, it would show up only as a puzzling
            // difference later.
            QFAIL(qPrintable(step));
        }
    }
    // Neither an error box nor a closed window.
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    QVERIFY(w.form()->isVisible());
    // The field's name stands on both sides of the comparison so that a failure tells which field
    // differs.
    for (qsizetype i = 0; i + 1 < shown.size(); i += 2)
        QCOMPARE(shown[i] + u' ' + w.display(shown[i]), shown[i] + u' ' + shown[i + 1]);
    QCOMPARE(
        w.total(QStringLiteral("edSummNormal")) + u' ' + w.total(QStringLiteral("edSummDecimal")),
        totals);
    QCOMPARE(w.focusName(), focus);
    QCOMPARE(entryText(QStringLiteral("Rueckgaengig1")), undo);
    QCOMPARE(entryText(QStringLiteral("Wiederholen1")), redo);
    // An entry is enabled exactly when it names a step, and only then has its text a colon:
    // "Rückgängig: Uhrzeit 1", but plain "Rückgängig".
    QCOMPARE(action(QStringLiteral("Rueckgaengig1"))->isEnabled(), undo.contains(u':'));
    QCOMPARE(action(QStringLiteral("Wiederholen1"))->isEnabled(), redo.contains(u':'));

    // Emptied first, so that a copy with nothing to copy reads as "" and not as text from a paste
    // step. The copy comes last because releasing its keys may convert the focused row, which
    // would change what the checks above see.
    QGuiApplication::clipboard()->setText(QString());
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), rows);
}

// The field's edit menu keeps its own undo and shows the window's two
// entries as the window's menu names them; choosing one takes the step.
void TestHistory::fieldMenuNamesTheSteps()
{
    w.clickInto(QStringLiteral("edNormal1"));
    // Two finished rows, then Löschen by its key, which leaves the focus in edNormal2.
    w.type(QStringLiteral("0830<Tab>0100<Alt+L>"));
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    QAction *undoEntry = nullptr;
    for (QAction *entry : menu->actions()) {
        texts << entry->text();
        // The colon and blank tell the window's entry from the field's own, which reads
        // "&Rückgängig\tEsc".
        if (entry->text().startsWith(QStringLiteral("Rückgängig: ")))
            undoEntry = entry;
    }
    QVERIFY2(texts.contains(QStringLiteral("&Rückgängig\tEsc")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Rückgängig: Löschen\tStrg+Z")),
        qPrintable(texts.join(u'|')));
    // No step is named, as nothing has been undone so far.
    QVERIFY2(texts.contains(QStringLiteral("Wiederholen\tStrg+Y")), qPrintable(texts.join(u'|')));
    QVERIFY(undoEntry && undoEntry->isEnabled());
    undoEntry->trigger();
    // trigger() runs the action without closing the menu, as a click would.
    menu->close();
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+08:30"));
    QCOMPARE(w.display(QStringLiteral("edNormal2")), QStringLiteral("+01:00"));
    QCOMPARE(w.focusName(), QStringLiteral("edNormal2"));
    QCOMPARE(entryText(QStringLiteral("Wiederholen1")), QStringLiteral("Wiederholen: Löschen"));
}

int main(int argc, char **argv)
{
    return runWindowTest<TestHistory>(argc, argv);
}

#include "tst_history.moc"
