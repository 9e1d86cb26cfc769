// The decoder of branded images, as the image decoder program runs it, here in the test's own
// process: images that are cheap to send but dear to decode are refused, or decoded without
// what makes them dear, at little cost in time and memory; ordinary images, the largest the
// bound allows among them, are drawn as they are.

#include "app/imagedecoder/BrandingImageDecoder.h"
#include "support/HostileImages.h"
#include "support/MemoryGrowth.h"
#include "support/TestIsolation.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace HostileImages;

namespace {

// Far below what the hostile images cost Qt's readers (1.2 GB and more), far above what any
// image within the bounds needs (about 20 MiB).
constexpr qint64 kAllowedGrowth = 64 * 1024 * 1024;
// The hostile images take Qt's readers 5 s and more; their checks take milliseconds. Generous
// for a loaded machine.
constexpr int kAllowedMs = 4000;

// The number of scans in a JPEG (start-of-scan markers outside the scans' data, where 0xff is
// always followed by 0x00 or a restart marker).
int scanCount(const QByteArray& jpeg)
{
    return int(jpeg.count(QByteArray("\xff\xda", 2)));
}

// Decodes on a thread of its own, so that the test's event loop goes on sampling the memory
// while it works. The thread is waited for however the test ends.
class BackgroundDecode
{
public:
    explicit BackgroundDecode(const QByteArray& bytes)
        : m_thread(QThread::create([this, bytes] {
            m_image = BrandingImageDecoder::decode(bytes);
            m_done = true;
        }))
    {
        m_thread->start();
    }
    ~BackgroundDecode() { m_thread->wait(); }
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;

    bool done() const { return m_done; }
    QImage image() const { return m_image; }

private:
    QImage m_image;
    std::atomic<bool> m_done = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace

class BrandingImageDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileImagesCostLittle_data();
    void hostileImagesCostLittle();
    void ordinaryImagesAreDrawn_data();
    void ordinaryImagesAreDrawn();
    void realProgressiveJpegHasAboutTenScans();
};

void BrandingImageDecoderTest::hostileImagesCostLittle_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The size of the picture that comes out, or an invalid size when the image is refused.
    QTest::addColumn<QSize>("size");

    // Text chunks: Qt's PNG reader inflates each (about 8 MB) and keeps the text. The picture
    // comes out without it.
    const QByteArray small = encoded(picture(QSize(32, 32)), "png");
    const QByteArray zText = withChunksAfterHeader(small, textChunks(32, 7900000, false));
    QTest::newRow("png, 32 zTXt") << zText << QSize(32, 32);
    QTest::newRow("png, 32 iTXt") << withChunksAfterHeader(small, textChunks(32, 7900000, true)) << QSize(32, 32);
    QTest::newRow("ico holding the png") << icoHolding(zText, 32) << QSize(32, 32);
    // Image data that inflates to far more than the picture needs: the reader inflates it all.
    QTest::newRow("png, image data 256 MiB too long") << pngWithExtraImageData(256) << QSize();
    // Each scan of a progressive JPEG is decoded over the whole picture.
    QTest::newRow("jpeg, 70000 empty scans") << emptyScanJpeg(70000, false) << QSize();
    QTest::newRow("jpeg, 70000 empty scans, failing at its end") << emptyScanJpeg(70000, true) << QSize();
    QTest::newRow("jpeg, one scan above the bound")
        << emptyScanJpeg(BrandingImageDecoder::kMaximumJpegScans, false) << QSize();
    QTest::newRow("jpeg, scans at the bound")
        << emptyScanJpeg(BrandingImageDecoder::kMaximumJpegScans - 1, false) << QSize(1024, 1024);
    // The reader keeps application segments in a list it walks for each new one: 100,000 take
    // it over ten seconds.
    QTest::newRow("jpeg, 100,000 empty application segments") << jpegWithEmptyApplicationSegments(100000) << QSize();
    // The encoder writes one application segment of its own (JFIF).
    const int segments = BrandingImageDecoder::kMaximumJpegMarkerSegments - 1;
    QTest::newRow("jpeg, one application segment above the bound") << jpegWithEmptyApplicationSegments(segments + 1)
                                                                   << QSize();
    QTest::newRow("jpeg, application segments at the bound") << jpegWithEmptyApplicationSegments(segments)
                                                             << QSize(16, 16);
    // A code of a GIF can stand for thousands of pixels: a 1 x 1 GIF of millions.
    QTest::newRow("gif, 1 MiB of ever longer codes") << gifWithLongCodes(1024 * 1024) << QSize();
    // A picture the walk of the blocks takes for the first, hiding one that the reader takes.
    QTest::newRow("gif, second picture behind a graphic control extension")
        << gifHidingAPictureInAnExtension(0xf9, 1024 * 1024) << QSize();
    QTest::newRow("gif, second picture behind an application extension")
        << gifHidingAPictureInAnExtension(0xff, 1024 * 1024) << QSize();
    // The reader draws into an image of the screen's size (134 MB), whatever the picture's.
    QTest::newRow("gif, 1 x 1 on a screen of 5792 x 5792") << gifOnLargeScreen(QSize(5792, 5792)) << QSize();
    QTest::newRow("gif, 1 x 1 on a screen of 1024 x 1024") << gifOnLargeScreen(QSize(1024, 1024)) << QSize(1024, 1024);
    // Qt's reader draws nothing from an ICO that lists no picture.
    QTest::newRow("ico listing no picture") << icoListingNoPicture(small) << QSize();
}

void BrandingImageDecoderTest::hostileImagesCostLittle()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    MemoryGrowth growth;
    QElapsedTimer clock;
    clock.start();
    BackgroundDecode decode(bytes);
    QTRY_VERIFY_WITH_TIMEOUT(decode.done() || growth.bytes() > kAllowedGrowth || clock.elapsed() > kAllowedMs,
                             10 * kAllowedMs);
    QVERIFY2(growth.bytes() <= kAllowedGrowth, qPrintable(QStringLiteral("%1 MiB").arg(growth.bytes() >> 20)));
    QVERIFY2(decode.done(), "still decoding");

    const QImage image = decode.image();
    if (!size.isValid()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), size);
    QCOMPARE(image.textKeys(), QStringList());
}

void BrandingImageDecoderTest::ordinaryImagesAreDrawn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QSize largest(ImageDecoderBounds::kMaximumSide, ImageDecoderBounds::kMaximumSide);
    const QImage twoColours = picture(QSize(64, 48));
    QTest::newRow("png") << encoded(twoColours, "png") << twoColours;
    QTest::newRow("png, half transparent") << encoded(picture(QSize(40, 30), true), "png") << picture(QSize(40, 30), true);
    QImage palette(QSize(40, 30), QImage::Format_ARGB32);
    palette.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            palette.setPixel(x, y, qRgba(200, 40, 40, 255));
    QTest::newRow("png, palette with tRNS") << transparentPalettePng(QSize(40, 30)) << palette;
    QTest::newRow("png, interlaced") << interlacedPng(noise(QSize(37, 29))) << noise(QSize(37, 29));
    QTest::newRow("png, 1024 x 1024, 16 bits a channel")
        << encoded(picture(largest, true).convertToFormat(QImage::Format_RGBA64), "png") << picture(largest, true);
    QTest::newRow("ico") << encoded(twoColours.scaled(32, 32), "ico") << twoColours.scaled(32, 32);
    // Qt writes BMPs bottom-up; many encoders write them top-down, with a negative height.
    QTest::newRow("bmp") << encoded(twoColours, "bmp") << twoColours;
    QTest::newRow("bmp, top-down") << topDownBmp(twoColours) << twoColours;
    // JPEG loses detail: its pictures are compared with what Qt's reader alone makes of them.
    const QByteArray baseline = encoded(noise(QSize(64, 48)), "jpeg");
    QTest::newRow("jpeg, baseline") << baseline << QImage::fromData(baseline);
    const QByteArray progressive = encoded(noise(largest), "jpeg", true);
    QTest::newRow("jpeg, progressive") << progressive << QImage::fromData(progressive);
    QImage black(QSize(9, 7), QImage::Format_RGB32);
    black.fill(Qt::black);
    QTest::newRow("gif") << plainGif(QSize(9, 7)) << black;
    QImage stripes(QSize(300, 200), QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, ((x / 3 + y / 5 + x * y / 7) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // Codes grow to twelve bits and the table is cleared on the way.
    QTest::newRow("gif, as encoders code it") << encodedGif(stripes) << stripes;
}

void BrandingImageDecoderTest::ordinaryImagesAreDrawn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);

    const QImage image = BrandingImageDecoder::decode(bytes);
    QCOMPARE(image.size(), expected.size());
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}

// The progressive JPEG above is what an encoder makes: well inside the scan bound.
void BrandingImageDecoderTest::realProgressiveJpegHasAboutTenScans()
{
    const int scans = scanCount(encoded(picture(QSize(64, 64)), "jpeg", true));
    QVERIFY2(scans >= 5 && scans <= 12, qPrintable(QString::number(scans)));
}

PALVENTO_TEST_MAIN_WITH_APPLICATION(BrandingImageDecoderTest, QGuiApplication)
#include "tst_BrandingImageDecoder.moc"
