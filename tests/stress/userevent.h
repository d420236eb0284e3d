// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QString>

// One act of the user on the window: a key stroke, a mouse action, a click
// on an item of the open menu, or a new clipboard content.
struct UserEvent
{
    enum class Kind { Key, Compose, Click, DoubleClick, Drag, MenuClick, Clipboard };
    Kind kind = Kind::Key;

    // Compose: `text` committed by an input method, without a key.
    // Key: goes down once and `repeats` more times auto-repeated, and comes
    // up once as `releaseKey`, all inside the held `modifiers`.
    int key = 0;
    int releaseKey = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
    int repeats = 0;

    // Mouse, in window coordinates; a drag ends at `to`.
    Qt::MouseButton button = Qt::LeftButton;
    QPoint at;
    QPoint to;

    // MenuClick: which of the open menu's items, counted without separators.
    int item = 0;

    // Clipboard: a text, or data that holds no text.
    QString clipboardText;
    bool clipboardWithoutText = false;

    QString description() const;
};
