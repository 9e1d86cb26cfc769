// A recorded video standing in for the camera: the camera list, the tracker playing it through
// its own video sink in a webcam's pixel format, in real time, and a file that cannot be played.

#include "TrackingTestSupport.h"
#include "support/TestIsolation.h"

#include "config/GlobalConfig.h"
#include "support/MessageRecorder.h"

#include <QDebug>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tracking_test;
using FS = EyeTrackerFrame::FrameState;

namespace {

// The face video the build makes for tests: 640x480 at 30 fps, about five blinks per loop.
QString faceVideo()
{
    return qEnvironmentVariable("PALVENTO_FACE_VIDEO");
}

// The tracker reads the variable when it is built.
struct RecordedVideo
{
    explicit RecordedVideo(const QString& path) { qputenv(CameraList::VideoVariable, path.toLocal8Bit()); }
    ~RecordedVideo() { qunsetenv(CameraList::VideoVariable); }
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QTest::qWait(20);
    return condition();
}

} // namespace

class RecordedVideoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(faceVideo()), qPrintable("face video missing: " + faceVideo()));
        QVERIFY2(QFileInfo::exists(modelPath()), qPrintable("landmark model missing: " + modelPath()));
    }

    // Without the variable the list is the system's; with it, the video is the only device
    // and its size and frame rate are its only format.
    void cameraList()
    {
        {
            CameraList cameras;
            QVERIFY(!cameras.hasRecordedVideo());
            QCOMPARE(cameras.videoInputs().size(), QMediaDevices::videoInputs().size());
        }
        RecordedVideo video(faceVideo());
        CameraList cameras;
        QVERIFY(cameras.hasRecordedVideo());
        const QList<CameraList::Device> inputs = cameras.videoInputs();
        QCOMPARE(inputs.size(), 1);
        QCOMPARE(inputs.front().description, QString::fromUtf8("Recorded video: \u2068face-640x480-30fps.avi\u2069"));
        QCOMPARE(cameras.defaultVideoInput().id, inputs.front().id);
        const auto formats = cameras.formats(inputs.front());
        QCOMPARE(formats.size(), size_t(1));
        QCOMPARE(formats.front().pixelFormat, QVideoFrameFormat::Format_NV12);
        QCOMPARE(QSize(formats.front().width, formats.front().height), QSize(640, 480));
        QCOMPARE(formats.front().maxFrameRate, 30.0f);
        const QVariantList forInterface = cameras.videoInputList();
        QCOMPARE(forInterface.size(), 1);
        QCOMPARE(forInterface.front().toMap().value("description").toString(), inputs.front().description);
        QCOMPARE(forInterface.front().toMap().value("id").toString(), inputs.front().id);
    }

    // The tracker plays the video whatever camera is asked for, leaves the "Camera" setting
    // alone, and its pictures take the camera's road: intake, faces, a session and a blink.
    void playsLikeACamera()
    {
        GlobalConfig::instance()->setCameraId("usb-camera-of-the-user");
        RecordedVideo video(faceVideo());
        EyeTracker tracker(modelPath());
        EventRecorder events(tracker);
        QSignalSpy setup(&tracker, &EyeTracker::cameraSetup);
        QElapsedTimer playing;
        playing.start();
        tracker.setStartAllowed(true);
        tracker.start("usb-camera-of-the-user", true);
        QVERIFY(tracker.isRunning());
        QVERIFY(tracker.errorMessage().isEmpty());
        QCOMPARE(setup.count(), 1);
        QCOMPARE(setup.front().at(0).toString(), QString::fromUtf8("Recorded video: \u2068face-640x480-30fps.avi\u2069"));
        const auto format = setup.front().at(2).value<CameraFormatChoice::Candidate>();
        QCOMPARE(format.pixelFormat, QVideoFrameFormat::Format_NV12);
        QCOMPARE(GlobalConfig::instance()->cameraId(), QString("usb-camera-of-the-user"));

        // Starting again on any id keeps the video playing.
        tracker.start(QString(), false);
        QCOMPARE(setup.count(), 1);

        // A loaded machine may skip pictures and miss blinks; the video shows about five per loop.
        QVERIFY(waitFor([&] { return !events.ofId(Blinklog::EventId::Blink).empty(); }, 60000));
        QCOMPARE(int(events.ofId(Blinklog::EventId::Start).size()), 1);
        QVERIFY(tracker.pipelineStats().framesWithFace > 0);

        tracker.stop();
        // Played in real time, not as fast as it decodes: never more pictures than the video
        // shows in the time it played (a loaded machine shows fewer).
        const double played = double(playing.elapsed()) / 1000.0;
        QVERIFY2(double(tracker.pipelineStats().framesTaken) <= played * 30 + 2,
                 qPrintable(QString::number(tracker.pipelineStats().framesTaken)));
        QVERIFY(!tracker.isRunning());
        QCOMPARE(int(events.ofId(Blinklog::EventId::End).size()), 1);
        const std::int64_t taken = tracker.pipelineStats().framesTaken;
        QTest::qWait(300);
        QCOMPARE(tracker.pipelineStats().framesTaken, taken);
        QCOMPARE(tracker.queuedFrames(FS::Free).size(), size_t(8));
    }

    // A picture the camera's sink announced before stop, but that reaches the slot after it
    // (the camera's sink signals from its own thread, so the slot runs queued), is dropped: after
    // stop every frame waits in the free queue, and the next start analyses no stale picture.
    void pictureArrivingAfterStopIsDropped()
    {
        RecordedVideo video(faceVideo());
        EyeTracker tracker(missingModelPath());
        tracker.setStartAllowed(true);
        tracker.start(QString(), false);
        QVERIFY(tracker.isRunning());
        QVERIFY(waitFor([&] { return tracker.pipelineStats().framesTaken > 0; }, 30000));

        QMetaObject::invokeMethod(&tracker, [&tracker] { tracker.onCameraFrameChanged(QVideoFrame()); },
                                  Qt::QueuedConnection);
        tracker.stop();
        QCoreApplication::processEvents();
        QCOMPARE(tracker.queuedFrames(FS::Captured).size(), size_t(0));
        QCOMPARE(tracker.queuedFrames(FS::Free).size(), size_t(8));
    }

    // A file that cannot be played is reported as a failed camera is: status text, a
    // diagnostics line, and another try every 5 s while starting is allowed.
    void unplayableFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << "missing.avi" << "The recorded video %1 does not exist.";
        QTest::newRow("not a video") << "notes.avi" << "The recorded video %1 cannot be read.";
    }

    void unplayableFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (file == "notes.avi") {
            QFile notes(path);
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write(QByteArray(4096, 'x'));
        }
        RecordedVideo video(path);
        MessageRecorder messages;
        EyeTracker tracker(modelPath());
        QSignalSpy status(&tracker, &EyeTracker::cameraStatusChanged);
        tracker.setStartAllowed(true);
        tracker.start(QString(), false);
        QVERIFY(!tracker.isRunning());
        // The path, from outside the program, keeps its direction to itself.
        const QString shown = text.arg(QChar(0x2068) + path + QChar(0x2069));
        QCOMPARE(tracker.errorMessage(), shown);
        QVERIFY(status.count() >= 1);
        QString logged; // as the log writes it: quoted, the isolate marks escaped
        QDebug(&logged).nospace() << shown;
        QVERIFY2(messages.contains("setCameraStatus:  " + logged), qPrintable(logged));

        // The retry finds the video once it is there.
        QFile::copy(faceVideo(), path + ".new");
        QFile::remove(path);
        QVERIFY(QFile::rename(path + ".new", path));
        QVERIFY(waitFor([&] { return tracker.isRunning(); }, 15000));
        QVERIFY(tracker.errorMessage().isEmpty());
        QVERIFY(waitFor([&] { return tracker.pipelineStats().framesTaken > 0; }, 15000));
    }
};

PALVENTO_TEST_GUILESS_MAIN(RecordedVideoTest)
#include "tst_recorded_video.moc"
