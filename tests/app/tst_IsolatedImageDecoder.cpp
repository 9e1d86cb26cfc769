// Decoding branded images in a child process: the real image decoder program refuses hostile
// images without this process's memory growing and draws ordinary ones, the largest among them,
// within the application's limits; and a decoder that an image has made spin, grow, wait or
// write too much (a stand-in program, as no image reaches that past the real program's checks)
// ends as a failed decode, by the kernel's limits, the deadline or the bound on what is read,
// while the decodes after it go on. Quitting kills a decode under way instead of waiting.

#include "app/BrandingImageProvider.h"
#include "app/IsolatedImageDecoder.h"
#include "support/HostileImages.h"
#include "support/MemoryGrowth.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace HostileImages;

namespace {

// Decodes every image given, in order, and keeps what came out.
class Decodes
{
public:
    explicit Decodes(IsolatedImageDecoder& decoder)
        : m_decoder(decoder)
        , m_spy(&decoder, &IsolatedImageDecoder::decoded)
    {
    }

    void add(const QString& key, const QByteArray& bytes)
    {
        m_decoder.decode(key, bytes);
        ++m_asked;
    }
    // Whether every decode asked has ended within the timeout.
    bool waitForAll(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (m_spy.size() < m_asked && clock.elapsed() < timeoutMs)
            m_spy.wait(100);
        return m_spy.size() == m_asked;
    }
    QImage image(const QString& key) const
    {
        for (const QList<QVariant>& report : m_spy) {
            if (report.at(0).toString() == key)
                return report.at(1).value<QImage>();
        }
        return {};
    }
    QStringList keys() const
    {
        QStringList keys;
        for (const QList<QVariant>& report : m_spy)
            keys << report.at(0).toString();
        return keys;
    }

private:
    IsolatedImageDecoder& m_decoder;
    QSignalSpy m_spy;
    int m_asked = 0;
};

IsolatedImageDecoder::Program standIn(const QStringList& arguments = {})
{
    return { QStringLiteral(PALVENTO_DECODER_STANDIN), arguments };
}

IsolatedImageDecoder::Limits limits(int processorSeconds, qint64 memoryMiB, int deadlineMs)
{
    return { ChildProcessLimits(processorSeconds, memoryMiB * 1024 * 1024), deadlineMs, deadlineMs };
}

QImage redPixel()
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    return pixel;
}

// The pixels of a picture, as they are compared.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class IsolatedImageDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileImagesAreRefused_data();
    void hostileImagesAreRefused();
    void ordinaryImagesAreDrawn_data();
    void ordinaryImagesAreDrawn();
    void readersComplaintIsLoggedOnce();
    void limitsEndADecode_data();
    void limitsEndADecode();
    void complaintsAreBounded();
    void quittingKillsAHeldDecode();
    void missingDecoderIsLoggedOnce();
};

void IsolatedImageDecoderTest::hostileImagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The size of the picture that comes out, or an invalid size when the image is refused.
    QTest::addColumn<QSize>("size");

    QTest::newRow("gif, second picture behind a graphic control extension")
        << gifHidingAPictureInAnExtension(0xf9, 1024 * 1024) << QSize();
    QTest::newRow("gif, second picture behind an application extension")
        << gifHidingAPictureInAnExtension(0xff, 1024 * 1024) << QSize();
    QTest::newRow("gif, 1 x 1 on a screen of 5792 x 5792") << gifOnLargeScreen(QSize(5792, 5792)) << QSize();
    QTest::newRow("jpeg, 262,000 empty application segments") << jpegWithEmptyApplicationSegments(262000) << QSize();
    QTest::newRow("jpeg, 70000 empty scans") << emptyScanJpeg(70000, false) << QSize();
    QTest::newRow("gif, 1 MiB of ever longer codes") << gifWithLongCodes(1024 * 1024) << QSize();
    const QByteArray small = encoded(picture(QSize(32, 32)), "png");
    QTest::newRow("png, 32 zTXt") << withChunksAfterHeader(small, textChunks(32, 7900000, false)) << QSize(32, 32);
}

// Refused by the decoder program's own checks, not by its limits; this process's memory stays
// as it was (what the child reads and refuses never comes here).
void IsolatedImageDecoderTest::hostileImagesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    MessageRecorder messages;
    IsolatedImageDecoder decoder;
    Decodes decodes(decoder);
    MemoryGrowth growth;
    decodes.add("image", bytes);
    QVERIFY(decodes.waitForAll(30000));
    // The bytes sent and a small picture, at most.
    QVERIFY2(growth.bytes() < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MiB").arg(growth.bytes() >> 20)));
    const QImage image = decodes.image("image");
    QCOMPARE(image.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(image.size(), size);
    QCOMPARE(messages.count("Branding image decoder: ended abnormally"), 0);
    QCOMPARE(messages.count("Branding image decoder: stopped after"), 0);
}

void IsolatedImageDecoderTest::ordinaryImagesAreDrawn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QImage twoColours = picture(QSize(64, 48));
    QTest::newRow("bmp, top-down") << topDownBmp(twoColours) << twoColours;
    QTest::newRow("bmp, bottom-up") << encoded(twoColours, "bmp") << twoColours;
    QTest::newRow("png, half transparent") << encoded(picture(QSize(40, 30), true), "png") << picture(QSize(40, 30), true);
    // The dearest images within the bounds fit the application's limits.
    const QSize largest(1024, 1024);
    QTest::newRow("png, 1024 x 1024, 16 bits a channel")
        << encoded(picture(largest, true).convertToFormat(QImage::Format_RGBA64), "png") << picture(largest, true);
    const QByteArray progressive = encoded(noise(largest), "jpeg", true);
    QTest::newRow("jpeg, 1024 x 1024, progressive") << progressive << QImage::fromData(progressive);
    QTest::newRow("gif, 700 x 700 plainly coded") << plainGif(QSize(700, 700)) << [] {
        QImage black(700, 700, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }();
}

void IsolatedImageDecoderTest::ordinaryImagesAreDrawn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);

    IsolatedImageDecoder decoder;
    Decodes decodes(decoder);
    decodes.add("image", bytes);
    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(argb(decodes.image("image")), argb(expected));
}

// Qt's reader tells of a damaged image in the child; its line reaches this process's log once.
void IsolatedImageDecoderTest::readersComplaintIsLoggedOnce()
{
    MessageRecorder messages;
    QByteArray damaged = encoded(picture(QSize(30, 30)), "jpeg");
    // The scan names a component the frame does not have.
    damaged[damaged.indexOf("\xff\xda") + 5] = 9;
    IsolatedImageDecoder decoder;
    Decodes decodes(decoder);
    decodes.add("damaged", damaged);
    QVERIFY(decodes.waitForAll(30000));
    QVERIFY(decodes.image("damaged").isNull());
    QCOMPARE(messages.messages().filter("Invalid component ID 9").size(), 1);
    QCOMPARE(messages.count("Branding image decoder: Invalid component ID 9"), 1);
}

void IsolatedImageDecoderTest::limitsEndADecode_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("processorSeconds");
    QTest::addColumn<int>("memoryMiB");
    QTest::addColumn<int>("deadlineMs");
    // The start of the line that tells why the decode failed.
    QTest::addColumn<QString>("logged");

    // Each limit alone is lower than what the command takes; the others leave it room.
    QTest::newRow("processor time") << QByteArray("spin 60") << 1 << 256 << 120000
                                    << "Branding image decoder: ended abnormally";
    QTest::newRow("memory") << QByteArray("allocate 1024") << 60 << 64 << 120000
                            << "Branding image decoder: ended abnormally";
    QTest::newRow("deadline") << QByteArray("hold /dev/null") << 60 << 256 << 500
                              << "Branding image decoder: stopped after 500 ms";
    QTest::newRow("more than a picture") << QByteArray("flood") << 60 << 256 << 120000
                                         << "Branding image decoder: wrote no picture";
}

// The decode fails and says why; the next decode, of a picture, goes on as ever.
void IsolatedImageDecoderTest::limitsEndADecode()
{
    QFETCH(QByteArray, command);
    QFETCH(int, processorSeconds);
    QFETCH(int, memoryMiB);
    QFETCH(int, deadlineMs);
    QFETCH(QString, logged);

    MessageRecorder messages;
    IsolatedImageDecoder decoder(standIn(), limits(processorSeconds, memoryMiB, deadlineMs));
    Decodes decodes(decoder);
    MemoryGrowth growth;
    decodes.add("dear", command);
    decodes.add("next", "picture");
    QVERIFY(decodes.waitForAll(60000));
    QCOMPARE(decodes.keys(), QStringList({ "dear", "next" }));
    QVERIFY(decodes.image("dear").isNull());
    QCOMPARE(messages.count(logged), 1);
    QCOMPARE(argb(decodes.image("next")), redPixel());
    QVERIFY2(growth.bytes() < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MiB").arg(growth.bytes() >> 20)));
}

// A child that writes a megabyte to its error output is read to its end (it never waits on a
// full pipe) and its first line alone is logged.
void IsolatedImageDecoderTest::complaintsAreBounded()
{
    MessageRecorder messages;
    IsolatedImageDecoder decoder(standIn(), IsolatedImageDecoder::defaultLimits());
    Decodes decodes(decoder);
    decodes.add("talkative", "complain");
    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(argb(decodes.image("talkative")), redPixel());
    QCOMPARE(messages.messages().filter("Branding image decoder").size(), 1);
    QVERIFY(messages.contains("Branding image decoder: the first line"));
}

// The application ends with its image provider: a decode under way is killed and reaped, not
// waited for, whatever its deadline.
void IsolatedImageDecoderTest::quittingKillsAHeldDecode()
{
    QTemporaryDir folder;
    const QString held = folder.filePath("held");
    auto provider = std::make_unique<BrandingImageProvider>(standIn(), limits(60, 256, 600000));
    QCOMPARE(provider->urlForIcon("data:image/png," + QString::fromLatin1(QByteArray("hold " + held.toUtf8()).toPercentEncoding())),
             QUrl());
    // The child has read its image and waits.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(held).size() > 0, 30000);
    QFile pidFile(held);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString process = "/proc/" + QString::fromLatin1(pidFile.readAll().trimmed());
    QVERIFY(QFileInfo::exists(process));

    QElapsedTimer clock;
    clock.start();
    provider.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QVERIFY2(!QFileInfo::exists(process), "the child is still there");
}

void IsolatedImageDecoderTest::missingDecoderIsLoggedOnce()
{
    MessageRecorder messages;
    QTemporaryDir folder;
    IsolatedImageDecoder decoder({ folder.filePath("palvento-image-decoder"), {} }, IsolatedImageDecoder::defaultLimits());
    Decodes decodes(decoder);
    for (int i = 0; i < 3; ++i)
        decodes.add(QString::number(i), encoded(picture(QSize(8, 8)), "png"));
    QVERIFY(decodes.waitForAll(30000));
    for (int i = 0; i < 3; ++i)
        QVERIFY(decodes.image(QString::number(i)).isNull());
    QCOMPARE(messages.count("Branding images are not shown: the image decoder"), 1);
}

PALVENTO_TEST_MAIN_WITH_APPLICATION(IsolatedImageDecoderTest, QGuiApplication)
#include "tst_IsolatedImageDecoder.moc"
