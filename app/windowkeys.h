// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// The window's own keys (Escape, the buttons' accelerators, Shift+F10,
// Ctrl+Shift+C): each acts when its key press reaches the window, after
// every key typed before it has been handled. A shortcut of Qt's acts when
// the window system delivers its key, ahead of keys still queued; and once
// an assistive technology listens, Qt's accessibility bridge queues every
// key until the registry has seen it. So the window claims these keys in
// the ShortcutOverride, which no focused control took for itself, and acts
// on the key press, which takes the same road as every other key. A key the
// focused control takes at its press (Escape in a modified time field) never
// reaches the window.
class WindowKeys : public QObject
{
    Q_OBJECT

public:
    enum class Repeats { Act, Ignore };

    explicit WindowKeys(QWidget *window);

    void add(QKeyCombination keys, std::function<void()> action, Repeats repeats = Repeats::Act);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding
    {
        QKeyCombination keys;
        std::function<void()> action;
        Repeats repeats;
    };

    const Binding *bindingFor(const QKeyEvent &event) const;

    QList<Binding> m_bindings;
};
