// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/windowkeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

// Runs a window's key actions from a list of bindings, in two passes. The same lookup first claims
// a key at its ShortcutOverride, then runs the bound action at the KeyPress that follows. Keys
// without a binding pass through untouched.
WindowKeys::WindowKeys(QWidget *window) : QObject(window)
{
    // Key events that the focused control leaves go on to its parents and
    // so reach the window.
    window->installEventFilter(this);
}

void WindowKeys::add(QKeyCombination keys, std::function<void()> action, Repeats repeats)
{
    m_bindings.append({keys, std::move(action), repeats});
}

const WindowKeys::Binding *WindowKeys::bindingFor(const QKeyEvent &event) const
{
    // Keypad keys carry an extra flag; with it dropped, Ctrl and the keypad's 5 match a binding of
    // Ctrl+5. Shift, Ctrl, Alt and Meta must match exactly.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const QKeyCombination keys(modifiers, Qt::Key(event.key()));
    // The first match wins, so a later binding for the same keys never acts.
    for (const Binding &binding : m_bindings) {
        if (binding.keys == keys)
            return &binding;
    }
    return nullptr;
}

bool WindowKeys::eventFilter(QObject * /*watched*/, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Binding *binding = bindingFor(*key);
    if (!binding)
        return false;
    // An accepted override makes Qt send the key as a normal press instead of triggering a
    // shortcut.
    event->accept();
    if (type == QEvent::ShortcutOverride)
        return true;
    // Ignored repeats of a held key are still consumed, so they reach no other handler.
    if (key->isAutoRepeat() && binding->repeats == Repeats::Ignore)
        return true;
    // Copied: the action may change the bindings.
    const std::function<void()> action = binding->action;
    action();
    return true;
}
