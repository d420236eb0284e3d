// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomuser.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPushButton>

#include <array>

namespace {

// Press and release use the same key here; a caller that needs a different release key changes
// releaseKey afterwards.
UserEvent keyEvent(int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    UserEvent event;
    event.kind = UserEvent::Kind::Key;
    event.key = key;
    event.releaseKey = key;
    event.text = text;
    event.modifiers = modifiers;
    return event;
}

// The Qt key code that a key typing this character has.
int keyFor(QChar c)
{
    // Qt's codes for Latin letters are those of the capitals, so "a" gives 0x41, which is
    // Qt::Key_A. Digits and ASCII marks map to their own code.
    return c.toUpper().unicode();
}

// The text the X server gives a letter key (0 for "a") with these modifiers.
QString letterTextAt(int letter, Qt::KeyboardModifiers modifiers)
{
    // Control is tested first, so Shift makes no difference beside it: letter 2 ("c") gives
    // character 3 for both Ctrl+C and Ctrl+Shift+C.
    if (modifiers & Qt::ControlModifier)
        return QString(QChar(char16_t(letter + 1)));
    return QString(QChar(char16_t((modifiers & Qt::ShiftModifier ? u'A' : u'a') + letter)));
}

// Takes a Latin letter in either case; any other character would give an offset outside 0 to 25.
QString letterText(QChar letter, Qt::KeyboardModifiers modifiers)
{
    return letterTextAt(letter.toLower().unicode() - u'a', modifiers);
}

// Keys that type nothing, such as the arrows, get an empty text. Letters and digits do too, so
// callers must supply theirs.
QString controlText(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

// Leaves out separators just as EventSender::clickMenuItem() does, so an index drawn from this
// list means the same entry there.
QList<QAction *> itemsOf(const QMenu &menu)
{
    QList<QAction *> items;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            items.append(action);
    }
    return items;
}

} // namespace

RandomUser::RandomUser(quint32 seed) : m_random(seed)
{
}

// Picks the next event from what the window shows now. An open menu takes all input, so it is
// handled first. Otherwise 70 % of the events are keys, 25.5 % mouse actions, 1 % composed text, 2
// % clipboard changes and 1.5 % right clicks on the background.
UserEvent RandomUser::next(const QWidget &form)
{
    if (const auto *menu = qobject_cast<const QMenu *>(QApplication::activePopupWidget())) {
        // A user closes a menu sooner or later.
        if (++m_menuEvents > 4)
            return keyEvent(Qt::Key_Escape, controlText(Qt::Key_Escape));
        // The limits are cumulative: 55 % click an entry, 15 % press Escape and the remaining 30 %
        // press some other key.
        const int roll = below(100);
        if (roll < 55) {
            UserEvent event;
            event.kind = UserEvent::Kind::MenuClick;
            // With an empty menu the range stays at 1 instead of 0, and the sender then drops the
            // click.
            event.item = below(int(std::max<qsizetype>(1, itemsOf(*menu).size())));
            return event;
        }
        if (roll < 70)
            return keyEvent(Qt::Key_Escape, controlText(Qt::Key_Escape));
        return menuKey(*menu);
    }
    // The count covers one stretch of open menu: four events are drawn freely, and from the fifth
    // on it is Escape until no menu is open.
    m_menuEvents = 0;

    const int roll = below(1000);
    // Without a focused widget the cast gives null, and the stroke is drawn as for a field.
    if (roll < 700)
        return keyStroke(qobject_cast<const QAbstractButton *>(form.focusWidget()) != nullptr);
    if (roll < 955)
        return mouseAction(form);
    if (roll < 965) {
        UserEvent event;
        event.kind = UserEvent::Kind::Compose;
        event.text = someText(3);
        return event;
    }
    if (roll < 985)
        return clipboardChange();
    // The window's own menu, from a spot that is neither a field nor a button.
    UserEvent event;
    event.kind = UserEvent::Kind::Click;
    event.button = Qt::RightButton;
    event.at = backgroundPoint(form);
    return event;
}

// Each limit is the sum of the shares so far, so a roll of 88 is past 86 and below 91 and gives
// Ctrl+Shift. Moving one limit changes the share on both sides of it.
Qt::KeyboardModifiers RandomUser::someModifiers()
{
    const int roll = below(100);
    if (roll < 55)
        return Qt::NoModifier;
    if (roll < 70)
        return Qt::ShiftModifier;
    if (roll < 80)
        return Qt::ControlModifier;
    if (roll < 86)
        return Qt::AltModifier;
    if (roll < 91)
        return Qt::ControlModifier | Qt::ShiftModifier;
    if (roll < 95)
        return Qt::AltModifier | Qt::ShiftModifier;
    if (roll < 98)
        return Qt::ControlModifier | Qt::AltModifier;
    return Qt::MetaModifier;
}

QChar RandomUser::someCharacter()
{
    // Non-Latin digits, letters of other scripts, marks, spaces and
    // direction marks, then anything of the basic plane.
    static const QString pool =
        QString::fromUtf8("äÄöÜßé€£§°µ¹²³½"
                          "٠١٢٣٤٥٦٧٨٩۳३০๓３０߀〇一中жЖλ"
                          "\u0301\u00a0\u2007\u200b\u200e\u200f\u2028\ufffd\ufeff");
    if (chance(60))
        return pool[below(int(pool.size()))];
    QChar c;
    // A lone surrogate is half a character, so it is drawn again. The upper bound of bounded() is
    // exclusive, so 0xFFFF is the highest value.
    do {
        c = QChar(char16_t(m_random.bounded(0x20, 0x10000)));
    } while (c.isSurrogate());
    return c;
}

QString RandomUser::someText(int maxLength)
{
    static const QString ascii = QStringLiteral("0123456789+-:._ ,;/aBz");
    QString text;
    // The length runs from 0 to maxLength, so the text may be empty.
    const int length = below(maxLength + 1);
    for (int i = 0; i < length; ++i)
        text += chance(70) ? ascii[below(int(ascii.size()))] : someCharacter();
    return text;
}

// Draws a key that types something: digits in 45 % of the cases, then marks, letters, unusual
// characters, characters outside the basic plane, several characters at once, and control
// characters.
UserEvent RandomUser::characterKey()
{
    const int roll = below(100);
    if (roll < 45) {
        const QChar digit(char16_t(u'0' + below(10)));
        UserEvent event =
            keyEvent(keyFor(digit), digit, chance(85) ? Qt::NoModifier : someModifiers());
        // Only a digit without modifiers is held down, for one to four repeats after the first
        // press.
        if (event.modifiers == Qt::NoModifier && chance(8))
            event.repeats = 1 + below(4);
        return event;
    }
    if (roll < 55) {
        static const QString marks = QStringLiteral("+-:.,;_/ ");
        const QChar mark = marks[below(int(marks.size()))];
        return keyEvent(keyFor(mark), mark, chance(85) ? Qt::NoModifier : Qt::ShiftModifier);
    }
    if (roll < 70) {
        const int letter = below(26);
        const Qt::KeyboardModifiers modifiers = someModifiers();
        // Key code and text come from the same index, so letter 2 with Shift is Qt::Key_C with the
        // text "C".
        return keyEvent(Qt::Key_A + letter, letterTextAt(letter, modifiers), modifiers);
    }
    if (roll < 85) {
        const QChar c = someCharacter();
        return keyEvent(keyFor(c), c, chance(80) ? Qt::NoModifier : Qt::ShiftModifier);
    }
    if (roll < 90) {
        // A character beyond the basic plane, as a surrogate pair.
        const char32_t codePoint = 0x1F600 + below(80);
        return keyEvent(int(codePoint), QString::fromUcs4(&codePoint, 1));
    }
    if (roll < 95) {
        // Several characters from one key, as an input method commits them.
        return keyEvent(Qt::Key_unknown, someText(4));
    }
    // Adding 1 to a draw from 0 to 30 gives the control characters 1 to 31 and leaves out the null
    // character.
    const QChar control(char16_t(chance(80) ? 1 + below(31) : 0x7f));
    return keyEvent(Qt::Key_unknown, control);
}

UserEvent RandomUser::buttonKey()
{
    // B and L stand twice in the list, which gives each of them 2 chances in 14 instead of 1.
    static const std::array<int, 14> keys {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_B,
        Qt::Key_B, Qt::Key_L, Qt::Key_L, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
        Qt::Key_Tab, Qt::Key_Escape, Qt::Key_0};
    const int key = keys[below(int(keys.size()))];
    Qt::KeyboardModifiers modifiers = chance(80) ? Qt::NoModifier : someModifiers();
    // Qt::Key_Enter is the key on the keypad, so its flag is added to whatever modifiers were
    // drawn.
    if (key == Qt::Key_Enter)
        modifiers |= Qt::KeypadModifier;
    QString text = controlText(key);
    // controlText() has no text for letters and digits, so they are filled in here. The modifiers
    // must be settled by then, because Shift and Control change a letter's text.
    if (key == Qt::Key_B || key == Qt::Key_L)
        text = letterTextAt(key - Qt::Key_A, modifiers);
    else if (key == Qt::Key_0)
        text = QStringLiteral("0");
    return keyEvent(key, text, modifiers);
}

UserEvent RandomUser::menuKey(const QMenu &menu)
{
    static const std::array<int, 10> keys {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter,
        Qt::Key_Space, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
    if (chance(30)) {
        // A letter, perhaps one of the items' accelerators. Not with Alt: its
        // press alone closes the menu, and the window's accelerators follow.
        static const QString letters = QStringLiteral("rskelabi");
        const QChar letter = letters[below(int(letters.size()))];
        return keyEvent(keyFor(letter), letter);
    }
    Q_UNUSED(menu);
    // These keys come without modifiers, except for the keypad flag that belongs to Enter.
    const int key = keys[below(int(keys.size()))];
    return keyEvent(
        key, controlText(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

// Draws one key stroke. With the focus on a button, 35 % are keys meant for buttons, and the rest
// follow the same shares as in a field. Of those, 52 % type characters, 18 % delete or move the
// cursor, and the remaining 30 % are shared out below.
UserEvent RandomUser::keyStroke(bool focusOnButton)
{
    if (focusOnButton && chance(35))
        return buttonKey();

    const int roll = below(1000);
    if (roll < 520)
        return characterKey();
    if (roll < 700) {
        static const std::array<int, 11> keys {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
            Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
            Qt::Key_PageDown, Qt::Key_Insert};
        const int key = keys[below(int(keys.size()))];
        UserEvent event =
            keyEvent(key, controlText(key), chance(70) ? Qt::NoModifier : someModifiers());
        // The comparison relies on the numeric order of Qt's key codes. Of the keys above,
        // Backspace, Insert, Delete, Home, End, Left, Up and Right pass it, while Down, PageUp and
        // PageDown are larger and are not repeated.
        if (event.modifiers == Qt::NoModifier && key <= Qt::Key_Right && chance(8))
            event.repeats = 1 + below(3);
        return event;
    }
    if (roll < 760) {
        const int kind = below(10);
        if (kind < 5)
            return keyEvent(Qt::Key_Tab, controlText(Qt::Key_Tab));
        if (kind < 8) {
            // Shift+Tab goes down as Backtab and may come up as Tab.
            UserEvent event =
                keyEvent(Qt::Key_Backtab, controlText(Qt::Key_Tab), Qt::ShiftModifier);
            // EventSender sends releaseKey on the way up, so half of these strokes press one key
            // code and release another.
            if (chance(50))
                event.releaseKey = Qt::Key_Tab;
            return event;
        }
        // Here Backtab comes without Shift held.
        if (kind < 9)
            return keyEvent(Qt::Key_Backtab, controlText(Qt::Key_Tab));
        return keyEvent(Qt::Key_Tab, controlText(Qt::Key_Tab),
            chance(50) ? Qt::ControlModifier : Qt::AltModifier);
    }
    if (roll < 800) {
        const bool keypad = chance(30);
        Qt::KeyboardModifiers modifiers = chance(75) ? Qt::NoModifier : someModifiers();
        if (keypad)
            modifiers |= Qt::KeypadModifier;
        // Both keys carry the same text, so only the key code and the keypad flag tell them apart.
        return keyEvent(
            keypad ? Qt::Key_Enter : Qt::Key_Return, controlText(Qt::Key_Return), modifiers);
    }
    if (roll < 812) {
        static const std::array<Qt::KeyboardModifiers, 4> modifiers {Qt::ShiftModifier,
            Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier};
        return keyEvent(Qt::Key_Escape, controlText(Qt::Key_Escape),
            chance(70) ? Qt::NoModifier : modifiers[below(int(modifiers.size()))]);
    }
    if (roll < 880) {
        // The clipboard, select-all and undo shortcuts of an edit field.
        switch (below(10)) {
        case 0:
            return keyEvent(Qt::Key_Insert, {}, Qt::ControlModifier);
        case 1:
            return keyEvent(Qt::Key_Insert, {}, Qt::ShiftModifier);
        case 2:
            return keyEvent(Qt::Key_Delete, controlText(Qt::Key_Delete), Qt::ShiftModifier);
        case 3:
            // The text is made with Control alone even when Shift is added to the stroke, which is
            // the same character either way: 26 for "z".
            return keyEvent(Qt::Key_Z, letterText(QChar(u'z'), Qt::ControlModifier),
                chance(50) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        case 4:
            return keyEvent(
                Qt::Key_Y, letterText(QChar(u'y'), Qt::ControlModifier), Qt::ControlModifier);
        // Rolls 5 to 9 end here, so half of the shortcuts are Control with C, V, X or A.
        default: {
            static const QString letters = QStringLiteral("cvxa");
            const QChar letter = letters[below(int(letters.size()))];
            const Qt::KeyboardModifiers modifiers =
                chance(85) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
            return keyEvent(keyFor(letter), letterText(letter, modifiers), modifiers);
        }
        }
    }
    if (roll < 890) {
        // The buttons' accelerators, in either case.
        const bool close = chance(25);
        const Qt::KeyboardModifiers modifiers =
            chance(75) ? Qt::AltModifier : Qt::AltModifier | Qt::ShiftModifier;
        const QChar letter = close ? u'b' : u'l';
        // The key code is the same in both cases and only the text differs: "l" with Alt, "L" with
        // Alt+Shift.
        return keyEvent(keyFor(letter), letterText(letter, modifiers), modifiers);
    }
    if (roll < 925)
        return keyEvent(Qt::Key_F1 + below(12), {}, someModifiers());
    if (roll < 960) {
        static const std::array<int, 6> keys {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt,
            Qt::Key_Meta, Qt::Key_CapsLock, Qt::Key_AltGr};
        // With no modifiers set in the event, the sender presses and releases this key alone, so
        // it is never combined with another.
        return keyEvent(keys[below(int(keys.size()))], {});
    }
    if (roll < 985)
        return keyEvent(Qt::Key_Space, controlText(Qt::Key_Space), someModifiers());
    return keyEvent(chance(50) ? Qt::Key_Menu : Qt::Key_unknown, {});
}

// Draws a click, double click or drag in window coordinates. The form must have at least one
// enabled line edit, because the draws below index into that list.
UserEvent RandomUser::mouseAction(const QWidget &form)
{
    QList<QLineEdit *> fields;
    for (QLineEdit *edit : form.findChildren<QLineEdit *>()) {
        if (edit->isEnabled())
            fields.append(edit);
    }
    UserEvent event;
    event.kind = UserEvent::Kind::Click;
    event.button = chance(12) ? Qt::RightButton : Qt::LeftButton;
    if (chance(10))
        event.modifiers = chance(50) ? Qt::ShiftModifier : Qt::ControlModifier;

    // 60 % go to any enabled field, 12 % to the focused one, 7 % to btnLoeschen, 2 % to btnBeenden
    // and 19 % to any point of the window. When the focus is not in an enabled field, the second
    // share picks one at random.
    const int roll = below(100);
    const QWidget *target = nullptr;
    if (roll < 60)
        target = fields[below(int(fields.size()))];
    else if (roll < 72)
        target = fields.contains(form.focusWidget()) ? form.focusWidget()
                                                     : fields[below(int(fields.size()))];
    else if (roll < 79)
        target = form.findChild<QPushButton *>(QStringLiteral("btnLoeschen"));
    else if (roll < 81)
        target = form.findChild<QPushButton *>(QStringLiteral("btnBeenden"));

    // This also catches a button that was not found by its name.
    if (!target) {
        event.at = QPoint(below(form.width()), below(form.height()));
        return event;
    }
    event.at = pointIn(*target, form);
    // Double clicks and drags start only in fields; a button gets a single click.
    if (!fields.contains(target))
        return event;
    const int kind = below(100);
    // 80 % stay single clicks, 8 % become double clicks and 12 % drags. A right button with a roll
    // from 80 to 87 stays a single click.
    if (kind >= 80 && kind < 88 && event.button == Qt::LeftButton) {
        event.kind = UserEvent::Kind::DoubleClick;
    } else if (kind >= 88) {
        event.kind = UserEvent::Kind::Drag;
        // A drag uses the left button even if the right one was drawn above.
        event.button = Qt::LeftButton;
        // Half of the drags end inside the same field; the others may end anywhere in the window,
        // and so outside the field.
        event.to =
            chance(50) ? pointIn(*target, form) : QPoint(below(form.width()), below(form.height()));
    }
    return event;
}

// Of the clipboard contents, 30 % are plain digits, 15 % listed times, 15 % short and 10 % long
// random text, 15 % times in other scripts, 7 % empty text and 8 % data without any text.
UserEvent RandomUser::clipboardChange()
{
    // Times of one line and columns of them, as spreadsheets, word
    // processors and the window itself copy them, read or refused whole.
    static const std::array<const char *, 22> times {"08:30", "+08.50", "-12:45", "0830", "99:99",
        "1:5", "830", "0875", "12.345", "-", "8,5", "02:45:00 PM", "\u22121:30", "08:30:15",
        "8:30\n-1:15\n\n0:45\n", "\n4:00", "8:30\t\n9:15\t\n", "01:00\t1.00\n00:20\t0.33\n",
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", "2:00\n3:00", "8:30 AM\t8.5\n-1:15\t-1.25\n",
        "7,33333333333333"};
    UserEvent event;
    event.kind = UserEvent::Kind::Clipboard;
    const int roll = below(100);
    if (roll < 30) {
        // Gives 0 to 8 digits, so both an empty text and more digits than the four cells of a
        // field occur.
        const int length = below(9);
        for (int i = 0; i < length; ++i)
            event.clipboardText += QChar(char16_t(u'0' + below(10)));
    } else if (roll < 45) {
        event.clipboardText = QString::fromUtf8(times[below(int(times.size()))]);
    } else if (roll < 60) {
        event.clipboardText = someText(12);
    } else if (roll < 70) {
        event.clipboardText = someText(300);
    } else if (roll < 85) {
        static const std::array<const char *, 5> foreign {
            "٠٨٣٠", "０８：３０", "߀߈߃߀", "०८.५०", "๐๘๓๐"};
        event.clipboardText = QString::fromUtf8(foreign[below(int(foreign.size()))]);
    } else if (roll < 92) {
        // An empty text is a case of its own: the sender sets it as text, while
        // clipboardWithoutText puts data of another type there.
        event.clipboardText = QString();
    } else {
        event.clipboardWithoutText = true;
    }
    return event;
}

// The widget must lie inside the form. The point is mapped to the form because the sender plays
// mouse events on the form's window, so (3, 5) in a field placed at (100, 40) becomes (103, 45).
QPoint RandomUser::pointIn(const QWidget &widget, const QWidget &form)
{
    return widget.mapTo(&form, QPoint(below(widget.width()), below(widget.height())));
}

QPoint RandomUser::backgroundPoint(const QWidget &form)
{
    // The number of tries is limited, so a form covered by fields and buttons cannot keep the loop
    // running.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QPoint p(below(form.width()), below(form.height()));
        // On bare background childAt() gives null, both casts then give null as well, and the
        // point is taken.
        const QWidget *child = form.childAt(p);
        const auto *edit = qobject_cast<const QLineEdit *>(child);
        if (!qobject_cast<const QAbstractButton *>(child) && !(edit && edit->isEnabled()))
            return p;
    }
    // The fixed point serves when all 20 tries hit a button or an enabled field.
    return {4, 380};
}
