// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventsender.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include <array>
#include <cstddef>

namespace {

// Ties the flag that other events carry while a modifier is held to the key whose own press and
// release are sent for it.
struct Modifier
{
    Qt::KeyboardModifier flag;
    Qt::Key key;
};

// Pressed in this order and released in the reverse one.
constexpr std::array<Modifier, 4> modifierKeys {{
    {Qt::ShiftModifier, Qt::Key_Shift},
    {Qt::ControlModifier, Qt::Key_Control},
    {Qt::AltModifier, Qt::Key_Alt},
    {Qt::MetaModifier, Qt::Key_Meta},
}};

// Pending events are worked off before returning, so the caller's next look at the focus, the open
// menu or the window sees what this key has done.
void keyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
    const QString &text = {}, bool autoRepeat = false)
{
    qt_handleKeyEvent(window, type, key, modifiers, text, autoRepeat);
    QCoreApplication::processEvents();
}

} // namespace

// Only a key event can give a non-null result; for the other kinds the pointer stays null.
QPointer<QWidget> EventSender::send(const UserEvent &event)
{
    QPointer<QWidget> released;
    switch (event.kind) {
    case UserEvent::Kind::Key:
        released = sendKey(event);
        break;
    case UserEvent::Kind::Compose:
        compose(event.text);
        break;
    case UserEvent::Kind::Click:
    case UserEvent::Kind::DoubleClick:
    case UserEvent::Kind::Drag:
        sendMouse(event);
        break;
    case UserEvent::Kind::MenuClick:
        clickMenuItem(event.item);
        break;
    case UserEvent::Kind::Clipboard:
        setClipboard(event);
        break;
    }
    QCoreApplication::processEvents();
    return released;
}

// For Ctrl+Shift+C the order is Shift down, Control down, C down, C up, Control up, Shift up. Each
// step can move the focus or close the window, so the state is looked up again for every release.
QPointer<QWidget> EventSender::sendKey(const UserEvent &event)
{
    QWindow *window = m_form->windowHandle();
    const Qt::KeyboardModifiers keyModifiers = event.modifiers;
    Qt::KeyboardModifiers held;
    for (const Modifier &modifier : modifierKeys) {
        if (!(keyModifiers & modifier.flag))
            continue;
        // A modifier's own press carries only the modifiers held before it, while its release
        // below still includes itself. With Ctrl+Shift, Control goes down with Shift set and comes
        // up with both set.
        keyEvent(window, QEvent::KeyPress, modifier.key, held);
        held |= modifier.flag;
    }
    keyEvent(window, QEvent::KeyPress, event.key, keyModifiers, event.text);
    // Repeats are further presses with no release between them, and they stop as soon as one of
    // them closes the window.
    for (int i = 0; i < event.repeats && windowOpen(); ++i)
        keyEvent(window, QEvent::KeyPress, event.key, keyModifiers, event.text, true);

    // The releases go where the focus is when each comes: to the open menu,
    // or to the window's focused control.
    QPointer<QWidget> target;
    // The target is noted before the release is sent, because the release itself may move the
    // focus or close the menu. Each call overwrites it, so the last release sent decides the
    // result.
    const auto release = [&](int key, Qt::KeyboardModifiers modifiers, const QString &text) {
        if (!windowOpen())
            return;
        QWidget *popup = QApplication::activePopupWidget();
        target = popup ? popup : m_form->focusWidget();
        keyEvent(window, QEvent::KeyRelease, key, modifiers, text);
    };
    release(event.releaseKey, keyModifiers, event.text);
    // The index is tested before it is lowered, so it runs from 3 down to 0 and the unsigned value
    // never wraps inside the loop.
    for (std::size_t i = modifierKeys.size(); i-- > 0;) {
        const Modifier &modifier = modifierKeys[i];
        if (!(keyModifiers & modifier.flag))
            continue;
        release(modifier.key, held, {});
        held &= ~modifier.flag;
    }
    return target;
}

void EventSender::compose(const QString &text)
{
    // An input method commits its text to the focused control, if that
    // takes input methods at all.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent() delivers before it returns, so the event can live on the stack.
    QCoreApplication::sendEvent(focus, &event);
}

void EventSender::sendMouse(const UserEvent &event)
{
    QWindow *window = m_form->windowHandle();
    switch (event.kind) {
    case UserEvent::Kind::DoubleClick:
        QTest::mouseDClick(window, event.button, event.modifiers, event.at);
        return;
    case UserEvent::Kind::Drag: {
        QTest::mousePress(window, event.button, event.modifiers, event.at);
        if (!windowOpen())
            return;
        // The pointer passes through the midpoint, so a drag from (10, 20) to (50, 40) moves to
        // (30, 30) first and the control sees two moves with the button held.
        const QPoint middle = (event.at + event.to) / 2;
        QTest::mouseMove(window, middle);
        QTest::mouseMove(window, event.to);
        QTest::mouseRelease(window, event.button, event.modifiers, event.to);
        return;
    }
    // This is the single click, since send() passes only the three mouse kinds here.
    default:
        QTest::mousePress(window, event.button, event.modifiers, event.at);
        if (windowOpen())
            QTest::mouseRelease(window, event.button, event.modifiers, event.at);
        return;
    }
}

void EventSender::clickMenuItem(int item)
{
    // When no menu is open by the time the event is played, it does nothing.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return;
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items.append(action);
    }
    if (items.isEmpty())
        return;
    // The index wraps round, so item 7 in a menu of 5 entries clicks entry 2. It must not be
    // negative.
    QAction *action = items[item % items.size()];
    QTest::mouseClick(
        menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void EventSender::setClipboard(const UserEvent &event)
{
    if (event.clipboardWithoutText) {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        auto *data = new QMimeData;
        // The length is given because the data starts with a null byte, at which a plain C string
        // would end.
        data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x00\x01\x02", 3));
        QGuiApplication::clipboard()->setMimeData(data);
    } else {
        QGuiApplication::clipboard()->setText(event.clipboardText);
    }
}
