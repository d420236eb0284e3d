// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <utility>

// The program as a Linux desktop meets it: what `cmake --install` lays
// down, what the Debian package holds and needs, and the packaged program
// started from its desktop entry under a real X server.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void installedFiles_data();
    void installedFiles();
    void iconIsThirtyTwoPixelsWithAlpha();
    void scalableIconIsSvg();
    void desktopEntryValidates();
    void desktopEntryFindsProgramAndIcon();
    void metainfoValidatesWithDesktopEntry();
    void manualPageRendersWithoutWarnings_data();
    void manualPageRendersWithoutWarnings();

    void packageHoldsTheInstalledFiles();
    void packagePassesLintian();
    void versionAndLicenceAgreeEverywhere();
    void packageDependsOnQtAndItsPlatformPlugins();
    void packagedProgramStartsFromDesktopEntryAndClosesOnEscape();

private:
    struct Run
    {
        int exitCode = -1;
        QString output;
    };
    static Run run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    static QHash<QString, QString> desktopEntry(const QString &path);

    void startDesktop(QProcessEnvironment &env);
    void stopProcess(QProcess &process);

    const QString appId = QStringLiteral(STUNDENWANDLER_APP_ID);
    QTemporaryDir prefix;
    QTemporaryDir packageDir;
    QString packageFile;
    QProcess desktop;
};

TestDesktop::Run TestDesktop::run(const QString &program, const QStringList &arguments,
    int timeoutMs, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, program + QStringLiteral(" did not finish: ") + process.errorString()};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAll())};
}

// The keys of the [Desktop Entry] group, localized keys included as written.
QHash<QString, QString> TestDesktop::desktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inEntry = line == u"[Desktop Entry]";
        else if (inEntry && line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

void TestDesktop::initTestCase()
{
    QVERIFY(prefix.isValid());
    QVERIFY(packageDir.isValid());

    const Run install = run(QStringLiteral(CMAKE_COMMAND),
        {"--install", STUNDENWANDLER_BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));

    const Run cpack = run(QStringLiteral(CPACK_COMMAND),
        {"-G", "DEB", "--config", QDir(STUNDENWANDLER_BUILD_DIR).filePath("CPackConfig.cmake"),
            "-B", packageDir.path()},
        300000);
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList debs = QDir(packageDir.path()).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    packageFile = packageDir.filePath(debs.first());
}

void TestDesktop::cleanupTestCase()
{
    desktop.closeWriteChannel();
    if (!desktop.waitForFinished(10000))
        stopProcess(desktop);
}

void TestDesktop::installedFiles_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::newRow("program") << "bin/stundenwandler";
    QTest::newRow("desktop entry") << "share/applications/" + appId + ".desktop";
    QTest::newRow("32 px icon") << "share/icons/hicolor/32x32/apps/" + appId + ".png";
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/" + appId + ".svg";
    QTest::newRow("metainfo") << "share/metainfo/" + appId + ".metainfo.xml";
    QTest::newRow("manual page") << "share/man/man1/stundenwandler.1.gz";
    QTest::newRow("German manual page") << "share/man/de/man1/stundenwandler.1.gz";
    QTest::newRow("copyright") << "share/doc/stundenwandler/copyright";
    QTest::newRow("changelog") << "share/doc/stundenwandler/changelog.gz";
    // clang-format on
}

void TestDesktop::installedFiles()
{
    QFETCH(QString, path);
    const QFileInfo info(prefix.filePath(path));
    QVERIFY2(info.isFile(), qPrintable(path));
    QVERIFY(info.size() > 0);
    QCOMPARE(info.isExecutable(), path.startsWith(u"bin/"));
}

void TestDesktop::iconIsThirtyTwoPixelsWithAlpha()
{
    const QImage icon(prefix.filePath("share/icons/hicolor/32x32/apps/" + appId + ".png"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0); // the corners are see-through
    QCOMPARE(icon.pixelColor(13, 1).alpha(), 255); // the clock's rim is not
}

void TestDesktop::scalableIconIsSvg()
{
    QFile file(prefix.filePath("share/icons/hicolor/scalable/apps/" + appId + ".svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), u"svg");
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestDesktop::desktopEntryValidates()
{
    const Run validate = run(QStringLiteral("desktop-file-validate"),
        {prefix.filePath("share/applications/" + appId + ".desktop")});
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
    QVERIFY2(validate.output.trimmed().isEmpty(), qPrintable(validate.output));
}

// desktop-file-validate reads one file; that its Exec and Icon lead to the
// installed program and icon is checked here.
void TestDesktop::desktopEntryFindsProgramAndIcon()
{
    const auto entry = desktopEntry(prefix.filePath("share/applications/" + appId + ".desktop"));
    const QStringList exec = QProcess::splitCommand(entry.value("Exec"));
    QVERIFY(!exec.isEmpty());
    const QString program = QStandardPaths::findExecutable(exec.first(), {prefix.filePath("bin")});
    QCOMPARE(program, prefix.filePath("bin/stundenwandler"));
    QCOMPARE(entry.value("Icon"), appId);
    QCOMPARE(entry.value("Name"), "Stundenwandler");
    QVERIFY(!entry.value("Comment[en]").isEmpty());
    QVERIFY(entry.value("Categories").split(u';').contains("Utility"));
}

// validate-tree checks the metainfo together with the desktop entry it
// launches. No error and no warning, but one: appstream 1.0 (Debian 13)
// warns that the homepage is missing, which the metainfo leaves out until
// the project has a published one.
void TestDesktop::metainfoValidatesWithDesktopEntry()
{
    const Run validate =
        run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", prefix.path()});
    QVERIFY2(validate.exitCode >= 0, qPrintable(validate.output));
    QVERIFY2(validate.output.contains(appId + ".metainfo.xml"), qPrintable(validate.output));
    static const QRegularExpression finding(
        QStringLiteral("^\\s*[EW]: (?!\\S+: url-homepage-missing$)"),
        QRegularExpression::MultilineOption);
    QVERIFY2(!validate.output.contains(finding), qPrintable(validate.output));
    if (!validate.output.contains(QLatin1String("url-homepage-missing")))
        QCOMPARE(validate.exitCode, 0);
}

void TestDesktop::manualPageRendersWithoutWarnings_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English") << "share/man/man1/stundenwandler.1.gz" << QStringList {
        "convert clock time into industrial time and back", "Alt+L", "Alt+B", "Escape",
        "Immer im Vordergrund wechseln", "OPTIONS", "FILES", "EXIT STATUS"};
    QTest::newRow("German") << "share/man/de/man1/stundenwandler.1.gz" << QStringList {
        "Uhrzeit in Industriezeit umrechnen und zurück", "Alt+L", "Alt+B", "Escape",
        "Immer im Vordergrund wechseln", "OPTIONEN", "DATEIEN", "RÜCKGABEWERT"};
    // clang-format on
}

// What `man stundenwandler` shows, formatted by man-db and groff with their
// warnings on: any warning (an unknown macro or escape, a line that cannot
// be set) fails.
void TestDesktop::manualPageRendersWithoutWarnings()
{
    QFETCH(QString, path);
    QFETCH(QStringList, texts);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("MANWIDTH", "80");
    env.remove("MANPAGER");
    env.remove("MANOPT");
    QProcess man;
    man.setProcessEnvironment(env);
    man.start(QStringLiteral("man"), {"--warnings", "-l", prefix.filePath(path)});
    QVERIFY2(man.waitForFinished(60000), qPrintable(man.errorString()));
    const QString warnings = QString::fromUtf8(man.readAllStandardError());
    const QString page = QString::fromUtf8(man.readAllStandardOutput());
    QCOMPARE(man.exitStatus(), QProcess::NormalExit);
    QCOMPARE(man.exitCode(), 0);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));

    // Words the formatter may break across lines are compared joined up.
    const QString text = page.simplified();
    texts << QStringLiteral("Stundenwandler " STUNDENWANDLER_VERSION);
    for (const QString &expected : std::as_const(texts))
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + page));
}

void TestDesktop::packageHoldsTheInstalledFiles()
{
    const Run contents = run(QStringLiteral("dpkg-deb"), {"--contents", packageFile});
    QCOMPARE(contents.exitCode, 0);
    QStringList files;
    for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'd'))
            files << line.section(u' ', -1);
    }
    files.sort();
    QStringList expected {
        "./usr/bin/stundenwandler",
        "./usr/share/applications/" + appId + ".desktop",
        "./usr/share/icons/hicolor/32x32/apps/" + appId + ".png",
        "./usr/share/icons/hicolor/scalable/apps/" + appId + ".svg",
        "./usr/share/metainfo/" + appId + ".metainfo.xml",
        "./usr/share/man/man1/stundenwandler.1.gz",
        "./usr/share/man/de/man1/stundenwandler.1.gz",
        "./usr/share/doc/stundenwandler/copyright",
        "./usr/share/doc/stundenwandler/changelog.gz",
    };
    expected.sort();
    QCOMPARE(files, expected);
}

// Debian's own checker: no error and no warning. Informational tags (I:)
// are not shown by default and do not count. The lintian of Debian 13 runs
// appstreamcli validate-tree, whose one warning there is the homepage that
// the metainfo leaves out (metainfoValidatesWithDesktopEntry checks that
// nothing else is found); the lintian of Debian 12 has no such tag, so the
// package cannot carry an override for it.
void TestDesktop::packagePassesLintian()
{
    const Run lintian = run(QStringLiteral("lintian"), {packageFile}, 240000);
    QVERIFY2(lintian.exitCode >= 0, qPrintable(lintian.output));
    static const QRegularExpression finding(
        QStringLiteral("^[EW]: (?!\\S+ appstream-metadata-validation-failed )"),
        QRegularExpression::MultilineOption);
    QVERIFY2(!lintian.output.contains(finding), qPrintable(lintian.output));
}

// The version is set once, in the project; the package, its changelog and
// the AppStream release carry it. The metainfo and the copyright file name
// the same licence (Debian's short name for it is GPL-3+), and neither the
// package nor the metainfo gives an address that the project does not have.
void TestDesktop::versionAndLicenceAgreeEverywhere()
{
    const QString version = QStringLiteral(STUNDENWANDLER_VERSION);

    const Run fields = run(QStringLiteral("dpkg-deb"),
        {"--show", "--showformat", "${Version}|${Homepage}", packageFile});
    QCOMPARE(fields.exitCode, 0);
    QCOMPARE(fields.output, version + u'|');

    const Run changelog = run(
        QStringLiteral("gzip"), {"-dc", prefix.filePath("share/doc/stundenwandler/changelog.gz")});
    QCOMPARE(changelog.exitCode, 0);
    QVERIFY2(changelog.output.startsWith("stundenwandler (" + version + ") "),
        qPrintable(changelog.output));

    QFile metainfo(prefix.filePath("share/metainfo/" + appId + ".metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    QStringList releases;
    QString projectLicense;
    QStringList addresses;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"release")
            releases << xml.attributes().value("version").toString();
        else if (xml.name() == u"project_license")
            projectLicense = xml.readElementText();
        else if (xml.name() == u"url" || xml.name() == u"screenshots")
            addresses << xml.name().toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(releases.value(0), version);
    QCOMPARE(projectLicense, "GPL-3.0-or-later");
    QCOMPARE(addresses, QStringList());

    QFile copyright(prefix.filePath("share/doc/stundenwandler/copyright"));
    QVERIFY(copyright.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(copyright.readAll());
    QVERIFY(text.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    QVERIFY(text.contains("\nFiles: *\nCopyright: "));
    QVERIFY(text.contains("\nLicense: GPL-3+\n"));
}

void TestDesktop::packageDependsOnQtAndItsPlatformPlugins()
{
    const Run field = run(QStringLiteral("dpkg-deb"), {"--field", packageFile, "Depends"});
    QCOMPARE(field.exitCode, 0);
    QStringList depends;
    for (const QString &item : field.output.split(u',', Qt::SkipEmptyParts))
        depends << item.trimmed().section(u' ', 0, 0);
    // Derived from the binary by dpkg-shlibdeps: the packages that hold the
    // libraries it links here, whatever this release calls them
    // (libqt6core6, libqt6core6t64, ...).
    for (const char *library :
        {"libc.so.6", "libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"}) {
        const Run owners =
            run(QStringLiteral("dpkg-query"), {"--search", "*/" + QString::fromLatin1(library)});
        QCOMPARE(owners.exitCode, 0);
        QStringList packages;
        bool named = false;
        for (const QString &line : owners.output.split(u'\n', Qt::SkipEmptyParts)) {
            packages << line.section(u':', 0, 0);
            named = named || depends.contains(packages.last());
        }
        const auto missing = QStringLiteral("none of %1, which hold %2, in: %3");
        QVERIFY2(named,
            qPrintable(missing.arg(packages.join(u", "), QLatin1String(library), field.output)));
    }
    // The one plugin package that no library names.
    QVERIFY2(depends.contains("qt6-qpa-plugins"), qPrintable(field.output));
}

// Xvfb with openbox, brought up by the script that the end-to-end tests and
// the benchmarks use too. It prints the variables that reach the desktop,
// then an empty line, and keeps the desktop until its input closes.
void TestDesktop::startDesktop(QProcessEnvironment &env)
{
    desktop.setProcessEnvironment(env);
    desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desktop.start(QStringLiteral("python3"),
        {QStringLiteral(TEST_DESKTOP_SCRIPT), "--size", "1024x768", "--announce"});
    QVERIFY2(desktop.waitForStarted(10000), qPrintable(desktop.errorString()));
    bool announced = false;
    QDeadlineTimer deadline(60000);
    while (!announced && !deadline.hasExpired()) {
        if (!desktop.canReadLine()) {
            if (!desktop.waitForReadyRead(int(deadline.remainingTime())))
                break;
            continue;
        }
        const QString line = QString::fromUtf8(desktop.readLine()).trimmed();
        announced = line.isEmpty();
        if (!announced)
            env.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    QVERIFY2(announced, "the test desktop did not come up");
}

void TestDesktop::stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void TestDesktop::packagedProgramStartsFromDesktopEntryAndClosesOnEscape()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const Run extract = run(QStringLiteral("dpkg-deb"), {"--extract", packageFile, root.path()});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.insert("PATH", root.filePath("usr/bin") + u':' + env.value("PATH"));
    startDesktop(env);

    // Started as a desktop would: the Exec line of the packaged entry, found
    // through PATH.
    const auto entry = desktopEntry(root.filePath("usr/share/applications/" + appId + ".desktop"));
    const QStringList exec = QProcess::splitCommand(entry.value("Exec"));
    QVERIFY(!exec.isEmpty());
    const QString program =
        QStandardPaths::findExecutable(exec.first(), {root.filePath("usr/bin")});
    QVERIFY2(!program.isEmpty(), qPrintable(entry.value("Exec")));

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(program, exec.mid(1));
    QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));

    const Run search = run(QStringLiteral("xdotool"),
        {"search", "--sync", "--onlyvisible", "--name", "^Stundenwandler$"}, 30000, env);
    const QString window = search.output.section(u'\n', 0, 0).trimmed();
    if (search.exitCode != 0 || window.isEmpty()) {
        stopProcess(app);
        QFAIL(qPrintable("the window did not appear: " + search.output));
    }
    // Docks and task bars match the window to its entry by the class.
    const Run wmClass = run(QStringLiteral("xprop"), {"-id", window, "WM_CLASS"}, 10000, env);
    const QString windowClass = u'"' + entry.value("StartupWMClass") + u'"';
    QVERIFY2(wmClass.output.trimmed().endsWith(", " + windowClass), qPrintable(wmClass.output));

    QCOMPARE(run("xdotool", {"windowactivate", "--sync", window}, 10000, env).exitCode, 0);
    QCOMPARE(run("xdotool", {"key", "Escape"}, 10000, env).exitCode, 0);

    const bool finished = app.waitForFinished(20000);
    if (!finished)
        stopProcess(app);
    QVERIFY2(finished, "Escape did not close the window");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
