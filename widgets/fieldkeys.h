// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QKeyEvent;

// What a key does in a time field: the one table of the field's keys. The
// field claims a key against the window's shortcuts exactly when it maps to
// a command (Escape only while the field takes it), and its key press runs
// that command.
enum class FieldCommand {
    None, // not the field's: it goes on to the window (Tab, Alt+letter, F-keys)
    Nothing, // the field's, and does nothing (Up, Down, Ctrl+Backspace, ...)
    Type, // the key's text, character by character
    MoveLeft,
    MoveRight,
    MoveWordLeft,
    MoveWordRight,
    MoveHome,
    MoveEnd,
    ExtendLeft,
    ExtendRight,
    ExtendWordLeft,
    ExtendWordRight,
    ExtendHome,
    ExtendEnd,
    SelectAll,
    Delete,
    // Ctrl+Z: the field's own undo, as Escape's, while it has one; otherwise
    // the key goes on to the window, which takes back its last step.
    Undo,
    // The editing keys of the clipboard, which act at once: Shift+Delete,
    // Ctrl+Insert and Shift+Insert.
    CutKey,
    CopyKey,
    PasteKey,
    // These reach the key-press handler as the characters of the keys first:
    // Backspace (8, after it erased), Enter (13), Escape (27), Ctrl+X (24),
    // Ctrl+C (3) and Ctrl+V (22).
    Backspace,
    Enter,
    Escape,
    Cut,
    Copy,
    Paste,
};

// The characters of those keys, as the key-press handler sees them; the
// keyboard may also type them instead of the letter keys (another layout's
// Ctrl+C still types 3).
enum ControlChar : char16_t {
    CtrlC = 3,
    BackspaceChar = 8,
    EnterChar = 13,
    CtrlV = 22,
    CtrlX = 24,
    EscapeChar = 27,
};

FieldCommand fieldCommandFor(const QKeyEvent &event);
