// SPDX-License-Identifier: GPL-3.0-or-later

#include "typedkeys.h"

#include <QKeySequence>
#include <QTest>

namespace {

// The key code a keyboard reports for a character: letters and digits by
// their key, other ASCII by its code, anything else unknown (the text alone
// says what was typed, as from an input method).
Qt::Key keyFor(QChar character)
{
    const char16_t c = character.toUpper().unicode();
    if (c >= u' ' && c < 0x7f)
        return Qt::Key(c);
    return Qt::Key_unknown;
}

void sendCharacter(
    QTest::KeyAction action, QWindow *window, QChar character, Qt::KeyboardModifiers modifiers)
{
    if (character.category() == QChar::Other_Control)
        qFatal("typeKeys: write the control character %#x as a key name in <>",
            unsigned(character.unicode()));
    QTest::sendKeyEvent(action, window, keyFor(character), QString(character), modifiers);
}

void sendNamedKey(QTest::KeyAction action, QWindow *window, QStringView name)
{
    const QKeySequence sequence =
        QKeySequence::fromString(name.toString(), QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        qFatal("typeKeys: no key <%s>", qPrintable(name.toString()));
    Qt::Key key = sequence[0].key();
    const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
    if (key == Qt::Key_Tab && modifiers.testFlag(Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    QTest::keyEvent(action, window, key, modifiers);
}

// Sends the key that starts at `keys[at]` and returns the length of its
// notation.
qsizetype sendFirstKey(QTest::KeyAction action, QWindow *window, QStringView keys, qsizetype at)
{
    if (keys[at] == u'<') {
        const qsizetype close = keys.indexOf(u'>', at + 1);
        if (close < 0)
            qFatal("typeKeys: unclosed < in \"%s\"", qPrintable(keys.toString()));
        sendNamedKey(action, window, keys.sliced(at + 1, close - at - 1));
        return close + 1 - at;
    }
    if (keys[at].isHighSurrogate() && at + 1 < keys.size()) {
        QTest::sendKeyEvent(action, window, Qt::Key_unknown, keys.sliced(at, 2).toString(), {});
        return 2;
    }
    sendCharacter(action, window, keys[at], Qt::NoModifier);
    return 1;
}

} // namespace

void typeCharacter(QWindow *window, QChar character, Qt::KeyboardModifiers modifiers)
{
    sendCharacter(QTest::Click, window, character, modifiers);
}

void typeKeys(QWindow *window, QStringView keys)
{
    for (qsizetype at = 0; at < keys.size();)
        at += sendFirstKey(QTest::Click, window, keys, at);
}

void pressKey(QWindow *window, QStringView key)
{
    if (key.isEmpty() || sendFirstKey(QTest::Press, window, key, 0) != key.size())
        qFatal("pressKey: \"%s\" is not one key", qPrintable(key.toString()));
}
