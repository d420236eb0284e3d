// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/readabledisabledtext.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

void useActiveTextWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Setting the palette sends another PaletteChange: stop there.
    if (palette.color(QPalette::Disabled, QPalette::Text) == text)
        return;
    palette.setColor(QPalette::Disabled, QPalette::Text, text);
    widget->setPalette(palette);
}

// A PaletteChange reaches the widget once its palette has been resolved
// anew against its parent's and the application's, so the active colour
// read then is the current one.
class PaletteFollower : public QObject
{
public:
    explicit PaletteFollower(QWidget *widget) : QObject(widget) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange && watched == parent())
            useActiveTextWhenDisabled(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void keepDisabledTextReadable(QWidget *widget)
{
    useActiveTextWhenDisabled(widget);
    widget->installEventFilter(new PaletteFollower(widget));
}
