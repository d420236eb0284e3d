// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platformchoice.h"

#include <QTest>

#include <optional>

namespace {

// Sets or removes an environment variable for the life of the object, and
// puts back what was there before.
class EnvironmentOverride
{
public:
    // A null value removes the variable, an empty one sets it empty.
    EnvironmentOverride(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        set(value.isNull() ? std::optional<QByteArray>() : value);
    }
    // m_wasSet decides, not m_old: qgetenv() returns an empty array both for a missing variable
    // and for one set empty.
    ~EnvironmentOverride() { set(m_wasSet ? std::optional<QByteArray>(m_old) : std::nullopt); }
    // A copy would put the old value back a second time, at the end of its own life.
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    void set(const std::optional<QByteArray> &value) const
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

// Checks which Qt platform plugins are tried, and in which order, for a given QT_QPA_PLATFORM and
// DISPLAY. Each row is tested on platformListFor() and then through the environment.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestPlatformChoice::choice_data()
{
    QTest::addColumn<QByteArray>("userPlatform"); // null: not set
    QTest::addColumn<QByteArray>("display"); // null: not set
    QTest::addColumn<QByteArray>("expected");

    // A default-constructed QByteArray is null, QByteArray("") is empty but not null.
    // EnvironmentOverride removes the variable for the first and sets it empty for the second.
    const QByteArray unset;
    QTest::newRow("X display: X11 first") << unset << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("remote X display")
        << unset << QByteArray("host:10.0") << QByteArray("xcb;wayland");
    QTest::newRow("no X display: Wayland first") << unset << unset << QByteArray("wayland;xcb");
    QTest::newRow("empty DISPLAY counts as none")
        << unset << QByteArray("") << QByteArray("wayland;xcb");
    QTest::newRow("empty platform counts as none")
        << QByteArray("") << QByteArray(":1") << QByteArray("xcb;wayland");
    // A platform the user names is passed on unchanged, even where DISPLAY alone would give
    // "xcb;wayland".
    QTest::newRow("user's wayland beside X")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland");
    QTest::newRow("user's xcb without X") << QByteArray("xcb") << unset << QByteArray("xcb");
    QTest::newRow("user's list") << QByteArray("wayland-egl;xcb") << QByteArray(":0")
                                 << QByteArray("wayland-egl;xcb");
    QTest::newRow("user's offscreen")
        << QByteArray("offscreen") << QByteArray(":0") << QByteArray("offscreen");
    QTest::newRow("user's plugin options")
        << QByteArray("xcb:nouserinput") << unset << QByteArray("xcb:nouserinput");
}

void TestPlatformChoice::choice()
{
    QFETCH(QByteArray, userPlatform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, expected);

    QCOMPARE(platformListFor(userPlatform, display), expected);

    // The same choice made from the environment, as the program makes it.
    const EnvironmentOverride platformVariable("QT_QPA_PLATFORM", userPlatform);
    // Both overrides last to the end of the function, so the variables are also restored when the
    // comparison below fails and returns early.
    const EnvironmentOverride displayVariable("DISPLAY", display);
    // Writes its choice into QT_QPA_PLATFORM, which is where the result is read from.
    choosePlatform();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
}

// Without a GUI application no platform plugin is loaded, so the names in the rows are only
// compared as text and the test needs no display.
QTEST_GUILESS_MAIN(TestPlatformChoice)

#include "tst_platformchoice.moc"
