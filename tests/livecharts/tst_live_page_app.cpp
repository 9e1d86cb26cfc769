// The Live page of the real program on a virtual X display, as a new user sees it first: without
// a camera (the status box says so, the charts run empty), and with the recorded face video as
// its camera (the annotated face, both charts moving, and the blink rate once the session has
// lasted longer than the measuring window, set to 45 s). The screenshots are kept.

#include "ChartPixels.h"
#include "support/Artefacts.h"
#include "support/TestIsolation.h"
#include "support/VisibleWindows.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <functional>

namespace {

constexpr int kStartTimeoutMs = 90000;

// Runs one command and returns its standard output; empty on failure.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The main window's place on the screen; empty while it is not shown.
QRect windowRect()
{
    const QStringList ids = visibleWindows(QStringLiteral("Palvento"));
    if (ids.size() != 1)
        return {};
    QMap<QString, int> values;
    const QStringList lines = run(QStringLiteral("xdotool"), { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), ids.first() })
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

// The parts of the Live page, in window coordinates, from its layout: the tool bar on top, the
// video in the left half, the eye-openness chart in the right half, the blink-rate chart (at
// least 180 pixels high) at the bottom.
struct LiveLayout
{
    explicit LiveLayout(QSize window)
    {
        const int top = 34;
        const int rateHeight = qMax(180, (window.height() - top) / 4);
        const int upperBottom = window.height() - rateHeight - 4;
        video = QRect(0, top, window.width() / 2 - 4, upperBottom - top);
        eyeChart = QRect(window.width() / 2 + 4, top + 40, window.width() / 2 - 40, upperBottom - top - 42);
        // The blink-rate chart below its row of controls, from right of the left value labels to
        // its newest bars (its right margin is about 35 pixels).
        rateChart = QRect(40, window.height() - rateHeight + 40, window.width() - 70, rateHeight - 60);
        newestRateBars = QRect(window.width() - 60, window.height() - 150, 20, 145);
    }

    QRect video;
    QRect eyeChart;
    QRect rateChart;
    QRect newestRateBars;
};

using chart_pixels::countPixels;

bool isYellow(QRgb p) { return qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) < 60; }
bool isOrange(QRgb p) { return qRed(p) > 220 && qGreen(p) > 120 && qGreen(p) < 200 && qBlue(p) < 60; }
bool isWhite(QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; }
bool isBarGreen(QRgb p) { return p == chart_pixels::BarGreen; }
bool isBarRed(QRgb p) { return p == chart_pixels::BarRed; }
bool isBarGrey(QRgb p) { return p == chart_pixels::BarGrey; }
// The eye outlines drawn into the picture (green and yellow), softened where the picture is scaled.
bool isOutline(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return (g > 170 && g - r > 90 && g - b > 90) || (r > 170 && g > 170 && b < 80);
}

} // namespace

class LivePageAppTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void withoutCamera();
    void withFaceVideo();

private:
    // Starts the program with the given camera video (none: no camera at all) and waits for its
    // window.
    void startApplication(const QString& cameraVideo);
    QImage grabWindow() const { return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage(); }

    QProcess app;
    QRect rect;
};

void LivePageAppTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    // The blink rate is known once a session is longer than this window.
    QSettings settings(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    settings.setValue(QStringLiteral("BlinkrateMeasureWindow"), 45);
    settings.sync();
}

void LivePageAppTest::cleanup()
{
    if (app.state() != QProcess::NotRunning) {
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(kStartTimeoutMs));
        QCOMPARE(app.exitCode(), 0);
    }
}

void LivePageAppTest::startApplication(const QString& cameraVideo)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PALVENTO_CAMERA_VIDEO"));
    if (!cameraVideo.isEmpty())
        environment.insert(QStringLiteral("PALVENTO_CAMERA_VIDEO"), cameraVideo);
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento"), {});
    QVERIFY(app.waitForStarted());

    // Sampled once per round: the window may be unmapped and mapped again while it is restored.
    QDeadlineTimer deadline(kStartTimeoutMs);
    while ((rect = windowRect()).isEmpty() && !deadline.hasExpired() && app.state() == QProcess::Running)
        QTest::qWait(100);
    QVERIFY2(!rect.isEmpty(), "the main window appears");
}

void LivePageAppTest::withoutCamera()
{
    startApplication(QString());
    const LiveLayout layout(rect.size());

    // The status box over the video says that there is no camera; the charts run empty: the
    // threshold line and the status line in yellow, the blink rate's grid in orange.
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(countPixels(shot = grabWindow(), layout.video, isWhite) > 200, kStartTimeoutMs);
    QTRY_VERIFY((shot = grabWindow(), countPixels(shot, layout.eyeChart, isYellow) > 100));
    QVERIFY(countPixels(shot, layout.rateChart, isOrange) > 100);
    // Without a face the eye-openness chart fills with dark full-height bars.
    QTRY_VERIFY((shot = grabWindow(), countPixels(shot, layout.eyeChart, isBarGrey) > 20 * layout.eyeChart.height()));
    QCOMPARE(countPixels(shot, layout.eyeChart, isBarGreen), 0);
    QVERIFY(keepArtefact(shot, "livepage-app-no-camera"));
}

void LivePageAppTest::withFaceVideo()
{
    const QString video = qEnvironmentVariable("PALVENTO_CAMERA_VIDEO");
    if (video.isEmpty())
        QSKIP("no recorded face video to stand in for the camera");
    startApplication(video);
    const LiveLayout layout(rect.size());

    // The face is found: its eyes are outlined in the picture, and the eye-openness chart draws
    // green bars while the eyes are seen. The rate is not known yet (dark bars).
    QImage early;
    QTRY_VERIFY_WITH_TIMEOUT((early = grabWindow(), countPixels(early, layout.eyeChart, isBarGreen) > 20), kStartTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT((early = grabWindow(), countPixels(early, layout.video, isOutline) > 10), 10000);
    QCOMPARE(countPixels(early, layout.newestRateBars, isBarGreen) + countPixels(early, layout.newestRateBars, isBarRed), 0);
    QVERIFY(keepArtefact(early, "livepage-app-face-video-first-seconds"));

    // Both charts move.
    QTest::qWait(2000);
    const QImage later = grabWindow();
    QVERIFY(later.copy(layout.eyeChart) != early.copy(layout.eyeChart));
    QVERIFY(later.copy(layout.rateChart) != early.copy(layout.rateChart));

    // Once the session is longer than the 45 s window, the rate appears: coloured bars against
    // the target.
    QImage withRate;
    QTRY_VERIFY_WITH_TIMEOUT((withRate = grabWindow(),
                              countPixels(withRate, layout.newestRateBars, isBarGreen)
                                  + countPixels(withRate, layout.newestRateBars, isBarRed) > 20),
                             120000);
    QVERIFY(keepArtefact(withRate, "livepage-app-face-video-with-rate"));
}

PALVENTO_TEST_MAIN(LivePageAppTest)
#include "tst_live_page_app.moc"
