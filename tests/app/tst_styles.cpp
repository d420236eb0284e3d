// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/trymacros.h"
#include "timefield/timemask.h"
#include "windowfixture.h"
#include "windowtestmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The rectangle in which a line edit shows its text: what the style leaves
// inside the frame, less the text margins.
QRect textArea(QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins());
}

QImage drawn(QLineEdit *edit)
{
    return edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether a widget of the style's lies over the line edit. A style may lay a
// picture of the old text over a field while the new one fades in (Oxygen,
// for a moment after each change of text or selection); the screen shows
// the field itself once the picture has gone.
bool overlaid(const QLineEdit *edit)
{
    const QList<QWidget *> children = edit->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return std::any_of(
        children.begin(), children.end(), [](const QWidget *child) { return child->isVisible(); });
}

// The pixels that the text makes: the line edit drawn as it is, against the
// same drawn with its text in the colour of its background.
QImage inkOf(QLineEdit *edit)
{
    const QImage withText = drawn(edit);
    const QPalette palette = edit->palette();
    QPalette hidden = palette;
    for (const QPalette::ColorGroup group :
        {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        hidden.setColor(group, QPalette::Text, palette.color(group, QPalette::Base));
        hidden.setColor(
            group, QPalette::HighlightedText, palette.color(group, QPalette::Highlight));
    }
    edit->setPalette(hidden);
    const QImage withoutText = drawn(edit);
    edit->setPalette(palette);
    QImage ink(withText.size(), QImage::Format_Mono);
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            ink.setPixel(x, y, withText.pixel(x, y) != withoutText.pixel(x, y) ? 1 : 0);
    return ink;
}

// The rows in which the text has ink between two x positions (logical).
int inkRows(const QImage &ink, qreal dpr, qreal fromX, qreal toX)
{
    const int first = int(std::ceil(fromX * dpr));
    const int last = std::min(int(std::floor(toX * dpr)) - 1, ink.width() - 1);
    int rows = 0;
    for (int y = 0; y < ink.height(); ++y) {
        bool any = false;
        for (int x = std::max(0, first); x <= last && !any; ++x)
            any = ink.pixelIndex(x, y) != 0;
        rows += any ? 1 : 0;
    }
    return rows;
}

// Kvantum takes its theme from the user's configuration as it is made; the
// themes tried besides its default one.
const QStringList kvantumThemes {QStringLiteral("KvDark")};

bool isKvantum(const QString &style)
{
    return style.startsWith(QLatin1String("kvantum"), Qt::CaseInsensitive);
}

// Fusion leaving line edits as little room inside their frame as Kvantum's
// KvDark theme does, 43 of 60 pixels, with no text margins to narrow: tried
// wherever Kvantum is not installed.
class NarrowRoomStyle : public QProxyStyle
{
public:
    static inline const QString name = QStringLiteral("Fusion, narrow room");

    NarrowRoomStyle() : QProxyStyle(QStringLiteral("Fusion")) { }

    QRect subElementRect(
        SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_LineEditContents)
            return option->rect.adjusted(9, 3, -8, -3);
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

void setStyle(const QString &style)
{
    if (style == NarrowRoomStyle::name)
        QApplication::setStyle(new NarrowRoomStyle);
    else
        QApplication::setStyle(style);
}

} // namespace

// Every style installed shows each field's and each total's widest text
// whole, in the 60 x 21 pixels the window gives them: no scrolling, no cell
// cut off at a side or at the bottom.
class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeTextInSight_data();
    void wholeTextInSight();

private:
    // Shows `text` in the control and returns where each of its character
    // boundaries lies, as the caret stands at each of them in turn.
    QList<qreal> boundaries(QLineEdit *edit, const QString &text);

    // Chooses the Kvantum theme that styles made from now on take; an empty
    // name for the default theme.
    void chooseKvantumTheme(const QString &theme);

    WindowFixture w;
    QString m_defaultStyle;
    // The home and configuration folders of the run, not the user's.
    QTemporaryDir m_home;
};

void TestStyles::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
}

void TestStyles::chooseKvantumTheme(const QString &theme)
{
    const QString folder = m_home.filePath(QStringLiteral(".config/Kvantum"));
    QFile config(folder + QStringLiteral("/kvantum.kvconfig"));
    if (theme.isEmpty()) {
        QVERIFY(!config.exists() || config.remove());
        return;
    }
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(config.write("[General]\ntheme=" + theme.toUtf8() + '\n') > 0);
}

void TestStyles::init()
{
    m_defaultStyle = QApplication::style()->name();
}

void TestStyles::cleanup()
{
    w.close();
    QApplication::setStyle(m_defaultStyle);
}

void TestStyles::wholeTextInSight_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("change");

    struct Case
    {
        const char *control;
        QString mask;
        const char *fieldText;
        const char *shown;
    };
    const QList<Case> cases {
        {"edNormal1", timeMask(TimeNotation::Clock, TimeSign::Plus), "8888", "+88:88"},
        {"edDecimal1", timeMask(TimeNotation::Industrial, TimeSign::Minus), "8888", "-88.88"},
        {"edNormal10", timeMask(TimeNotation::Clock, TimeSign::Plus), "", "+__:__"},
        {"edSummNormal", QString(), "", "999:59"},
        {"edSummNormal", QString(), "", "-999:50"},
        {"edSummDecimal", QString(), "", "-999:83"},
    };
    // How the window came to its style and font: started with them, given
    // the style while open (from Fusion), or its font grown to the
    // designed one while open (from 9 pixels).
    const QStringList changes {
        QString(), QStringLiteral("style switched"), QStringLiteral("font grown")};
    // Each style with its default look, and Kvantum with other themes too.
    QList<std::pair<QString, QString>> looks {{NarrowRoomStyle::name, QString()}};
    for (const QString &style : QStyleFactory::keys()) {
        looks.append({style, QString()});
        if (style.compare(QLatin1String("kvantum"), Qt::CaseInsensitive) == 0) {
            for (const QString &theme : kvantumThemes)
                looks.append({style, theme});
        }
    }
    for (const auto &[style, theme] : looks) {
        const QString look = theme.isEmpty() ? style : style + QLatin1Char(' ') + theme;
        for (const QString &change : changes) {
            for (const Case &c : cases)
                QTest::addRow("%s %s %s%s", qPrintable(look), c.control, c.shown,
                    qPrintable(change.isEmpty() ? change : QLatin1Char(' ') + change))
                    << style << theme << c.control << c.mask << c.fieldText << c.shown << change;
        }
    }
}

QList<qreal> TestStyles::boundaries(QLineEdit *edit, const QString &text)
{
    // Where boundary 0 lies with the caret at each boundary: the line edit
    // scrolls its text to keep the caret in sight, and one that never needs
    // to shows it at the same place whichever cell the caret is on.
    const QFontMetricsF metrics(edit->font());
    QList<qreal> starts;
    auto *field = qobject_cast<TMaskEdit *>(edit);
    for (int cell = 0; cell <= text.size(); ++cell) {
        if (field) // a one-cell caret on each cell, and the end
            field->setSelection(std::min(cell, int(TMaskEdit::EndPos)), cell < text.size() ? 1 : 0);
        else
            edit->setCursorPosition(cell);
        edit->grab(); // the line edit scrolls as it paints
        const int caret = edit->inputMethodQuery(Qt::ImCursorPosition).toInt();
        const qreal x = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
        starts << x - metrics.horizontalAdvance(text.left(caret));
    }
    return starts;
}

void TestStyles::wholeTextInSight()
{
    QFETCH(QString, style);
    QFETCH(QString, theme);
    QFETCH(QString, control);
    QFETCH(QString, mask);
    QFETCH(QString, fieldText);
    QFETCH(QString, shown);
    QFETCH(QString, change);

    if (isKvantum(style))
        chooseKvantumTheme(theme);
    const bool switched = change == QLatin1String("style switched");
    setStyle(switched ? QStringLiteral("Fusion") : style);
    QVERIFY(w.open());
    if (switched) {
        setStyle(style);
        QCOMPARE(w.form()->style()->name(), QApplication::style()->name());
    } else if (change == QLatin1String("font grown")) {
        QFont font = w.form()->font();
        const int designed = font.pixelSize();
        font.setPixelSize(9);
        w.form()->setFont(font);
        // The style anew at 9 pixels: the fields take wider margins meanwhile.
        setStyle(style);
        font.setPixelSize(designed);
        w.form()->setFont(font);
    }
    auto *edit = w.control<QLineEdit>(control);
    QVERIFY(edit);
    auto *field = qobject_cast<TMaskEdit *>(edit);
    if (field) {
        field->setFocus();
        TRY_VERIFY(field->hasFocus());
        field->setEditMask(mask);
        field->setFieldText(fieldText);
        QCOMPARE(field->displayText(), shown);
    } else {
        edit->setText(shown);
    }

    const QRect area = textArea(edit);
    QVERIFY2(edit->rect().contains(area),
        qPrintable(QString::asprintf("text area %d,%d %d x %d beyond the field", area.x(), area.y(),
            area.width(), area.height())));
    const QList<qreal> starts = boundaries(edit, shown);
    const auto [lowest, highest] = std::minmax_element(starts.begin(), starts.end());
    QVERIFY2(*highest - *lowest < 1,
        qPrintable(QStringLiteral("the text scrolls by %1 pixels").arg(*highest - *lowest)));
    const QFontMetricsF metrics(edit->font());
    const qreal left = *lowest;
    const qreal right = left + metrics.horizontalAdvance(shown);
    QVERIFY2(left >= area.left(),
        qPrintable(
            QStringLiteral("first cell from %1, text area from %2").arg(left).arg(area.left())));
    QVERIFY2(right <= area.right() + 1,
        qPrintable(
            QStringLiteral("last cell to %1, text area to %2").arg(right).arg(area.right() + 1)));
    const QRectF caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const qreal top = area.top();
    const qreal bottom = area.bottom() + 1;
    QVERIFY2(caret.top() >= top,
        qPrintable(QStringLiteral("a line from %1, text area from %2").arg(caret.top()).arg(top)));
    QVERIFY2(caret.bottom() <= bottom,
        qPrintable(
            QStringLiteral("a line to %1, text area to %2").arg(caret.bottom()).arg(bottom)));

    // As drawn: every cell that shows a character has ink in its columns,
    // a blank's "_" too, and a "+" keeps its upright stroke.
    if (field)
        field->setSelection(TMaskEdit::EndPos, 1);
    TRY_VERIFY(!overlaid(edit));
    const qreal dpr = edit->devicePixelRatioF();
    const QImage ink = inkOf(edit);
    qreal x = left;
    QList<int> rows;
    for (const QChar c : shown) {
        const qreal next = x + metrics.horizontalAdvance(c);
        rows << inkRows(ink, dpr, x, next);
        x = next;
        if (c != QLatin1Char(' '))
            QVERIFY2(rows.last() > 0,
                qPrintable(
                    QStringLiteral("nothing drawn of cell %1 ('%2')").arg(rows.size() - 1).arg(c)));
    }
    if (shown.startsWith(QLatin1Char('+'))) {
        // The ":" two dots high; a "+" cut to its right half reads as "-",
        // one stroke high.
        const int colon = rows[shown.indexOf(QLatin1Char(':'))];
        QVERIFY2(rows[0] * 2 > colon,
            qPrintable(QStringLiteral("'+' %1 rows high, ':' %2").arg(rows[0]).arg(colon)));
    }
}

int main(int argc, char **argv)
{
    return runWindowTest<TestStyles>(argc, argv);
}

#include "tst_styles.moc"
