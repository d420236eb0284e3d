// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QObject>
#include <QStringList>

class QLineEdit;

// Keeps a line edit's widest text inside the size it was given, whole and
// unscrolled. A style may give line edits text margins meant for taller
// fields than ours (Adwaita keeps 8 pixels left and right of the text and 2
// above and below); in a 60 x 21 field the text then scrolls and loses the
// left half of its sign, and blanks ("_") fall below the bottom. Others set
// no margins but leave little room inside their frame (Kvantum). The room
// the style leaves for the text is measured; the style's margins are
// narrowed just as far as the widest text needs, so the style keeps its look
// wherever the text fits anyway, and where the room is too small even
// without them, the margins turn negative and the text takes the pixels
// beside it, the frame's last. Worked out again when the style, the font or
// the screen changes.
class TextRoom : public QObject
{
    Q_OBJECT

public:
    // `cells` lists, for each character cell of the text, the characters it
    // may show; the widest text takes the widest of each. The room is owned
    // by the line edit.
    static TextRoom *keep(QLineEdit *edit, const QStringList &cells);

    void setCells(const QStringList &cells);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TextRoom(QLineEdit *edit, const QStringList &cells);
    // The widest text that the cells allow, in the line edit's font.
    QString widestText() const;
    void fit();

    QLineEdit *m_edit;
    QStringList m_cells;
    // The text margins the style asked for, before narrowing.
    QMargins m_styleMargins;
    // What fit() set last; margins that differ were set by a style.
    QMargins m_applied;
};
