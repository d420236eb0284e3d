// SPDX-License-Identifier: GPL-3.0-or-later

#include "userevent.h"

#include <QKeySequence>

namespace {

// The flags are tested one by one, so combined modifiers join in a fixed order: Shift with Ctrl
// gives "Ctrl+Shift+". Each name brings its own "+", so the result goes straight in front of a key
// or button name, and no modifier gives an empty text.
QString modifierNames(Qt::KeyboardModifiers modifiers)
{
    QString names;
    if (modifiers & Qt::ControlModifier)
        names += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        names += QStringLiteral("Alt+");
    if (modifiers & Qt::MetaModifier)
        names += QStringLiteral("Meta+");
    if (modifiers & Qt::ShiftModifier)
        names += QStringLiteral("Shift+");
    if (modifiers & Qt::KeypadModifier)
        names += QStringLiteral("Keypad+");
    return names;
}

// Printable characters as they are, everything else as U+XXXX.
QString visible(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        // isPrint() also accepts letters beyond ASCII, so the second test is what turns "ä" into
        // <U+00e4>. The loop goes by UTF-16 units, so a character beyond 16 bits shows as two
        // codes.
        if (c.isPrint() && c.unicode() < 0x80)
            shown += c;
        else
            shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return shown;
}

QString keyName(int key)
{
    const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    // Without a portable name the key code in hex stands in, so the description has no gap.
    return name.isEmpty() ? QStringLiteral("0x%1").arg(key, 0, 16) : name;
}

QString buttonName(Qt::MouseButton button)
{
    return button == Qt::RightButton ? QStringLiteral("right") : QStringLiteral("left");
}

QString point(QPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

} // namespace

QString UserEvent::description() const
{
    switch (kind) {
    case Kind::Key: {
        QString d = QStringLiteral("key %1%2 text \"%3\"")
                        .arg(modifierNames(modifiers), keyName(key), visible(text));
        // 0 means a single press, which needs no remark.
        if (repeats > 0)
            d += QStringLiteral(" repeated %1x").arg(repeats);
        // A release is worth a remark where it comes up as a different key than went down.
        if (releaseKey != key)
            d += QStringLiteral(" released as %1").arg(keyName(releaseKey));
        return d;
    }
    case Kind::Compose:
        return QStringLiteral("composed \"%1\"").arg(visible(text));
    case Kind::Click:
        return QStringLiteral("%1%2 click at %3")
            .arg(modifierNames(modifiers), buttonName(button), point(at));
    case Kind::DoubleClick:
        return QStringLiteral("%1%2 double click at %3")
            .arg(modifierNames(modifiers), buttonName(button), point(at));
    case Kind::Drag:
        return QStringLiteral("drag from %1 to %2").arg(point(at), point(to));
    case Kind::MenuClick:
        return QStringLiteral("click on menu item %1").arg(item);
    case Kind::Clipboard:
        return clipboardWithoutText
            ? QStringLiteral("clipboard holds no text")
            : QStringLiteral("clipboard \"%1\"").arg(visible(clipboardText));
    }
    // Reached for a value outside the enumerators. With no default label, a compiler can warn when
    // a new kind lacks its case.
    return {};
}
