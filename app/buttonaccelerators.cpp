// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/buttonaccelerators.h"

#include "app/windowkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>

ButtonAccelerators::ButtonAccelerators(WindowKeys *keys, QObject *parent)
    : QObject(parent), m_keys(keys)
{
}

void ButtonAccelerators::add(QAbstractButton *button)
{
    m_buttons.append(button);
    button->installEventFilter(this);

    // Qt's mnemonic takes Alt with the plain letter only; the letter in
    // upper case, with Shift, is the same accelerator. Both are the window's
    // keys, claimed before Qt's mnemonic could take them.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (mnemonic.isEmpty())
        return;
    const QKeyCombination plain = mnemonic[0];
    const auto click = [button] { button->click(); };
    m_keys->add(plain, click);
    m_keys->add(QKeyCombination(plain.keyboardModifiers() | Qt::ShiftModifier, plain.key()), click);
}

bool ButtonAccelerators::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !qobject_cast<QAbstractButton *>(watched))
        return false;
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

QAbstractButton *ButtonAccelerators::buttonForKey(int key) const
{
    for (QAbstractButton *button : m_buttons) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key)
            return button;
    }
    return nullptr;
}
