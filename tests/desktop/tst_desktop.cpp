#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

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

    void packageHoldsTheInstalledFiles();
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

    void startXServer(QProcessEnvironment &env);
    void stopProcess(QProcess &process);

    const QString appId = QStringLiteral(STUNDENWANDLER_APP_ID);
    QTemporaryDir prefix;
    QTemporaryDir packageDir;
    QString packageFile;
    QProcess xServer;
    QProcess windowManager;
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
    stopProcess(windowManager);
    stopProcess(xServer);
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
// launches.
void TestDesktop::metainfoValidatesWithDesktopEntry()
{
    const Run validate =
        run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", prefix.path()});
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
    QVERIFY2(validate.output.contains(appId + ".metainfo.xml"), qPrintable(validate.output));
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
    };
    expected.sort();
    QCOMPARE(files, expected);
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

void TestDesktop::startXServer(QProcessEnvironment &env)
{
    // -displayfd writes the number of a free display once the server listens.
    xServer.start(QStringLiteral("Xvfb"),
        {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    QVERIFY2(xServer.waitForStarted(10000), qPrintable(xServer.errorString()));
    QByteArray number;
    QDeadlineTimer deadline(20000);
    while (!number.contains('\n') && !deadline.hasExpired() &&
        xServer.waitForReadyRead(int(deadline.remainingTime())))
        number += xServer.readAllStandardOutput();
    QVERIFY2(number.contains('\n'), "Xvfb announced no display");
    env.insert("DISPLAY", u':' + QString::fromLatin1(number.trimmed()));

    // On a loaded machine the first client may still be turned away: wait
    // until one gets through before the window manager tries.
    QTRY_VERIFY_WITH_TIMEOUT(run("xprop", {"-root", "-len", "0"}, 5000, env).exitCode == 0, 20000);

    windowManager.setProcessEnvironment(env);
    windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager.start(QStringLiteral("openbox"), {"--sm-disable"});
    QVERIFY2(windowManager.waitForStarted(10000), qPrintable(windowManager.errorString()));
    // The window manager is up once it has put its check window on the root.
    QTRY_VERIFY_WITH_TIMEOUT(windowManager.state() != QProcess::NotRunning &&
            run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, 5000, env)
                .output.contains("window id"),
        20000);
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
    startXServer(env);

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
