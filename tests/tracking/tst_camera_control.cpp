// Camera control on a machine without a camera: the start permission, the platform's camera
// permission with refusals and late answers, the "no camera" path, the status text and its
// language (recorded videos that fail included), camera errors with their retry, and the model
// error that a start must not hide.

#include "TrackingTestSupport.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

using namespace tracking_test;
using Status = CameraPermission::Status;

namespace {

const QString NoCameraText = "No camera detected. Please connect a camera or check the current connection.";
const QString DeniedText = "Camera access denied. Please go to your System Settings / Privacy and allow Camera access.";

// The German translation, installed for as long as it lives.
struct GermanInterface
{
    GermanInterface()
    {
        loaded = translator.load(qEnvironmentVariable("PALVENTO_BIN_DIR") + "/../Resources/translations/Palvento_de.qm");
        if (loaded)
            QCoreApplication::installTranslator(&translator);
    }
    ~GermanInterface() { QCoreApplication::removeTranslator(&translator); }

    QTranslator translator;
    bool loaded = false;
};

} // namespace

class CameraControlTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera; these cases are about machines without one");
    }

    void startWhileNotAllowedDoesNothing()
    {
        EyeTracker tracker(missingModelPath());
        QSignalSpy status(&tracker, &EyeTracker::cameraStatusChanged);
        tracker.start("some-camera", true);
        tracker.start(QString(), false);
        QCOMPARE(status.count(), 0);
        QVERIFY(!tracker.isRunning());
        QVERIFY(tracker.errorMessage().isEmpty());
        QVERIFY(tracker.poolFrames().empty());
    }

    void noCameraDetected()
    {
        EyeTracker tracker(missingModelPath());
        QSignalSpy status(&tracker, &EyeTracker::cameraStatusChanged);
        QSignalSpy setup(&tracker, &EyeTracker::cameraSetup);
        tracker.setStartAllowed(true);
        tracker.start(QString(), false);
        QVERIFY(!tracker.isRunning());
        QCOMPARE(tracker.errorMessage(), NoCameraText);
        QCOMPARE(status.count(), 1);
        QCOMPARE(setup.count(), 0);
        // The permission was there, so the ring exists; the session times are those of the start.
        QCOMPARE(tracker.poolFrames().size(), size_t(8));
        QVERIFY(tracker.cameraStartTime() != TimePoint{});
        QVERIFY(!tracker.isSessionActive());

        // Trying again with the same result announces nothing new; a video-input change that
        // still lists no camera does nothing.
        tracker.start(QString(), false);
        tracker.onVideoInputsChanged();
        QCOMPARE(status.count(), 1);
        QCOMPARE(tracker.errorMessage(), NoCameraText);
    }

    void stopOnStoppedTrackerAnnouncesNothing()
    {
        EyeTracker tracker(missingModelPath());
        QSignalSpy status(&tracker, &EyeTracker::cameraStatusChanged);
        tracker.stop();
        tracker.setStartAllowed(false);
        QCOMPARE(status.count(), 0);
        // A capture-resolution change while stopped does nothing either.
        GlobalConfig::instance()->setCaptureResolution(720);
        GlobalConfig::instance()->setCaptureResolution(480);
        QCOMPARE(status.count(), 0);
    }

    // Answers to a permission request, in the order they arrive relative to what the tracker
    // did meanwhile: only an answer to the latest start, while starting is allowed, counts.
    void permissionAnswers_data()
    {
        QTest::addColumn<QString>("between"); // what happens before the answer
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rejected");
        QTest::newRow("denied") << "" << int(Status::Denied) << DeniedText << 1;
        QTest::newRow("granted") << "" << int(Status::Granted) << NoCameraText << 0;
        QTest::newRow("denied after stop") << "stop" << int(Status::Denied) << "" << 0;
        QTest::newRow("granted after stop") << "stop" << int(Status::Granted) << "" << 0;
        QTest::newRow("denied after start disallowed") << "disallow" << int(Status::Denied) << "" << 0;
        QTest::newRow("granted after start disallowed") << "disallow" << int(Status::Granted) << "" << 0;
    }

    void permissionAnswers()
    {
        QFETCH(QString, between);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(int, rejected);

        ScriptedPermission permission;
        EyeTracker tracker(missingModelPath());
        QSignalSpy rejectedSpy(&tracker, &EyeTracker::cameraStartRejected);
        tracker.setStartAllowed(true);
        tracker.start(QString(), false);
        QCOMPARE(int(permission.pending.size()), 1);
        QVERIFY(tracker.poolFrames().empty()); // nothing is prepared before access is granted
        QVERIFY(tracker.errorMessage().isEmpty());

        if (between == "stop")
            tracker.stop();
        else if (between == "disallow")
            tracker.setStartAllowed(false);
        permission.answer(Status(answer));

        QCOMPARE(tracker.errorMessage(), text);
        QCOMPARE(rejectedSpy.count(), rejected);
        QVERIFY(!tracker.isRunning());
    }

    void answerToAnEarlierStartIsIgnored()
    {
        ScriptedPermission permission;
        EyeTracker tracker(missingModelPath());
        QSignalSpy rejected(&tracker, &EyeTracker::cameraStartRejected);
        tracker.setStartAllowed(true);
        tracker.start("first", false);
        auto firstAnswer = std::move(permission.pending.front());
        permission.pending.clear();
        tracker.start("second", false); // stops (and so voids) the first request
        QCOMPARE(int(permission.pending.size()), 1);

        firstAnswer(Status::Denied);
        QCOMPARE(rejected.count(), 0);
        QVERIFY(tracker.errorMessage().isEmpty());

        permission.answer(Status::Denied);
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(tracker.errorMessage(), DeniedText);
    }

    void answerAfterTrackerIsGone()
    {
        ScriptedPermission permission;
        {
            EyeTracker tracker(missingModelPath());
            tracker.setStartAllowed(true);
            tracker.start(QString(), false);
        }
        permission.answer(Status::Granted); // must not reach the destroyed tracker
        QVERIFY(permission.pending.empty());
    }

    void cameraErrorText_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("start allowed") << true;
        QTest::newRow("start not allowed") << false;
    }

    // A camera error sets its text and stops; while starting is allowed the tracker tries again
    // 5 s later (here finding no camera).
    void cameraErrorText()
    {
        QFETCH(bool, allowed);
        EyeTracker tracker(missingModelPath());
        tracker.setStartAllowed(allowed);
        tracker.onCameraErrorOccurred(QCamera::CameraError);
        const QString text = tracker.errorMessage();
        QVERIFY2(text.endsWith(" Make sure that the camera is not locked by another application. #1"), qPrintable(text));
        if (allowed) {
            QTRY_COMPARE_WITH_TIMEOUT(tracker.errorMessage(), NoCameraText, 30000);
        } else {
            QVERIFY(!tracker.isRunning());
            QCOMPARE(tracker.errorMessage(), text);
        }
    }

    // The status follows the language: made again in the one now set, with what it names kept.
    void statusFollowsTheLanguage()
    {
        EyeTracker tracker(missingModelPath());
        QSignalSpy status(&tracker, &EyeTracker::cameraStatusChanged);
        tracker.setStartAllowed(true);
        tracker.onCameraErrorOccurred(QCamera::CameraError);
        QVERIFY(tracker.errorMessage().endsWith(" Make sure that the camera is not locked by another application. #1"));
        {
            GermanInterface german;
            QVERIFY(german.loaded);
            const int before = status.count();
            tracker.retranslate();
            QVERIFY2(tracker.errorMessage().endsWith(
                         " Stellen Sie sicher, dass die Kamera nicht von einer anderen Anwendung belegt ist. #1"),
                     qPrintable(tracker.errorMessage()));
            QCOMPARE(status.count(), before + 1);
            tracker.stop();
            tracker.start(QString(), false);
            QCOMPARE(tracker.errorMessage(),
                     QString("Keine Kamera gefunden. Bitte schließen Sie eine Kamera an oder prüfen Sie die Verbindung."));
        }
        tracker.retranslate();
        QCOMPARE(tracker.errorMessage(), NoCameraText);
    }

    // A recorded video that fails is named in the language now set, also after a change: the
    // tracker's own look at the file before it plays, and the reader's report from its decoder.
    void recordedVideoFailureFollowsTheLanguage_data()
    {
        QTest::addColumn<bool>("fromReader");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("missing file") << false << "The recorded video %1 does not exist."
                                      << "Das aufgezeichnete Video %1 existiert nicht.";
        QTest::newRow("reader cannot open it") << true << "The recorded video %1 cannot be opened."
                                               << QString::fromUtf8("Das aufgezeichnete Video %1 kann nicht geöffnet werden.");
    }

    void recordedVideoFailureFollowsTheLanguage()
    {
        QFETCH(bool, fromReader);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QTemporaryDir dir;
        const QString path = dir.filePath("missing.avi");
        // The path, from outside the program, keeps its direction to itself.
        const QString shown = QChar(0x2068) + path + QChar(0x2069);

        // The tracker's camera list reads the variable as it is built.
        qputenv(CameraList::VideoVariable, path.toLocal8Bit());
        EyeTracker tracker(missingModelPath());
        qunsetenv(CameraList::VideoVariable);
        QSignalSpy status(&tracker, &EyeTracker::cameraStatusChanged);
        if (fromReader) {
            QVideoSink sink;
            RecordedVideoCamera reader(sink);
            QSignalSpy failed(&reader, &RecordedVideoCamera::errorOccurred);
            reader.start(path, CameraFormatChoice::Candidate{});
            QVERIFY(failed.wait(10000));
            tracker.onRecordedVideoFailed(failed.front().front().value<RecordedVideoCamera::Failure>());
        } else {
            tracker.setStartAllowed(true);
            tracker.start(QString(), false);
            QVERIFY(!tracker.isRunning());
        }
        QCOMPARE(tracker.errorMessage(), english.arg(shown));

        {
            GermanInterface germanInterface;
            QVERIFY(germanInterface.loaded);
            const int before = status.count();
            tracker.retranslate();
            QCOMPARE(tracker.errorMessage(), german.arg(shown));
            QCOMPARE(status.count(), before + 1);
        }
        tracker.retranslate();
        QCOMPARE(tracker.errorMessage(), english.arg(shown));
    }

    // A landmark model that does not load is reported by the blink thread as it starts; the
    // start's own clearing of the status comes before the workers, so the report stays.
    void modelErrorStaysVisibleAfterStart()
    {
        EyeTracker tracker(missingModelPath());
        // The path, from outside the program, keeps its direction to itself.
        const QString fatal = QString("Fatal error: Unable to load file ") + QChar(0x2068) + missingModelPath() + QChar(0x2069);
        for (int i = 0; i < 20; ++i) {
            tracker.startWithoutCamera(30);
            QTRY_COMPARE(tracker.pipelineStats().blinkThreadNs > 0, true);
            QCOMPARE(tracker.errorMessage(), fatal);
            QVERIFY(tracker.isRunning()); // the camera side goes on
            tracker.stop();
            QCOMPARE(tracker.errorMessage(), fatal); // stop leaves the status alone
        }
    }
};

PALVENTO_TEST_MAIN(CameraControlTest)
#include "tst_camera_control.moc"
