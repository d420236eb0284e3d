// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldhost.h"

#include "widgets/tmaskedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QRandomGenerator>
#include <QTest>

#include <array>

// Thousands of random user actions and assignments on two time fields. After
// each one, both fields must still show six well-formed cells whose field
// text follows from the display. The seed is printed; TMASKEDIT_SEED replays
// a run.
class TestTMaskEditRandom : public QObject
{
    Q_OBJECT

private slots:
    void randomEventsKeepCellsIntact();

private:
    QChar randomChar();
    QString randomText(int maxLength);
    void randomEvent(FieldHost &host);
    void closePopup();
    static void verifyCells(const TMaskEdit *field, const QString &context);

    // One generator supplies the draws for characters, texts, events and popup choices. An extra
    // draw anywhere shifts what follows, so an old seed then replays a different run.
    QRandomGenerator random;
};

namespace {

// Two signs times two separators. Index 1 holds the sign and index 4 the separator, and
// verifyCells reads them from there.
const std::array<QString, 4> masks {"!+90:00;0;_", "!-90:00;0;_", "!+90.00;0;_", "!-90.00;0;_"};

// The reading rule, written out again independently of the field.
QString expectedFieldText(const QString &display)
{
    // Cells 1, 2, 4 and 5, without sign and separator. Leading blanks vanish while later ones
    // become spaces: "+_8:3_" gives "_83_", then "83_", then "83 ". Four blank cells give an empty
    // string.
    QString digits = display.mid(1, 2) + display.mid(4, 2);
    while (digits.startsWith(u'_'))
        digits.remove(0, 1);
    return digits.replace(u'_', u' ');
}

} // namespace

QChar TestTMaskEditRandom::randomChar()
{
    // Each entry is a single UTF-16 unit, so indexing never cuts a character in half. The
    // non-ASCII digits count as digits for Unicode, yet verifyCells accepts just 0 to 9 in a cell.
    static const QString pool = QString::fromUtf8("0123456789:.+-_ aZx,;/\\\t\r\x1b\x03\x16\x18"
                                                  "äßé€٣３０߀");
    switch (random.bounded(4)) {
    case 0:
    case 1:
        return QChar(u'0' + random.bounded(10));
    case 2:
        return pool[random.bounded(pool.size())];
    default:
        // The upper bound is exclusive and lies below the surrogates, so no lone half of a pair
        // comes from here.
        return QChar(char16_t(random.bounded(0x20, 0xD7FF)));
    }
}

QString TestTMaskEditRandom::randomText(int maxLength)
{
    QString text;
    const int length = random.bounded(maxLength + 1);
    for (int i = 0; i < length; ++i)
        text.append(randomChar());
    // The emoji is a surrogate pair and comes on top of the drawn length: randomText(9) can return
    // 11 UTF-16 units.
    if (random.bounded(10) == 0)
        text.append(QString::fromUtf8("😀"));
    return text;
}

void TestTMaskEditRandom::closePopup()
{
    // Does nothing unless the active popup is a menu, such as a context menu opened by a right
    // click.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return;
    QList<QAction *> enabled;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            enabled.append(action);
    }
    // Two times in three an enabled action runs. trigger() does not close the menu by itself, so
    // the close below is needed in both cases.
    if (!enabled.isEmpty() && random.bounded(3) > 0)
        enabled[random.bounded(enabled.size())]->trigger();
    menu->close();
    QCoreApplication::processEvents();
}

void TestTMaskEditRandom::randomEvent(FieldHost &host)
{
    static const std::array<Qt::Key, 15> editingKeys {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
        Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Insert,
        Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A, Qt::Key_C, Qt::Key_V};
    static const std::array<Qt::KeyboardModifiers, 6> modifierSets {Qt::NoModifier,
        Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier,
        Qt::AltModifier, Qt::NoModifier};
    // The clock field is chosen three times in four. Key events ignore this choice: they go to the
    // window and reach whatever has the focus.
    TMaskEdit *field = random.bounded(4) == 0 ? host.industrial : host.clock;

    switch (random.bounded(21)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        const QString text =
            random.bounded(8) == 0 ? QString::fromUtf8("😀") : QString(randomChar());
        // Sent to the window with an unknown key code, so the text alone tells the field what was
        // typed. The emoji arrives as two UTF-16 units in one event.
        QTest::sendKeyEvent(QTest::Click, host.handle(), Qt::Key_unknown, text, Qt::NoModifier);
        break;
    }
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
        Qt::Key key = editingKeys[random.bounded(int(editingKeys.size()))];
        Qt::KeyboardModifiers modifiers = modifierSets[random.bounded(int(modifierSets.size()))];
        // Qt reports Shift+Tab as Key_Backtab, so the pair is translated to what a real keyboard
        // would deliver.
        if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
            key = Qt::Key_Backtab;
        host.key(key, modifiers);
        break;
    }
    case 11:
        host.key(Qt::Key_X, Qt::ControlModifier);
        break;
    case 12:
        // One time in fifty the clipboard gets 200000 digits, far more than the cells hold. A
        // later Ctrl+V from the editing keys can then paste them.
        QGuiApplication::clipboard()->setText(
            random.bounded(50) == 0 ? QString(200000, u'5') : randomText(9));
        break;
    case 13: {
        QWidget *target = random.bounded(5) == 0 ? static_cast<QWidget *>(host.button) : field;
        // The x position runs from 5 pixels left of the target to 4 pixels past its width, so
        // clicks just beside it occur too.
        const QPoint pos(random.bounded(-5, target->width() + 5), random.bounded(target->height()));
        const int button = random.bounded(8);
        host.click(target, pos,
            button == 0       ? Qt::RightButton
                : button == 1 ? Qt::MiddleButton
                              : Qt::LeftButton);
        break;
    }
    case 14: {
        const int y = field->height() / 2;
        QTest::mousePress(host.handle(), Qt::LeftButton, {},
            host.inWindow(field, QPoint(random.bounded(field->width()), y)));
        // The pointer may leave the field by up to 40 pixels on either side. The release draws its
        // own position and need not match the last move.
        QTest::mouseMove(host.handle(),
            host.inWindow(field, QPoint(random.bounded(-40, field->width() + 40), y)));
        QTest::mouseRelease(host.handle(), Qt::LeftButton, {},
            host.inWindow(field, QPoint(random.bounded(-40, field->width() + 40), y)));
        break;
    }
    case 15:
        // Sign and separator may change in the middle of a run, which is why verifyCells asks the
        // field for its current mask.
        field->setEditMask(masks[random.bounded(int(masks.size()))]);
        break;
    case 16:
        field->setFieldText(randomText(5));
        break;
    case 17:
        // Deliberately includes negative starts, negative lengths and values past the last cell;
        // the caret must still end within 0 to EndPos.
        field->setSelection(random.bounded(-2, 9), random.bounded(-3, 9));
        break;
    case 19: {
        // QLineEdit's own functions, as another part of the program might call them.
        QLineEdit *plain = field;
        // These QLineEdit functions are not virtual, so a call through the base pointer runs Qt's
        // own version even where the field declares one of the same name.
        switch (random.bounded(4)) {
        case 0:
            plain->selectAll();
            break;
        case 1:
            plain->setCursorPosition(random.bounded(-1, 8));
            break;
        case 2:
            plain->setText(randomText(8));
            break;
        default:
            plain->insert(randomText(2));
            break;
        }
        break;
    }
    case 18: {
        QString digits;
        const int length = random.bounded(5);
        // Up to four digits with a blank about one time in six, such as "1 30": nearly valid input
        // that the free text above seldom produces.
        for (int i = 0; i < length; ++i)
            digits.append(random.bounded(6) == 0 ? QChar(u' ') : QChar(u'0' + random.bounded(10)));
        field->setFieldText(digits);
        break;
    }
    default:
        host.key(random.bounded(2) ? Qt::Key_Tab : Qt::Key_Backtab,
            random.bounded(2) ? Qt::NoModifier : Qt::ShiftModifier);
        break;
    }
    // A menu left open would take the input of the next event and would still be up while the
    // cells are checked.
    closePopup();
}

void TestTMaskEditRandom::verifyCells(const TMaskEdit *field, const QString &context)
{
    const QString display = field->displayText();
    const QString mask = field->editMask();
    // Must come first, because the checks below index the display up to cell 5.
    QVERIFY2(display.size() == TMaskEdit::CellCount, qPrintable(context));
    QCOMPARE(field->text(), display);
    QVERIFY2(display[0] == mask[1], qPrintable(context));
    QVERIFY2(display[3] == mask[4], qPrintable(context));
    for (int cell : {1, 2, 4, 5}) {
        const QChar c = display[cell];
        QVERIFY2((c >= u'0' && c <= u'9') || c == u'_' || c == u' ',
            qPrintable(context + " cell " + QString::number(cell)));
    }
    QCOMPARE(field->fieldText(), expectedFieldText(display));
    QVERIFY2(field->caretPos() >= 0 && field->caretPos() <= TMaskEdit::EndPos, qPrintable(context));
    QCOMPARE(field->maxLength(), TMaskEdit::CellCount);
    // What the line edit shows is the caret of the cells.
    if (field->hasFocus()) {
        // With a selection, the cursor of a line edit may stand at its right end, so the start of
        // the selection is compared instead. Without one, the cursor itself must be the caret.
        QCOMPARE(field->hasSelectedText() ? field->selectionStart() : field->cursorPosition(),
            field->caretPos());
    }
}

void TestTMaskEditRandom::randomEventsKeepCellsIntact()
{
    quint32 seed = 20261216;
    // A value that does not parse as a number reads as 0, which then serves as the seed.
    if (qEnvironmentVariableIsSet("TMASKEDIT_SEED"))
        seed = qEnvironmentVariableIntValue("TMASKEDIT_SEED");
    const int events = qEnvironmentVariableIsSet("TMASKEDIT_EVENTS")
        ? qEnvironmentVariableIntValue("TMASKEDIT_EVENTS")
        : 20000;
    qInfo("seed %u (set TMASKEDIT_SEED to replay), %d events", seed, events);
    random.seed(seed);
    QLocale::setDefault(QLocale::c());

    FieldHost host;
    // As in the window: the clock field switches its sign by key.
    host.clock->setTakesSignKeys(true);
    host.tabIntoClock();
    for (int i = 0; i < events; ++i) {
        randomEvent(host);
        const QString context = QStringLiteral("seed %1, event %2").arg(seed).arg(i);
        verifyCells(host.clock, context);
        verifyCells(host.industrial, context);
        // A failed QVERIFY or QCOMPARE returns from verifyCells alone. Without this check the loop
        // would go on and bury the first failing event under later ones.
        if (QTest::currentTestFailed())
            return;
    }
    // The run must have moved the fields around, not just stood still.
    QVERIFY(host.beeps->count() > 0);
    QVERIFY(host.errors->count() > 0);
}

QTEST_MAIN(TestTMaskEditRandom)
#include "tst_tmaskedit_random.moc"
