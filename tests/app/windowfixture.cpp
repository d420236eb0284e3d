// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"

#include "tests/support/typedkeys.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace {

// Sends simulated clicks and keys to the native window of a converter form, so that Qt picks the
// control that receives them. open() must come first, and again after close(), because the input
// methods reach the form it creates. The name lists count from 1, starting at edNormal1 and
// edDecimal1 and ending at RowCount.
QStringList numbered(const QString &prefix)
{
    QStringList names;
    for (int n = 1; n <= TFormStundenwandler::RowCount; ++n)
        names << prefix + QString::number(n);
    return names;
}

} // namespace

const QStringList WindowFixture::normalNames = numbered(QStringLiteral("edNormal"));
const QStringList WindowFixture::decimalNames = numbered(QStringLiteral("edDecimal"));

bool WindowFixture::open()
{
    // On a repeated open() the new form is built before the assignment destroys the old one.
    m_form = std::make_unique<TFormStundenwandler>();
    m_form->show();
    m_form->activateWindow();
    return QTest::qWaitForWindowActive(m_form.get());
}

void WindowFixture::close()
{
    m_form.reset();
}

QWindow *WindowFixture::window() const
{
    // Null until the form has a native window, which show() in open() creates.
    return m_form->windowHandle();
}

QString WindowFixture::focusName() const
{
    QWidget *focus = QApplication::focusWidget();
    // Empty when no widget of the application has the focus.
    return focus ? focus->objectName() : QString();
}

void WindowFixture::click(QWidget *target, Qt::MouseButton button) const
{
    click(target, target->rect().center(), button);
}

void WindowFixture::click(QWidget *target, QPoint pos, Qt::MouseButton button) const
{
    // The event goes to the whole window, so pos is translated from the target's coordinates to
    // the form's; target must therefore be a descendant of the form.
    QTest::mouseClick(window(), button, {}, target->mapTo(m_form.get(), pos));
}

void WindowFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(window(), key, modifiers);
}

void WindowFixture::type(const QString &keys) const
{
    typeKeys(window(), keys);
}
