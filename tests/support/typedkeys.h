// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QStringView>
#include <Qt>

class QWindow;

// Types keys into a window as the X server sends them: each key is pressed
// and released on the window and reaches its focus widget.
//
// The one notation for typed keys in the tests: a plain character types
// itself; a key written in angle brackets is a key combination in
// QKeySequence's portable text, for keys without a character or with
// modifiers: "08<Left><Shift+Right>5<Ctrl+V><Backspace><Del><Esc><Return>
// <Tab><Shift+Tab>". Shift+Tab arrives as Backtab, as from X. A character
// beyond 16 bits is one key press. Control characters ("\t") are no plain
// characters here: write the key's name.
void typeKeys(QWindow *window, QStringView keys);

// Presses the one key that `key` writes in the same notation ("0", "<Del>",
// "<Ctrl+X>") and leaves it down.
void pressKey(QWindow *window, QStringView key);

// One press and release of a character with the key code that types it.
void typeCharacter(
    QWindow *window, QChar character, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
