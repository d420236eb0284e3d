// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/buttonaccelerators.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QShortcutEvent>

ButtonAccelerators::ButtonAccelerators(QObject *parent) : QObject(parent)
{
}

void ButtonAccelerators::add(QAbstractButton *button)
{
    m_buttons.append(button);
    button->installEventFilter(this);

    // Qt's mnemonic takes Alt with the plain letter only; the letter in
    // upper case, with Shift, is the same accelerator.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (mnemonic.isEmpty())
        return;
    const QKeyCombination plain = mnemonic[0];
    auto *shifted = new QShortcut(
        QKeySequence(QKeyCombination(plain.keyboardModifiers() | Qt::ShiftModifier, plain.key())),
        button);
    connect(shifted, &QShortcut::activated, button, &QAbstractButton::click);
}

bool ButtonAccelerators::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return false;

    switch (event->type()) {
    case QEvent::Shortcut:
        // The only shortcut a button holds is its mnemonic. An ambiguous one
        // is left to Qt, which moves the focus between the candidates.
        if (static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        button->click();
        return true;
    case QEvent::KeyPress: {
        // A focused button takes the accelerator letters without Alt, in
        // either case.
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers commandModifiers =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (keyEvent->modifiers() & commandModifiers)
            return false;
        QAbstractButton *target = buttonForKey(keyEvent->key());
        if (!target)
            return false;
        target->click();
        return true;
    }
    default:
        return false;
    }
}

QAbstractButton *ButtonAccelerators::buttonForKey(int key) const
{
    for (QAbstractButton *button : m_buttons) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key)
            return button;
    }
    return nullptr;
}
