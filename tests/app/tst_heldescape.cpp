// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/heldescape.h"

#include <QKeyEvent>
#include <QTest>

// The rule on a held Escape, fed the window system's key events as X sends
// them: a held key repeats as release and press pairs with one timestamp,
// which Qt marks as repeats only when it finds the press already queued.
class TestHeldEscape : public QObject
{
    Q_OBJECT

private slots:
    void swallows_data();
    void swallows();
};

// One event per word: O (shortcut override), P (press) or R (release); E
// (Escape) or 1 (the digit key); "@" and the timestamp; "r" for an event Qt
// marked as a repeat, "n" for one without native key data. The expected
// column has one character per event: "x" swallowed, "." passed on.
void TestHeldEscape::swallows_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("swallowed");

    QTest::newRow("a tap") << "OE@10 PE@10 RE@90"
                           << "...";
    QTest::newRow("two taps") << "OE@10 PE@10 RE@90 OE@300 PE@300 RE@380"
                              << "......";
    QTest::newRow("held, pairs unmarked")
        << "OE@10 PE@10 RE@500 OE@500 PE@500 RE@530 OE@530 PE@530 RE@560"
        << "...xxxxxx";
    QTest::newRow("held, pairs marked")
        << "OE@10 PE@10 RE@500r OE@500r PE@500r RE@530r OE@530r PE@530r RE@560"
        << "..xxxxxxx";
    QTest::newRow("held, marked and unmarked")
        << "PE@10 RE@500 PE@500r RE@530r PE@530 RE@560 PE@560 RE@600"
        << "..xxxxxx";
    QTest::newRow("a tap after a hold") << "PE@10 RE@500 PE@500 RE@560 OE@900 PE@900 RE@980"
                                        << "..xx...";
    QTest::newRow("another key ends the hold")
        << "PE@10 RE@500 PE@500 O1@520 P1@520 R1@600 RE@650 PE@900"
        << "..x.....";
    QTest::newRow("a held digit repeats") << "P1@10 R1@500 P1@500 R1@530r P1@530r R1@560"
                                          << "......";
    QTest::newRow("no native key data: equal times by chance") << "PE@10n RE@20n PE@20n RE@30n"
                                                               << "....";
}

void TestHeldEscape::swallows()
{
    QFETCH(QString, events);
    QFETCH(QString, swallowed);

    HeldEscape rule;
    QString seen;
    for (const QString &word : events.split(QLatin1Char(' '))) {
        const QEvent::Type type = word[0] == QLatin1Char('O') ? QEvent::ShortcutOverride
            : word[0] == QLatin1Char('P')                     ? QEvent::KeyPress
                                                              : QEvent::KeyRelease;
        const bool escape = word[1] == QLatin1Char('E');
        const qsizetype at = word.indexOf(QLatin1Char('@'));
        qsizetype end = at + 1;
        while (end < word.size() && word[end].isDigit())
            ++end;
        const QString flags = word.mid(end);
        // X's key codes: 9 for Escape, 10 for the digit 1.
        const quint32 scanCode = flags.contains(QLatin1Char('n')) ? 0 : (escape ? 9 : 10);
        QKeyEvent event(type, escape ? Qt::Key_Escape : Qt::Key_1, Qt::NoModifier, scanCode, 0, 0,
            escape ? QStringLiteral("\x1b") : QStringLiteral("1"),
            flags.contains(QLatin1Char('r')));
        event.setTimestamp(word.mid(at + 1, end - at - 1).toULongLong());
        seen += rule.swallows(event) ? QLatin1Char('x') : QLatin1Char('.');
    }
    QCOMPARE(seen, swallowed);
}

QTEST_MAIN(TestHeldEscape)
#include "tst_heldescape.moc"
