// SPDX-License-Identifier: GPL-3.0-or-later

// One keystroke, end to end: a digit typed into the first clock field of the
// converter window, from the key press until the row's industrial field and
// both totals show the new value, against the same digit typed into a plain
// QLineEdit in a window of the same plain controls. Keys go to the window's
// QWindow, as the X server delivers them, so the release reaches the focused
// field and triggers the row conversion there.
//
// Each iteration types the last minute digit and takes it back with
// Backspace, so the field and the totals never drift: two keystrokes per
// iteration on both sides. Run with -callgrind for instruction counts.

#include "app/tformstundenwandler.h"
#include "bench/plaincontrolswindow.h"
#include "widgets/tmaskedit.h"

#include <QLineEdit>
#include <QTest>

class KeystrokeBench : public QObject
{
    Q_OBJECT

private slots:
    void plainLineEdit();
    void converterWindow();

private:
    static void showAndFocus(QWidget *window, QWidget *field);
    static void typeDigitAndTakeBack(QWindow *window);
    static void warmUp(QWindow *window);
};

void KeystrokeBench::showAndFocus(QWidget *window, QWidget *field)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }));
}

void KeystrokeBench::typeDigitAndTakeBack(QWindow *window)
{
    QTest::keyClick(window, Qt::Key_5, Qt::NoModifier);
    QTest::keyClick(window, Qt::Key_Backspace, Qt::NoModifier);
}

// Lazy first-use work (glyph caches, style data) is not what is measured.
void KeystrokeBench::warmUp(QWindow *window)
{
    for (int i = 0; i < 20; ++i)
        typeDigitAndTakeBack(window);
}

void KeystrokeBench::plainLineEdit()
{
    PlainControlsWindow window;
    QLineEdit *field = window.firstClockField();
    showAndFocus(&window, field);
    field->setText(QStringLiteral("+08:3"));
    field->end(false);

    QWindow *handle = window.windowHandle();
    warmUp(handle);
    QBENCHMARK {
        typeDigitAndTakeBack(handle);
    }

    QTest::keyClick(handle, Qt::Key_5);
    QCOMPARE(field->text(), QStringLiteral("+08:35"));
}

void KeystrokeBench::converterWindow()
{
    TFormStundenwandler window;
    auto *normal = window.findChild<TMaskEdit *>(QStringLiteral("edNormal1"));
    auto *decimal = window.findChild<TMaskEdit *>(QStringLiteral("edDecimal1"));
    auto *summNormal = window.findChild<QLineEdit *>(QStringLiteral("edSummNormal"));
    auto *summDecimal = window.findChild<QLineEdit *>(QStringLiteral("edSummDecimal"));
    QVERIFY(normal && decimal && summNormal && summDecimal);
    showAndFocus(&window, normal);

    // "+08:3_", the caret on the last minute cell.
    QWindow *handle = window.windowHandle();
    normal->setSelection(1, 0);
    for (char digit : {'0', '8', '3'})
        QTest::keyClick(handle, digit);
    QCOMPARE(normal->displayText(), QStringLiteral("+08:3_"));

    warmUp(handle);
    QBENCHMARK {
        typeDigitAndTakeBack(handle);
    }

    QTest::keyClick(handle, Qt::Key_5);
    QCOMPARE(normal->displayText(), QStringLiteral("+08:35"));
    QCOMPARE(decimal->displayText(), QStringLiteral("+08.58"));
    QCOMPARE(summNormal->text(), QStringLiteral("08:35"));
    QCOMPARE(summDecimal->text(), QStringLiteral("08:58"));
}

QTEST_MAIN(KeystrokeBench)
#include "bench_keystroke.moc"
