// The intake of pictures: pixel conversion of every camera format against a reference picture
// (also with the padded rows of Qt's own frame memory), mirroring, the frame-rate limit and
// the unsupported-format status.

#include "TrackingTestSupport.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QSignalSpy>

using namespace tracking_test;
using FS = EyeTrackerFrame::FrameState;
using PF = QVideoFrameFormat;
using Intake = EyeTracker::IntakeResult;

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

class FrameIntakeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<EyeTracker> tracker;
    TimePoint base = std::chrono::steady_clock::now() + std::chrono::hours(1);

    TimePoint at(double seconds) const
    {
        return base + std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    }

    // Takes every captured frame back to the free queue.
    void recycleCaptured()
    {
        while (EyeTrackerFrame* f = tracker->fetchFrame(FS::Captured))
            tracker->moveFrameToQueue(f, FS::Free);
    }

private slots:
    void init()
    {
        GlobalConfig::instance()->setFramerateLimit(30);
        tracker = std::make_unique<EyeTracker>(missingModelPath());
        tracker->startWithoutCamera(30);
        tracker->stop(); // the ring stays; captured frames now wait for the test
    }

    void cleanup()
    {
        tracker.reset();
    }

    void convertsEveryFormat_data()
    {
        QTest::addColumn<PF::PixelFormat>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("tolerance");
        const std::pair<PF::PixelFormat, double> formats[] = {
            {PF::Format_BGRA8888, 0}, {PF::Format_BGRX8888, 0}, {PF::Format_RGBA8888, 0}, {PF::Format_RGBX8888, 0},
            {PF::Format_YUYV, 4},     {PF::Format_UYVY, 4},     {PF::Format_NV12, 4},     {PF::Format_NV21, 4},
        };
        for (const auto& [format, tolerance] : formats) {
            const QByteArray name = QVideoFrameFormat::pixelFormatToString(format).toLatin1();
            QTest::newRow(name + " packed rows") << format << QSize(64, 48) << tolerance;
            // Qt pads rows to 16 bytes: 62 pixels leave padding at the end of every row.
            QTest::newRow(name + " padded rows") << format << QSize(62, 46) << tolerance;
        }
    }

    void convertsEveryFormat()
    {
        QFETCH(PF::PixelFormat, format);
        QFETCH(QSize, size);
        QFETCH(double, tolerance);

        const cv::Mat reference = referencePicture(size.width(), size.height());
        const QVideoFrame picture = videoFrameOf(reference, format);
        QVERIFY(picture.isValid());
        QCOMPARE(tracker->takeFrame(picture, at(1)), Intake::Accepted);

        EyeTrackerFrame* frame = tracker->fetchFrame(FS::Captured);
        QVERIFY(frame);
        QCOMPARE(frame->time, at(1));
        QVERIFY(frame->faces.empty());
        QCOMPARE(frame->image.type(), CV_8UC3);
        QCOMPARE(frame->image.cols, size.width());
        QCOMPARE(frame->image.rows, size.height());

        // Mirrored: the camera's leftmost column is on the right.
        cv::Mat mirrored;
        cv::flip(reference, mirrored, 1);
        const double difference = meanDifference(frame->image, mirrored);
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
        const cv::Vec3b cameraLeft = reference.at<cv::Vec3b>(size.height() / 2, 0);
        const cv::Vec3b shownRight = frame->image.at<cv::Vec3b>(size.height() / 2, size.width() - 1);
        for (int c = 0; c < 3; ++c)
            QVERIFY(std::abs(int(cameraLeft[c]) - int(shownRight[c])) <= 12);

        // The detector's image holds the same picture, byte for byte.
        QCOMPARE(long(frame->dlibImage.nr()), long(frame->image.rows));
        QCOMPARE(long(frame->dlibImage.nc()), long(frame->image.cols));
        for (int y = 0; y < frame->image.rows; ++y)
            QVERIFY(std::memcmp(&frame->dlibImage[y][0], frame->image.ptr(y), size_t(frame->image.cols) * 3) == 0);
        tracker->moveFrameToQueue(frame, FS::Free);
    }

    // One ring frame takes picture after picture: the same size again (converted into the
    // detector's image and mirrored in place), another size, then the first again. Each time
    // the frame's picture is the new one mirrored, and the detector's image holds it too.
    void oneFrameManyPictures()
    {
        EyeTrackerFrame frame;
        const cv::Mat first = referencePicture(64, 48);
        cv::Mat second;
        cv::flip(first, second, 0); // upside down: differs in every row
        const cv::Mat third = referencePicture(62, 46);
        for (const cv::Mat& picture : {first, second, third, first}) {
            cv::Mat bgra;
            cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
            QVERIFY(frame.convertToBGR(PF::Format_BGRA8888, bgra.cols, bgra.rows, bgra.data, int(bgra.total() * 4)));
            frame.mirrorIntoDetectionImage();
            cv::Mat mirrored;
            cv::flip(picture, mirrored, 1);
            QCOMPARE(meanDifference(frame.image, mirrored), 0.0);
            QCOMPARE(long(frame.dlibImage.nr()), long(picture.rows));
            QCOMPARE(long(frame.dlibImage.nc()), long(picture.cols));
            for (int y = 0; y < picture.rows; ++y)
                QVERIFY(std::memcmp(&frame.dlibImage[y][0], mirrored.ptr(y), size_t(picture.cols) * 3) == 0);
        }
    }

    void convertToBgrEdges()
    {
        EyeTrackerFrame frame;
        // NV12 640 x 480 is read as a 720 x 640 single-channel matrix and gives a 480 x 640 image.
        std::vector<unsigned char> nv12(640 * 720, 128);
        QVERIFY(frame.convertToBGR(PF::Format_NV12, 640, 480, nv12.data(), int(nv12.size())));
        QCOMPARE(frame.image.rows, 480);
        QCOMPARE(frame.image.cols, 640);

        // Packed YUV one byte short of width x height x 2 is refused; the image stays as it was.
        std::vector<unsigned char> yuyv(64 * 48 * 2, 128);
        QVERIFY(!frame.convertToBGR(PF::Format_YUYV, 64, 48, yuyv.data(), int(yuyv.size()) - 1));
        QVERIFY(!frame.convertToBGR(PF::Format_UYVY, 64, 48, yuyv.data(), int(yuyv.size()) + 1));
        QCOMPARE(frame.image.rows, 480);

        // Too few bytes for the picture, formats outside the table and sizes the colour
        // conversion cannot take are refused without reading past the data.
        std::vector<unsigned char> rgba(64 * 48 * 4 - 1, 0);
        QVERIFY(!frame.convertToBGR(PF::Format_BGRA8888, 64, 48, rgba.data(), int(rgba.size())));
        QVERIFY(!frame.convertToBGR(PF::Format_YUV420P, 64, 48, rgba.data(), int(rgba.size())));
        std::vector<unsigned char> odd(63 * 47 * 2, 0);
        QVERIFY(!frame.convertToBGR(PF::Format_NV12, 63, 47, odd.data(), int(odd.size())));
        QCOMPARE(frame.image.rows, 480);
    }

    void unsupportedFormatStatus_data()
    {
        QTest::addColumn<PF::PixelFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("one digit") << PF::Format_BGRA8888_Premultiplied
                                   << "The camera records in an unsupported pixel format 0x 5";
        QTest::newRow("two digits, lower case") << PF::Format_YUV420P10
                                                << "The camera records in an unsupported pixel format 0x1f";
    }

    void unsupportedFormatStatus()
    {
        QFETCH(PF::PixelFormat, format);
        QFETCH(QString, text);
        QSignalSpy statusChanged(tracker.get(), &EyeTracker::cameraStatusChanged);
        const QVideoFrame picture(QVideoFrameFormat(QSize(64, 48), format));
        QVERIFY(picture.isValid());
        QCOMPARE(tracker->takeFrame(picture, at(1)), Intake::UnsupportedFormat);
        QCOMPARE(tracker->takeFrame(picture, at(2)), Intake::UnsupportedFormat);
        QCOMPARE(tracker->errorMessage(), text);
        QCOMPARE(statusChanged.count(), 1); // an unchanged text is not announced again
        // The frames went back to the free queue; the next good picture is taken.
        QCOMPARE(tracker->queuedFrames(FS::Free).size(), size_t(8));
        QCOMPARE(tracker->takeFrame(videoFrameOf(referencePicture(), PF::Format_NV12), at(3)), Intake::Accepted);
        QCOMPARE(tracker->errorMessage(), text); // a later good picture does not clear it
    }

    void noFreeFrameDropsPicture()
    {
        std::vector<EyeTrackerFrame*> held;
        while (EyeTrackerFrame* f = tracker->fetchFrame(FS::Free))
            held.push_back(f);
        QCOMPARE(held.size(), size_t(8));
        const double rateBefore = tracker->cameraFrameRate();
        QCOMPARE(tracker->takeFrame(videoFrameOf(referencePicture(), PF::Format_NV12), at(1)), Intake::NoFreeFrame);
        QCOMPARE(tracker->cameraFrameRate(), rateBefore); // a dropped picture is not counted
        for (EyeTrackerFrame* f : held)
            tracker->moveFrameToQueue(f, FS::Free);
    }

    void frameRateLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<double>("cameraFps");
        QTest::addColumn<int>("minAccepted");
        QTest::addColumn<int>("maxAccepted");
        // Ten seconds of pictures.
        QTest::newRow("no limit at 60 fps") << 0 << 60.0 << 600 << 600;
        QTest::newRow("limit 30 at 60 fps") << 30 << 60.0 << 270 << 330;
        QTest::newRow("limit 30 at 30 fps") << 30 << 30.0 << 295 << 300;
        QTest::newRow("limit 15 at 30 fps") << 15 << 30.0 << 135 << 170;
    }

    void frameRateLimit()
    {
        QFETCH(int, limit);
        QFETCH(double, cameraFps);
        QFETCH(int, minAccepted);
        QFETCH(int, maxAccepted);
        GlobalConfig::instance()->setFramerateLimit(limit);
        const QVideoFrame picture = videoFrameOf(referencePicture(16, 16), PF::Format_BGRX8888);
        int accepted = 0;
        for (int i = 0; i < int(10 * cameraFps); ++i) {
            const Intake result = tracker->takeFrame(picture, at(i / cameraFps));
            QVERIFY(result == Intake::Accepted || result == Intake::OverRateLimit);
            accepted += result == Intake::Accepted;
            recycleCaptured();
        }
        QVERIFY2(accepted >= minAccepted && accepted <= maxAccepted, qPrintable(QString::number(accepted)));
        QVERIFY(std::abs(tracker->cameraFrameRate() - double(accepted) / 10) < 3);
    }
};

PALVENTO_TEST_MAIN(FrameIntakeTest)
#include "tst_frame_intake.moc"
