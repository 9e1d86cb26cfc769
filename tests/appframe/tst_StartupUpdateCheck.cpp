// The update check at start-up, with the real program on a virtual X display and a real HTTP
// server of this test on 127.0.0.1 as the maker's service: a first start asks the service and
// takes the branding of its answer into the window title; a later start with the start-up
// check turned off asks nothing and still shows the stored branding. Every icon of that
// branding names a named pipe: the program must never open it, neither when the answer arrives
// nor when the stored branding is applied at the next start (opening a pipe for reading blocks
// until someone writes, so the interface thread would hang for good).

#include "blinklog/LocalHttpServer.h"
#include "support/TestIsolation.h"
#include "support/VisibleWindows.h"
#include "support/WatchedPipe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kTimeoutMs = 90000;

} // namespace

class StartupUpdateCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartChecksAndBrands();
    void checkTurnedOffAsksNothing();

private:
    // Starts the program and waits until a window with this title shows.
    void startUntilWindow(QProcess& app, const QString& title);
    void quit(QProcess& app);

    LocalHttpServer server;
    QTemporaryDir pipeFolder;
    std::unique_ptr<WatchedPipe> pipe;
};

void StartupUpdateCheckTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    QVERIFY(server.listen());
    QVERIFY(pipeFolder.isValid());
    const QString pipePath = pipeFolder.filePath("icon.png");
    pipe = std::make_unique<WatchedPipe>(pipePath);
    const QString icon = QUrl::fromLocalFile(pipePath).toString();
    QJsonArray entries;
    for (int i = 0; i < 5; ++i)
        entries.append(QJsonObject { { "text", QStringLiteral("Entry %1").arg(i) },
                                     { "href", "https://acme.example/" },
                                     { "icon", icon } });
    const QJsonObject branding { { "iid", 0 },
                                 { "version", 2 },
                                 { "title", "Acme Eye Care" },
                                 { "menu_entries", entries },
                                 { "toolbar_buttons", QJsonArray { entries.first() } },
                                 { "about_dialog_logo", icon },
                                 { "about_dialog_logo_href", "https://acme.example/" } };
    server.setBody(QJsonDocument(QJsonObject { { "downloadUrl", "" }, { "branding", branding } }).toJson());
}

void StartupUpdateCheckTest::startUntilWindow(QProcess& app, const QString& title)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PALVENTO_WEB_SERVICE_URL", QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(qEnvironmentVariable("PALVENTO_BIN_DIR") + "/palvento", {});
    QVERIFY(app.waitForStarted());
    QVERIFY2(waitForOneVisibleWindow(app, title, kTimeoutMs), qPrintable(title));
}

void StartupUpdateCheckTest::quit(QProcess& app)
{
    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(kTimeoutMs));
    QCOMPARE(app.exitCode(), 0);
}

void StartupUpdateCheckTest::firstStartChecksAndBrands()
{
    QProcess app;
    startUntilWindow(app, "Palvento - Acme Eye Care");
    QCOMPARE(server.requests().size(), 1);
    const QUrl target(QString::fromLatin1(server.requests().first().target));
    QCOMPARE(target.path(), QString("/update-check"));
    const QUrlQuery query(target);
    QCOMPARE(query.queryItemValue("version"), QString("10906"));
    QCOMPARE(query.queryItemValue("pid"), QString("5"));
    QCOMPARE(query.queryItemValue("iid"), QString("0"));
    QCOMPARE(query.queryItemValue("bv"), QString("0"));
    // The branded interface is built and drawn; the program still answers.
    QTest::qWait(1000);
    quit(app);
    QVERIFY(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + "/Palvento/.branding.json"));
    QVERIFY2(!pipe->takeOpened(), "an icon from the network was opened as a local file");
}

void StartupUpdateCheckTest::checkTurnedOffAsksNothing()
{
    {
        QSettings settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + "/WDX/Palvento.conf",
                           QSettings::IniFormat);
        settings.setValue("CheckForUpdates", false);
    }
    server.clear();
    QProcess app;
    // The stored branding is applied as the interface loads.
    startUntilWindow(app, "Palvento - Acme Eye Care");
    QTest::qWait(1000);
    QCOMPARE(server.requests().size(), 0);
    quit(app);
    QVERIFY2(!pipe->takeOpened(), "an icon of the stored branding was opened as a local file");
}

PALVENTO_TEST_GUILESS_MAIN(StartupUpdateCheckTest)
#include "tst_StartupUpdateCheck.moc"
