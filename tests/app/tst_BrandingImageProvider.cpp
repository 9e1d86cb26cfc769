// The image provider of the branding: which icon texts become stored images served under
// "image://branding/<sha-256>" (raster images only, within a size bound), images stored for web
// addresses, and how stored images are served. The SVG images of the cases name a named pipe
// that notices any reader: decoding them with Qt's SVG reader would open it.

#include "app/BrandingImageProvider.h"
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
    // The bytes stored for the icon, or empty when it gives no stored image.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QSize>("size");
    // The URL when nothing is stored: empty, whatever the text names.
    QTest::addColumn<QUrl>("passedOn");

    const QByteArray png = pngBytes(QSize(16, 16));
    QTest::newRow("png") << base64Url("image/png", png) << png << QSize(16, 16) << QUrl();
    QTest::newRow("capital letters") << base64Url("IMAGE/PNG", png).replace("data:", "DATA:").replace("base64", "BASE64")
                                     << png << QSize(16, 16) << QUrl();
    QTest::newRow("parameter before the marker") << base64Url("image/png;name=logo.png", png) << png << QSize(16, 16)
                                                 << QUrl();
    QTest::newRow("png, percent-encoded")
        << "data:image/png," + QString::fromLatin1(png.toPercentEncoding()) << png
        << QSize(16, 16) << QUrl();
    const QByteArray jpeg = imageBytes(QSize(12, 10), "JPEG");
    QTest::newRow("jpeg") << base64Url("image/jpeg", jpeg) << jpeg << QSize(12, 10) << QUrl();
    const QByteArray bmp = imageBytes(QSize(12, 10), "BMP");
    QTest::newRow("bmp") << base64Url("image/bmp", bmp) << bmp << QSize(12, 10) << QUrl();
    const QByteArray ico = imageBytes(QSize(32, 32), "ICO");
    QTest::newRow("ico") << base64Url("image/x-icon", ico) << ico << QSize(32, 32) << QUrl();
    QTest::newRow("gif") << base64Url("image/gif", gifBytes()) << gifBytes() << QSize(2, 2) << QUrl();
    // The format is the one the bytes have, whatever the URL calls it.
    QTest::newRow("png called jpeg") << base64Url("image/jpeg", png) << png << QSize(16, 16) << QUrl();

    // SVG, however it comes, is never decoded (its <image> would open the named pipe).
    QTest::newRow("svg") << base64Url("image/svg+xml", svg) << QByteArray() << QSize() << QUrl();
    QTest::newRow("svg called png") << base64Url("image/png", svg) << QByteArray() << QSize() << QUrl();
    QTest::newRow("svg, percent-encoded")
        << "data:image/svg+xml," + QString::fromLatin1(svg.toPercentEncoding()) << QByteArray()
        << QSize() << QUrl();
    QTest::newRow("svg, as text") << "data:image/svg+xml," + QString::fromUtf8(svg) << QByteArray() << QSize() << QUrl();

    // Within kMaximumSide on both sides, or not decoded at all; a small file can declare a
    // large picture.
    const QByteArray largest = pngBytes(QSize(1024, 1024));
    QTest::newRow("1024 x 1024") << base64Url("image/png", largest) << largest << QSize(1024, 1024) << QUrl();
    QTest::newRow("1025 wide") << base64Url("image/png", pngBytes(QSize(1025, 1))) << QByteArray() << QSize() << QUrl();
    QTest::newRow("1025 high") << base64Url("image/png", pngBytes(QSize(1, 1025))) << QByteArray() << QSize() << QUrl();
    QTest::newRow("small file, large picture")
        << base64Url("image/png", pngBytes(QSize(4096, 4096))) << QByteArray() << QSize() << QUrl();

    QTest::newRow("corrupted base64") << "data:image/png;base64,iVBOR*w0KG" << QByteArray() << QSize() << QUrl();
    QTest::newRow("base64, not an image") << base64Url("image/png", "hello") << QByteArray() << QSize() << QUrl();
    QTest::newRow("png cut short") << base64Url("image/png", png.left(png.size() / 2)) << QByteArray() << QSize()
                                   << QUrl();
    QTest::newRow("empty payload") << "data:image/png;base64," << QByteArray() << QSize() << QUrl();
    QTest::newRow("not an image type") << base64Url("text/plain", png) << QByteArray() << QSize() << QUrl();
    // A web image is served once it has been downloaded and stored (webImagesByAddress).
    QTest::newRow("web address") << "https://example.org/icon.png" << QByteArray() << QSize() << QUrl();
    QTest::newRow("local file") << QUrl::fromLocalFile(folder.filePath("picture.png")).toString() << QByteArray()
                                << QSize() << QUrl();
    QTest::newRow("file name") << "picture.png" << QByteArray() << QSize() << QUrl();
    QTest::newRow("resource") << "qrc:/assets/icons/outbound_link.svg" << QByteArray() << QSize() << QUrl();
    // Nothing gives the service the provider's own URLs: they name no image either.
    QTest::newRow("this provider") << "image://branding/" + id(png) << QByteArray() << QSize() << QUrl();
    QTest::newRow("another provider") << "image://other/" + id(png) << QByteArray() << QSize() << QUrl();
    QTest::newRow("empty") << "" << QByteArray() << QSize() << QUrl();
}

void BrandingImageProviderTest::iconTexts()
{
    QFETCH(QString, icon);
    QFETCH(QByteArray, stored);
    QFETCH(QSize, size);
    QFETCH(QUrl, passedOn);

    BrandingImageProvider provider;
    const QUrl url = provider.urlForIcon(icon);
    QVERIFY2(!pipe->takeOpened(), "an image opened a local file");
    if (stored.isEmpty()) {
        QCOMPARE(url, passedOn);
        return;
    }
    QCOMPARE(url, QUrl("image://branding/" + id(stored)));
    QSize ownSize;
    const QImage image = provider.requestImage(id(stored), &ownSize, QSize());
    QCOMPARE(image.size(), size);
    QCOMPARE(ownSize, size);
}

// A downloaded image is stored for its address (once it decodes as an image may).
void BrandingImageProviderTest::webImagesByAddress()
{
    BrandingImageProvider provider;
    const QUrl address("https://example.org/icon.png");
    const QByteArray png = pngBytes(QSize(20, 10));

    QVERIFY(!provider.storeWebImage(address, svg));
    QVERIFY(!pipe->takeOpened());
    QVERIFY(!provider.storeWebImage(address, QByteArray()));
    QCOMPARE(provider.urlForIcon(address.toString()), QUrl());

    QVERIFY(provider.storeWebImage(address, png));
    const QUrl url("image://branding/" + id(png));
    QCOMPARE(provider.urlForIcon(address.toString()), url);
    // The address as the branding may write it: scheme and host in any letter case.
    QCOMPARE(provider.urlForIcon("HTTPS://Example.ORG/icon.png"), url);
    QCOMPARE(provider.urlForIcon("https://example.org/other.png"), QUrl());
    QCOMPARE(provider.requestImage(id(png), nullptr, QSize()).size(), QSize(20, 10));
}

void BrandingImageProviderTest::sameIconIsOneImage()
{
    BrandingImageProvider provider;
    const QString icon = "data:image/png;base64," + QString::fromLatin1(pngBytes(QSize(8, 8)).toBase64());
    const QUrl first = provider.urlForIcon(icon);
    QCOMPARE(provider.urlForIcon(icon.toUpper().left(22) + icon.mid(22)), first);
    const QUrl other = provider.urlForIcon("data:image/png;base64," + QString::fromLatin1(pngBytes(QSize(9, 8)).toBase64()));
    QVERIFY(other != first);
}

void BrandingImageProviderTest::servesStoredImages()
{
    BrandingImageProvider provider;
    const QByteArray png = pngBytes(QSize(40, 20));
    provider.urlForIcon("data:image/png;base64," + QString::fromLatin1(png.toBase64()));

    QSize size;
    // No size asked (or a side of 0): the image as it is.
    QCOMPARE(provider.requestImage(id(png), &size, QSize(0, 0)).size(), QSize(40, 20));
    QCOMPARE(provider.requestImage(id(png), nullptr, QSize(20, 0)).size(), QSize(40, 20));
    // Scaled into the asked size with its proportions; size tells the image's own.
    QCOMPARE(provider.requestImage(id(png), &size, QSize(20, 20)).size(), QSize(20, 10));
    QCOMPARE(size, QSize(40, 20));
    QVERIFY(provider.requestImage(id(pngBytes(QSize(3, 3))), &size, QSize(20, 20)).isNull());
}

PALVENTO_TEST_MAIN(BrandingImageProviderTest)
#include "tst_BrandingImageProvider.moc"
