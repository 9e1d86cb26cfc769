// Choice of the camera's capture format from the formats a device lists.

#include "support/TestIsolation.h"
#include "tracking/CameraFormatChoice.h"

#include <QtTest>

#include <algorithm>
#include <random>

using Candidate = CameraFormatChoice::Candidate;
using PF = QVideoFrameFormat;

namespace {

// The minimum rate is the smaller of maxRate and 5, so it cannot exceed the maximum: 30 gives 5 to
// 30, and 3 would give 3 to 3. The rates used below are 10 or more, so these candidates share a
// minimum of 5 and their rates differ in the maximum alone.
Candidate format(PF::PixelFormat pixelFormat, int width, int height, float maxRate)
{
    Candidate c;
    c.pixelFormat = pixelFormat;
    c.width = width;
    c.height = height;
    c.minFrameRate = std::min(maxRate, 5.0f);
    c.maxFrameRate = maxRate;
    return c;
}

QString describe(const Candidate& c)
{
    return QStringLiteral("%1 %2x%3 @%4").arg(int(c.pixelFormat)).arg(c.width).arg(c.height).arg(double(c.maxFrameRate));
}

} // namespace


// The pair table pins one rule of the ordering per row, and the long list then checks that the
// rules still form one consistent order when they are combined. A rule changed on purpose needs
// its row changed too.
class CameraFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void targetSize_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QSize>("target");
        QTest::newRow("240") << 240 << QSize(320, 240);
        QTest::newRow("480") << 480 << QSize(640, 480);
        QTest::newRow("720") << 720 << QSize(1280, 720);
        // 1080 and 0 both fall back to the 480 target instead of giving an empty or scaled size.
        QTest::newRow("1080 is not a setting") << 1080 << QSize(640, 480);
        QTest::newRow("0") << 0 << QSize(640, 480);
    }

    void targetSize()
    {
        QFETCH(int, setting);
        QFETCH(QSize, target);
        QCOMPARE(CameraFormatChoice::targetSize(setting), target);
    }

    // Pairs for a 640 x 480 target: the first comes before the second.
    void preferences_data()
    {
        QTest::addColumn<Candidate>("better");
        QTest::addColumn<Candidate>("worse");
        QTest::newRow("target size before larger")
            << format(PF::Format_NV12, 640, 480, 30) << format(PF::Format_NV12, 1280, 720, 30);
        QTest::newRow("earlier pixel format")
            << format(PF::Format_NV12, 640, 480, 30) << format(PF::Format_BGRA8888, 640, 480, 30);
        // 15 fps is under the floor and 30 is over it, so the rate decides here before the pixel
        // format does.
        QTest::newRow("frame-rate floor over pixel format")
            << format(PF::Format_YUYV, 640, 480, 30) << format(PF::Format_NV12, 640, 480, 15);
        QTest::newRow("listed before unlisted at 60 fps")
            << format(PF::Format_NV12, 640, 480, 30) << format(PF::Format_Jpeg, 640, 480, 60);
        // With both rates under the floor, 15 beats 10 even though the slower candidate has
        // exactly the target size.
        QTest::newRow("below the floor, higher rate first")
            << format(PF::Format_UYVY, 1280, 720, 15) << format(PF::Format_NV12, 640, 480, 10);
        // 800 x 480 is 0 off in height and 160 in width, 640 x 500 is 20 and 0. Adding the two
        // distances would turn this pair round.
        QTest::newRow("height before width")
            << format(PF::Format_NV12, 800, 480, 30) << format(PF::Format_NV12, 640, 500, 30);
        // Both heights are 80 away from 480, one below and one above, so the widths decide: 0 off
        // against 360.
        QTest::newRow("equal height distance, nearer width")
            << format(PF::Format_NV12, 640, 400, 30) << format(PF::Format_NV12, 1000, 560, 30);
        QTest::newRow("same size, higher rate")
            << format(PF::Format_NV21, 640, 480, 60) << format(PF::Format_NV21, 640, 480, 30);
        // Neither pixel format has a rank of its own, so the nearer size wins.
        QTest::newRow("unlisted formats by size")
            << format(PF::Format_Jpeg, 640, 480, 30) << format(PF::Format_YUV420P, 1280, 720, 30);
    }

    void preferences()
    {
        QFETCH(Candidate, better);
        QFETCH(Candidate, worse);
        const QSize target(640, 480);
        QVERIFY(CameraFormatChoice::compareCameraFormats(better, worse, target));
        // The reverse must be false as well, or a comparison that answers true for everything
        // would pass.
        QVERIFY(!CameraFormatChoice::compareCameraFormats(worse, better, target));
        // The result is an index into the list. Trying both orders rules out a choice that just
        // takes the first or the last entry.
        QCOMPARE(CameraFormatChoice::chooseCameraFormat({worse, better}, target), 1);
        QCOMPARE(CameraFormatChoice::chooseCameraFormat({better, worse}, target), 0);
    }

    // A long list full of ties (the same pixel formats, rates around the floor, sizes at equal
    // distances from the target): the comparison is a strict weak ordering over all of it, so
    // sorting with it is sound, and the choice does not depend on the order of the list.
    void orderingOnLongTiedList()
    {
        const QSize target(640, 480);
        std::vector<Candidate> formats;
        const PF::PixelFormat pixelFormats[] = {PF::Format_NV12, PF::Format_YUYV, PF::Format_BGRA8888,
                                                PF::Format_Jpeg, PF::Format_YUV420P};
        // 640 x 400 and 640 x 560 are equally far from the target in both directions, which gives
        // real ties. 1000 x 560 and 320 x 400 share the height distance of 80 but are 360 and 320
        // off in width.
        const QSize sizes[] = {{640, 480}, {640, 400}, {640, 560}, {1000, 560}, {320, 400}, {1280, 720}, {320, 240}};
        const float rates[] = {10, 15, 19.99f, 20, 30, 60};
        for (auto pf : pixelFormats)
            for (const QSize& size : sizes)
                for (float rate : rates)
                    formats.push_back(format(pf, size.width(), size.height(), rate));
        formats.insert(formats.end(), formats.begin(), formats.begin() + 40); // exact duplicates

        auto less = [&](const Candidate& a, const Candidate& b) {
            return CameraFormatChoice::compareCameraFormats(a, b, target);
        };
        // Two candidates tie when neither comes before the other, which does not mean that they
        // are equal.
        auto equivalent = [&](const Candidate& a, const Candidate& b) { return !less(a, b) && !less(b, a); };
        for (const Candidate& a : formats) {
            QVERIFY(!less(a, a));
            for (const Candidate& b : formats) {
                if (less(a, b) && less(b, a))
                    QFAIL(qPrintable("not asymmetric: " + describe(a) + " / " + describe(b)));
                for (const Candidate& c : formats) {
                    if (less(a, b) && less(b, c) && !less(a, c))
                        QFAIL(qPrintable("not transitive: " + describe(a) + " < " + describe(b) + " < " + describe(c)));
                    // Ties must carry over too. This is what a strict weak ordering asks beyond a
                    // partial one, and std::sort has undefined behaviour without it.
                    if (equivalent(a, b) && equivalent(b, c) && !equivalent(a, c))
                        QFAIL(qPrintable("ties not transitive: " + describe(a) + " ~ " + describe(b) + " ~ " + describe(c)));
                }
            }
        }

        std::vector<Candidate> sorted = formats;
        std::sort(sorted.begin(), sorted.end(), less);
        QVERIFY(std::is_sorted(sorted.begin(), sorted.end(), less));
        const Candidate best = sorted.front();
        QCOMPARE(best.pixelFormat, PF::Format_NV12);
        QCOMPARE(QSize(best.width, best.height), target);
        QCOMPARE(best.maxFrameRate, 60.0f);

        std::mt19937 random(42);
        for (int round = 0; round < 20; ++round) {
            std::shuffle(formats.begin(), formats.end(), random);
            // A result of -1 would become a huge index here, and at() would throw instead of
            // reading outside the list.
            const Candidate chosen = formats.at(std::size_t(CameraFormatChoice::chooseCameraFormat(formats, target)));
            // Tied candidates may be chosen in turn as the order changes, so the test asks for a
            // tie with the best and not for the same index.
            QVERIFY(equivalent(chosen, best));
        }
    }

    void emptyListChoosesNothing()
    {
        QCOMPARE(CameraFormatChoice::chooseCameraFormat({}, QSize(640, 480)), -1);
    }
};

PALVENTO_TEST_GUILESS_MAIN(CameraFormatTest)
#include "tst_camera_format.moc"
