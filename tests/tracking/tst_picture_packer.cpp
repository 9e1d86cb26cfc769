// Packing the mapped planes of a camera picture into the one block the conversion reads: in
// place where the planes already lie packed back to back, copied row by row where rows carry
// padding or planes lie apart, and passed on as mapped where the layout cannot be read.

#include "tracking/PicturePacker.h"

#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QtTest>

#include <numeric>
#include <vector>

using PF = QVideoFrameFormat;

namespace {

// Where one plane lies in the test's memory: its offset, row stride and mapped size (-1: the
// stride times the rows).
struct PlacedPlane
{
    qsizetype offset;
    qsizetype stride;
    qsizetype mapped = -1;
};
using Placement = std::vector<PlacedPlane>;

// An 8 x 4 picture: the packed bytes the conversion expects for a format, numbered 1, 2, 3, ...
struct Picture
{
    PF::PixelFormat format;
    std::vector<int> rowBytes; // per plane
    std::vector<int> rows;
};

Picture pictureOf(PF::PixelFormat format)
{
    switch (format) {
    case PF::Format_NV12:
        return {format, {8, 8}, {4, 2}};
    case PF::Format_YUYV:
        return {format, {16}, {4}};
    default:
        return {format, {32}, {4}}; // 4 bytes a pixel
    }
}

std::vector<unsigned char> packedReference(const Picture& p)
{
    int total = 0;
    for (std::size_t i = 0; i < p.rows.size(); ++i)
        total += p.rowBytes[i] * p.rows[i];
    std::vector<unsigned char> bytes(static_cast<std::size_t>(total));
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(1));
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

class PicturePackerTest : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<PF::PixelFormat>("format");
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QString>("expected"); // "in place", "packed" or "as mapped"

        QTest::newRow("NV12 back to back") << PF::Format_NV12 << Placement{{0, 8}, {32, 8}} << "in place";
        QTest::newRow("BGRX packed rows") << PF::Format_BGRX8888 << Placement{{0, 32}} << "in place";
        QTest::newRow("NV12 padded rows") << PF::Format_NV12 << Placement{{0, 12}, {48, 12}} << "packed";
        QTest::newRow("YUYV padded rows") << PF::Format_YUYV << Placement{{0, 20}} << "packed";
        QTest::newRow("NV12 last row unpadded")
            << PF::Format_NV12 << Placement{{0, 12, 12 * 3 + 8}, {44, 12, 12 + 8}} << "packed";
        QTest::newRow("NV12 gap between planes") << PF::Format_NV12 << Placement{{0, 8}, {48, 8}} << "packed";
        QTest::newRow("NV12 planes in reverse order") << PF::Format_NV12 << Placement{{64, 8}, {0, 8}} << "packed";
        QTest::newRow("NV12 plane too small") << PF::Format_NV12 << Placement{{0, 8, 31}, {31, 8}} << "as mapped";
        QTest::newRow("NV12 one plane") << PF::Format_NV12 << Placement{{0, 8, 48}} << "as mapped";
        QTest::newRow("format the conversion does not read") << PF::Format_YUV420P << Placement{{0, 8}, {32, 4}, {40, 4}}
                                                          << "as mapped";
    }

    void layouts()
    {
        QFETCH(PF::PixelFormat, format);
        QFETCH(Placement, placement);
        QFETCH(QString, expected);

        const Picture picture = pictureOf(format);
        const std::vector<unsigned char> reference = packedReference(picture);
        // The test's memory, filled with a value the picture never holds, the planes placed in it.
        std::vector<unsigned char> memory(256, 0xEE);
        std::vector<PicturePacker::Plane> planes;
        std::size_t next = 0;
        qsizetype mappedTotal = 0;
        for (std::size_t p = 0; p < placement.size(); ++p) {
            const PlacedPlane& place = placement[p];
            const int rows = p < picture.rows.size() ? picture.rows[p] : 2;
            const int rowBytes = p < picture.rowBytes.size() ? picture.rowBytes[p] : 4;
            for (int r = 0; r < rows; ++r) {
                for (int b = 0; b < rowBytes; ++b) {
                    const qsizetype at = place.offset + qsizetype(r) * place.stride + b;
                    if (next < reference.size() && at < qsizetype(memory.size()))
                        memory[std::size_t(at)] = reference[next];
                    ++next;
                }
            }
            const qsizetype mapped = place.mapped >= 0 ? place.mapped : place.stride * rows;
            planes.push_back({memory.data() + place.offset, place.stride, mapped});
            mappedTotal += mapped;
        }

        PicturePacker packer;
        const PicturePacker::Packed packed = packer.pack(format, 8, 4, planes.data(), int(planes.size()));
        if (expected == "in place") {
            QCOMPARE(packed.data, memory.data());
            QVERIFY(!packed.copied);
            QCOMPARE(packed.size, int(reference.size()));
            QVERIFY(std::equal(reference.begin(), reference.end(), packed.data));
        } else if (expected == "packed") {
            QVERIFY(packed.copied);
            QCOMPARE(packed.size, int(reference.size()));
            QVERIFY(std::equal(reference.begin(), reference.end(), packed.data));
        } else {
            // Passed on as mapped: every mapped byte, nothing more; planes that lie apart are
            // joined without gaps.
            QCOMPARE(packed.size, int(mappedTotal));
            bool apart = false;
            for (std::size_t p = 1; p < planes.size(); ++p)
                apart |= planes[p].bits != planes[p - 1].bits + planes[p - 1].mappedBytes;
            QCOMPARE(packed.copied, apart);
            if (!apart)
                QCOMPARE(packed.data, memory.data());
        }
    }

    // The buffer only grows, and says so in the diagnostics log when it does.
    void bufferGrowsOnlyWhenNeeded()
    {
        MessageRecorder log;
        PicturePacker packer;
        std::vector<unsigned char> memory(4096, 1);
        auto padded = [&](int width) {
            const PicturePacker::Plane plane{memory.data(), qsizetype(width) * 4 + 16, (qsizetype(width) * 4 + 16) * 4};
            return packer.pack(PF::Format_BGRX8888, width, 4, &plane, 1);
        };
        const unsigned char* first = padded(16).data;
        QCOMPARE(padded(8).data, first); // smaller: the same buffer
        QCOMPARE(log.count("non continous frame mapped. plane count = "), 1);
        QCOMPARE(padded(32).size, 32 * 4 * 4);
        QCOMPARE(log.count("non continous frame mapped. plane count = "), 2);
    }
};

PALVENTO_TEST_APPLESS_MAIN(PicturePackerTest)
#include "tst_picture_packer.moc"
