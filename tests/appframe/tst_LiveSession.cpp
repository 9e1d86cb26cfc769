// The whole application on a face: a real App on a virtual X display whose camera is the face
// video (the recorded-video camera). The Live page shows the annotated preview, a session starts
// and blinks are found; the tray menu's Quit (App::shutdown) then ends the run in order, and the
// week file holds the session's START, its blinks and END. The Live page is kept as a screenshot.

#include "app/App.h"
#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"
#include "support/WeekFileEvents.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

namespace {

// Pixels of the annotation colours in an RGBX preview picture: the face box (40, 40, 255), the
// first eye's outline (0, 255, 0) and the second's (255, 255, 0), in R, G, B.
struct AnnotationPixels
{
    int face = 0;
    int firstEye = 0;
    int secondEye = 0;
};

AnnotationPixels annotationPixels(const QVideoFrame& preview)
{
    AnnotationPixels found;
    QVideoFrame frame(preview);
    if (frame.pixelFormat() != QVideoFrameFormat::Format_RGBX8888 || !frame.map(QVideoFrame::ReadOnly))
        return found;
    for (int y = 0; y < frame.height(); ++y) {
        const uchar* row = frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0);
        for (int x = 0; x < frame.width(); ++x) {
            const uchar* p = row + 4 * x;
            found.face += p[0] == 40 && p[1] == 40 && p[2] == 255;
            found.firstEye += p[0] == 0 && p[1] == 255 && p[2] == 0;
            found.secondEye += p[0] == 255 && p[1] == 255 && p[2] == 0;
        }
    }
    frame.unmap();
    return found;
}

// What the run saw while it was on, read on the GUI thread and checked once it has ended.
struct Observed
{
    std::vector<int> events; // ids reported by the tracker, in order
    QMutex mutex;
    bool previewShown = false;
    AnnotationPixels annotations;
    QString cameraBoxText;
    QString cameraStatus;
    QImage screenshot;
    bool timedOut = false;
    QString trackerError;

    int count(int id)
    {
        QMutexLocker lock(&mutex);
        return int(std::count(events.begin(), events.end(), id));
    }
};

} // namespace

class TestLiveSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionOnTheLivePageEndsWithQuit();
};

void TestLiveSession::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PALVENTO_CAMERA_VIDEO")), "the face video is the camera");
}

void TestLiveSession::sessionOnTheLivePageEndsWithQuit()
{
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    int argc = 1;
    char program[] = "palvento";
    char* argv[] = { program, nullptr };
    Observed seen;
    int exitCode = -1;
    {
        App app(argc, argv);
        app.eyeTracker()->setEventObserver([&seen](const Blinklog::Event& e, EyeTracker::TimePoint, EyeTracker::TimePoint) {
            QMutexLocker lock(&seen.mutex);
            seen.events.push_back(e.id);
        });

        // Once a blink has been found and the Live page shows an annotated preview, the page is
        // kept as a screenshot and the run ends as the tray menu's Quit ends it.
        QTimer watch;
        watch.setInterval(250);
        QObject::connect(&watch, &QTimer::timeout, &app, [&] {
            // A camera error ends the run at once.
            seen.trackerError = app.eyeTracker()->errorMessage();
            if (!seen.trackerError.isEmpty()) {
                watch.stop();
                app.shutdown();
                return;
            }
            QQuickWindow* window = app.mainWindow();
            if (!window || seen.count(Blinklog::EventId::Blink) == 0)
                return;
            QObject* output = window->findChild<QObject*>(QStringLiteral("liveVideoOutput"));
            auto* sink = output ? output->property("videoSink").value<QVideoSink*>() : nullptr;
            if (!sink || !sink->videoFrame().isValid())
                return;
            seen.annotations = annotationPixels(sink->videoFrame());
            if (seen.annotations.firstEye == 0)
                return; // a frame without a face; the next one will have it
            seen.previewShown = true;
            if (QObject* box = window->findChild<QObject*>(QStringLiteral("cameraBox")))
                seen.cameraBoxText = box->property("displayText").toString();
            if (QObject* status = window->findChild<QObject*>(QStringLiteral("cameraStatusText")))
                seen.cameraStatus = status->property("text").toString();
            seen.screenshot = window->grabWindow();
            watch.stop();
            app.shutdown();
        });
        watch.start();
        // A loaded machine may skip pictures and miss blinks; the video shows about five per loop.
        QTimer::singleShot(240000, &app, [&] {
            seen.timedOut = true;
            app.shutdown();
        });
        exitCode = app.run();
    }

    const QString artefacts = qEnvironmentVariable("PALVENTO_ARTEFACT_DIR", QDir::tempPath());
    if (!seen.screenshot.isNull())
        seen.screenshot.save(QDir(artefacts).filePath(QStringLiteral("live-page-recorded-video.png")));

    QVERIFY2(seen.trackerError.isEmpty(), qPrintable(seen.trackerError));
    QVERIFY2(!seen.timedOut, "no blink, or no annotated preview, within the time allowed");
    QCOMPARE(exitCode, 0);
    QVERIFY(seen.previewShown);
    QVERIFY(seen.annotations.face > 0);
    QVERIFY(seen.annotations.secondEye > 0);
    QCOMPARE(seen.cameraBoxText, QString::fromUtf8("Recorded video: \u2068face-640x480-30fps.avi\u2069"));
    QCOMPARE(seen.cameraStatus, QString());
    // The recorded video only stands in for the camera: the setting is left alone.
    QCOMPARE(GlobalConfig::instance()->cameraId(), QString());

    // The screenshot shows the picture: the window is not one colour.
    QVERIFY(!seen.screenshot.isNull());
    const QImage small = seen.screenshot.scaled(32, 32).convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            colours.insert(small.pixel(x, y));
    QVERIFY(colours.size() > 32);

    // Quit stopped the camera (the session's END) and wrote every pending event: the week
    // file holds exactly the session the tracker reported.
    const std::vector<int> reported = seen.events;
    QVERIFY(reported.size() >= 3);
    QCOMPARE(reported.front(), int(Blinklog::EventId::Start));
    QCOMPARE(reported.back(), int(Blinklog::EventId::End));
    QCOMPARE(sessionEventIds(eventsInWeekFiles()), reported);
}

PALVENTO_TEST_APPLESS_MAIN(TestLiveSession)
#include "tst_LiveSession.moc"
