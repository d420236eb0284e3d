// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldhost.h"

#include "widgets/tmaskedit.h"

#include <QAccessible>
#include <QList>
#include <QLocale>
#include <QTest>

#include <memory>

namespace {

constexpr int AfterTab = -1;
constexpr int NoCaretEvent = -1;

// The caret and selection events of the time fields, each with what the
// field's interface reports at that moment: that is what a screen reader
// finds when it asks back.
struct SeenEvent
{
    QAccessible::Event type;
    int cursor;
    int selections;
};

QList<SeenEvent> seenEvents;

void recordEvent(QAccessibleEvent *event)
{
    if (!qobject_cast<TMaskEdit *>(event->object()))
        return;
    const QAccessible::Event type = event->type();
    if (type != QAccessible::TextCaretMoved && type != QAccessible::TextSelectionChanged)
        return;
    QAccessibleTextInterface *text = event->accessibleInterface()->textInterface();
    const auto *caretEvent = dynamic_cast<QAccessibleTextCursorEvent *>(event);
    const int cursor = type == QAccessible::TextCaretMoved && caretEvent
        ? caretEvent->cursorPosition()
        : text->cursorPosition();
    seenEvents.append({type, cursor, text->selectionCount()});
}

} // namespace

// The events a screen reader gets from a time field. Qt raises them only
// while assistive technology listens: this test runs on an X display with
// an accessibility bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
class TestTMaskEditCaretEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void caretEvents_data();
    void caretEvents();

private:
    std::unique_ptr<FieldHost> host;
};

void TestTMaskEditCaretEvents::initTestCase()
{
    QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000),
        "no accessibility bus listens");
    QAccessible::installUpdateHandler(&recordEvent);
}

void TestTMaskEditCaretEvents::init()
{
    QLocale::setDefault(QLocale::c());
    host = std::make_unique<FieldHost>();
}

void TestTMaskEditCaretEvents::cleanup()
{
    host.reset();
    seenEvents.clear();
}

void TestTMaskEditCaretEvents::caretEvents_data()
{
    // clang-format off
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    // Where the last caret event puts the caret.
    QTest::addColumn<int>("caretEvent");
    // Whether the keys raise selection events, and what each of them finds
    // selected.
    QTest::addColumn<bool>("selectionEvents");
    QTest::addColumn<int>("selections");

    QTest::newRow("digit") << 1 << "0" << 2 << true << 0;
    QTest::newRow("digit before the separator") << 2 << "8" << 4 << true << 0;
    QTest::newRow("last digit") << 5 << "0" << 6 << true << 0;
    QTest::newRow("refused letter") << 1 << "x" << NoCaretEvent << false << 0;
    QTest::newRow("Right") << 1 << "<Right>" << 2 << true << 0;
    QTest::newRow("Left") << 4 << "<Left>" << 2 << true << 0;
    QTest::newRow("Delete: the caret stays") << 2 << "<Del>" << 2 << true << 0;
    QTest::newRow("Backspace") << 2 << "<Backspace>" << 1 << true << 0;
    // The selection of Tab ends: a screen reader hears it go.
    QTest::newRow("Tab, then a digit") << AfterTab << "0" << 2 << true << 0;
    // Selections of the user are reported by the line edit, without a caret event.
    QTest::newRow("Shift+Left") << 2 << "<Shift+Left>" << NoCaretEvent << true << 1;
    QTest::newRow("Ctrl+A") << 2 << "<Ctrl+A>" << NoCaretEvent << true << 1;
    // clang-format on
}

void TestTMaskEditCaretEvents::caretEvents()
{
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(int, caretEvent);
    QFETCH(bool, selectionEvents);
    QFETCH(int, selections);

    TMaskEdit *field = host->clock;
    field->setFieldText(QStringLiteral("0830"));
    host->tabIntoClock();
    if (caret != AfterTab)
        field->setSelection(caret, 1);
    seenEvents.clear();

    host->keys(keys);

    int lastCaret = NoCaretEvent;
    int selectionEventCount = 0;
    for (const SeenEvent &event : std::as_const(seenEvents)) {
        if (event.type == QAccessible::TextCaretMoved) {
            lastCaret = event.cursor;
        } else {
            ++selectionEventCount;
            QCOMPARE(event.selections, selections);
        }
    }
    QCOMPARE(lastCaret, caretEvent);
    const QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(field)->textInterface();
    if (caretEvent != NoCaretEvent)
        QCOMPARE(text->cursorPosition(), caretEvent);
    QCOMPARE(selectionEventCount > 0, selectionEvents);
    QCOMPARE(text->selectionCount(), selections);
}

QTEST_MAIN(TestTMaskEditCaretEvents)
#include "tst_tmaskeditcaretevents.moc"
