// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"
#include "windowtestmain.h"

#include "app/announcer.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTest>

namespace {

// Records what would show, paint, move or focus the widgets it watches.
class ScreenEvents : public QObject
{
public:
    // Event types in order of arrival. An empty list at the end of a test means that none of the
    // five watched kinds reached a filtered widget.
    QList<QEvent::Type> seen;

protected:
    // Only listens: every event goes on to the base class, whose filter returns false, so the
    // watched widgets still receive it and behave as they would unobserved.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::FocusIn:
        case QEvent::Resize:
        case QEvent::Move:
            seen << event->type();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The hidden notification that speaks messages before Qt 6.8 (how it speaks
// is tst_announcerevents, which needs a listening accessibility bus): never
// seen, never in the user's way, and what a screen reader takes it for.
class TestAnnouncer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notificationStaysHidden();
    void silentWithoutListener();
    void spokenForm_data();
    void spokenForm();

private:
    QWidget *notification() const;

    WindowFixture w;
};

// QtTest runs this before each test function, and a failed check here keeps that function from
// running.
void TestAnnouncer::init()
{
    QVERIFY(w.open());
}

void TestAnnouncer::cleanup()
{
    w.close();
}

// Finds the widget by its object name, and gives null if the form has no such child, which is what
// the test expects from Qt 6.8 on.
QWidget *TestAnnouncer::notification() const
{
    return w.form()->findChild<QWidget *>(QStringLiteral("announcement"));
}

void TestAnnouncer::notificationStaysHidden()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The absence is checked before QSKIP leaves the function, so on Qt 6.8 this one line is the
    // whole test.
    QVERIFY(!notification());
    QSKIP("Qt 6.8 announces without a notification");
#endif
    QWidget *notice = notification();
    QVERIFY(notice);
    auto *bar = qobject_cast<QStatusBar *>(notice->parentWidget());
    QVERIFY(bar);
    auto *label = notice->findChild<QLabel *>();
    QVERIFY(label);
    // Qt keeps the interface in its own cache, so the test must not delete it. The roles checked
    // below form a chain: status bar, notification, one static text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QCOMPARE(accessible->parent()->role(), QAccessible::StatusBar);
    QCOMPARE(accessible->childCount(), 1);
    QCOMPARE(accessible->child(0)->role(), QAccessible::StaticText);

    // Installed only after init() has run, so events from opening do not count. The filter may die
    // at the end of the function while the widgets live on, because Qt drops destroyed filters by
    // itself.
    ScreenEvents screen;
    for (QWidget *widget : {static_cast<QWidget *>(bar), notice, static_cast<QWidget *>(label)})
        widget->installEventFilter(&screen);
    const QSize windowSize = w.form()->size();

    // A completed field, a sign, a pasted column, Tab round the window.
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("0830-"));
    QGuiApplication::clipboard()->setText(QStringLiteral("8:30\n1:00\n"));
    w.clickInto(QStringLiteral("edNormal2"));
    w.type(QStringLiteral("<Ctrl+V>") + QStringLiteral("<Tab>").repeated(24));
    w.clickInto(QStringLiteral("edNormal5"));
    w.type(QStringLiteral("0100"));
    // Handles whatever the keys left in the event queue. Without this, a late show or resize would
    // come after the checks and go unnoticed.
    QCoreApplication::processEvents();

    QVERIFY(!bar->isVisible());
    QVERIFY(!notice->isVisible());
    QVERIFY(!label->isVisible());
    // isVisible() above tells only the final state; the empty list also rules out a widget that
    // was shown for a moment and hidden again.
    QCOMPARE(screen.seen, QList<QEvent::Type>());
    QCOMPARE(w.form()->size(), windowSize);
    QCOMPARE(w.focusName(), QStringLiteral("edNormal5"));
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QVERIFY(notice->isEnabled());
    // Orca passes over an object without states.
    const QAccessible::State state = accessible->state();
    // Read from the accessible object, not the widget: what counts is the state that a screen
    // reader is given.
    QVERIFY(!state.disabled);
    QVERIFY(!state.focusable);
}

void TestAnnouncer::silentWithoutListener()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt 6.8 announces without a notification");
#endif
    // Offscreen, no assistive technology listens.
    QVERIFY(!QAccessible::isActive());
    QVERIFY(!Announcer::listening());
    w.clickInto(QStringLiteral("edNormal1"));
    w.type(QStringLiteral("0830"));
    QCoreApplication::processEvents();
    // The same four digits complete the field, yet the label stays empty: with nobody listening,
    // no text is even prepared.
    QCOMPARE(notification()->findChild<QLabel *>()->text(), QString());
}

// Each message is paired with its spoken form. In the first row both label colons go, "1: plus"
// becoming "1 plus" and "Summe: 8,50" becoming "Summe 8,50", while decimal commas and full stops
// stay.
void TestAnnouncer::spokenForm_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("result") << "Industriezeit 1: plus 8,50 Stunden. Summe: 8,50 Stunden"
                            << "Industriezeit 1 plus 8,50 Stunden. Summe 8,50 Stunden";
    QTest::newRow("paste") << "3 Zeilen eingefügt. Summe: 9 Stunden 30 Minuten"
                           << "3 Zeilen eingefügt. Summe 9 Stunden 30 Minuten";
    QTest::newRow("undo") << "Rückgängig: Löschen. Summe: 10,25 Stunden"
                          << "Rückgängig Löschen. Summe 10,25 Stunden";
    // Only a colon that ends a label goes; one inside a time stays.
    QTest::newRow("time") << "Eingefügt: 08:30"
                          << "Eingefügt 08:30";
    QTest::newRow("no colon") << "1 Zeile eingefügt"
                              << "1 Zeile eingefügt";
}

void TestAnnouncer::spokenForm()
{
    QFETCH(QString, message);
    QFETCH(QString, spoken);
    QCOMPARE(Announcer::spokenForm(message), spoken);
}

int main(int argc, char **argv)
{
    return runWindowTest<TestAnnouncer>(argc, argv);
}

#include "tst_announcer.moc"
