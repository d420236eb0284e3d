// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class WindowKeys;

// Makes the keyboard accelerators of push buttons (the letter after "&" in
// the caption) act at once: with Alt from anywhere in the window, in either
// case, and alone while one of the buttons has the focus. Qt's own mnemonic runs the click
// only after a 100 ms press animation, by which time the release of the keys
// has already reached the focused field; the field's key-release handler
// must see the command done. With Alt they are the window's keys
// (WindowKeys), which act in the order the keys were typed.
class ButtonAccelerators : public QObject
{
    Q_OBJECT

public:
    explicit ButtonAccelerators(WindowKeys *keys, QObject *parent = nullptr);

    void add(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *buttonForKey(int key) const;

    WindowKeys *m_keys;
    QList<QAbstractButton *> m_buttons;
};
