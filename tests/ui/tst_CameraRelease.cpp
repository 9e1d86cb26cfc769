// The camera released while a video-call program is in front, end to end: the real App under
// Xvfb with a real window manager (matchbox), windows with chosen WM_CLASS values made active
// the way a user would (mapping them, switching with xdotool, closing them), and the camera
// facade and the Live page's status text as the user sees them.

#include "UiFixture.h"
#include "support/TestIsolation.h"
#include "support/XTestClient.h"

#include "config/GlobalConfig.h"

#include <QProcess>
#include <QQmlContext>
#include <QTest>

namespace {

const QString kPauseText = QString::fromUtf8("Blink tracking is paused while \u2068Zoom Meeting\u2069 is active.");

} // namespace

class CameraReleaseTest : public QObject
{
    Q_OBJECT

public:
    explicit CameraReleaseTest(UiFixture& fixture) : ui(fixture) {}

private slots:
    void initTestCase();
    void cleanupTestCase();

    void callWindowInFrontReleasesTheCamera();
    void settingsTurnTheReleaseOffAndOn();

private:
    QObject* producer() { return ui.app().qmlEngine()->rootContext()->contextProperty("eyetracker").value<QObject*>(); }
    bool cameraReleased() { return producer()->property("cameraSuspended").toBool(); }
    QString statusText() { return ui.find("cameraStatusText")->property("text").toString(); }
    void activate(xcb_window_t window)
    {
        QCOMPARE(QProcess::execute("xdotool", { "windowactivate", QString::number(window) }), 0);
        QTRY_COMPARE(x.activeWindow(), qint64(window));
    }

    UiFixture& ui;
    QProcess windowManager;
    XTestClient x;
};

void CameraReleaseTest::initTestCase()
{
    UiFixture::watchWarnings();
    windowManager.start("matchbox-window-manager", { "-use_titlebar", "no" });
    QVERIFY2(windowManager.waitForStarted(), "matchbox-window-manager is part of the test dependencies");
    QTRY_VERIFY_WITH_TIMEOUT(x.windowManagerRunning(), 10000);

    GlobalConfig* config = GlobalConfig::instance();
    config->setReleaseCameraForForegroundApplicationPatterns("*zoom*, *teams*");
    config->setReleaseCameraForForegroundApplicationMatchMode(1);
    ui.start();
    // The first run shows the window. It goes to the tray before the other windows open, so it
    // can never take the front from them; its texts follow the camera all the same.
    QVERIFY(QTest::qWaitForWindowActive(ui.window()));
    ui.window()->hide();
    QTRY_COMPARE(x.activeWindow(), qint64(0));
    QVERIFY(ui.app().foregroundWatcher()->enabled());
    QVERIFY(QMetaObject::invokeMethod(producer(), "start", Q_ARG(QString, QString())));
    QVERIFY(producer()->property("requestedRunning").toBool());
    QVERIFY(!cameraReleased());
}

void CameraReleaseTest::cleanupTestCase()
{
    windowManager.terminate();
    windowManager.waitForFinished();
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void CameraReleaseTest::callWindowInFrontReleasesTheCamera()
{
    const QString ownStatus = statusText();
    QVERIFY(ownStatus != kPauseText);

    // The call window opens and takes the front: the camera is released, the page says why.
    const xcb_window_t call = x.createWindow("zoom", "Zoom Meeting");
    x.map(call);
    QTRY_COMPARE(x.activeWindow(), qint64(call));
    QTRY_VERIFY(cameraReleased());
    QCOMPARE(producer()->property("cameraSuspendingApplication").toString(), QString("Zoom Meeting"));
    QCOMPARE(statusText(), kPauseText);
    QVERIFY(!producer()->property("running").toBool());
    QVERIFY(producer()->property("requestedRunning").toBool());

    // Another window in front: the camera comes back.
    const xcb_window_t editor = x.createWindow("gedit", "Text Editor");
    x.map(editor);
    QTRY_COMPARE(x.activeWindow(), qint64(editor));
    QTRY_VERIFY(!cameraReleased());
    QCOMPARE(statusText(), ownStatus);

    // Back to the call, then the call ends with nothing else in front: the camera comes back.
    activate(call);
    QTRY_VERIFY(cameraReleased());
    x.destroy(editor);
    QCOMPARE(x.activeWindow(), qint64(call));
    x.destroy(call);
    QTRY_COMPARE(x.activeWindow(), qint64(0));
    QTRY_VERIFY(!cameraReleased());
    QCOMPARE(statusText(), ownStatus);
    QVERIFY(producer()->property("requestedRunning").toBool());
}

void CameraReleaseTest::settingsTurnTheReleaseOffAndOn()
{
    GlobalConfig* config = GlobalConfig::instance();
    const xcb_window_t call = x.createWindow("teams", "Microsoft Teams");
    x.map(call);
    QTRY_COMPARE(x.activeWindow(), qint64(call));
    QTRY_VERIFY(cameraReleased());

    // Turned off, the camera comes back at once; turned on again, it is released at once.
    config->setReleaseCameraForForegroundApplicationMatchMode(0);
    QVERIFY(!cameraReleased());
    config->setReleaseCameraForForegroundApplicationMatchMode(1);
    QVERIFY(cameraReleased());

    // New patterns that leave the window out: it counts as gone after the resume delay.
    config->setReleaseCameraForForegroundApplicationPatterns("*zoom*");
    QTRY_VERIFY(!cameraReleased());
    x.destroy(call);
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    UiFixture fixture;
    CameraReleaseTest test(fixture);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CameraRelease.moc"
