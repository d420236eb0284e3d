// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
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
    QLineEdit *firstClockField() const { return m_clockFields.first(); }

    // The fields of each row and the two totals, for floors that give them
    // work of their own.
    const QList<QLineEdit *> &clockFields() const { return m_clockFields; }
    const QList<QLineEdit *> &decimalFields() const { return m_decimalFields; }
    QLineEdit *clockTotal() const { return m_clockTotal; }
    QLineEdit *decimalTotal() const { return m_decimalTotal; }

private:
    QList<QLineEdit *> m_clockFields;
    QList<QLineEdit *> m_decimalFields;
    QLineEdit *m_clockTotal = nullptr;
    QLineEdit *m_decimalTotal = nullptr;
    QMenu *m_popupMenu = nullptr;
};
