// The live preview: analysed frames put into a real tracker's ring the way the blink thread puts
// them reach a real video sink with their annotations, every ring frame comes back to the free
// queue exactly once, at most one video frame is on its way to the GUI thread, a sink that goes
// away is never touched, and the video information refreshes every 16th frame.

#include "tracking/TrackingTestSupport.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"
#include "tracking/Producer.h"

#include <QVideoSink>

#include <opencv2/imgproc.hpp>

#include <memory>
#include <set>
#include <thread>

using namespace tracking_test;
using FS = EyeTrackerFrame::FrameState;

namespace {

const cv::Vec3b Background(90, 90, 90);
const cv::Scalar FaceColour(255, 40, 40);
const cv::Scalar FirstEyeColour(0, 255, 0);
const cv::Scalar SecondEyeColour(0, 255, 255);

// An eye 60 pixels wide whose lids are lidGap apart, its corner at (x, y); the aspect ratio is
// lidGap / 60.
EyeTrackerFrame::Eye eyeAt(int x, int y, int lidGap, int pointCount = 6)
{
    EyeTrackerFrame::Eye eye;
    const int h = lidGap / 2;
    eye.points = {{x, y}, {x + 20, y - h}, {x + 40, y - h}, {x + 60, y}, {x + 40, y + h}, {x + 20, y + h}};
    eye.points.resize(std::size_t(pointCount));
    eye.box = cv::Rect(x, y - h, 60, 2 * h);
    return eye;
}

// What one analysed frame carries.
struct Scene
{
    cv::Mat image;
    std::vector<dlib::rectangle> faces;
    std::array<EyeTrackerFrame::Eye, 2> eyes;
};

// A plain picture with a face box and two eyes: the first with aspect ratio 20/60 ("0.333"),
// the second 30/60 ("0.500").
Scene sceneOf(int rows, int cols, bool withFace = true, int firstEyePoints = 6, int secondEyePoints = 6)
{
    Scene s;
    s.image = cv::Mat(rows, cols, CV_8UC3, cv::Scalar(Background[0], Background[1], Background[2]));
    if (withFace)
        s.faces.push_back(dlib::rectangle(cols / 4, rows / 5, cols * 3 / 4, rows * 4 / 5));
    s.eyes[0] = eyeAt(cols / 2 + 40, rows / 2 - 40, 20, firstEyePoints);
    s.eyes[1] = eyeAt(cols / 2 - 100, rows / 2 - 40, 30, secondEyePoints);
    return s;
}

cv::Mat deliveredPicture(QVideoFrame frame)
{
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    cv::Mat rgbx(frame.height(), frame.width(), CV_8UC4, frame.bits(0), std::size_t(frame.bytesPerLine(0)));
    cv::Mat bgr;
    cv::cvtColor(rgbx, bgr, cv::COLOR_RGBA2BGR);
    cv::Mat channels[4];
    cv::split(rgbx, channels);
    const bool opaque = cv::countNonZero(channels[3] != 255) == 0;
    frame.unmap();
    return opaque ? bgr : cv::Mat();
}

int differingPixels(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return -1;
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    cv::Mat grey;
    cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
    return cv::countNonZero(grey);
}

// Lowest row holding the colour within the columns [x0, x1); -1 when none does.
int lowestRowOf(const cv::Mat& bgr, const cv::Scalar& colour, int x0, int x1)
{
    const cv::Vec3b c{uchar(colour[0]), uchar(colour[1]), uchar(colour[2])};
    for (int y = bgr.rows - 1; y >= 0; --y)
        for (int x = std::max(0, x0); x < std::min(bgr.cols, x1); ++x)
            if (bgr.at<cv::Vec3b>(y, x) == c)
                return y;
    return -1;
}

// Waits without running the event loop, so nothing queued for the GUI thread is delivered.
template<typename Pred>
bool waitWithoutEvents(Pred pred, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Long enough for several preview cycles (each waits at most 100 ms).
constexpr int SettleMs = 300;

// A tracker with its ring and stopped workers, a Producer on it and a video sink that records
// every frame it gets.
struct Rig
{
    EyeTracker tracker{missingModelPath()};
    std::unique_ptr<Producer> producer;
    std::unique_ptr<QVideoSink> sink;
    QList<QVideoFrame> delivered;
    // Pictures the producer said it handed to a sink (what the Live page repaints its chart on).
    int announced = 0;

    Rig()
    {
        tracker.startWithoutCamera(30);
        tracker.stop();
        producer = std::make_unique<Producer>(tracker);
        QObject::connect(producer.get(), &Producer::previewFrameDelivered, producer.get(), [this] { ++announced; });
        attachNewSink();
    }
    ~Rig()
    {
        sink.reset();
        producer.reset(); // joins the preview thread while the tracker still exists
    }

    void attachNewSink()
    {
        sink = std::make_unique<QVideoSink>();
        QObject::connect(sink.get(), &QVideoSink::videoFrameChanged, sink.get(),
                         [this](const QVideoFrame& f) { delivered << f; });
        producer->setVideoSink(sink.get());
    }

    // Puts a frame into the analysed queue as the blink thread does.
    EyeTrackerFrame* inject(const Scene& scene)
    {
        EyeTrackerFrame* frame = tracker.fetchFrame(FS::Free);
        if (!frame)
            return nullptr;
        frame->image = scene.image.clone();
        frame->faces = scene.faces;
        frame->eyes = scene.eyes;
        tracker.moveFrameToQueue(frame, FS::Analyzed);
        return frame;
    }

    std::size_t freeFrames() { return tracker.queuedFrames(FS::Free).size(); }

    // Every pool frame sits in exactly one queue and all of them are free again.
    bool ringComplete()
    {
        std::multiset<EyeTrackerFrame*> seen;
        for (int s = 0; s < 4; ++s)
            for (EyeTrackerFrame* f : tracker.queuedFrames(FS(s)))
                seen.insert(f);
        if (seen.size() != 8 || freeFrames() != 8)
            return false;
        for (EyeTrackerFrame* f : tracker.poolFrames())
            if (seen.count(f) != 1)
                return false;
        return true;
    }

    // Injects a frame and waits for its delivery.
    bool show(const Scene& scene)
    {
        const int before = int(delivered.size());
        if (!inject(scene))
            return false;
        return QTest::qWaitFor([&] { return int(delivered.size()) == before + 1 && freeFrames() == 8; }, 5000);
    }
};

} // namespace

class LiveFramesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        GlobalConfig::instance()->setApiEndpointUrl(QString());
    }

    void annotatedFrameReachesSink()
    {
        Rig rig;
        const Scene scene = sceneOf(480, 640);
        QVERIFY(rig.show(scene));
        QVERIFY(rig.ringComplete());

        const QVideoFrame& frame = rig.delivered.first();
        QCOMPARE(frame.pixelFormat(), QVideoFrameFormat::Format_RGBX8888);
        QCOMPARE(frame.size(), QSize(640, 480));
        const cv::Mat shown = deliveredPicture(frame);
        QVERIFY(!shown.empty());

        auto at = [&](int x, int y) { return shown.at<cv::Vec3b>(y, x); };
        const cv::Vec3b blue(255, 40, 40), green(0, 255, 0), yellow(0, 255, 255);
        // Face box edges (160,96)-(480,384).
        QCOMPARE(at(160, 240), blue);
        QCOMPARE(at(480, 240), blue);
        QCOMPARE(at(320, 96), blue);
        QCOMPARE(at(320, 384), blue);
        // Upper lids: first eye from (380,190) to (400,190), second from (240,185) to (260,185).
        QCOMPARE(at(390, 190), green);
        QCOMPARE(at(250, 185), yellow);
        // The numbers lie below the eye boxes.
        QVERIFY(lowestRowOf(shown, FirstEyeColour, 360, 420) > 210);
        QVERIFY(lowestRowOf(shown, SecondEyeColour, 220, 280) > 215);
        // Untouched picture elsewhere.
        QCOMPARE(at(10, 10), Background);
        QCOMPARE(at(320, 300), Background);
    }

    void annotations_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<bool>("withFace");
        QTest::addColumn<int>("firstEyePoints");
        QTest::addColumn<int>("secondEyePoints");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("baselineOffset");

        QTest::newRow("480 rows") << 480 << 640 << true << 6 << 6 << 1 << 0.3 << 9;
        QTest::newRow("720 rows") << 720 << 1280 << true << 6 << 6 << 2 << 0.6 << 18;
        QTest::newRow("1080 rows") << 1080 << 1440 << true << 6 << 6 << 3 << 0.9 << 27;
        QTest::newRow("240 rows, thickness at least 1") << 240 << 320 << true << 6 << 6 << 1 << 0.3 << 9;
        QTest::newRow("no faces: nothing, not even the eyes") << 480 << 640 << false << 6 << 6 << 1 << 0.3 << 9;
        QTest::newRow("eyes with five points") << 480 << 640 << true << 5 << 5 << 1 << 0.3 << 9;
        QTest::newRow("one eye without points") << 720 << 1280 << true << 6 << 0 << 2 << 0.6 << 18;
    }

    // The delivered picture equals one drawn here with the expected thickness, text scale and
    // baseline; the numbers' lowest pixels sit on that baseline.
    void annotations()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(bool, withFace);
        QFETCH(int, firstEyePoints);
        QFETCH(int, secondEyePoints);
        QFETCH(int, thickness);
        QFETCH(double, scale);
        QFETCH(int, baselineOffset);

        Rig rig;
        const Scene scene = sceneOf(rows, cols, withFace, firstEyePoints, secondEyePoints);
        QVERIFY(rig.show(scene));
        QVERIFY(rig.ringComplete());
        const cv::Mat shown = deliveredPicture(rig.delivered.first());
        QVERIFY(!shown.empty());

        cv::Mat expected = scene.image.clone();
        struct EyeText
        {
            const EyeTrackerFrame::Eye& eye;
            cv::Scalar colour;
            const char* text;
        };
        const EyeText eyes[] = {{scene.eyes[0], FirstEyeColour, "0.333"}, {scene.eyes[1], SecondEyeColour, "0.500"}};
        if (withFace) {
            const dlib::rectangle& f = scene.faces.front();
            cv::rectangle(expected, cv::Point(int(f.left()), int(f.top())), cv::Point(int(f.right()), int(f.bottom())),
                          FaceColour, thickness, cv::LINE_8);
            for (const EyeText& e : eyes) {
                if (e.eye.points.size() < 6)
                    continue;
                cv::polylines(expected, e.eye.points, true, e.colour, thickness, cv::LINE_8);
                const cv::Point baseline(e.eye.box.x, e.eye.box.y + e.eye.box.height + baselineOffset);
                cv::putText(expected, e.text, baseline, cv::FONT_HERSHEY_SIMPLEX, scale, e.colour, 1, cv::LINE_8);
            }
        }
        QCOMPARE(differingPixels(shown, expected), 0);

        for (const EyeText& e : eyes) {
            const int lowest = lowestRowOf(shown, e.colour, e.eye.box.x, e.eye.box.x + 60);
            if (withFace && e.eye.points.size() >= 6)
                QCOMPARE(lowest, e.eye.box.y + e.eye.box.height + baselineOffset);
            else
                QCOMPARE(lowest, -1);
        }
    }

    void noFrameTaken_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::newRow("no sink") << "no sink";
        QTest::newRow("preview off") << "preview off";
        QTest::newRow("sink destroyed") << "sink destroyed";
    }

    // Without a live sink, or with the preview off, analysed frames stay in the ring untouched.
    void noFrameTaken()
    {
        QFETCH(QString, condition);
        Rig rig;
        QSignalSpy sinkChanged(rig.producer.get(), &Producer::videoSinkChanged);
        if (condition == "no sink")
            rig.producer->setVideoSink(nullptr);
        else if (condition == "preview off")
            rig.producer->setProducePreview(false);
        else
            rig.sink.reset();
        QCOMPARE(rig.producer->videoSink(), condition == "preview off" ? rig.sink.get() : nullptr);
        // A destroyed sink counts as none: clearing it announces nothing.
        if (condition == "sink destroyed") {
            rig.producer->setVideoSink(nullptr);
            QCOMPARE(sinkChanged.count(), 0);
        }

        const Scene scene = sceneOf(480, 640);
        EyeTrackerFrame* frame = rig.inject(scene);
        QTest::qWait(SettleMs);
        QCOMPARE(rig.tracker.queuedFrames(FS::Analyzed), std::vector<EyeTrackerFrame*>{frame});
        QCOMPARE(rig.delivered.size(), 0);
        QCOMPARE(differingPixels(frame->image, scene.image), 0);

        if (condition == "preview off")
            rig.producer->setProducePreview(true);
        else
            rig.attachNewSink();
        QTRY_COMPARE(rig.delivered.size(), 1);
        QTRY_VERIFY(rig.ringComplete());
    }

    // While a video frame waits for the GUI thread, the next analysed frame stays in the ring;
    // the ring frame of the first is back in the free queue already.
    void oneFrameInFlight()
    {
        Rig rig;
        Scene first = sceneOf(480, 640, false);
        Scene second = sceneOf(480, 640, false);
        second.image.setTo(cv::Scalar(10, 200, 30));

        rig.inject(first);
        QVERIFY(waitWithoutEvents([&] { return rig.freeFrames() == 8; }));
        EyeTrackerFrame* waiting = rig.inject(second);
        std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
        QCOMPARE(rig.tracker.queuedFrames(FS::Analyzed), std::vector<EyeTrackerFrame*>{waiting});
        QCOMPARE(rig.delivered.size(), 0);

        QTRY_COMPARE(rig.delivered.size(), 2);
        QCOMPARE(rig.announced, 2);
        QCOMPARE(differingPixels(deliveredPicture(rig.delivered[0]), first.image), 0);
        QCOMPARE(differingPixels(deliveredPicture(rig.delivered[1]), second.image), 0);
        QTRY_VERIFY(rig.ringComplete());
    }

    // The page (and its sink) goes away while a video frame is on its way: the frame is dropped
    // on the GUI thread, and the ring frame was returned once.
    void sinkDestroyedWhileFrameInFlight()
    {
        Rig rig;
        int deliveredToDestroyed = 0;
        QObject::connect(rig.sink.get(), &QVideoSink::videoFrameChanged, [&] { ++deliveredToDestroyed; });
        rig.inject(sceneOf(480, 640));
        QVERIFY(waitWithoutEvents([&] { return rig.freeFrames() == 8; }));
        rig.sink.reset();
        QTest::qWait(SettleMs);
        QCOMPARE(deliveredToDestroyed, 0);
        QCOMPARE(rig.announced, 0);
        QCOMPARE(rig.producer->videoSink(), nullptr);
        QVERIFY(rig.ringComplete());

        // The preview goes on with the next page's sink.
        rig.attachNewSink();
        QVERIFY(rig.show(sceneOf(480, 640)));
        QVERIFY(rig.ringComplete());
    }

    // A conversion that throws costs that frame only: warned about, back in the ring, and the
    // thread goes on.
    void conversionFailureReturnsFrame()
    {
        Rig rig;
        Scene grey = sceneOf(480, 640, false);
        grey.image = cv::Mat(480, 640, CV_8UC1, cv::Scalar(90));
        QTest::ignoreMessage(QtWarningMsg, "Failed to to convert video frame.");
        rig.inject(grey);
        QTRY_COMPARE(rig.freeFrames(), std::size_t(8));
        QTest::qWait(50);
        QCOMPARE(rig.delivered.size(), 0);
        QVERIFY(rig.ringComplete());

        QVERIFY(rig.show(sceneOf(480, 640)));
        QVERIFY(rig.ringComplete());
    }

    void videoInfo_data()
    {
        QTest::addColumn<QString>("cameraName");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("plain name") << "Built-in Camera" << "";
        QTest::newRow("percent signs in the name") << "Cam %1 100% %9 %%" << "";
        QTest::newRow("with API endpoint") << "USB Camera" << "http://127.0.0.1:8080/events?x=%41";
    }

    // The text refreshes on every 16th previewed frame while it is shown; frames are counted
    // while it is not, so showing it refreshes it at the next frame.
    void videoInfo()
    {
        QFETCH(QString, cameraName);
        QFETCH(QString, endpoint);
        GlobalConfig::instance()->setApiEndpointUrl(endpoint);

        Rig rig;
        CameraFormatChoice::Candidate format;
        format.pixelFormat = QVideoFrameFormat::Format_NV12;
        format.width = 1280;
        format.height = 720;
        format.minFrameRate = 15.0f;
        format.maxFrameRate = 30.0f;
        rig.producer->onEyetrackerCameraSetup(cameraName, "dev-1", format);
        const Scene scene = sceneOf(240, 320, false);
        for (int i = 0; i < 15; ++i)
            QVERIFY(rig.show(scene));
        QCOMPARE(rig.producer->videoInfo(), QString());

        auto expectedFor = [&](const QString& name) {
            // The name and the endpoint come from outside: each keeps its direction to itself.
            QString text = QChar(0x2068) + name + QChar(0x2069) + "\n1280x720 @ 30fps - NV12\nCamera: " + QString::number(rig.tracker.cameraFrameRate(), 'f', 2)
                + "fps CPU: " + QString::number(rig.tracker.processingRate(), 'f', 2) + "fps";
            if (!endpoint.isEmpty())
                text += QString("\nAPI endpoint: ") + QChar(0x2068) + endpoint + QChar(0x2069);
            return text;
        };

        rig.producer->setShowVideoInfo(true);
        QVERIFY(rig.show(scene));
        QCOMPARE(rig.producer->videoInfo(), expectedFor(cameraName));
        QCOMPARE(rig.producer->videoInfo().count('\n'), endpoint.isEmpty() ? 2 : 3);

        rig.producer->onEyetrackerCameraSetup("Other Camera", "dev-2", format);
        for (int i = 0; i < 15; ++i)
            QVERIFY(rig.show(scene));
        QCOMPARE(rig.producer->videoInfo(), expectedFor(cameraName));
        QVERIFY(rig.show(scene));
        QCOMPARE(rig.producer->videoInfo(), expectedFor("Other Camera"));
        QVERIFY(rig.ringComplete());
    }
};

PALVENTO_TEST_MAIN(LiveFramesTest)
#include "tst_live_frames.moc"
