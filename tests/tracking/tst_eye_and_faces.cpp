// The eye record and its aspect ratio, and the order in which detected faces are followed.

#include "support/TestIsolation.h"
#include "tracking/EyeTracker.h"
#include "tracking/EyeTrackerFrame.h"
#include "tracking/FaceDetector.h"

#include <QtTest>

#include <dlib/image_processing/full_object_detection.h>

#include <cmath>

// Checks the steps between a face detection and a blink decision on hand-made data, so no picture
// or landmark model is needed. The helpers build dlib detections with known landmarks; Eye records
// made from them are compared by points, box and aspect ratio, and by the number of parts each eye
// needs. Face order and the blink threshold are tested apart from that, through static functions.
// These declarations let the types travel through the QTest data tables, from addColumn to QFETCH.
Q_DECLARE_METATYPE(std::vector<cv::Point>)
Q_DECLARE_METATYPE(std::vector<dlib::rectangle>)
Q_DECLARE_METATYPE(dlib::rectangle)
Q_DECLARE_METATYPE(cv::Rect)

namespace {

// A detection of n parts; part i lies at (i, 1000 + i) unless given.
dlib::full_object_detection detectionWith(unsigned long n)
{
    // The coordinates carry the index, so a record that picked the wrong landmark shows which one
    // it took.
    std::vector<dlib::point> parts;
    for (unsigned long i = 0; i < n; ++i)
        parts.emplace_back(long(i), long(1000 + i));
    return dlib::full_object_detection(dlib::rectangle(0, 0, 100, 100), parts);
}

EyeTrackerFrame::Eye eyeOf(const std::vector<cv::Point>& points)
{
    // The given points go to parts 36 onwards, where the eye built with false reads them; the
    // others stay at the origin. With 68 parts there is room for 32 points, and the tests pass
    // six.
    std::vector<dlib::point> parts(68);
    for (std::size_t i = 0; i < points.size(); ++i)
        parts[36 + i] = dlib::point(points[i].x, points[i].y);
    return EyeTrackerFrame::Eye(dlib::full_object_detection(dlib::rectangle(0, 0, 100, 100), parts), false);
}

} // namespace

class EyeAndFacesTest : public QObject
{
    Q_OBJECT

private slots:
    void aspectRatio_data()
    {
        QTest::addColumn<std::vector<cv::Point>>("points");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<cv::Rect>("box");
        // The ratio is the sum of the two lid distances over twice the corner distance: (4 + 4) /
        // (2 * 6). The box runs from the smallest to the largest coordinate without counting the
        // last pixel, so x from 10 to 16 is 6 wide.
        QTest::newRow("open eye") << std::vector<cv::Point>{{10, 20}, {12, 18}, {14, 18}, {16, 20}, {14, 22}, {12, 22}}
                                  << 8.0 / 12.0 << cv::Rect(10, 18, 6, 4);
        QTest::newRow("closed eye") << std::vector<cv::Point>{{0, 0}, {3, 0}, {7, 0}, {10, 0}, {7, 1}, {3, 1}} << 0.1
                                    << cv::Rect(0, 0, 10, 1);
        // The corner distance is 0 here, and the ratio must come out as 0 rather than as a
        // division by zero.
        QTest::newRow("corners coincide") << std::vector<cv::Point>{{5, 5}, {2, 0}, {8, 0}, {5, 5}, {8, 9}, {2, 9}} << 0.0
                                          << cv::Rect(2, 0, 6, 9);
        // The corners are 5 apart (3 across, 4 down), hence the 10. The lid pairs differ by (2, 4)
        // and (2, 2), so the distances must be Euclidean and not just vertical.
        QTest::newRow("tilted eye") << std::vector<cv::Point>{{0, 0}, {1, -2}, {3, 0}, {3, 4}, {5, 2}, {3, 2}}
                                    << (std::sqrt(20.0) + std::sqrt(8.0)) / 10.0 << cv::Rect(0, -2, 5, 6);
    }

    void aspectRatio()
    {
        QFETCH(std::vector<cv::Point>, points);
        QFETCH(double, ratio);
        QFETCH(cv::Rect, box);
        const EyeTrackerFrame::Eye eye = eyeOf(points);
        QCOMPARE(eye.points, points);
        QCOMPARE(eye.box, box);
        QVERIFY2(std::abs(eye.aspectRatio() - ratio) < 1e-12, qPrintable(QString::number(eye.aspectRatio())));
    }

    void emptyRecordHasNoRatio()
    {
        EyeTrackerFrame::Eye eye;
        QVERIFY(eye.points.empty());
        QCOMPARE(eye.box, cv::Rect());
        QCOMPARE(eye.aspectRatio(), 0.0);
    }

    void partsNeeded_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("first");
        QTest::newRow("68 parts") << 68 << true << true;
        QTest::newRow("49 parts") << 49 << true << true;
        // The limits lie between 48 and 49 parts for the second eye and between 42 and 43 for the
        // first. A detection with too few parts gives a record without points.
        QTest::newRow("exactly 48") << 48 << false << true;
        QTest::newRow("43 parts") << 43 << false << true;
        QTest::newRow("exactly 42") << 42 << false << false;
        QTest::newRow("none") << 0 << false << false;
    }

    void partsNeeded()
    {
        QFETCH(int, parts);
        QFETCH(bool, second);
        QFETCH(bool, first);
        const auto detection = detectionWith(parts);
        QCOMPARE(EyeTrackerFrame::Eye::containsEyeCoords(detection, true), second);
        QCOMPARE(EyeTrackerFrame::Eye::containsEyeCoords(detection, false), first);
        const EyeTrackerFrame::Eye secondEye(detection, true);
        const EyeTrackerFrame::Eye firstEye(detection, false);
        QCOMPARE(secondEye.points.size(), second ? size_t(6) : size_t(0));
        QCOMPARE(firstEye.points.size(), first ? size_t(6) : size_t(0));
        // Each record holds its own landmarks in landmark order: 42-47 and 36-41.
        for (std::size_t i = 0; i < secondEye.points.size(); ++i)
            QCOMPARE(secondEye.points[i], cv::Point(int(42 + i), int(1042 + i)));
        for (std::size_t i = 0; i < firstEye.points.size(); ++i)
            QCOMPARE(firstEye.points[i], cv::Point(int(36 + i), int(1036 + i)));

        // Refilled in place over a full record, as a ring frame's eyes are: the same record.
        EyeTrackerFrame::Eye refilled = eyeOf({{1, 1}, {2, 0}, {3, 0}, {4, 1}, {3, 2}, {2, 2}});
        // In the rows with 42 parts or none the new record is empty, so assign() must also clear
        // the six old points and the old box.
        refilled.assign(detection, false);
        QCOMPARE(refilled.points, firstEye.points);
        QCOMPARE(refilled.box, firstEye.box);
    }

    void faceOrder_data()
    {
        QTest::addColumn<std::vector<dlib::rectangle>>("faces");
        QTest::addColumn<int>("mode");
        QTest::addColumn<dlib::rectangle>("first");

        // 640 x 480 picture: centre (320, 240).
        const dlib::rectangle smallCentred(300, 220, 339, 259); // centre (320, 240)
        // The three faces are 200, 80 and 40 pixels wide, and the largest is also the farthest
        // from the centre. The two modes therefore cannot agree by accident.
        const dlib::rectangle largeCorner(0, 0, 199, 199);      // centre (100, 100)
        const dlib::rectangle mediumOff(400, 300, 479, 379);    // centre (440, 340)
        const std::vector<dlib::rectangle> faces{largeCorner, mediumOff, smallCentred};
        QTest::newRow("largest first") << faces << 0 << largeCorner;
        QTest::newRow("most centred first") << faces << 1 << smallCentred;
        QTest::newRow("unknown mode is largest") << faces << 7 << largeCorner;
        QTest::newRow("centred, reversed input") << std::vector<dlib::rectangle>{smallCentred, mediumOff, largeCorner}
                                                 << 1 << smallCentred;
    }

    void faceOrder()
    {
        QFETCH(std::vector<dlib::rectangle>, faces);
        QFETCH(int, mode);
        QFETCH(dlib::rectangle, first);
        // The faces are reordered in place. The size check below makes sure that none is dropped
        // on the way.
        FaceDetector::orderFaces(faces, mode, 640, 480);
        QCOMPARE(faces.front(), first);
        QCOMPARE(faces.size(), size_t(3));
    }

    void thresholds_data()
    {
        QTest::addColumn<double>("sensitivity");
        QTest::addColumn<double>("threshold");
        // The three values lie on a straight line: each step of 1 in sensitivity adds 0.145 to the
        // threshold.
        QTest::newRow("-1") << -1.0 << 0.05;
        QTest::newRow("0") << 0.0 << 0.195;
        QTest::newRow("1") << 1.0 << 0.34;
    }

    void thresholds()
    {
        QFETCH(double, sensitivity);
        QFETCH(double, threshold);
        QVERIFY(std::abs(EyeTracker::blinkThreshold(sensitivity) - threshold) < 1e-12);
    }
};

PALVENTO_TEST_GUILESS_MAIN(EyeAndFacesTest)
#include "tst_eye_and_faces.moc"
