// The image provider of the branding: which icon texts become stored images served under
// "image://branding/<sha-256>" (raster images only, within a size bound), decoded in the
// background once each, images stored for web addresses, and how stored images are served. The
// SVG images of the cases name a named pipe that notices any reader: decoding them with Qt's
// SVG reader would open it.

#include "app/BrandingImageProvider.h"
#include "support/MemoryGrowth.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"
#include "support/WatchedPipe.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray imageBytes(QSize size, const char* format = "PNG")
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), QColor(30, 120, 200));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(QSize size)
{
    return imageBytes(size, "PNG");
}

// A 2 x 2 GIF written out by hand (Qt reads GIF but does not write it).
QByteArray gifBytes()
{
    return QByteArray("GIF89a\x02\x00\x02\x00\x80\x00\x00", 13) + QByteArray("\xff\x00\x00\x00\x00\xff", 6)
        + QByteArray(",\x00\x00\x00\x00\x02\x00\x02\x00\x00", 10) + QByteArray("\x02\x02\x44\x01\x00;", 6);
}

QString base64Url(const QString& type, const QByteArray& bytes)
{
    return "data:" + type + ";base64," + QString::fromLatin1(bytes.toBase64());
}

QString id(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Waits until every image given to the provider so far has been decoded, well or not: images
// are decoded one after the other, so that is when one more, given last, has been.
void settle(BrandingImageProvider& provider)
{
    static int images = 0;
    const QString last = "data:image/png;base64," + QString::fromLatin1(pngBytes(QSize(1, 1 + images++)).toBase64());
    QTRY_VERIFY(!provider.urlForIcon(last).isEmpty());
}

// The icon's URL once its image has been decoded (or has failed to).
QUrl settledUrl(BrandingImageProvider& provider, const QString& icon)
{
    provider.urlForIcon(icon);
    settle(provider);
    return provider.urlForIcon(icon);
}

// A picture of one colour: its PNG is small whatever its size.
QByteArray filledPng(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// As the application applies a branding: every place asks for its image, then the provider is
// told what the branding names; again after each image that comes, until each of `shown` has
// an image. `failing` are named too, and never come.
void applyUntilShown(BrandingImageProvider& provider, const QStringList& shown, const QStringList& failing = {})
{
    const QStringList named = shown + failing;
    const auto applied = [&] {
        qsizetype showing = 0;
        for (const QString& icon : named)
            showing += provider.urlForIcon(icon).isEmpty() ? 0 : 1;
        provider.keepOnly(named);
        return showing;
    };
    QTRY_COMPARE_WITH_TIMEOUT(applied(), shown.size(), 30000);
}

// The stand-in for the image decoder program: it writes pictures without decoding anything,
// as the bytes it is given tell it.
IsolatedImageDecoder::Program standIn()
{
    return { QStringLiteral(PALVENTO_DECODER_STANDIN), {} };
}

// An image data URL whose bytes are a command to the stand-in.
QString standInIcon(const QByteArray& command)
{
    return "data:image/png," + QString::fromLatin1(command.toPercentEncoding());
}

// The lines written to a file so far.
int linesIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// A JPEG whose scan names a component its frame does not have: Qt's reader refuses it, and
// says so.
QByteArray damagedJpeg()
{
    QByteArray jpeg = imageBytes(QSize(30, 30), "JPEG");
    // The scan header: marker, length, number of components, then the first one's id.
    jpeg[jpeg.indexOf("\xff\xda") + 5] = 9;
    return jpeg;
}

} // namespace

class BrandingImageProviderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconTexts_data();
    void iconTexts();
    void webImagesByAddress();
    void sameIconIsOneImage();
    void servesStoredImages();
    void eachImageIsDecodedOnce();
    void onlyTheBrandingShownIsKept();
    void namedImagesKeepTheirState();
    void namedAgainWhileDecodedIsDecodedOnce();
    void lateArrivalsAreDropped();
    void passingFailuresAreTriedAgain_data();
    void passingFailuresAreTriedAgain();

private:
    QTemporaryDir folder;
    std::unique_ptr<WatchedPipe> pipe;
    // An SVG whose <image> element names the pipe.
    QByteArray svg;
};

void BrandingImageProviderTest::initTestCase()
{
    QVERIFY(folder.isValid());
    pipe = std::make_unique<WatchedPipe>(folder.filePath("picture.png"));
    svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='16' height='16'>"
          "<image width='16' height='16' xlink:href='"
        + QFile::encodeName(folder.filePath("picture.png")) + "'/></svg>";
}

void BrandingImageProviderTest::iconTexts_data()
{
    QTest::addColumn<QString>("icon");
    // The bytes stored for the icon, or empty when it gives no stored image (and no URL).
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QSize>("size");

    const QByteArray png = pngBytes(QSize(16, 16));
    QTest::newRow("png") << base64Url("image/png", png) << png << QSize(16, 16);
    QTest::newRow("capital letters") << base64Url("IMAGE/PNG", png).replace("data:", "DATA:").replace("base64", "BASE64")
                                     << png << QSize(16, 16);
    QTest::newRow("parameter before the marker") << base64Url("image/png;name=logo.png", png) << png << QSize(16, 16);
    QTest::newRow("png, percent-encoded")
        << "data:image/png," + QString::fromLatin1(png.toPercentEncoding()) << png
        << QSize(16, 16);
    const QByteArray jpeg = imageBytes(QSize(12, 10), "JPEG");
    QTest::newRow("jpeg") << base64Url("image/jpeg", jpeg) << jpeg << QSize(12, 10);
    const QByteArray bmp = imageBytes(QSize(12, 10), "BMP");
    QTest::newRow("bmp") << base64Url("image/bmp", bmp) << bmp << QSize(12, 10);
    const QByteArray ico = imageBytes(QSize(32, 32), "ICO");
    QTest::newRow("ico") << base64Url("image/x-icon", ico) << ico << QSize(32, 32);
    QTest::newRow("gif") << base64Url("image/gif", gifBytes()) << gifBytes() << QSize(2, 2);
    // The format is the one the bytes have, whatever the URL calls it.
    QTest::newRow("png called jpeg") << base64Url("image/jpeg", png) << png << QSize(16, 16);

    // SVG, however it comes, is never decoded (its <image> would open the named pipe).
    QTest::newRow("svg") << base64Url("image/svg+xml", svg) << QByteArray() << QSize();
    QTest::newRow("svg called png") << base64Url("image/png", svg) << QByteArray() << QSize();
    QTest::newRow("svg, percent-encoded")
        << "data:image/svg+xml," + QString::fromLatin1(svg.toPercentEncoding()) << QByteArray()
        << QSize();
    QTest::newRow("svg, as text") << "data:image/svg+xml," + QString::fromUtf8(svg) << QByteArray() << QSize();

    // Within kMaximumSide on both sides, or not decoded at all; a small file can declare a
    // large picture.
    const QByteArray largest = pngBytes(QSize(1024, 1024));
    QTest::newRow("1024 x 1024") << base64Url("image/png", largest) << largest << QSize(1024, 1024);
    QTest::newRow("1025 wide") << base64Url("image/png", pngBytes(QSize(1025, 1))) << QByteArray() << QSize();
    QTest::newRow("1025 high") << base64Url("image/png", pngBytes(QSize(1, 1025))) << QByteArray() << QSize();
    QTest::newRow("small file, large picture")
        << base64Url("image/png", pngBytes(QSize(4096, 4096))) << QByteArray() << QSize();

    QTest::newRow("corrupted base64") << "data:image/png;base64,iVBOR*w0KG" << QByteArray() << QSize();
    QTest::newRow("base64, not an image") << base64Url("image/png", "hello") << QByteArray() << QSize();
    QTest::newRow("png cut short") << base64Url("image/png", png.left(png.size() / 2)) << QByteArray() << QSize();
    QTest::newRow("empty payload") << "data:image/png;base64," << QByteArray() << QSize();
    QTest::newRow("not an image type") << base64Url("text/plain", png) << QByteArray() << QSize();
    // A web image is served once it has been downloaded and stored (webImagesByAddress).
    QTest::newRow("web address") << "https://example.org/icon.png" << QByteArray() << QSize();
    QTest::newRow("local file") << QUrl::fromLocalFile(folder.filePath("picture.png")).toString() << QByteArray()
                                << QSize();
    QTest::newRow("file name") << "picture.png" << QByteArray() << QSize();
    QTest::newRow("resource") << "qrc:/assets/icons/outbound_link.svg" << QByteArray() << QSize();
    // Nothing gives the service such a URL: it is no image the branding names.
    QTest::newRow("this provider") << "image://branding/" + id(png) << QByteArray() << QSize();
    QTest::newRow("another provider") << "image://other/" + id(png) << QByteArray() << QSize();
    QTest::newRow("empty") << "" << QByteArray() << QSize();
}

void BrandingImageProviderTest::iconTexts()
{
    QFETCH(QString, icon);
    QFETCH(QByteArray, stored);
    QFETCH(QSize, size);

    BrandingImageProvider provider;
    if (stored.isEmpty()) {
        QCOMPARE(settledUrl(provider, icon), QUrl());
        QVERIFY2(!pipe->takeOpened(), "an image opened a local file");
        return;
    }
    // Its URL comes once its image has been decoded: nothing more to wait for.
    QTRY_COMPARE(provider.urlForIcon(icon), QUrl("image://branding/" + id(stored)));
    QVERIFY2(!pipe->takeOpened(), "an image opened a local file");
    QSize ownSize;
    const QImage image = provider.requestImage(id(stored), &ownSize, QSize());
    QCOMPARE(image.size(), size);
    QCOMPARE(ownSize, size);
}

// A downloaded image is stored for its address (once it decodes as an image may), when the
// address has been asked for.
void BrandingImageProviderTest::webImagesByAddress()
{
    MessageRecorder messages;
    BrandingImageProvider provider;
    QSignalSpy decoded(&provider, &BrandingImageProvider::imageDecoded);
    const QUrl address("https://example.org/icon.png");
    const QByteArray png = pngBytes(QSize(20, 10));

    // Never asked for: nothing gives it to the branding.
    QVERIFY(!provider.storeWebImage(address, png));
    QCOMPARE(messages.count("Branding image not used, no longer named by the branding: \"https://example.org/icon.png\""), 1);
    settle(provider);
    QCOMPARE(decoded.size(), 1);

    QCOMPARE(provider.urlForIcon(address.toString()), QUrl());
    QVERIFY(!provider.storeWebImage(address, svg));
    QVERIFY(!provider.storeWebImage(address, QByteArray()));
    settle(provider);
    QVERIFY(!pipe->takeOpened());
    QCOMPARE(provider.urlForIcon(address.toString()), QUrl());
    decoded.clear();

    // Being decoded: no image yet, and one announced when it is there.
    QVERIFY(!provider.storeWebImage(address, png));
    QCOMPARE(provider.urlForIcon(address.toString()), QUrl());
    QTRY_COMPARE(decoded.size(), 1);
    const QUrl url("image://branding/" + id(png));
    QCOMPARE(provider.urlForIcon(address.toString()), url);
    // The address as the branding may write it: scheme and host in any letter case.
    QCOMPARE(provider.urlForIcon("HTTPS://Example.ORG/icon.png"), url);
    QCOMPARE(provider.urlForIcon("https://example.org/other.png"), QUrl());
    QCOMPARE(provider.requestImage(id(png), nullptr, QSize()).size(), QSize(20, 10));
    // The same bytes from another address are there at once.
    QCOMPARE(provider.urlForIcon("https://example.org/again.png"), QUrl());
    QVERIFY(provider.storeWebImage(QUrl("https://example.org/again.png"), png));
    QCOMPARE(provider.urlForIcon("https://example.org/again.png"), url);
}

void BrandingImageProviderTest::sameIconIsOneImage()
{
    BrandingImageProvider provider;
    const QString icon = "data:image/png;base64," + QString::fromLatin1(pngBytes(QSize(8, 8)).toBase64());
    const QUrl first = settledUrl(provider, icon);
    QVERIFY(!first.isEmpty());
    QCOMPARE(provider.urlForIcon(icon.toUpper().left(22) + icon.mid(22)), first);
    const QUrl other = settledUrl(provider, "data:image/png;base64," + QString::fromLatin1(pngBytes(QSize(9, 8)).toBase64()));
    QVERIFY(other != first);
}

void BrandingImageProviderTest::servesStoredImages()
{
    BrandingImageProvider provider;
    const QByteArray png = pngBytes(QSize(40, 20));
    settledUrl(provider, "data:image/png;base64," + QString::fromLatin1(png.toBase64()));

    QSize size;
    // No size asked (or a side of 0): the image as it is.
    QCOMPARE(provider.requestImage(id(png), &size, QSize(0, 0)).size(), QSize(40, 20));
    QCOMPARE(provider.requestImage(id(png), nullptr, QSize(20, 0)).size(), QSize(40, 20));
    // Scaled into the asked size with its proportions; size tells the image's own.
    QCOMPARE(provider.requestImage(id(png), &size, QSize(20, 20)).size(), QSize(20, 10));
    QCOMPARE(size, QSize(40, 20));
    QVERIFY(provider.requestImage(id(pngBytes(QSize(3, 3))), &size, QSize(20, 20)).isNull());
}

// However often and wherever the branding names an image (four places, each time it is
// applied, from a data URL and a download), it is decoded once: a failure too, which costs as
// much again each time it is tried.
void BrandingImageProviderTest::eachImageIsDecodedOnce()
{
    MessageRecorder messages;
    BrandingImageProvider provider;
    QSignalSpy decoded(&provider, &BrandingImageProvider::imageDecoded);
    const QByteArray damaged = damagedJpeg();
    const QByteArray png = pngBytes(QSize(24, 24));
    const QString damagedIcon = base64Url("image/jpeg", damaged);
    const QString pngIcon = base64Url("image/png", png);
    const QString webIcon = "https://example.org/damaged.jpg";
    for (int applied = 0; applied < 3; ++applied) {
        // As the branding is applied: every place asks for its image, then the provider is told
        // what the branding names.
        for (int place = 0; place < 4; ++place) {
            QCOMPARE(provider.urlForIcon(damagedIcon), QUrl());
            provider.urlForIcon(pngIcon);
        }
        provider.urlForIcon(webIcon);
        provider.keepOnly({ damagedIcon, pngIcon, webIcon });
        QVERIFY(!provider.storeWebImage(QUrl(webIcon), damaged));
        settle(provider);
    }
    // The reader tells of the damage each time it reads the image.
    QCOMPARE(messages.messages().filter(QStringLiteral("Invalid component ID 9")).size(), 1);
    const int settling = 3;
    QCOMPARE(decoded.size(), 1 + settling);
    QCOMPARE(provider.urlForIcon("data:image/png;base64," + QString::fromLatin1(png.toBase64())),
             QUrl("image://branding/" + id(png)));
}

// Six brandings in a row, each naming seven new pictures of the largest size (an update service
// may name new images at every answer): the provider keeps only the last branding's, and the
// memory of the process stays within what two brandings' pictures take, where keeping them all
// would take six. What is kept is the provider's matter, not the decoder's: the
// stand-in writes each picture (1024 x 1024, each image's bytes naming a file of its own, so
// that each has an id of its own) without decoding anything.
void BrandingImageProviderTest::onlyTheBrandingShownIsKept()
{
    constexpr int kBrandings = 6;
    constexpr int kImagesEach = 7;
    constexpr qint64 kPictureBytes = 1024 * 1024 * 4;
    QTemporaryDir written;
    BrandingImageProvider provider(standIn(), IsolatedImageDecoder::defaultLimits());
    QSignalSpy decoded(&provider, &BrandingImageProvider::imageDecoded);
    const qint64 residentBefore = MemoryGrowth::residentBytes();
    QStringList ids;
    QStringList growth;
    for (int branding = 0; branding < kBrandings; ++branding) {
        QStringList icons;
        for (int image = 0; image < kImagesEach; ++image) {
            const QByteArray command = "large " + QFile::encodeName(written.filePath(QString::number(ids.size())));
            icons << standInIcon(command);
            ids << id(command);
        }
        applyUntilShown(provider, icons);
        growth << QString::number((MemoryGrowth::residentBytes() - residentBefore) >> 20);
    }
    qInfo().noquote() << "Resident memory grown after each branding, MiB:" << growth.join(' ');

    for (qsizetype image = 0; image < ids.size(); ++image) {
        const bool named = image >= ids.size() - kImagesEach;
        QVERIFY2(provider.requestImage(ids.at(image), nullptr, QSize()).isNull() != named, qPrintable(QString::number(image)));
    }
    QCOMPARE(decoded.size(), kBrandings * kImagesEach);
    // Seven pictures of 4 MiB are held; as many again may lie freed for reuse. All six
    // brandings' would be 168 MiB.
    const qint64 grown = MemoryGrowth::residentBytes() - residentBefore;
    QVERIFY2(grown < 2 * kImagesEach * kPictureBytes, qPrintable(QStringLiteral("%1 MiB").arg(grown >> 20)));
}

// What a branding still names keeps its state: decoded, or failed, once while it is named. What
// it no longer names is decoded again when it is named again.
void BrandingImageProviderTest::namedImagesKeepTheirState()
{
    MessageRecorder messages;
    BrandingImageProvider provider;
    QSignalSpy decoded(&provider, &BrandingImageProvider::imageDecoded);
    const QString shared = base64Url("image/png", pngBytes(QSize(10, 10)));
    const QString first = base64Url("image/png", pngBytes(QSize(11, 10)));
    const QString second = base64Url("image/png", pngBytes(QSize(12, 10)));
    const QString damaged = base64Url("image/jpeg", damagedJpeg());

    applyUntilShown(provider, { shared, first }, { damaged });
    QCOMPARE(decoded.size(), 2);
    applyUntilShown(provider, { shared, second }, { damaged });
    QCOMPARE(decoded.size(), 3);
    QCOMPARE(messages.messages().filter(QStringLiteral("Invalid component ID 9")).size(), 1);
    QVERIFY(provider.requestImage(id(pngBytes(QSize(11, 10))), nullptr, QSize()).isNull());

    applyUntilShown(provider, { first }, { damaged });
    QCOMPARE(decoded.size(), 4);
    QVERIFY(provider.requestImage(id(pngBytes(QSize(10, 10))), nullptr, QSize()).isNull());
    QCOMPARE(messages.messages().filter(QStringLiteral("Invalid component ID 9")).size(), 1);
    provider.keepOnly({ first });
    applyUntilShown(provider, { first }, { damaged });
    settle(provider);
    QCOMPARE(messages.messages().filter(QStringLiteral("Invalid component ID 9")).size(), 2);
}

// An image that the branding stops naming while its decode is under way, and names again before
// that decode has ended, is decoded once: the decode under way counts for it. The decoder here
// notes each start; the image's decode waits for a file.
void BrandingImageProviderTest::namedAgainWhileDecodedIsDecodedOnce()
{
    QTemporaryDir folder;
    const QString starts = folder.filePath("starts");
    const QString go = folder.filePath("go");
    BrandingImageProvider provider({ "/bin/sh", { "-c", "echo >> '" + starts + "'; exec '" + standIn().path + "'" } },
                                   IsolatedImageDecoder::defaultLimits());
    QSignalSpy decoded(&provider, &BrandingImageProvider::imageDecoded);
    const QString icon = standInIcon("await " + QFile::encodeName(go));

    QCOMPARE(provider.urlForIcon(icon), QUrl());
    QTRY_COMPARE(linesIn(starts), 1);
    provider.keepOnly({});
    QCOMPARE(provider.urlForIcon(icon), QUrl());
    provider.keepOnly({ icon });
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QTRY_VERIFY(!provider.urlForIcon(icon).isEmpty());
    // Decoded after any other decode asked before it.
    const QString after = standInIcon("picture");
    QTRY_VERIFY(!provider.urlForIcon(after).isEmpty());
    QCOMPARE(linesIn(starts), 2);
    QCOMPARE(decoded.size(), 2);
}

// What a branding no longer names is not taken in when it arrives late: a decode under way when
// the branding changed ends unstored, decodes waiting to start never run, and a download that
// ends after its address was dropped is refused.
void BrandingImageProviderTest::lateArrivalsAreDropped()
{
    MessageRecorder messages;
    BrandingImageProvider provider;
    QSignalSpy decoded(&provider, &BrandingImageProvider::imageDecoded);
    const QByteArray underWay = filledPng(QSize(1024, 1024), Qt::darkCyan);
    const QByteArray waiting = damagedJpeg();
    const QUrl address("https://example.org/late.png");
    const QByteArray downloaded = pngBytes(QSize(13, 10));
    provider.urlForIcon(base64Url("image/png", underWay));
    provider.urlForIcon(base64Url("image/jpeg", waiting));
    provider.urlForIcon(address.toString());
    // The first decode starts from the event loop; the second waits for it.
    QCoreApplication::processEvents();

    provider.keepOnly({});
    QVERIFY(!provider.storeWebImage(address, downloaded));
    settle(provider);
    QCOMPARE(decoded.size(), 1);
    QVERIFY(provider.requestImage(id(underWay), nullptr, QSize()).isNull());
    QVERIFY(provider.requestImage(id(downloaded), nullptr, QSize()).isNull());
    // The damaged image was never read.
    QCOMPARE(messages.messages().filter(QStringLiteral("Invalid component ID 9")).size(), 0);
    QCOMPARE(messages.count("Branding image not used, no longer named by the branding: \"https://example.org/late.png\""), 1);
}

// A decode that was stopped says nothing of the image: it is tried again after the next
// answer of the service. One that failed on the image's bytes is not. Either way the log says
// why the downloaded image is not shown, once each time it is taken in. The decoder here is a
// shell that notes each start.
void BrandingImageProviderTest::passingFailuresAreTriedAgain_data()
{
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("startsAfterTheAnswer");

    QTest::newRow("stopped, moving nothing") << "exec sleep 60" << "its decoding was stopped" << 2;
    QTest::newRow("no picture") << "exit 1" << "not a raster image the provider takes" << 1;
    QTest::newRow("crashed") << "kill -SEGV $$" << "its decoding ended abnormally" << 1;
    QTest::newRow("wrote no picture") << "echo nonsense" << "its decoder wrote no picture" << 1;
}

void BrandingImageProviderTest::passingFailuresAreTriedAgain()
{
    QFETCH(QString, decoder);
    QFETCH(QString, reason);
    QFETCH(int, startsAfterTheAnswer);

    MessageRecorder messages;
    QTemporaryDir starts;
    const QString startsFile = starts.filePath("starts");
    BrandingImageProvider provider({ "/bin/sh", { "-c", "echo >> '" + startsFile + "'; " + decoder } },
                                   { ChildProcessLimits(10, 256 * 1024 * 1024), 300, 10000 });
    const QUrl address("https://example.org/icon.png");
    const QByteArray png = pngBytes(QSize(16, 16));
    const QString line = "Branding image not used, " + reason + ": \"" + address.toString() + '"';

    provider.urlForIcon(address.toString());
    QVERIFY(!provider.storeWebImage(address, png));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(line), 1, 10000);
    // Downloaded again within the same answer: not decoded again.
    QVERIFY(!provider.storeWebImage(address, png));
    QCOMPARE(messages.count(line), 2);
    QCOMPARE(linesIn(startsFile), 1);

    provider.forgetPassingFailures();
    QVERIFY(!provider.storeWebImage(address, png));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(line), 3, 10000);
    QCOMPARE(linesIn(startsFile), startsAfterTheAnswer);
}

PALVENTO_TEST_MAIN(BrandingImageProviderTest)
#include "tst_BrandingImageProvider.moc"
