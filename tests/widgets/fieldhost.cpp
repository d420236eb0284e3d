// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldhost.h"

#include "tests/support/typedkeys.h"

#include <QTest>

// Builds a live window with a button, a clock field and an industrial field, and feeds keys and
// clicks to its QWindow, so that Qt routes them by focus and position. The constructor attaches
// the signal spies before it shows the window, and both click overloads end in inWindow() to turn
// widget coordinates into window ones.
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

    // Beeps and errors are recorded for the clock field; the industrial field has no spy here.
    beeps = std::make_unique<QSignalSpy>(clock, &TMaskEdit::beeped);
    errors = std::make_unique<QSignalSpy>(clock, &TMaskEdit::entryError);
    buttonClicks = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    escapeShortcuts = std::make_unique<QSignalSpy>(escape, &QShortcut::activated);

    window.show();
    window.activateWindow();
    // A timeout only warns, and the constructor carries on.
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("FieldHost: window not active");
}

void FieldHost::tabIntoClock()
{
    // Starting from the button makes the Tab a real entering even when the clock field already has
    // the focus.
    button->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Tab);
}

void FieldHost::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(handle(), key, modifiers);
}

void FieldHost::typeChar(QChar c, Qt::KeyboardModifiers modifiers)
{
    typeCharacter(handle(), c, modifiers);
}

void FieldHost::keys(const QString &sequence)
{
    typeKeys(handle(), sequence);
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
