// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/textroom.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// QLineEdit keeps this much room beside and above and below its text inside
// the rectangle its text margins leave (measured with Fusion, Windows and
// Adwaita alike).
constexpr int lineEditSideGap = 2;
constexpr int lineEditTopGap = 1;
// It scrolls once the text and the caret after it (plus one pixel) no
// longer fit.
constexpr int caretGap = 1;

// One side of the text on one axis: the text margin the style asked for,
// and the pixels between the style's room for the text and the widget's
// edge, of which the last `frame` are the frame's.
struct Side
{
    int margin;
    int spare;
    int frame;
};

// Splits `pixels` between two sides in proportion to `first` and `second`,
// the odd pixel to the first.
std::pair<int, int> shared(int pixels, int first, int second)
{
    const int total = first + second;
    if (pixels <= 0 || total <= 0)
        return {0, 0};
    const int toFirst = (pixels * first + total - 1) / total;
    return {toFirst, pixels - toFirst};
}

// The text margins of one axis, changed so that the text gets `shortfall`
// more pixels. First the style's margins are narrowed, to no less than zero;
// where that is not enough, the margins turn negative and the text reaches
// past the room the style leaves, into the spare pixels beside it, and last
// into the frame's own. Each step takes from both sides in proportion to
// what they have; the widget's edge is the limit.
std::pair<int, int> fitted(Side first, Side second, int shortfall)
{
    first.margin = std::max(0, first.margin);
    second.margin = std::max(0, second.margin);
    if (shortfall <= 0)
        return {first.margin, second.margin};
    const int margins = first.margin + second.margin;
    if (shortfall <= margins) {
        const auto [fromFirst, fromSecond] = shared(shortfall, first.margin, second.margin);
        return {first.margin - fromFirst, second.margin - fromSecond};
    }
    int missing = shortfall - margins;
    int newFirst = 0;
    int newSecond = 0;
    const int firstInside = std::max(0, first.spare - first.frame);
    const int secondInside = std::max(0, second.spare - second.frame);
    const std::pair<int, int> steps[] = {{firstInside, secondInside},
        {std::max(0, first.spare) - firstInside, std::max(0, second.spare) - secondInside}};
    for (const auto &[firstRoom, secondRoom] : steps) {
        const int taken = std::min(missing, firstRoom + secondRoom);
        const auto [fromFirst, fromSecond] = shared(taken, firstRoom, secondRoom);
        newFirst -= fromFirst;
        newSecond -= fromSecond;
        missing -= taken;
    }
    return {newFirst, newSecond};
}

} // namespace

TextRoom *TextRoom::keep(QLineEdit *edit, const QStringList &cells)
{
    return new TextRoom(edit, cells);
}

TextRoom::TextRoom(QLineEdit *edit, const QStringList &cells)
    : QObject(edit), m_edit(edit), m_cells(cells), m_styleMargins(edit->textMargins()),
      m_applied(m_styleMargins)
{
    // Fitted once shown: the style sets its margins as it polishes the line
    // edit, which happens on the way to the first show.
    edit->installEventFilter(this);
}

void TextRoom::setCells(const QStringList &cells)
{
    if (cells == m_cells)
        return;
    m_cells = cells;
    fit();
}

QString TextRoom::widestText() const
{
    // Every time field shares its font and cells with nineteen others, and
    // each is fitted several times while the window opens: measured once.
    static QHash<QString, QString> measured;
    const QFont font = m_edit->font();
    const QString key = font.key() + QChar::Null + m_cells.join(QChar::Null);
    if (const auto found = measured.constFind(key); found != measured.constEnd())
        return *found;

    const QFontMetricsF metrics(font);
    QString text;
    for (const QString &choices : m_cells) {
        QChar widest;
        qreal widestAdvance = -1;
        for (const QChar c : choices) {
            const qreal advance = metrics.horizontalAdvance(c);
            if (advance > widestAdvance) {
                widest = c;
                widestAdvance = advance;
            }
        }
        if (!widest.isNull())
            text += widest;
    }
    measured.insert(key, text);
    return text;
}

bool TextRoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ScreenChangeInternal:
        // A style sets its margins as it polishes the line edit, before it
        // is first shown, and for a new style before StyleChange: margins
        // that are not ours are the style's.
        if (m_edit->textMargins() != m_applied)
            m_styleMargins = m_edit->textMargins();
        fit();
        break;
    default:
        break;
    }
    return false;
}

void TextRoom::fit()
{
    QStyleOptionFrame option;
    option.initFrom(m_edit);
    option.rect = m_edit->rect();
    option.lineWidth = m_edit->hasFrame()
        ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit)
        : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect room =
        m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);

    const QFontMetricsF metrics(m_edit->font());
    const int caretWidth =
        m_edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, m_edit);
    const int neededWidth = int(std::ceil(metrics.horizontalAdvance(widestText()))) + caretGap +
        caretWidth + 2 * lineEditSideGap;
    const int neededHeight = int(std::ceil(metrics.height())) + 2 * lineEditTopGap;

    // Beside the style's room: the pixels to the widget's edges, the frame's
    // among them.
    const QRect whole = m_edit->rect();
    const int frame = option.lineWidth;
    const QMargins style = m_styleMargins;
    const auto [left, right] = fitted({style.left(), room.left() - whole.left(), frame},
        {style.right(), whole.right() - room.right(), frame},
        neededWidth - (room.width() - style.left() - style.right()));
    const auto [top, bottom] = fitted({style.top(), room.top() - whole.top(), frame},
        {style.bottom(), whole.bottom() - room.bottom(), frame},
        neededHeight - (room.height() - style.top() - style.bottom()));
    m_applied = QMargins(left, top, right, bottom);
    if (m_edit->textMargins() != m_applied)
        m_edit->setTextMargins(m_applied);
}
