// The whole program on a face, ended by SIGTERM (logout, kill): the real palvento on a virtual X
// display, its camera the face video (the recorded-video camera) and its event API pointed at a
// local HTTP server. Once the server has received a blink, SIGTERM must end the run in order:
// exit code 0, and the week file holds the session's START, every blink and END, although fewer
// events than one batch were pending in memory.

#include "support/TestIsolation.h"
#include "support/WeekFileEvents.h"

#include "blinklog/LocalHttpServer.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kTimeoutMs = 240000;

int requestsFor(const LocalHttpServer& server, const QByteArray& event)
{
    int n = 0;
    for (const LocalHttpServer::Request& request : server.requests())
        n += request.target.contains("event=" + event);
    return n;
}

} // namespace

class TestSessionOnSigterm : public QObject
{
    Q_OBJECT

private slots:
    void sigtermWritesPendingEventsAndEnd();
};

void TestSessionOnSigterm::sigtermWritesPendingEventsAndEnd()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PALVENTO_CAMERA_VIDEO")), "the face video is the camera");

    LocalHttpServer server;
    QVERIFY(server.listen());
    {
        // The settings a user left: every event goes to the local endpoint.
        QSettings settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + QStringLiteral("/WDX/Palvento.conf"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("APIEndpointUrl"), server.url(QStringLiteral("/events")).toString());
    }

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento"), {});
    QVERIFY(app.waitForStarted());

    // A loaded machine may skip pictures and miss blinks; the video shows about five per loop.
    QTRY_VERIFY_WITH_TIMEOUT(requestsFor(server, "BLINK") > 0 || app.state() != QProcess::Running, kTimeoutMs);
    QCOMPARE(app.state(), QProcess::Running);
    QCOMPARE(requestsFor(server, "START"), 1);
    QCOMPARE(requestsFor(server, "END"), 0);

    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(kTimeoutMs));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    // START, the blinks (at least those the endpoint received before the signal) and END.
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    const std::vector<int> ids = sessionEventIds(eventsInWeekFiles());
    QVERIFY(ids.size() >= 3);
    QCOMPARE(ids.front(), int(Blinklog::EventId::Start));
    QCOMPARE(ids.back(), int(Blinklog::EventId::End));
    const int blinks = int(std::count(ids.begin(), ids.end(), int(Blinklog::EventId::Blink)));
    QCOMPARE(blinks, int(ids.size()) - 2);
    QVERIFY(blinks >= requestsFor(server, "BLINK"));
}

PALVENTO_TEST_GUILESS_MAIN(TestSessionOnSigterm)
#include "tst_SessionOnSigterm.moc"
