// SPDX-License-Identifier: GPL-3.0-or-later

// Times in and out of the window: the totals and the rows copied to the
// clipboard as a spreadsheet reads them, and a column of times pasted into
// the rows.

#include "windowfixture.h"
#include "windowtestmain.h"

#include "tests/support/messageboxcloser.h"
#include "tests/support/trymacros.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyCommands_data();
    void copyCommands();
    void copyFromAnywhere();
    void menuOnTheTotals();
    void windowCommandsInFieldMenu();
    void onTopEntryChecked();
    void pasteColumn_data();
    void pasteColumn();
    void pasteRefused_data();
    void pasteRefused();
    void pasteUndoneByEscape();
    void pasteOneLine_data();
    void pasteOneLine();
    void pasteOneLineRefused_data();
    void pasteOneLineRefused();
    void copiedRowsPasteBack();
    void roundTrip_data();
    void roundTrip();
    void pasteMeetsEscape_data();
    void pasteMeetsEscape();

private:
    // Shift+F10 in the focused field: its edit menu.
    QMenu *openFieldMenu() const;
    // The menu's entries after its last separator.
    static QList<QAction *> lastGroup(const QMenu *menu);
    // Types "0830" into each field named, in turn: "edNormal1=0830".
    void typeRows(const QStringList &entries);
    QAction *action(const QString &name) const { return w.control<QAction>(name); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    // Ctrl+V of `text` into the focused field changes no field and no total,
    // beeps once and shows `message` in one error box.
    void pasteIsRefused(const QString &text, const QString &message);
    QStringList displays() const;
    int beeps() const;

    WindowFixture w;
    std::unique_ptr<MessageBoxCloser> m_boxes;
    QList<QSignalSpy *> m_beeps;
};

void TestTransfer::init()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_boxes = std::make_unique<MessageBoxCloser>();
    QVERIFY(w.open());
    for (const QString &name : WindowFixture::fieldNames())
        m_beeps << new QSignalSpy(w.field(name), &TMaskEdit::beeped);
    setClipboard(QString());
}

void TestTransfer::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    qDeleteAll(m_beeps);
    m_beeps.clear();
    w.close();
    m_boxes.reset();
    QLocale::setDefault(QLocale::c());
}

QMenu *TestTransfer::openFieldMenu() const
{
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu && menu->objectName() != QLatin1String("timeFieldMenu"))
        return nullptr;
    return menu;
}

QList<QAction *> TestTransfer::lastGroup(const QMenu *menu)
{
    QList<QAction *> group;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            group.clear();
        else
            group << action;
    }
    return group;
}

void TestTransfer::typeRows(const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u'=');
        w.clickInto(parts[0]);
        w.type(parts[1]);
    }
}

QStringList TestTransfer::displays() const
{
    QStringList shown;
    for (const QString &name : WindowFixture::fieldNames())
        shown << w.display(name);
    return shown;
}

int TestTransfer::beeps() const
{
    qsizetype count = 0;
    for (const QSignalSpy *spy : m_beeps)
        count += spy->size();
    return int(count);
}

// Each copy command puts the window's values on the clipboard, in the
// window's rounding, as a spreadsheet of the user's locale reads them.
void TestTransfer::copyCommands_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("clockTotal");
    QTest::addColumn<QString>("industrialTotal");
    QTest::addColumn<QString>("rows");

    using L = QStringList;
    QTest::newRow("de_DE")
        << "de_DE" << L {"edNormal1=0830", "edNormal2=0115-"}
        << "07:15" << "7,25" << "08:30\t8,50\n-01:15\t-1,25\n";
    QTest::newRow("C") << "C" << L {"edNormal1=0830"} << "08:30" << "8.50" << "08:30\t8.50\n";
    QTest::newRow("de_CH") << "de_CH" << L {"edDecimal1=1250"} << "12:30" << "12.50" << "12:30\t12.50\n";
    QTest::newRow("below zero, half an hour")
        << "de_DE" << L {"edNormal3=0030-"} << "-00:30" << "-0,50" << "-00:30\t-0,50\n";
    QTest::newRow("hundredths counted exactly")
        << "de_DE" << L {"edDecimal1=0001", "edDecimal2=0001"} << "00:01" << "0,02"
        << "00:01\t0,01\n00:01\t0,01\n";
    QTest::newRow("minus zero copies without sign")
        << "de_DE" << L {"edNormal1=-0000"} << "00:00" << "0,00" << "00:00\t0,00\n";
    QTest::newRow("rows in row order, gaps left out")
        << "de_DE" << L {"edNormal9=0100", "edDecimal4=0025"} << "01:15" << "1,25"
        << "00:15\t0,25\n01:00\t1,00\n";
    // clang-format on
}

void TestTransfer::copyCommands()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, entries);
    QFETCH(QString, clockTotal);
    QFETCH(QString, industrialTotal);
    QFETCH(QString, rows);

    QLocale::setDefault(QLocale(locale));
    QVERIFY(!action(QStringLiteral("Zeilenkopieren1"))->isEnabled());
    typeRows(entries);
    w.key(Qt::Key_Tab);

    for (const QString &name : {QStringLiteral("SummeUhrzeitkopieren1"),
             QStringLiteral("SummeIndustriezeitkopieren1"), QStringLiteral("Zeilenkopieren1")})
        QVERIFY2(action(name)->isEnabled(), qPrintable(name));
    action(QStringLiteral("SummeUhrzeitkopieren1"))->trigger();
    QCOMPARE(clipboard(), clockTotal);
    QCOMPARE(clockTotal, w.total(QStringLiteral("edSummNormal")));
    action(QStringLiteral("SummeIndustriezeitkopieren1"))->trigger();
    QCOMPARE(clipboard(), industrialTotal);
    action(QStringLiteral("Zeilenkopieren1"))->trigger();
    QCOMPARE(clipboard(), rows);
}

// Ctrl+Shift+C copies the rows from a time field too, which takes Ctrl+C
// for itself; Löschen leaves nothing to copy.
void TestTransfer::copyFromAnywhere()
{
    typeRows({QStringLiteral("edNormal1=0830")});
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clipboard(), QStringLiteral("08:30\t8,50\n"));
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+08:30"));

    w.key(Qt::Key_L, Qt::AltModifier);
    w.click(w.control(QStringLiteral("btnLoeschen")));
    QVERIFY(!action(QStringLiteral("Zeilenkopieren1"))->isEnabled());
    QVERIFY(!action(QStringLiteral("SummeUhrzeitkopieren1"))->isEnabled());
    setClipboard(QStringLiteral("unverändert"));
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clipboard(), QStringLiteral("unverändert"));
}

// A time field's edit menu ends with the window's commands: the same
// actions, so enabled as in the window's menu and doing the same; the
// field's own entries stay as they were.
void TestTransfer::windowCommandsInFieldMenu()
{
    const QStringList names {QStringLiteral("SummeUhrzeitkopieren1"),
        QStringLiteral("SummeIndustriezeitkopieren1"), QStringLiteral("Zeilenkopieren1"),
        QStringLiteral("Rueckgaengig1"), QStringLiteral("Wiederholen1"),
        QStringLiteral("ImmerimVordergrund1")};
    QList<QAction *> commands;
    for (const QString &name : names)
        commands << action(name);

    // Nothing to copy yet: only the on-top entry is enabled.
    w.clickInto(QStringLiteral("edNormal1"));
    QMenu *menu = openFieldMenu();
    QVERIFY(menu);
    // Shown as in the window's menu: only the on-top entry can be chosen.
    const QList<QAction *> shownCommands = lastGroup(menu);
    QCOMPARE(shownCommands.size(), commands.size());
    for (qsizetype i = 0; i < commands.size(); ++i) {
        QCOMPARE(shownCommands[i]->text(), commands[i]->text());
        QCOMPARE(shownCommands[i]->isEnabled(), commands[i]->isEnabled());
        QCOMPARE(shownCommands[i]->isCheckable(), commands[i]->isCheckable());
        QCOMPARE(shownCommands[i]->isEnabled(), names[i] == QStringLiteral("ImmerimVordergrund1"));
    }
    QStringList own;
    for (QAction *entry : menu->actions().first(menu->actions().size() - commands.size())) {
        if (!entry->isSeparator())
            own << entry->text();
    }
    QCOMPARE(own,
        (QStringList {QStringLiteral("&Rückgängig\tEsc"), QStringLiteral("Aus&schneiden"),
            QStringLiteral("&Kopieren"), QStringLiteral("&Einfügen"), QStringLiteral("E&ntfernen"),
            QStringLiteral("Alles &auswählen")}));
    menu->close();

    // Rows typed, and a half-typed entry in the field: the commands copy
    // what counts and the field keeps its cells.
    typeRows({QStringLiteral("edNormal1=0830"), QStringLiteral("edNormal2=0115-"),
        QStringLiteral("edNormal5=07")});
    menu = openFieldMenu();
    QVERIFY(menu);
    // All but redo: nothing was taken back.
    const QList<QAction *> typedCommands = lastGroup(menu);
    for (qsizetype i = 0; i < typedCommands.size(); ++i)
        QCOMPARE(typedCommands[i]->isEnabled(), names[i] != QStringLiteral("Wiederholen1"));
    // Its key in the menu, as a keyboard user picks it.
    QTest::keyClick(menu, Qt::Key_Z);
    TRY_VERIFY(!menu->isVisible());
    // The row being typed counts as the model counts it meanwhile.
    QCOMPARE(clipboard(), QStringLiteral("08:30\t8,50\n-01:15\t-1,25\n00:00\t0,00\n"));
    QCOMPARE(w.display(QStringLiteral("edNormal5")), QStringLiteral("+07:__"));
    QCOMPARE(w.focusName(), QStringLiteral("edNormal5"));

    menu = openFieldMenu();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_I);
    TRY_VERIFY(!menu->isVisible());
    QCOMPARE(clipboard(), QStringLiteral("7,25"));
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
}

// "Immer im Vordergrund wechseln" is checked while the window stays on top,
// in both menus, however it was switched.
void TestTransfer::onTopEntryChecked()
{
    QAction *onTop = action(QStringLiteral("ImmerimVordergrund1"));
    QVERIFY(onTop->isCheckable());
    QVERIFY(!onTop->isChecked());
    w.clickInto(QStringLiteral("edNormal1"));
    for (const bool expected : {true, false}) {
        QMenu *menu = openFieldMenu();
        QVERIFY(menu);
        QAction *entry = lastGroup(menu).last();
        QCOMPARE(entry->text(), onTop->text());
        QVERIFY(entry->isCheckable());
        QCOMPARE(entry->isChecked(), !expected);
        entry->trigger();
        menu->close();
        QCOMPARE(w.form()->formStyle() == TFormStundenwandler::fsStayOnTop, expected);
        QCOMPARE(onTop->isChecked(), expected);
        QCOMPARE(onTop->text(), QStringLiteral("Immer im Vordergrund wechseln"));
    }
    w.form()->setFormStyle(TFormStundenwandler::fsStayOnTop);
    QVERIFY(onTop->isChecked());
    w.form()->setFormStyle(TFormStundenwandler::fsNormal);
    QVERIFY(!onTop->isChecked());
}

// The totals are disabled fields; a right-click on them opens the window's
// menu all the same.
void TestTransfer::menuOnTheTotals()
{
    typeRows({QStringLiteral("edNormal1=0830")});
    auto *menu = w.control<QMenu>(QStringLiteral("PopupMenu1"));
    QWidget *total = w.control(QStringLiteral("edSummDecimal"));
    w.click(w.form(), total->mapTo(w.form(), total->rect().center()), Qt::RightButton);
    TRY_VERIFY(menu->isVisible());
    QAction *item = action(QStringLiteral("SummeIndustriezeitkopieren1"));
    QTest::mouseClick(
        menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
    TRY_VERIFY(!menu->isVisible());
    QCOMPARE(clipboard(), QStringLiteral("8,50"));
}

// A column pasted into a field gives each row from there down what typing
// its line would give.
void TestTransfer::pasteColumn_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Pairs of a field's name and the display it must show.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("clockTotal");
    QTest::addColumn<QString>("industrialTotal");

    using L = QStringList;
    QTest::newRow("clock column")
        << L {} << "edNormal1" << "8:30\n-1:15\n0:45\n"
        << L {"edNormal1", "+08:30", "edDecimal1", "+08.50", "edNormal2", "-01:15", "edDecimal2", "-01.25", "edNormal3", "+00:45", "edNormal4", "+__:__"}
        << "08:00" << "08:00";
    QTest::newRow("industrial column, mixed line ends")
        << L {} << "edDecimal3" << "8,5\r\n1.25\r-0,5"
        << L {"edDecimal3", "+08.50", "edNormal3", "+08:30", "edDecimal4", "+01.25", "edDecimal5", "-00.50", "edNormal5", "-00:30"}
        << "09:15" << "09:25";
    QTest::newRow("blank lines leave rows as they are")
        << L {"edNormal2=1000"} << "edNormal1" << "1:00\n\n  \n2:00"
        << L {"edNormal1", "+01:00", "edNormal2", "+10:00", "edNormal3", "+__:__", "edNormal4", "+02:00"}
        << "13:00" << "13:00";
    QTest::newRow("two spreadsheet columns, clock")
        << L {} << "edNormal9" << "08:30\t8,50\n-01:15\t-1,25\n"
        << L {"edNormal9", "+08:30", "edNormal10", "-01:15", "edDecimal10", "-01.25"}
        << "07:15" << "07:25";
    QTest::newRow("two spreadsheet columns, industrial")
        << L {} << "edDecimal1" << "00:01\t0,01\n00:01\t0,01\n"
        << L {"edDecimal1", "+00.01", "edNormal1", "+00:01", "edDecimal2", "+00.01"}
        << "00:01" << "00:02";
    QTest::newRow("one line with a tab")
        << L {} << "edDecimal5" << "8:30\t8,75"
        << L {"edDecimal5", "+08.75", "edNormal5", "+08:45"} << "08:45" << "08:75";
    QTest::newRow("ten columns")
        << L {} << "edNormal1" << "1:00\t2\t3\t4\t5\t6\t7\t8\t9\t10\n"
        << L {"edNormal1", "+01:00"} << "01:00" << "01:00";
    QTest::newRow("an empty cell leaves its row")
        << L {"edDecimal2=0300"} << "edDecimal1" << "1:00\t1\n2:00\t\n"
        << L {"edDecimal1", "+01.00", "edDecimal2", "+03.00"} << "04:00" << "04:00";
    QTest::newRow("seconds and whole hours")
        << L {} << "edNormal1" << "8:30:00\n8\n" << L {"edNormal1", "+08:30", "edNormal2", "+08:00"}
        << "16:30" << "16:50";
    QTest::newRow("trailing blank lines below the last row")
        << L {} << "edNormal10" << "1:00\n\n\n" << L {"edNormal10", "+01:00"} << "01:00" << "01:00";
    QTest::newRow("sign of an industrial row below the first")
        << L {"edNormal6=0100"} << "edDecimal6" << "-2\n-0,1\n" << L {"edDecimal6", "-02.00", "edNormal6", "-02:00", "edDecimal7", "-00.10", "edNormal7", "-00:06"}
        << "-02:06" << "-02:10";
    // clang-format on
}

void TestTransfer::pasteColumn()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QString, clockTotal);
    QFETCH(QString, industrialTotal);

    typeRows(entries);
    w.clickInto(field);
    setClipboard(text);
    w.key(Qt::Key_V, Qt::ControlModifier);

    for (qsizetype i = 0; i + 1 < shown.size(); i += 2)
        QCOMPARE(w.display(shown[i]), shown[i + 1]);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), clockTotal);
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), industrialTotal);
    QCOMPARE(beeps(), 0);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    // Left as after typing: the field checks nothing more, the window stays.
    w.key(Qt::Key_Tab);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    QVERIFY(w.form()->isVisible());
}

// All or nothing: a line that cannot be read, or one row too many, changes
// nothing; the field beeps and the box names the line and says why.
void TestTransfer::pasteIsRefused(const QString &text, const QString &message)
{
    const QStringList before = displays();
    const QString totals = w.total(QStringLiteral("edSummNormal"));
    const int beepsBefore = beeps();
    setClipboard(text);
    w.key(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(displays(), before);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), totals);
    QCOMPARE(beeps(), beepsBefore + 1);
    const auto boxes = m_boxes->shownAfterPendingEvents();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, message);
    m_boxes->clear();
}

void TestTransfer::pasteRefused_data()
{
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("minutes above 59")
        << "edNormal1" << "8:30\n8:75\n"
        << QStringLiteral("Zeile 2 („8:75“) ist keine gültige Uhrzeit: mehr als 59 Minuten. Es wurde nichts eingefügt.");
    QTest::newRow("garbage")
        << "edDecimal1" << "8,5\nacht\n"
        << QStringLiteral("Zeile 2 („acht“) ist keine gültige Industriezeit. Es wurde nichts eingefügt.");
    QTest::newRow("more lines than rows")
        << "edNormal9" << "1:00\n2:00\n3:00"
        << QStringLiteral("Zeile 3 („3:00“) passt nicht mehr hinein: Ab diesem Feld sind nur noch 2 Zeilen frei. Es wurde nichts eingefügt.");
    QTest::newRow("other-script digits")
        << "edNormal1" << QStringLiteral("٠٨:٣٠\n1:00")
        << QStringLiteral("Zeile 1 („٠٨:٣٠“) ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("a thousand lines")
        << "edNormal1" << QStringLiteral("1:00\n").repeated(1000)
        << QStringLiteral("Zeile 11 („1:00“) passt nicht mehr hinein: Ab diesem Feld sind nur noch 10 Zeilen frei. Es wurde nichts eingefügt.");
    // clang-format on
}

void TestTransfer::pasteRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);

    typeRows({QStringLiteral("edNormal5=0100"), QStringLiteral("edDecimal10=0200")});
    w.clickInto(field);
    // The release of a key converts an empty row; then nothing more may change.
    w.key(Qt::Key_Shift);
    pasteIsRefused(text, message);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!w.field(field)->isModified());
}

// Escape right after a pasted column takes back every row and both totals;
// the window stays.
void TestTransfer::pasteUndoneByEscape()
{
    typeRows({QStringLiteral("edNormal2=0100"), QStringLiteral("edDecimal4=0050"),
        QStringLiteral("edNormal1=08")});
    const QStringList before = displays();
    const QString totals = w.total(QStringLiteral("edSummNormal"));
    setClipboard(QStringLiteral("\n3:00\n4:00\n5:00\n"));
    w.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.display(QStringLiteral("edNormal4")), QStringLiteral("+05:00"));
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), QStringLiteral("12:00"));

    w.key(Qt::Key_Escape);

    QVERIFY(w.form()->isVisible());
    QCOMPARE(displays(), before);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), totals);
    QCOMPARE(w.display(QStringLiteral("edNormal1")), QStringLiteral("+08:__"));
}

// A text of one line that is more than digits is read as a column of one
// line: the field and its row get what typing the value gives (digits
// alone are typed by position), and one Escape takes it back whole.
void TestTransfer::pasteOneLine_data()
{
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // What typing gives the same: "edNormal1=0830", in turn.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("shown");
    // Read as times, and so undone whole by Escape; digits are typed.
    QTest::addColumn<bool>("times");

    using L = QStringList;
    QTest::newRow("Calc's 8,5") << "edDecimal1" << "8,5" << L {"edDecimal1=0850"} << "+08.50" << true;
    QTest::newRow("Calc's 8,5 and a line end") << "edDecimal1" << "8,5\n" << L {"edDecimal1=0850"} << "+08.50" << true;
    QTest::newRow("Calc's 02:45:00 PM") << "edNormal1" << "02:45:00 PM" << L {"edNormal1=1445"} << "+14:45" << true;
    QTest::newRow("Calc's 12:15:00 AM") << "edNormal1" << "12:15:00 AM\r\n" << L {"edNormal1=0015"} << "+00:15" << true;
    QTest::newRow("8:30 am below") << "edNormal4" << "8:30 am" << L {"edNormal4=0830"} << "+08:30" << true;
    QTest::newRow("white space around") << "edNormal2" << " 8:30\u00A0" << L {"edNormal2=0830"} << "+08:30" << true;
    QTest::newRow("minus sign U+2212") << "edNormal2" << QStringLiteral("\u22121:30") << L {"edNormal2=0130-"} << "-01:30" << true;
    QTest::newRow("en dash into the first industrial field") << "edDecimal1" << QStringLiteral("\u20130,5") << L {"edDecimal1=0050-"} << "-00.50" << true;
    // No sign key works there: the sign goes to the row as it would from
    // the clock field.
    QTest::newRow("marks around a minus, other industrial field") << "edDecimal3" << QStringLiteral("\u200E-8,25\u200F") << L {"edDecimal3=0825", "edNormal3=-"} << "-08.25" << true;
    QTest::newRow("industrial hundredths stay exact") << "edDecimal2" << "0.01" << L {"edDecimal2=0001"} << "+00.01" << true;
    // English time formats of browsers and ICU write a narrow no-break space.
    QTest::newRow("8:30 AM, narrow no-break space") << "edNormal1" << QStringLiteral("8:30\u202FAM") << L {"edNormal1=0830"} << "+08:30" << true;
    QTest::newRow("2:45:00 PM, narrow no-break space") << "edNormal1" << QStringLiteral("2:45:00\u202FPM") << L {"edNormal1=1445"} << "+14:45" << true;
    // A field's text as Ctrl+C copies it counts as that field counted it, in
    // the other column converted.
    QTest::newRow("a clock field's text") << "edNormal2" << "+_8:30" << L {"edNormal2=0830"} << "+08:30" << true;
    QTest::newRow("an industrial field's text into the clock column") << "edNormal1" << "+_8.50" << L {"edDecimal1=0850"} << "+08:30" << true;
    QTest::newRow("a clock field's text into the industrial column") << "edDecimal2" << "-_1:15" << L {"edNormal2=-0115"} << "-01.25" << true;
    // Digits alone, after one sign at most: as typing those keys.
    QTest::newRow("digits") << "edNormal1" << "0830" << L {"edNormal1=0830"} << "+08:30" << false;
    QTest::newRow("a digit") << "edDecimal1" << "8" << L {"edDecimal1=8"} << "+8_.__" << false;
    QTest::newRow("digits after a minus") << "edNormal5" << "-0100\n" << L {"edNormal5=-0100"} << "-01:00" << false;
    QTest::newRow("digits after U+2212") << "edNormal2" << QStringLiteral("\u22120830") << L {"edNormal2=-0830"} << "-08:30" << false;
    QTest::newRow("digits after U+2013") << "edNormal3" << QStringLiteral("\u20130830") << L {"edNormal3=-0830"} << "-08:30" << false;
    QTest::newRow("digits and a space") << "edNormal1" << "0830 " << L {"edNormal1=0830"} << "+08:30" << false;
    QTest::newRow("digits and a tab") << "edNormal1" << "0830\t" << L {"edNormal1=0830"} << "+08:30" << false;
    // clang-format on
}

void TestTransfer::pasteOneLine()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, typed);
    QFETCH(QString, shown);
    QFETCH(bool, times);

    typeRows(typed);
    const QStringList typedDisplays = displays();
    const QString typedTotals =
        w.total(QStringLiteral("edSummNormal")) + u' ' + w.total(QStringLiteral("edSummDecimal"));
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString typedRows = clipboard();
    // Löschen by its key: no check of the field typed into.
    w.key(Qt::Key_L, Qt::AltModifier);

    w.clickInto(field);
    const QStringList before = displays();
    const QString totalsBefore = w.total(QStringLiteral("edSummNormal"));
    setClipboard(text);
    w.key(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(w.display(field), shown);
    QCOMPARE(displays(), typedDisplays);
    QCOMPARE(
        w.total(QStringLiteral("edSummNormal")) + u' ' + w.total(QStringLiteral("edSummDecimal")),
        typedTotals);
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clipboard(), typedRows);
    QCOMPARE(beeps(), 0);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    if (!times)
        return;

    w.key(Qt::Key_Escape);
    QVERIFY(w.form()->isVisible());
    QCOMPARE(displays(), before);
    QCOMPARE(w.total(QStringLiteral("edSummNormal")), totalsBefore);
    QVERIFY(!w.field(field)->isModified());
}

// One line that cannot be read changes nothing: the field beeps, and the box
// names the text, without a line number, and says why.
void TestTransfer::pasteOneLineRefused_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("minutes above 59") << "de_DE" << "edNormal1" << "8:75"
        << QStringLiteral("„8:75“ ist keine gültige Uhrzeit: mehr als 59 Minuten. Es wurde nichts eingefügt.");
    QTest::newRow("Calc's 08:30:15") << "de_DE" << "edNormal1" << "08:30:15\n"
        << QStringLiteral("„08:30:15“ ist keine gültige Uhrzeit: Sekunden müssen „00“ sein. Es wurde nichts eingefügt.");
    QTest::newRow("Calc's 100:00") << "de_DE" << "edNormal1" << "100:00"
        << QStringLiteral("„100:00“ ist keine gültige Uhrzeit: mehr als 99 Stunden. Es wurde nichts eingefügt.");
    QTest::newRow("Calc's 1:5") << "de_DE" << "edNormal1" << "1:5"
        << QStringLiteral("„1:5“ ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("Calc's 7,33333333333333") << "de_DE" << "edDecimal2" << "7,33333333333333"
        << QStringLiteral("„7,33333333333333“ ist keine gültige Industriezeit: mehr als zwei Nachkommastellen. Es wurde nichts eingefügt.");
    QTest::newRow("a clock time in industrial time") << "de_DE" << "edDecimal1" << "8:30"
        << QStringLiteral("„8:30“ ist keine gültige Industriezeit. Es wurde nichts eingefügt.");
    QTest::newRow("13 PM") << "de_DE" << "edNormal10" << "13:00 PM"
        << QStringLiteral("„13:00 PM“ ist keine gültige Uhrzeit: mit AM oder PM gehen die Stunden von 1 bis 12. Es wurde nichts eingefügt.");
    QTest::newRow("an invisible mark inside") << "de_DE" << "edNormal1" << QStringLiteral("8\u200F:30")
        << QStringLiteral("„8<U+200F>:30“ ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("a sign alone") << "de_DE" << "edNormal1" << "-"
        << QStringLiteral("„-“ ist keine gültige Uhrzeit. Es wurde nichts eingefügt.");
    QTest::newRow("an unfinished field's text") << "de_DE" << "edNormal1" << "+1_:__"
        << QStringLiteral("„+1_:__“ ist keine gültige Uhrzeit: die Eingabe ist unvollständig. Es wurde nichts eingefügt.");
    // Two thousand as the locale groups it, never two hours.
    QTest::newRow("German 2.000") << "de_DE" << "edDecimal1" << "2.000"
        << QStringLiteral("„2.000“ ist keine gültige Industriezeit: eine Zahl mit Tausendertrennzeichen. Es wurde nichts eingefügt.");
    QTest::newRow("English 2,000") << "en_US" << "edDecimal1" << "2,000"
        << QStringLiteral("„2,000“ ist keine gültige Industriezeit: eine Zahl mit Tausendertrennzeichen. Es wurde nichts eingefügt.");
    // clang-format on
}

void TestTransfer::pasteOneLineRefused()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);

    QLocale::setDefault(QLocale(locale));

    typeRows({QStringLiteral("edNormal5=0100")});
    w.clickInto(field);
    w.type(QStringLiteral("1"));
    pasteIsRefused(text, message);
    if (QTest::currentTestFailed())
        return;
    // What was typed before stays the user's change, undone by Escape.
    QVERIFY(w.field(field)->isModified());
}

// What "Zeilen kopieren" writes pastes back from either column.
void TestTransfer::copiedRowsPasteBack()
{
    typeRows({QStringLiteral("edNormal1=0830"), QStringLiteral("edDecimal2=0001"),
        QStringLiteral("edNormal2=-"), QStringLiteral("edNormal3=1245-")});
    w.key(Qt::Key_Tab);
    const QStringList shown = displays();
    const QString totals =
        w.total(QStringLiteral("edSummNormal")) + w.total(QStringLiteral("edSummDecimal"));
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = clipboard();

    for (const QString &field : {QStringLiteral("edNormal1"), QStringLiteral("edDecimal1")}) {
        w.click(w.control(QStringLiteral("btnLoeschen")));
        w.clickInto(field);
        setClipboard(copied);
        w.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.display(QStringLiteral("edNormal1")), shown[0]);
        QCOMPARE(w.display(QStringLiteral("edNormal3")), shown[2]);
        QCOMPARE(w.display(QStringLiteral("edDecimal3")), shown[12]);
        QCOMPARE(w.display(QStringLiteral("edDecimal1")), shown[10]);
    }
    // From the industrial column the hundredths come back as typed.
    QCOMPARE(w.display(QStringLiteral("edDecimal2")), QStringLiteral("-00.01"));
    QCOMPARE(
        w.total(QStringLiteral("edSummNormal")) + w.total(QStringLiteral("edSummDecimal")), totals);
}

// Rows copied by the window come back exactly as they counted, into either
// column, while the clipboard holds what the window put there. Plain text
// alone (a spreadsheet's copy of it) is read in the column pasted into,
// whose rounding it takes: three times 00:20 is 0,33 hours each.
void TestTransfer::roundTrip_data()
{
    // clang-format off
    QTest::addColumn<QString>("clipboard"); // "copied", "plain" or "other text"
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clockTotal");
    QTest::addColumn<QString>("industrialTotal");
    QTest::addColumn<QString>("shown"); // Industriezeit 1

    QTest::newRow("copied, into the industrial column") << "copied" << "edDecimal1" << "01:00" << "01:00" << "+00.33";
    QTest::newRow("copied, into the clock column") << "copied" << "edNormal1" << "01:00" << "01:00" << "+00.33";
    QTest::newRow("copied, lower down") << "copied" << "edDecimal4" << "01:00" << "01:00" << "+__.__";
    QTest::newRow("plain text, industrial column") << "plain" << "edDecimal1" << "00:59" << "00:99" << "+00.33";
    QTest::newRow("plain text, clock column") << "plain" << "edNormal1" << "01:00" << "01:00" << "+00.33";
    QTest::newRow("the rows beside other text") << "other text" << "edDecimal1" << "00:59" << "00:99" << "+00.33";
    // clang-format on
}

void TestTransfer::roundTrip()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, field);
    QFETCH(QString, clockTotal);
    QFETCH(QString, industrialTotal);
    QFETCH(QString, shown);

    typeRows({QStringLiteral("edNormal1=0020"), QStringLiteral("edNormal2=0020"),
        QStringLiteral("edNormal3=0020")});
    w.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = this->clipboard();
    QCOMPARE(copied, QStringLiteral("00:20\t0,33\n00:20\t0,33\n00:20\t0,33\n"));
    if (clipboard == u"plain") {
        setClipboard(copied);
    } else if (clipboard == u"other text") {
        // What the window wrote beside a text that is no longer its own.
        const QMimeData *ours = QGuiApplication::clipboard()->mimeData();
        auto *data = new QMimeData;
        for (const QString &format : ours->formats())
            data->setData(format, ours->data(format));
        data->setText(QStringLiteral("0,33\n0,33\n0,33\n"));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    w.key(Qt::Key_L, Qt::AltModifier);
    w.clickInto(field);
    w.key(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(w.total(QStringLiteral("edSummNormal")), clockTotal);
    QCOMPARE(w.total(QStringLiteral("edSummDecimal")), industrialTotal);
    QCOMPARE(w.display(QStringLiteral("edDecimal1")), shown);
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    // Undone whole, as any paste.
    w.key(Qt::Key_Escape);
    QCOMPARE(w.display(QStringLiteral("edNormal2")), QStringLiteral("+__:__"));
    QVERIFY(w.form()->isVisible());
}

// Pasted times and Escape share one record with what was typed: Escape
// right after the paste takes back the paste, the next one the typing;
// the field is the user's change only where the paste or the user changed
// it; whatever Escape brings back, the totals and the copied rows agree
// with the rows shown, and leaving checks what the user left unfinished.
void TestTransfer::pasteMeetsEscape_data()
{
    // clang-format off
    // "click FIELD", "type KEYS", "paste TEXT", "copy" (the whole field with
    // Ctrl+A, Ctrl+C) or "paste" (what is on the clipboard), in turn; the
    // last field clicked is looked at and left with Tab.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown"); // pairs of a field and its display
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("rows"); // copied; empty: nothing to copy
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("entryError"); // raised by leaving

    using L = QStringList;
    QTest::newRow("Escape, Escape: the paste, then the typing")
        << L {"click edNormal1", "type 0100", "click edNormal3", "type 0830", "paste 2:00\n3:00", "type <Esc>"}
        << L {"edNormal3", "+08:30", "edNormal4", "+__:__"} << "09:30 09:50" << "01:00\t1,00\n08:30\t8,50\n" << true << false;
    QTest::newRow("a second Escape undoes the typing, the window stays")
        << L {"click edNormal1", "type 0100", "click edNormal3", "type 0830", "paste 2:00\n3:00", "type <Esc><Esc>"}
        << L {"edNormal1", "+01:00", "edNormal3", "+__:__", "edNormal4", "+__:__"} << "01:00 01:00" << "01:00\t1,00\n" << false << false;
    QTest::newRow("typed over the paste, then Escape")
        << L {"click edNormal3", "type 0830", "paste 1:00\n2:00", "type <Left><Left>3"}
        << L {"edNormal3", "+01:30", "edNormal4", "+02:00"} << "03:30 03:50" << "01:30\t1,50\n02:00\t2,00\n" << true << false;
    QTest::newRow("Escape after typing over the paste: totals as shown")
        << L {"click edNormal3", "type 0830", "paste 1:00\n2:00", "type <Left><Left>3<Esc>"}
        << L {"edNormal3", "+__:__", "edNormal4", "+02:00"} << "02:00 02:00" << "02:00\t2,00\n" << false << false;
    QTest::newRow("an unfinished entry comes back unfinished")
        << L {"click edNormal3", "type 1", "paste 2:00\n3:00", "type <Esc>"}
        << L {"edNormal3", "+1_:__", "edNormal4", "+__:__"} << "00:00 00:00" << "00:00\t0,00\n" << true << true;
    QTest::newRow("a column below an untouched field")
        << L {"click edNormal3", "paste \n4:00"}
        << L {"edNormal3", "+__:__", "edNormal4", "+04:00"} << "04:00 04:00" << "04:00\t4,00\n" << false << false;
    QTest::newRow("below an unfinished field, undone")
        << L {"click edNormal3", "type 08", "paste \n4:00", "type <Esc>"}
        << L {"edNormal3", "+08:__", "edNormal4", "+__:__"} << "00:00 00:00" << "00:00\t0,00\n" << true << true;
    QTest::newRow("blanks pasted after a column leave its undo")
        << L {"click edNormal3", "paste 1:00\n2:00", "paste \t1", "type <Esc>"}
        << L {"edNormal3", "+__:__", "edDecimal3", "+__.__", "edNormal4", "+__:__"} << " " << "" << false << false;
    // Nothing to paste: only the release of the keys converts the empty row,
    // as any release does.
    QTest::newRow("clock cells only into the industrial column")
        << L {"click edDecimal2", "paste 8:30\t\n9:15\t\n"}
        << L {"edDecimal2", "+__.__", "edNormal2", "+00:00", "edNormal3", "+__:__"} << "00:00 00:00" << "" << false << false;
    // What a field copies pastes back as it counted, into either column.
    QTest::newRow("a clock field's copy into an industrial field")
        << L {"click edNormal1", "type <Right>830", "copy", "click edDecimal2", "paste"}
        << L {"edNormal1", "+_8:30", "edDecimal2", "+08.50", "edNormal2", "+08:30"} << "17:00 17:00" << "08:30\t8,50\n08:30\t8,50\n" << true << false;
    QTest::newRow("an industrial field's copy into a clock field, undone")
        << L {"click edDecimal1", "type <Right>850", "copy", "click edNormal2", "paste", "type <Esc>"}
        << L {"edDecimal1", "+_8.50", "edNormal2", "+__:__", "edDecimal2", "+__.__"} << "08:30 08:50" << "08:30\t8,50\n" << false << false;
    // clang-format on
}

void TestTransfer::pasteMeetsEscape()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, totals);
    QFETCH(QString, rows);
    QFETCH(bool, modified);
    QFETCH(bool, entryError);

    QString field;
    for (const QString &step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        const QString argument = step.section(u' ', 1);
        if (verb == u"click") {
            field = argument;
            w.clickInto(field);
        } else if (verb == u"type") {
            w.type(argument);
        } else if (verb == u"paste") {
            if (step.contains(u' '))
                setClipboard(argument);
            w.key(Qt::Key_V, Qt::ControlModifier);
        } else if (verb == u"copy") {
            w.key(Qt::Key_A, Qt::ControlModifier);
            w.key(Qt::Key_C, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QVERIFY(m_boxes->shownAfterPendingEvents().isEmpty());
    QVERIFY(w.form()->isVisible());
    for (qsizetype i = 0; i + 1 < shown.size(); i += 2)
        QCOMPARE(w.display(shown[i]), shown[i + 1]);
    QCOMPARE(
        w.total(QStringLiteral("edSummNormal")) + u' ' + w.total(QStringLiteral("edSummDecimal")),
        totals);
    QCOMPARE(action(QStringLiteral("Zeilenkopieren1"))->isEnabled(), !rows.isEmpty());
    if (!rows.isEmpty()) {
        action(QStringLiteral("Zeilenkopieren1"))->trigger();
        QCOMPARE(clipboard(), rows);
    }
    QCOMPARE(w.field(field)->isModified(), modified);

    w.key(Qt::Key_Tab);
    const auto boxes = m_boxes->shownAfterPendingEvents();
    QCOMPARE(boxes.size(), entryError ? 1 : 0);
    if (entryError)
        QCOMPARE(boxes.first().text, TMaskEdit::entryErrorMessage);
    m_boxes->clear();
    QVERIFY(w.form()->isVisible());
}

int main(int argc, char **argv)
{
    return runWindowTest<TestTransfer>(argc, argv);
}

#include "tst_transfer.moc"
