// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"
#include "windowtestmain.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// WCAG's relative luminance of an sRGB colour.
double luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a field shows inside its frame, as drawn: the background is its
// commonest colour, the text the pixels of any other colour.
struct DrawnText
{
    QRgb background = 0;
    QRgb strongest = 0; // the text pixel that stands out most
    int pixels = 0;
};

DrawnText measure(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & RGB_MASK];
    DrawnText drawn;
    drawn.background = std::max_element(counts.cbegin(), counts.cend()).key();
    double best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() == drawn.background)
            continue;
        drawn.pixels += it.value();
        if (const double c = contrast(it.key(), drawn.background); c > best) {
            best = c;
            drawn.strongest = it.key();
        }
    }
    return drawn;
}

// A dark desktop palette whose disabled text is faint, as dark themes
// usually draw it.
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor faint(110, 110, 110);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, QColor(10, 10, 10));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Base, window);
    dark.setColor(QPalette::Disabled, QPalette::Text, faint);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, faint);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, faint);
    return dark;
}

// Text contrast that WCAG's level AA asks for.
constexpr double readableContrast = 4.5;

} // namespace

// The totals are disabled fields that still have to be read: their text
// against their own background, measured on the rendered window.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void totalsAreReadable_data();
    void totalsAreReadable();

private:
    QPalette m_startPalette;
};

void TestContrast::initTestCase()
{
    m_startPalette = QApplication::palette();
}

void TestContrast::cleanup()
{
    QApplication::setPalette(m_startPalette);
}

void TestContrast::totalsAreReadable_data()
{
    // The application palette when the window opens, then the palettes
    // that replace it while the window is open.
    QTest::addColumn<bool>("darkAtStart");
    QTest::addColumn<QList<bool>>("darkLater");

    QTest::newRow("default palette") << false << QList<bool>();
    QTest::newRow("dark palette") << true << QList<bool>();
    QTest::newRow("dark palette while open") << false << QList<bool> {true};
    QTest::newRow("default palette again") << true << QList<bool> {false};
    QTest::newRow("dark, default, dark") << false << QList<bool> {true, false, true};
}

void TestContrast::totalsAreReadable()
{
    QFETCH(bool, darkAtStart);
    QFETCH(QList<bool>, darkLater);
    const auto paletteFor = [this](bool dark) { return dark ? darkPalette() : m_startPalette; };

    QApplication::setPalette(paletteFor(darkAtStart));
    WindowFixture fixture;
    QVERIFY(fixture.open());
    for (bool dark : darkLater)
        QApplication::setPalette(paletteFor(dark));
    fixture.clickInto(QStringLiteral("edNormal1"));
    fixture.type(QStringLiteral("0830"));
    QCOMPARE(fixture.total(QStringLiteral("edSummNormal")), QStringLiteral("08:30"));

    const QPalette palette = QApplication::palette();
    for (const QString &name : {QStringLiteral("edSummNormal"), QStringLiteral("edSummDecimal")}) {
        auto *total = fixture.control<QLineEdit>(name);
        QVERIFY(!total->isEnabled());
        QCOMPARE(total->focusPolicy(), Qt::NoFocus);

        // Inside the frame, as the window draws it.
        const int frame = 2;
        const QRect inside = QRect(total->mapTo(fixture.form(), QPoint()), total->size())
                                 .adjusted(frame, frame, -frame, -frame);
        const DrawnText drawn = measure(fixture.form()->grab(inside).toImage());

        // Still the background of a disabled field.
        QCOMPARE(QColor(drawn.background), palette.color(QPalette::Disabled, QPalette::Base));
        QVERIFY2(drawn.pixels > 20, qPrintable(name + QStringLiteral(" shows no text")));
        const double ratio = contrast(drawn.strongest, drawn.background);
        const auto measured = QStringLiteral("%1: text %2 on %3, contrast %4 : 1");
        QVERIFY2(ratio >= readableContrast,
            qPrintable(measured.arg(name, QColor(drawn.strongest).name(),
                QColor(drawn.background).name(), QString::number(ratio, 'f', 2))));
    }
}

int main(int argc, char **argv)
{
    return runWindowTest<TestContrast>(argc, argv);
}

#include "tst_contrast.moc"
