// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/fieldkeys.h"

#include <QKeyEvent>

namespace {

FieldCommand withControl(int key, QChar text, bool shift)
{
    // Only the clipboard keys, select all and undo do something; the word
    // deletions of a line edit do not. Redo (Ctrl+Y, Ctrl+Shift+Z) and
    // Ctrl+Shift+C, which copies the rows, are the window's.
    if (key == Qt::Key_C || text == QChar(CtrlC))
        return shift ? FieldCommand::None : FieldCommand::Copy;
    if (key == Qt::Key_V || text == QChar(CtrlV))
        return FieldCommand::Paste;
    if (key == Qt::Key_X || text == QChar(CtrlX))
        return FieldCommand::Cut;
    if (key == Qt::Key_A && !shift)
        return FieldCommand::SelectAll;
    if (key == Qt::Key_Z)
        return shift ? FieldCommand::None : FieldCommand::Undo;
    if (key == Qt::Key_Y)
        return FieldCommand::None;
    return FieldCommand::Nothing;
}

} // namespace

FieldCommand fieldCommandFor(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const int key = event.key();

    // Shift still gives the Escape character; Ctrl and Alt make it a command.
    if (key == Qt::Key_Escape)
        return mods & ~Qt::ShiftModifier ? FieldCommand::None : FieldCommand::Escape;
    // Alt combinations are the window's accelerators.
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return FieldCommand::None;

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Moves the focus before any key press is handled.
        return FieldCommand::None;
    case Qt::Key_Left:
        if (ctrl)
            return shift ? FieldCommand::ExtendWordLeft : FieldCommand::MoveWordLeft;
        return shift ? FieldCommand::ExtendLeft : FieldCommand::MoveLeft;
    case Qt::Key_Right:
        if (ctrl)
            return shift ? FieldCommand::ExtendWordRight : FieldCommand::MoveWordRight;
        return shift ? FieldCommand::ExtendRight : FieldCommand::MoveRight;
    case Qt::Key_Home:
        return shift ? FieldCommand::ExtendHome : FieldCommand::MoveHome;
    case Qt::Key_End:
        return shift ? FieldCommand::ExtendEnd : FieldCommand::MoveEnd;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return FieldCommand::Nothing;
    case Qt::Key_Delete:
        return shift ? FieldCommand::CutKey : FieldCommand::Delete;
    case Qt::Key_Backspace:
        return FieldCommand::Backspace;
    case Qt::Key_Insert:
        if (ctrl && !shift)
            return FieldCommand::CopyKey;
        if (shift && !ctrl)
            return FieldCommand::PasteKey;
        return FieldCommand::Nothing;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? FieldCommand::Nothing : FieldCommand::Enter;
    default:
        break;
    }

    const QString text = event.text();
    if (ctrl)
        return withControl(key, text.isEmpty() ? QChar() : text.front(), shift);
    return text.isEmpty() ? FieldCommand::None : FieldCommand::Type;
}
