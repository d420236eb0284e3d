// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/tmaskedit.h"

#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

// A small window for replaying user input: a button first in the tab order,
// then a clock field and an industrial field, and an Escape shortcut that
// counts like a cancel button. Keys and clicks go through the window's QWindow,
// so they reach the focused widget as real input does.
class FieldHost
{
public:
    FieldHost();

    QWidget window;
    QPushButton *button = nullptr;
    TMaskEdit *clock = nullptr;
    TMaskEdit *industrial = nullptr;
    QShortcut *escape = nullptr;

    std::unique_ptr<QSignalSpy> beeps;
    std::unique_ptr<QSignalSpy> errors;
    std::unique_ptr<QSignalSpy> buttonClicks;
    std::unique_ptr<QSignalSpy> escapeShortcuts;

    QWindow *handle() const { return window.windowHandle(); }

    // Focus on the button, then Tab into the clock field: all cells selected.
    void tabIntoClock();
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeChar(QChar c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types keys in the notation of typeKeys: "08<Shift+Left><Ctrl+V>".
    void keys(const QString &sequence);
    void click(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);
    QPoint inWindow(QWidget *widget, QPoint pos) const;
};
