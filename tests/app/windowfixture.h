// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/tformstundenwandler.h"
#include "widgets/tmaskedit.h"

#include <QLineEdit>
#include <QStringList>

#include <memory>

// One converter window, shown and active, driven as the X server would drive
// it: keys go to the window and reach the focused control, mouse clicks go
// through the window's QWindow to the control under the pointer.
class WindowFixture
{
public:
    // Creates, shows and activates a fresh window; false if it never became
    // active.
    bool open();
    void close();

    TFormStundenwandler *form() const { return m_form.get(); }
    QWindow *window() const;

    template<typename T = QWidget> T *control(const QString &name) const
    {
        return m_form->findChild<T *>(name);
    }
    TMaskEdit *field(const QString &name) const { return control<TMaskEdit>(name); }
    QString display(const QString &fieldName) const { return field(fieldName)->displayText(); }
    QString total(const QString &name) const { return control<QLineEdit>(name)->text(); }
    QString focusName() const;

    void click(QWidget *target, Qt::MouseButton button = Qt::LeftButton) const;
    void click(QWidget *target, QPoint pos, Qt::MouseButton button = Qt::LeftButton) const;
    void clickInto(const QString &fieldName) const { click(field(fieldName)); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // Types keys in the notation of typeKeys: "08<Left>3<Tab>".
    void type(const QString &keys) const;

    static const QStringList normalNames;
    static const QStringList decimalNames;
    static QStringList fieldNames() { return normalNames + decimalNames; }

private:
    std::unique_ptr<TFormStundenwandler> m_form;
};
