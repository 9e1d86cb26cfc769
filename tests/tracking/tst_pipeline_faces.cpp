// The whole pipeline on real faces: frames of Debian's opencv-doc face video go through the
// intake (in camera pixel formats), the face thread (dlib's detector), the blink thread (the
// shipped landmark model) and the analysed queue, with capture times from the video.

#include "TrackingTestSupport.h"

#include "support/TestIsolation.h"
#include "tracking/FaceDetector.h"

#include <opencv2/videoio.hpp>

#include <atomic>
#include <stdexcept>

using namespace tracking_test;
using namespace std::chrono;
using FS = EyeTrackerFrame::FrameState;
using PF = QVideoFrameFormat;
using Intake = EyeTracker::IntakeResult;

class PipelineFacesTest : public QObject
{
    Q_OBJECT

    std::vector<cv::Mat> pictures; // the first seconds of the face video, BGR
    double videoFps = 24;

    // Hands every picture in, as the replay does: waiting for a free frame instead of dropping.
    // Returns how many were taken.
    int feed(EyeTracker& tracker, TimePoint base)
    {
        const PF::PixelFormat formats[] = {PF::Format_NV12, PF::Format_YUYV, PF::Format_BGRX8888, PF::Format_UYVY};
        int taken = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const QVideoFrame picture = videoFrameOf(pictures[i], formats[i % 4]);
            const TimePoint t = base + duration_cast<nanoseconds>(duration<double>(double(i) / videoFps));
            Intake result;
            QElapsedTimer waited;
            waited.start();
            while ((result = tracker.takeFrame(picture, t)) == Intake::NoFreeFrame && waited.elapsed() < 20000)
                tracker.wait_on_framequeue(FS::Free);
            taken += result == Intake::Accepted;
        }
        return taken;
    }

    static bool waitAnalysed(EyeTracker& tracker, int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (tracker.pipelineStats().framesAnalysed < count && timer.elapsed() < 30000)
            QTest::qWait(10);
        return tracker.pipelineStats().framesAnalysed >= count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(modelPath()), qPrintable("landmark model missing: " + modelPath()));
        QVERIFY2(QFileInfo::exists(faceVideoPath()),
                 qPrintable(faceVideoPath() + " is missing (Debian package opencv-doc, scripts/install-deps.sh)"));
        cv::VideoCapture video(faceVideoPath().toStdString());
        QVERIFY2(video.isOpened(), "OpenCV cannot decode the face video");
        videoFps = video.get(cv::CAP_PROP_FPS) > 0 ? video.get(cv::CAP_PROP_FPS) : 24;
        cv::Mat frame;
        while (pictures.size() < 72 && video.read(frame)) {
            // Even sizes for the 4:2:0 and 4:2:2 formats.
            pictures.push_back(frame(cv::Rect(0, 0, frame.cols & ~1, frame.rows & ~1)).clone());
        }
        QCOMPARE(int(pictures.size()), 72);
    }

    void facesEyesAndSession()
    {
        EyeTracker tracker(modelPath());
        EventRecorder recorder(tracker);
        tracker.startWithoutCamera(videoFps);
        const auto since = time_point_cast<microseconds>(system_clock::now()) - milliseconds(200);
        const TimePoint base = steady_clock::now();
        const int taken = feed(tracker, base);
        QCOMPARE(taken, int(pictures.size()));
        QVERIFY(waitAnalysed(tracker, taken));
        QVERIFY(tracker.errorMessage().isEmpty());

        const PipelineStats::Snapshot stats = tracker.pipelineStats();
        QVERIFY2(stats.framesWithFace >= taken * 8 / 10, qPrintable(QString::number(stats.framesWithFace)));
        // The detector ran on capture times, about every 220 ms of video, not on every frame.
        const int videoMs = int(1000.0 * double(pictures.size()) / videoFps);
        QVERIFY(stats.faceDetections >= videoMs / 260 && stats.faceDetections <= videoMs / 220 + 1);
        QCOMPARE(stats.landmarkFits, stats.framesWithFace);

        // A session started with a face; eye openness and processing rate come from real frames.
        QVERIFY(tracker.isSessionActive());
        QCOMPARE(int(recorder.ofId(Blinklog::EventId::Start).size()), 1);
        QVERIFY(tracker.eyeOpenness() > 0.05 && tracker.eyeOpenness() < 0.8);
        QVERIFY(tracker.detectionConfidence() > 0);

        // The newest analysed frame: a mirrored picture of the video's size, its face first, both
        // eyes outlined inside that face, side by side.
        const auto analysed = tracker.queuedFrames(FS::Analyzed);
        QCOMPARE(int(analysed.size()), 1);
        EyeTrackerFrame* frame = analysed.front();
        QCOMPARE(frame->image.cols, pictures.back().cols);
        QVERIFY(!frame->faces.empty());
        const dlib::rectangle face = frame->faces.front();
        for (const EyeTrackerFrame::Eye& eye : frame->eyes) {
            QCOMPARE(eye.points.size(), size_t(6));
            QVERIFY(eye.aspectRatio() > 0.05 && eye.aspectRatio() < 0.8);
            QVERIFY(face.contains(dlib::point(eye.box.x + eye.box.width / 2, eye.box.y + eye.box.height / 2)));
            QVERIFY(eye.box.y < face.top() + long(face.height()) / 2); // eyes in the upper half
        }
        QVERIFY(std::abs(frame->eyes[0].box.x - frame->eyes[1].box.x) > int(face.width()) / 5);
        QVERIFY(frame->latency.count() != 0);

        // Stopping ends the session; START and END reach the week files.
        tracker.stop();
        QVERIFY(!tracker.isSessionActive());
        QCOMPARE(int(recorder.ofId(Blinklog::EventId::End).size()), 1);
        std::vector<int> ids;
        for (const Blinklog::Event& e : eventsOnDisk(tracker.blinklog()))
            if (e.time >= since && e.id != Blinklog::EventId::Blink)
                ids.push_back(e.id);
        QCOMPARE(ids, (std::vector<int>{Blinklog::EventId::Start, Blinklog::EventId::End}));
        QCOMPARE(tracker.queuedFrames(FS::Free).size(), size_t(8));
    }

    // An error while one frame is analysed costs that frame only: it goes back to the ring and
    // the blink thread carries on with the next. One while the session closes at stop ends the
    // thread quietly.
    void blinkThreadSurvivesAnError()
    {
        EyeTracker tracker(modelPath());
        std::atomic<bool> thrown{false};
        tracker.setEventObserver([&](const Blinklog::Event& e, TimePoint, TimePoint) {
            if (e.id == Blinklog::EventId::Start && !thrown) {
                thrown = true;
                throw std::runtime_error("observer failed");
            }
            if (e.id == Blinklog::EventId::End)
                throw std::runtime_error("observer failed at the end");
        });
        tracker.startWithoutCamera(videoFps);
        const int taken = feed(tracker, steady_clock::now());
        QCOMPARE(taken, int(pictures.size()));
        QVERIFY(waitAnalysed(tracker, taken - 1));
        QTest::qWait(100);
        QVERIFY(thrown);
        QCOMPARE(int(tracker.pipelineStats().framesAnalysed), taken - 1);
        QCOMPARE(int(tracker.pipelineStats().framesFailed), 1);
        QVERIFY(tracker.isSessionActive()); // the session had opened before the error
        tracker.stop();
        QVERIFY(!tracker.isSessionActive());
        QCOMPARE(tracker.queuedFrames(FS::Free).size(), size_t(8));
    }

    // The detector runs on capture times: on the first frame, then only on a frame more than
    // 220 ms after the one it last ran on (a frame from before that one counts as no later);
    // the frames in between carry that detection's faces, also an empty list.
    void detectorScheduleOnCaptureTimes()
    {
        // A picture of the video in which the detector finds a face, and one without any.
        std::size_t withFace = pictures.size();
        FaceDetector probeDetector;
        for (std::size_t i = 0; i < pictures.size() && withFace == pictures.size(); ++i) {
            EyeTrackerFrame probe;
            probe.image = pictures[i].clone();
            probe.mirrorIntoDetectionImage();
            if (!probeDetector.detect(probe.dlibImage).empty())
                withFace = i;
        }
        QVERIFY(withFace < pictures.size());
        const cv::Mat face = pictures[withFace];
        const cv::Mat blank(face.size(), CV_8UC3, cv::Scalar(128, 128, 128));

        struct Step
        {
            qint64 ns;
            bool showsFace;
            bool detected;
            bool facesListed;
        };
        const Step steps[] = {
            {0, false, true, false},                // first frame: always detected, no face
            {100'000'000, true, false, false},      // carries the empty list
            {220'000'000, true, false, false},      // exactly 220 ms: not yet
            {220'000'001, true, true, true},        // more than 220 ms: detected anew
            {100'000'000, false, false, true},      // earlier than that detection: carries it
            {440'000'001, false, false, true},      // exactly 220 ms after the last detection
            {440'000'002, false, true, false},      // more than that: detected anew
        };

        // Without a landmark model the frames stop in the face-detected queue, in order.
        EyeTracker tracker(missingModelPath());
        tracker.startWithoutCamera(30);
        QTRY_VERIFY_WITH_TIMEOUT(!tracker.errorMessage().isEmpty(), 30000);
        const TimePoint base = steady_clock::now();
        std::int64_t detections = 0;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const Step& step = steps[i];
            const QVideoFrame picture = videoFrameOf(step.showsFace ? face : blank, PF::Format_BGRX8888);
            QCOMPARE(tracker.takeFrame(picture, base + nanoseconds(step.ns)), Intake::Accepted);
            QTRY_COMPARE_WITH_TIMEOUT(tracker.queuedFrames(FS::FacesDetected).size(), i + 1, 30000);
            const EyeTrackerFrame* frame = tracker.queuedFrames(FS::FacesDetected).back();
            detections += step.detected;
            QCOMPARE(tracker.pipelineStats().faceDetections, detections);
            QCOMPARE(!frame->faces.empty(), step.facesListed);
        }
        // The frames that carry a detection hold its face list unchanged.
        const auto frames = tracker.queuedFrames(FS::FacesDetected);
        QCOMPARE(frames[4]->faces, frames[3]->faces);
        QCOMPARE(frames[5]->faces, frames[3]->faces);
        tracker.stop();
    }

    // Without the landmark model nothing is analysed and nothing is logged; the frames wait in
    // the face-detected queue, so the intake soon finds no free frame, and stop returns them.
    void missingModel()
    {
        EyeTracker tracker(missingModelPath());
        EventRecorder recorder(tracker);
        tracker.startWithoutCamera(videoFps);
        QTRY_COMPARE(tracker.errorMessage(),
                     QString("Fatal error: Unable to load file ") + QChar(0x2068) + missingModelPath() + QChar(0x2069));
        const TimePoint base = steady_clock::now();
        int accepted = 0;
        int noFrame = 0;
        for (int i = 0; i < 12; ++i) {
            const Intake r = tracker.takeFrame(videoFrameOf(pictures[std::size_t(i)], PF::Format_NV12),
                                               base + milliseconds(42 * i));
            accepted += r == Intake::Accepted;
            noFrame += r == Intake::NoFreeFrame;
            QTest::qWait(20);
        }
        QCOMPARE(accepted, 8);
        QCOMPARE(noFrame, 4);
        QTRY_COMPARE(tracker.queuedFrames(FS::FacesDetected).size(), size_t(8));
        QVERIFY(recorder.all().empty());
        tracker.stop();
        QCOMPARE(tracker.queuedFrames(FS::Free).size(), size_t(8));
        QVERIFY(recorder.all().empty());
    }
};

PALVENTO_TEST_MAIN(PipelineFacesTest)
#include "tst_pipeline_faces.moc"
