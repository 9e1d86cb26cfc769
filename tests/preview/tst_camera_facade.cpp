// The camera facade on a machine without a camera: the wish to run the camera, its release for
// a foreground application, the status text the interface shows and the order of the change
// signals, driven against a real tracker whose starts end in "no camera".

#include "tracking/TrackingTestSupport.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"
#include "tracking/Producer.h"

#include <QMediaDevices>

using namespace tracking_test;
using Status = CameraPermission::Status;

namespace {

// The tests compare these texts whole with cameraStatus(), so a change of wording on the interface
// side has to be repeated here.
const QString NoCameraText = "No camera detected. Please connect a camera or check the current connection.";
const QString DeniedText = "Camera access denied. Please go to your System Settings / Privacy and allow Camera access.";

// U+2068 opens a directional isolate and U+2069 closes it. Both are invisible but belong to the
// expected text, so a status without them does not match even though it looks the same on screen.
QString pauseText(const QString& application)
{
    // The application's name keeps its direction to itself.
    return QString("Blink tracking is paused while %1 is active.").arg(QChar(0x2068) + application + QChar(0x2069));
}

// Every change signal of a Producer, in the order of emission.
class SignalLog
{
public:
    // Signals count from here on, so those emitted while the Producer was being constructed are
    // not in the log. A test declares the log after its Producer, so the log is destroyed first
    // and hears nothing of the Producer's teardown.
    explicit SignalLog(Producer& producer)
    {
        add(producer, &Producer::videoSinkChanged, "videoSinkChanged");
        add(producer, &Producer::cameraStatusChanged, "cameraStatusChanged");
        add(producer, &Producer::runningChanged, "runningChanged");
        add(producer, &Producer::requestedRunningChanged, "requestedRunningChanged");
        add(producer, &Producer::cameraSuspendedChanged, "cameraSuspendedChanged");
        add(producer, &Producer::producePreviewChanged, "producePreviewChanged");
        add(producer, &Producer::showVideoInfoChanged, "showVideoInfoChanged");
        add(producer, &Producer::videoInfoChanged, "videoInfoChanged");
        add(producer, &Producer::cameraIdChanged, "cameraIdChanged");
    }

    // Emptying the log on each call means a comparison covers only what was emitted since the
    // previous take().
    QStringList take()
    {
        QStringList taken = names;
        names.clear();
        return taken;
    }

private:
    template<typename Signal>
    void add(Producer& producer, Signal signal, const char* name)
    {
        // With context as the receiver, the connections end together with the log, and a signal
        // emitted on another thread is queued to the log's thread, so names is changed on that
        // thread only. The lambda takes no parameters, which lets it fit signals of differing
        // signatures. It keeps only the pointer name, so callers must pass string literals.
        QObject::connect(&producer, signal, &context, [this, name] { names << QString::fromLatin1(name); });
    }

    QObject context;
    QStringList names;
};

// Runs one scripted step: "start:<id>", "stop", "suspend:<name>", "resume:<name>",
// "setup:<id>" (the tracker announces an opened camera) or "config:<id>" (the stored camera).
void runStep(Producer& producer, const QString& step)
{
    // The argument is everything after the first colon with its blanks kept: "suspend: Teams"
    // gives " Teams", which leaves the trimming to the Producer. Both "stop" and "start:" give an
    // empty argument.
    const QString verb = step.section(':', 0, 0);
    const QString arg = step.section(':', 1);
    // QFAIL in the last branch returns from runStep only. The calling test goes on with its next
    // line, though it is already marked as failed.
    if (verb == "start")
        producer.start(arg);
    else if (verb == "stop")
        producer.stop();
    else if (verb == "suspend")
        producer.setCameraSuspended(true, arg);
    else if (verb == "resume")
        producer.setCameraSuspended(false, arg);
    else if (verb == "setup")
        producer.onEyetrackerCameraSetup("Camera " + arg, arg, CameraFormatChoice::Candidate());
    else if (verb == "config")
        GlobalConfig::instance()->setCameraId(arg);
    else
        QFAIL(qPrintable("unknown step " + step));
}

const QStringList StatusAndRunning{"cameraStatusChanged", "runningChanged"};
const QStringList SuspendSignals{"cameraSuspendedChanged", "cameraStatusChanged", "runningChanged"};

} // namespace

// Each test function builds its own tracker and Producer, so GlobalConfig is the state that one
// data row could pass on to the next.
class CameraFacadeTest : public QObject
{
    Q_OBJECT

private slots:
    // A skip in initTestCase skips the whole class, not just one case. With a camera present, a
    // start need not end in NoCameraText, on which most expectations here rest.
    void initTestCase()
    {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera; these cases are about machines without one");
    }

    // Runs before every data row. Starting with an id stores that id in the configuration, so
    // without this reset a row that expects no stored camera would find "cam-1" from an earlier
    // one.
    void init() { GlobalConfig::instance()->setCameraId(QString()); }

    void transitions_data()
    {
        // The steps in "before" only prepare the state and their signals are thrown away;
        // "signalOrder" covers "step" alone, while the columns after it describe the state at the
        // end.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("signalOrder");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("cameraId");
        QTest::addColumn<QString>("storedCamera");

        // A start reaches the tracker, whose "no camera" status arrives first through the
        // status slot.
        const QStringList firstStart = StatusAndRunning + QStringList{"requestedRunningChanged"} + StatusAndRunning;

        QTest::newRow("start, no id, no stored camera")
            << QStringList{} << "start:" << firstStart << NoCameraText << true << false << "" << "" << "";
        // An empty id falls back to the stored camera. The "config" step alone does not alter the
        // Producer's id, so cameraIdChanged belongs to the start.
        QTest::newRow("start, no id, stored camera")
            << QStringList{"config:stored-cam"} << "start:" << QStringList{"cameraIdChanged"} + firstStart
            << NoCameraText << true << false << "" << "stored-cam" << "stored-cam";
        // An id passed to start becomes the current camera and is also written to the
        // configuration, hence "cam-1" in both of the last columns.
        QTest::newRow("start with an id")
            << QStringList{} << "start:cam-1" << QStringList{"cameraIdChanged"} + firstStart << NoCameraText
            << true << false << "" << "cam-1" << "cam-1";
        // The request is already set and the id is the same, so one status and running pair is
        // left of the five signals of a first start.
        QTest::newRow("start twice with the same id")
            << QStringList{"start:cam-1"} << "start:cam-1" << StatusAndRunning << NoCameraText << true << false
            << "" << "cam-1" << "cam-1";
        QTest::newRow("start again with another id")
            << QStringList{"start:cam-1"} << "start:cam-2" << QStringList{"cameraIdChanged"} + StatusAndRunning
            << NoCameraText << true << false << "" << "cam-2" << "cam-2";
        // Stopping announces the pair even when nothing was requested. The status is empty because
        // the tracker has never been started.
        QTest::newRow("stop while not requested")
            << QStringList{} << "stop" << StatusAndRunning << "" << false << false << "" << "" << "";
        QTest::newRow("stop while requested")
            << QStringList{"start:cam-1"} << "stop" << QStringList{"requestedRunningChanged"} + StatusAndRunning
            << NoCameraText << false << false << "" << "cam-1" << "cam-1";
        QTest::newRow("suspend while requested, blanks around the name")
            << QStringList{"start:cam-1"} << "suspend:  Zoom Meetings \t" << SuspendSignals
            << pauseText("Zoom Meetings") << true << true << "Zoom Meetings" << "cam-1" << "cam-1";
        // A new name during a suspension is announced with the same three signals as the
        // suspension itself, so cameraSuspendedChanged also stands for a changed application name.
        QTest::newRow("rename while suspended")
            << QStringList{"start:cam-1", "suspend:Zoom"} << "suspend: Teams" << SuspendSignals << pauseText("Teams")
            << true << true << "Teams" << "cam-1" << "cam-1";
        // "Zoom " is trimmed to "Zoom" before it is compared, so this is no change and nothing is
        // emitted.
        QTest::newRow("same name again")
            << QStringList{"start:cam-1", "suspend:Zoom"} << "suspend:Zoom " << QStringList{} << pauseText("Zoom")
            << true << true << "Zoom" << "cam-1" << "cam-1";
        QTest::newRow("resume")
            << QStringList{"start:cam-1", "suspend:Zoom"} << "resume:Zoom" << SuspendSignals << NoCameraText << true
            << false << "" << "cam-1" << "cam-1";
        QTest::newRow("resume while not suspended")
            << QStringList{"start:cam-1"} << "resume:Zoom" << QStringList{} << NoCameraText << true << false << ""
            << "cam-1" << "cam-1";
        // The pause text needs both a suspension and a request. Here only the suspension holds, so
        // the application is recorded while the status remains the tracker's own, still empty,
        // text.
        QTest::newRow("suspend while not requested shows the tracker's text")
            << QStringList{} << "suspend:Zoom" << SuspendSignals << "" << false << true << "Zoom" << "" << "";
        QTest::newRow("suspend after a stop shows the tracker's text")
            << QStringList{"start:cam-1", "stop"} << "suspend:Zoom" << SuspendSignals << NoCameraText << false
            << true << "Zoom" << "cam-1" << "cam-1";
        // The tracker is never asked: its status stays empty while the pause text shows.
        QTest::newRow("start while suspended keeps the camera released")
            << QStringList{"suspend:Zoom"} << "start:cam-1"
            << QStringList{"cameraIdChanged", "requestedRunningChanged"} + StatusAndRunning << pauseText("Zoom")
            << true << true << "Zoom" << "cam-1" << "cam-1";
        // An empty name is enough to end the suspension by "Zoom". The delayed start comes first
        // and brings its status pair, then the three signals of the resume follow, five in all.
        QTest::newRow("resume after a start while suspended starts the camera")
            << QStringList{"suspend:Zoom", "start:cam-1"} << "resume:" << StatusAndRunning + SuspendSignals
            << NoCameraText << true << false << "" << "cam-1" << "cam-1";
        // The opened device replaces the current id but not the stored one: cameraId() becomes
        // "dev-7" while the configuration keeps "cam-1".
        QTest::newRow("camera opened")
            << QStringList{"start:cam-1"} << "setup:dev-7" << QStringList{"cameraIdChanged"} << NoCameraText << true
            << false << "" << "dev-7" << "cam-1";
        // The announcement of an opened camera emits cameraIdChanged even when the id stays the
        // same, unlike a start with an unchanged id.
        QTest::newRow("camera opened again with the same id")
            << QStringList{"setup:dev-7"} << "setup:dev-7" << QStringList{"cameraIdChanged"} << "" << false << false
            << "" << "dev-7" << "";
        // The opened camera is the requested one now: starting on it changes no id.
        QTest::newRow("start on the camera opened")
            << QStringList{"setup:dev-7"} << "start:dev-7" << firstStart << NoCameraText << true << false << ""
            << "dev-7" << "";
    }

    void transitions()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(QStringList, signalOrder);
        QFETCH(QString, status);
        QFETCH(bool, requested);
        QFETCH(bool, suspended);
        QFETCH(QString, application);
        QFETCH(QString, cameraId);
        QFETCH(QString, storedCamera);

        // The Producer refers to the tracker and the log to the Producer, so this order of
        // declaration has them destroyed in reverse, users first.
        EyeTracker tracker(missingModelPath());
        Producer producer(tracker);
        SignalLog log(producer);
        for (const QString& s : before)
            runStep(producer, s);
        // Drops the signals of the preparing steps; otherwise they would stand in front of the
        // expected ones.
        log.take();

        runStep(producer, step);
        QCOMPARE(log.take(), signalOrder);
        QCOMPARE(producer.cameraStatus(), status);
        QCOMPARE(producer.requestedRunning(), requested);
        QCOMPARE(producer.cameraSuspended(), suspended);
        QCOMPARE(producer.cameraSuspendingApplication(), application);
        QCOMPARE(producer.cameraId(), cameraId);
        QCOMPARE(GlobalConfig::instance()->cameraId(), storedCamera);
        QVERIFY(!producer.running());
        // A start while suspended never reaches the tracker: its own status stays empty.
        if (suspended && requested && !before.contains("start:cam-1"))
            QCOMPARE(tracker.errorMessage(), QString());
    }

    // Withdrawing the camera (stop, even unrequested, and suspending) stops a running tracker;
    // pictures fed without a camera stand in for a running camera here.
    void withdrawalStopsRunningTracker_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::newRow("stop while not requested") << QStringList{} << "stop";
        QTest::newRow("stop while requested") << QStringList{"start:cam-1"} << "stop";
        QTest::newRow("suspend while requested") << QStringList{"start:cam-1"} << "suspend:Zoom";
        QTest::newRow("suspend while not requested") << QStringList{} << "suspend:Zoom";
    }

    void withdrawalStopsRunningTracker()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, step);

        EyeTracker tracker(missingModelPath());
        Producer producer(tracker);
        for (const QString& s : before)
            runStep(producer, s);
        // Makes the tracker run whether or not a start was requested. After "start:cam-1" the
        // request is set, but the tracker is idle for lack of a camera.
        tracker.startWithoutCamera(30);
        QVERIFY(producer.running());
        runStep(producer, step);
        QVERIFY(!tracker.isRunning());
        QVERIFY(!producer.running());
        // The permission stays withdrawn: a retry of the tracker itself does not even look for
        // a camera.
        tracker.start("cam-1", false);
        QVERIFY(!tracker.isRunning());
        // A search for a camera would have ended in NoCameraText on this machine, so any other
        // message shows that the start was turned away earlier.
        QVERIFY(tracker.errorMessage() != NoCameraText);
    }

    // A refused camera permission withdraws the wish to run the camera; the refusal text stays.
    void refusedPermissionWithdrawsRequest()
    {
        ScriptedPermission permission;
        EyeTracker tracker(missingModelPath());
        Producer producer(tracker);
        SignalLog log(producer);

        producer.start("cam-1");
        // Just one status pair so far, because the tracker is still waiting for the answer and has
        // not reported a result. The extra parentheses keep the macro from splitting its argument
        // at the comma inside the braces.
        QCOMPARE(log.take(), (QStringList{"cameraIdChanged", "requestedRunningChanged"} + StatusAndRunning));
        QCOMPARE(int(permission.pending.size()), 1);
        QVERIFY(producer.requestedRunning());

        permission.answer(Status::Denied);
        // The refusal first arrives as a status change, then the request is dropped, and the stop
        // that goes with it adds the second pair.
        QCOMPARE(log.take(), StatusAndRunning + QStringList{"requestedRunningChanged"} + StatusAndRunning);
        QVERIFY(!producer.requestedRunning());
        QCOMPARE(producer.cameraStatus(), DeniedText);

        // The permission is withdrawn too: the tracker's own retries do not ask again.
        tracker.start("cam-1", false);
        // The answer has emptied the list, so a new entry could only come from the retry.
        QCOMPARE(int(permission.pending.size()), 0);
    }

    // A status change made on a worker thread reaches the interface on the GUI thread.
    void workerStatusArrivesQueued()
    {
        EyeTracker tracker(missingModelPath());
        Producer producer(tracker);
        SignalLog log(producer);
        tracker.startWithoutCamera(30); // the blink thread cannot load its model and says so
        // The QTRY macro keeps the event loop running while it waits, which the queued change
        // needs in order to arrive; a plain QVERIFY would check too early.
        QTRY_VERIFY(producer.cameraStatus().startsWith("Fatal error: Unable to load file"));
        tracker.stop();
        // Looks for the one signal instead of an exact list, since starting and stopping the
        // tracker may be logged as well.
        QVERIFY(log.take().contains("cameraStatusChanged"));
    }

    void setters_data()
    {
        // The property name also yields the signal name: "showVideoInfo" gives
        // "showVideoInfoChanged", which must match the text registered in SignalLog.
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("initial");
        QTest::newRow("producePreview") << "producePreview" << true;
        QTest::newRow("showVideoInfo") << "showVideoInfo" << false;
    }

    // Setters announce real changes only.
    void setters()
    {
        QFETCH(QString, property);
        QFETCH(bool, initial);
        EyeTracker tracker(missingModelPath());
        Producer producer(tracker);
        SignalLog log(producer);
        const QByteArray name = property.toLatin1();
        QCOMPARE(producer.property(name).toBool(), initial);
        // setProperty returns true only for a declared property, so a misspelt name fails here
        // instead of quietly creating a dynamic property.
        QVERIFY(producer.setProperty(name, initial));
        QCOMPARE(log.take(), QStringList{});
        QVERIFY(producer.setProperty(name, !initial));
        QCOMPARE(producer.property(name).toBool(), !initial);
        QCOMPARE(log.take(), QStringList{property + "Changed"});
    }
};

// The include after this line is needed because a Q_OBJECT class defined in a .cpp file must have
// its moc output compiled in the same file.
PALVENTO_TEST_MAIN(CameraFacadeTest)
#include "tst_camera_facade.moc"
