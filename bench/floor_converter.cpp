// SPDX-License-Identifier: GPL-3.0-or-later

// Key-to-paint floor: the converter's window of plain Qt widgets, doing the
// visible work of an edit without any of the program's code. The time
// fields are QLineEdits with Qt's own input mask; an edit recomputes the
// other field of its row and both totals with plain integer arithmetic
// (blank digits count as 0, no signs, no checks), and writes only what
// changed, so a keystroke repaints the same four fields as in the program.
#include "bench/plaincontrolswindow.h"

#include <QApplication>
#include <QLineEdit>

#include <array>

namespace {

class Converter
{
public:
    explicit Converter(PlainControlsWindow &window) : m_window(window)
    {
        for (int row = 0; row < PlainControlsWindow::RowCount; ++row) {
            QLineEdit *clock = window.clockFields().at(row);
            QLineEdit *decimal = window.decimalFields().at(row);
            clock->setInputMask(QStringLiteral("+99:99;_"));
            decimal->setInputMask(QStringLiteral("+99.99;_"));
            QObject::connect(
                clock, &QLineEdit::textEdited, clock, [this, row] { clockEdited(row); });
            QObject::connect(
                decimal, &QLineEdit::textEdited, decimal, [this, row] { decimalEdited(row); });
        }
    }

private:
    // The two numbers of "+HH:MM" or "+HH.MM", as shown.
    static std::array<int, 2> numbersOf(const QLineEdit *field)
    {
        const QString shown = field->displayText();
        const auto digit = [&shown](int pos) {
            const QChar c = shown.at(pos);
            return c.isDigit() ? c.digitValue() : 0;
        };
        return {digit(1) * 10 + digit(2), digit(4) * 10 + digit(5)};
    }

    static QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

    static void show(QLineEdit *field, const QString &text)
    {
        if (field->displayText() != text)
            field->setText(text);
    }

    void clockEdited(int row)
    {
        const auto [hours, minutes] = numbersOf(m_window.clockFields().at(row));
        m_minutes[row] = hours * 60 + minutes;
        show(m_window.decimalFields().at(row),
            QStringLiteral("+%1.%2").arg(twoDigits(hours), twoDigits((minutes * 100 + 30) / 60)));
        showTotals();
    }

    void decimalEdited(int row)
    {
        const auto [hours, hundredths] = numbersOf(m_window.decimalFields().at(row));
        const int minutes = (hundredths * 60 + 50) / 100;
        m_minutes[row] = hours * 60 + minutes;
        show(m_window.clockFields().at(row),
            QStringLiteral("+%1:%2").arg(twoDigits(hours), twoDigits(minutes)));
        showTotals();
    }

    void showTotals()
    {
        int total = 0;
        for (int minutes : m_minutes)
            total += minutes;
        const int hours = total / 60;
        const int minutes = total % 60;
        show(m_window.clockTotal(),
            QStringLiteral("%1:%2").arg(twoDigits(hours), twoDigits(minutes)));
        show(m_window.decimalTotal(),
            QStringLiteral("%1:%2").arg(twoDigits(hours), twoDigits((minutes * 100 + 30) / 60)));
    }

    PlainControlsWindow &m_window;
    std::array<int, PlainControlsWindow::RowCount> m_minutes {};
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PlainControlsWindow window;
    Converter converter(window);
    window.show();
    return app.exec();
}
