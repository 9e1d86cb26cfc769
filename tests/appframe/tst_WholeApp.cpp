// The whole application as a user starts it: the real program on a virtual X display, in a
// fresh home with no camera, no tray host and no window manager. Its main window appears, the
// diagnostics log holds the start banner and the "No camera detected" status and no warning
// about a tray icon without an icon, and SIGTERM (logout) ends it in order with exit code 0,
// leaving the window state in the settings file on disk. Ctrl+Q pressed in its window ends it
// as the menu's Quit does.

#include "support/TestIsolation.h"
#include "support/VisibleWindows.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kTimeoutMs = 90000;

QString dataFile(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Palvento/") + name;
}

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestWholeApp : public QObject
{
    Q_OBJECT

private slots:
    void startsShowsWindowAndEndsOnSigterm();
    void quitKeysInTheWindowEndTheProgram();
};

void TestWholeApp::startsShowsWindowAndEndsOnSigterm()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    const QString program = qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento");

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(program, {});
    QVERIFY(app.waitForStarted());

    QVERIFY(waitForOneVisibleWindow(app, QStringLiteral("Palvento"), kTimeoutMs));
    QCOMPARE(app.state(), QProcess::Running);

    const QString log = readFile(dataFile(QStringLiteral("info.log")));
    for (const char* line : { "Info: Startup", "Info:   build:  1.9.6", "Info: Launch parameters:",
                              "Info:   visibility: Windowed", "Info:   initial setup finished:  false",
                              "Info: Environment:" })
        QVERIFY2(log.contains(QLatin1String(line)), line);

    // With no camera on this machine, the camera status says so (the live page shows it).
    QTRY_VERIFY_WITH_TIMEOUT(readFile(dataFile(QStringLiteral("info.log"))).contains(QStringLiteral("No camera detected")),
                             kTimeoutMs);

    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(kTimeoutMs));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    const QString wholeLog = readFile(dataFile(QStringLiteral("info.log")));
    QVERIFY(wholeLog.contains(QStringLiteral("App::onAboutToQuit")));
    // The tray icon was never shown without its icon.
    const qsizetype iconWarning = wholeLog.indexOf(QStringLiteral("No Icon set"));
    QVERIFY2(iconWarning < 0, qPrintable(wholeLog.mid(wholeLog.lastIndexOf(QLatin1Char('\n'), iconWarning) + 1, 120)));

    // The settings file holds the state of the window as it was shown.
    const QString settingsPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/WDX/Palvento.conf");
    QVERIFY2(QFile::exists(settingsPath), qPrintable(settingsPath));
    QSettings settings(settingsPath, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("mainWindowVisibility")).toInt(), 2);
    QVERIFY(settings.value(QStringLiteral("mainWindowWidth")).toInt() >= 840);
    QVERIFY(settings.value(QStringLiteral("mainWindowHeight")).toInt() >= 520);
    QCOMPARE(settings.value(QStringLiteral("ExecutionCounter")).toInt(), 1);
}

void TestWholeApp::quitKeysInTheWindowEndTheProgram()
{
    const QString program = qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento");
    QFile::remove(dataFile(QStringLiteral("info.log")));
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(program, { QStringLiteral("--windowed") });
    QVERIFY(app.waitForStarted());
    const auto stop = qScopeGuard([&app] {
        if (app.state() == QProcess::Running) {
            ::kill(pid_t(app.processId()), SIGTERM);
            app.waitForFinished(kTimeoutMs);
        }
    });
    QVERIFY(waitForOneVisibleWindow(app, QStringLiteral("Palvento"), kTimeoutMs));
    const QString window = visibleWindows(QStringLiteral("Palvento")).value(0);

    // The user's keys, through the X server to the window that has the focus.
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), { "windowfocus", "--sync", window }), 0);
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), { "key", "--clearmodifiers", "ctrl+q" }), 0);
    QVERIFY2(app.waitForFinished(60000), "Ctrl+Q left the program running");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    // As the menu's Quit: the application's own shutdown, then its orderly end.
    const QString log = readFile(dataFile(QStringLiteral("info.log")));
    QVERIFY2(log.contains(QStringLiteral("shutdown initiated...")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("App::onAboutToQuit")));
}

PALVENTO_TEST_GUILESS_MAIN(TestWholeApp)
#include "tst_WholeApp.moc"
