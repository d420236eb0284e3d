#include "fieldhost.h"

#include <QTest>

#include <map>

FieldHost::FieldHost()
{
    window.resize(220, 120);
    button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(10, 80, 75, 25);
    clock = new TMaskEdit(&window);
    clock->setObjectName(QStringLiteral("edNormal1"));
    clock->setGeometry(10, 10, 60, 21);
    clock->setEditMask(QStringLiteral("!+90:00;0;_"));
    industrial = new TMaskEdit(&window);
    industrial->setObjectName(QStringLiteral("edDecimal1"));
    industrial->setGeometry(110, 10, 60, 21);
    industrial->setEditMask(QStringLiteral("!+90.00;0;_"));
    escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);

    beeps = std::make_unique<QSignalSpy>(clock, &TMaskEdit::beeped);
    errors = std::make_unique<QSignalSpy>(clock, &TMaskEdit::entryError);
    buttonClicks = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    escapeShortcuts = std::make_unique<QSignalSpy>(escape, &QShortcut::activated);

    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("FieldHost: window not active");
}

void FieldHost::tabIntoClock()
{
    button->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Tab);
}

void FieldHost::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(handle(), key, modifiers);
}

void FieldHost::typeChar(QChar c, Qt::KeyboardModifiers modifiers)
{
    Qt::Key code = Qt::Key_unknown;
    if (c >= u'0' && c <= u'9')
        code = Qt::Key(Qt::Key_0 + (c.unicode() - u'0'));
    else if (c.toUpper() >= u'A' && c.toUpper() <= u'Z')
        code = Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
    else if (c.unicode() < 0x80)
        code = Qt::Key(c.unicode());
    QTest::sendKeyEvent(QTest::Click, handle(), code, QString(c), modifiers);
}

void FieldHost::keys(const QString &sequence)
{
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"S-Left", {Qt::Key_Left, Qt::ShiftModifier}},
        {"C-Left", {Qt::Key_Left, Qt::ControlModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"S-Right", {Qt::Key_Right, Qt::ShiftModifier}},
        {"C-Right", {Qt::Key_Right, Qt::ControlModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"S-Home", {Qt::Key_Home, Qt::ShiftModifier}},
        {"End", {Qt::Key_End, Qt::NoModifier}},
        {"S-End", {Qt::Key_End, Qt::ShiftModifier}},
        {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Del", {Qt::Key_Delete, Qt::NoModifier}},
        {"S-Del", {Qt::Key_Delete, Qt::ShiftModifier}},
        {"C-Del", {Qt::Key_Delete, Qt::ControlModifier}},
        {"BS", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Ins", {Qt::Key_Insert, Qt::NoModifier}},
        {"C-Ins", {Qt::Key_Insert, Qt::ControlModifier}},
        {"S-Ins", {Qt::Key_Insert, Qt::ShiftModifier}},
        {"C-c", {Qt::Key_C, Qt::ControlModifier}},
        {"C-v", {Qt::Key_V, Qt::ControlModifier}},
        {"C-x", {Qt::Key_X, Qt::ControlModifier}},
        {"C-a", {Qt::Key_A, Qt::ControlModifier}},
        {"C-z", {Qt::Key_Z, Qt::ControlModifier}},
        {"C-y", {Qt::Key_Y, Qt::ControlModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"S-Esc", {Qt::Key_Escape, Qt::ShiftModifier}},
        {"C-Esc", {Qt::Key_Escape, Qt::ControlModifier}},
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"S-Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
    };
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        if (sequence[i].isHighSurrogate() && i + 1 < sequence.size()) {
            // One key press for a character beyond 16 bits.
            QTest::sendKeyEvent(
                QTest::Click, handle(), Qt::Key_unknown, sequence.mid(i, 2), Qt::NoModifier);
            ++i;
            continue;
        }
        if (sequence[i] != u'<' || sequence.indexOf(u'>', i) < 0) {
            typeChar(sequence[i]);
            continue;
        }
        const qsizetype close = sequence.indexOf(u'>', i);
        const QString name = sequence.mid(i + 1, close - i - 1);
        const auto found = named.find(name);
        if (found == named.end())
            qFatal("FieldHost: unknown key <%s>", qPrintable(name));
        key(found->second.first, found->second.second);
        i = close;
    }
}

QPoint FieldHost::inWindow(QWidget *widget, QPoint pos) const
{
    return widget->mapTo(&window, pos);
}

void FieldHost::click(QWidget *widget, QPoint pos, Qt::MouseButton mouseButton)
{
    QTest::mouseClick(handle(), mouseButton, Qt::NoModifier, inWindow(widget, pos));
}

void FieldHost::click(QWidget *widget, Qt::MouseButton mouseButton)
{
    click(widget, widget->rect().center(), mouseButton);
}
