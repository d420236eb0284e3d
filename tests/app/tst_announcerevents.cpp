// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"
#include "windowtestmain.h"

#include "app/announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QTest>

#include <utility>

namespace {

// What assistive technology was told, in order; for a notification reported
// as shown, the text under it.
struct Report
{
    QAccessible::Event type;
    QObject *object;
    QString text;
};
QList<Report> reports;

void record(QAccessibleEvent *event)
{
    QString text;
    QAccessibleInterface *accessible = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && accessible && accessible->childCount() == 1)
        text = accessible->child(0)->text(QAccessible::Name);
    reports.append({event->type(), event->object(), text});
}

// The texts of the notification each time it was reported as shown.
QStringList shown(const QObject *notification)
{
    QStringList texts;
    for (const Report &report : std::as_const(reports))
        if (report.type == QAccessible::ObjectShow && report.object == notification)
            texts << report.text;
    return texts;
}

} // namespace

// How the hidden notification speaks before Qt 6.8, with an accessibility
// bus listening (Qt reports nothing without one): the messages Qt 6.8
// announces, without colons, each once, after the events of their key.
class TestAnnouncerEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messages_data();
    void messages();
    void toldAfterTheKeysEvents();
    void newestOfSeveralOnce();

private:
    QWidget *notification() const;

    WindowFixture w;
};

void TestAnnouncerEvents::initTestCase()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt 6.8 announces without a notification");
#endif
    QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000),
        "no accessibility bus listens");
    QAccessible::installUpdateHandler(&record);
}

void TestAnnouncerEvents::init()
{
    QVERIFY(w.open());
    QVERIFY(notification());
    reports.clear();
}

void TestAnnouncerEvents::cleanup()
{
    w.close();
}

QWidget *TestAnnouncerEvents::notification() const
{
    return w.form()->findChild<QWidget *>(QStringLiteral("announcement"));
}

void TestAnnouncerEvents::messages_data()
{
    // clang-format off
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expected");

    using L = QStringList;
    QTest::newRow("complete clock field")
        << "" << "edNormal1" << "0830"
        << L {"Industriezeit 1 plus 8,50 Stunden. Summe 8,50 Stunden"};
    QTest::newRow("complete industrial field")
        << "" << "edDecimal2" << "0850"
        << L {"Uhrzeit 2 plus 8 Stunden 30 Minuten. Summe 8 Stunden 30 Minuten"};
    QTest::newRow("incomplete field") << "" << "edNormal1" << "083" << L {};
    QTest::newRow("each completed field, Tab none")
        << "" << "edNormal1" << "0830<Tab>0100<Shift+Tab><Tab><Tab>"
        << L {"Industriezeit 1 plus 8,50 Stunden. Summe 8,50 Stunden",
               "Industriezeit 2 plus 1,00 Stunden. Summe 9,50 Stunden"};
    QTest::newRow("pasted column, once")
        << "8:30\n1:00\n" << "edNormal1" << "<Ctrl+V>"
        << L {"2 Zeilen eingefügt. Summe 9 Stunden 30 Minuten"};
    // clang-format on
}

// Each key of `keys` is typed, and its events handled, on its own: as a
// user types.
void TestAnnouncerEvents::messages()
{
    QFETCH(QString, copied);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QStringList, expected);

    if (!copied.isEmpty())
        QGuiApplication::clipboard()->setText(copied);
    w.clickInto(field);
    for (qsizetype at = 0; at < keys.size();) {
        const qsizetype end = keys[at] == u'<' ? keys.indexOf(u'>', at) + 1 : at + 1;
        w.type(keys.mid(at, end - at));
        QCoreApplication::processEvents();
        at = end;
    }
    QCOMPARE(shown(notification()), expected);
    QVERIFY(!notification()->isVisible());
}

void TestAnnouncerEvents::toldAfterTheKeysEvents()
{
    QWidget *notice = notification();
    TMaskEdit *field = w.field(QStringLiteral("edNormal1"));
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("083"));
    QCoreApplication::processEvents();
    reports.clear();

    // Reported once the key's events are out, not while it is handled: a
    // caret event of the key that came later would replace the message on
    // a braille display. Sent straight to the field, the key runs no event
    // loop of its own.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QCoreApplication::sendEvent(field, &key);
    }
    QCOMPARE(field->displayText(), QStringLiteral("+08:30"));
    QCOMPARE(shown(notice), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(shown(notice).size(), 1);
    qsizetype shownAt = -1;
    qsizetype lastOfField = -1;
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (reports[i].object == notice && reports[i].type == QAccessible::ObjectShow)
            shownAt = i;
        if (reports[i].object == field)
            lastOfField = i;
    }
    QVERIFY(lastOfField >= 0);
    QVERIFY2(shownAt > lastOfField, "the notification came before the field's own events");
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestAnnouncerEvents::newestOfSeveralOnce()
{
    Announcer announcer(w.form());
    QWidget *own = announcer.notification();
    QVERIFY(own && own != notification());
    announcer.announce(w.form(), QStringLiteral("Industriezeit 1: plus 1,00 Stunden"));
    announcer.announce(w.form(), QStringLiteral("Industriezeit 1: plus 8,50 Stunden"));
    // Posted, not reported inside the call.
    QCOMPARE(shown(own), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(shown(own), QStringList {QStringLiteral("Industriezeit 1 plus 8,50 Stunden")});
    QCoreApplication::processEvents();
    QCOMPARE(shown(own).size(), 1);
    QVERIFY(!own->isVisible());
}

int main(int argc, char **argv)
{
    return runWindowTest<TestAnnouncerEvents>(argc, argv);
}

#include "tst_announcerevents.moc"
