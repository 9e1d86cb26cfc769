// The image provider of the branding: which icon texts become stored images served under
// "image://branding/<sha-256>", and how stored images are served.

#include "app/BrandingImageProvider.h"
#include "support/TestIsolation.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

namespace {

QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), QColor(30, 120, 200));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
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
    void iconTexts_data();
    void iconTexts();
    void sameIconIsOneImage();
    void servesStoredImages();
};

void BrandingImageProviderTest::iconTexts_data()
{
    QTest::addColumn<QString>("icon");
    // The bytes stored for the icon, or empty when the text is passed on as a URL.
    QTest::addColumn<QByteArray>("stored");

    const QByteArray png = pngBytes(QSize(16, 16));
    const QString base64 = QString::fromLatin1(png.toBase64());
    QTest::newRow("png data URL") << "data:image/png;base64," + base64 << png;
    QTest::newRow("capital letters") << "DATA:IMAGE/PNG;BASE64," + base64 << png;
    QTest::newRow("parameter before the marker") << "data:image/png;name=logo.png;base64," + base64 << png;
    QTest::newRow("corrupted base64") << "data:image/png;base64,iVBOR*w0KG" << QByteArray();
    QTest::newRow("base64, not an image") << "data:image/png;base64," + QString::fromLatin1(QByteArray("hello").toBase64())
                                          << QByteArray();
    QTest::newRow("empty payload") << "data:image/png;base64," << QByteArray();
    QTest::newRow("no base64 marker") << "data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg'/>" << QByteArray();
    QTest::newRow("not an image type") << "data:text/plain;base64," + base64 << QByteArray();
    QTest::newRow("web address") << "https://example.org/icon.png" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void BrandingImageProviderTest::iconTexts()
{
    QFETCH(QString, icon);
    QFETCH(QByteArray, stored);

    BrandingImageProvider provider;
    const QUrl url = provider.urlForIcon(icon);
    if (stored.isEmpty()) {
        QCOMPARE(url, QUrl(icon, QUrl::TolerantMode));
        QCOMPARE(url.isEmpty(), icon.isEmpty());
        return;
    }
    QCOMPARE(url, QUrl("image://branding/" + id(stored)));
    QSize size;
    const QImage image = provider.requestImage(id(stored), &size, QSize());
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(size, QSize(16, 16));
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
