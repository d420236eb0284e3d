// SPDX-License-Identifier: GPL-3.0-or-later

#include "plaincontrolswindow.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <utility>

namespace {

// Builds the whole window in its constructor, at fixed pixel positions and with the fields placed
// relative to the group box. Each field pointer is stored in row order for the accessors, while
// Qt's parent ownership deletes the widgets. No signal links the fields, so typing in one changes
// no other.
constexpr int rowTop(int row)
{
    // Row 0 starts at 40 and row 9 at 283, so the last 21-pixel field ends above the rule at 310.
    return 40 + 27 * row;
}

QLineEdit *addField(QWidget *parent, int left, int top, const QString &text)
{
    auto *field = new QLineEdit(text, parent);
    field->setGeometry(left, top, 60, 21);
    // The initial texts already fill all six characters, so typing needs a selection or a deletion
    // first.
    field->setMaxLength(6);
    return field;
}

} // namespace

PlainControlsWindow::PlainControlsWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Stundenwandler"));
    resize(ClientWidth, ClientHeight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    auto *btnLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    btnLoeschen->setGeometry(24, 369, 75, 25);
    auto *btnBeenden = new QPushButton(QStringLiteral("&Beenden"), this);
    btnBeenden->setGeometry(120, 369, 75, 25);

    auto *group = new QGroupBox(QStringLiteral(" Umrechnung "), this);
    group->setGeometry(8, 8, 201, 347);
    (new QLabel(QStringLiteral("Uhrzeit"), group))->setGeometry(24, 21, 34, 13);
    (new QLabel(QStringLiteral("Industriezeit"), group))->setGeometry(117, 21, 60, 13);

    QWidget *previous = btnBeenden;
    setTabOrder(btnLoeschen, btnBeenden);
    for (int row = 0; row < RowCount; ++row) {
        QLineEdit *clock = addField(group, 24, rowTop(row), QStringLiteral("+__:__"));
        m_clockFields.append(clock);
        setTabOrder(previous, clock);
        previous = clock;
        m_decimalFields.append(addField(group, 117, rowTop(row), QStringLiteral("+__.__")));
    }
    // A second loop, because Tab goes down the whole clock column before entering the decimal one.
    for (QLineEdit *decimal : std::as_const(m_decimalFields)) {
        setTabOrder(previous, decimal);
        previous = decimal;
    }

    auto *rule = new QFrame(group);
    rule->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rule->setLineWidth(1);
    rule->setGeometry(24, 310, 153, 2);

    // The left edge also picks the member: 24 is the clock total, 117 the decimal one.
    for (int left : {24, 117}) {
        auto *total = new QLineEdit(group);
        total->setGeometry(left, 318, 60, 21);
        total->setEnabled(false);
        total->setFocusPolicy(Qt::NoFocus);
        (left == 24 ? m_clockTotal : m_decimalTotal) = total;
    }

    m_popupMenu = new QMenu(this);
    m_popupMenu->addAction(QStringLiteral("Immer im Vordergrund wechseln"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's position is in widget coordinates, but popup() expects global ones.
    connect(this, &QWidget::customContextMenuRequested, m_popupMenu,
        [this](const QPoint &pos) { m_popupMenu->popup(mapToGlobal(pos)); });

    btnLoeschen->setFocus();
}
