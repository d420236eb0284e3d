// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLineEdit;
class QMenu;

// The converter's window built from plain Qt widgets and nothing else: the
// same controls, texts, geometry and font, but no masks, handlers or
// arithmetic. It is the floor that start-up, memory and a keystroke of the
// real window are measured against.
class PlainControlsWindow : public QWidget
{
public:
    enum { ClientWidth = 218, ClientHeight = 404, RowCount = 10 };

    explicit PlainControlsWindow(QWidget *parent = nullptr);

    // The first clock field, where the keystroke benchmark types.
    QLineEdit *firstClockField() const { return m_firstClockField; }

private:
    QLineEdit *m_firstClockField = nullptr;
    QMenu *m_popupMenu = nullptr;
};
