#include "app/BrandingImageProvider.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QList>
#include <QReadLocker>
#include <QWriteLocker>

namespace {

const char* const kImageScheme = "image://branding/";

// The raster format that bytes start like, among those a branded image may have and this Qt
// reads; empty for anything else. SVG has no place here: no signature matches its text.
QByteArray rasterFormatOf(const QByteArray& bytes)
{
    QByteArray format;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        format = "gif";
    else if (bytes.startsWith("BM"))
        format = "bmp";
    else if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        format = "webp";
    else if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)))
        format = "ico";
    static const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    return readable.contains(format) ? format : QByteArray();
}

// bytes as a raster image whose declared size is within the bound; a null image otherwise.
QImage decodeRasterImage(const QByteArray& bytes)
{
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the decoder of the recognised format reads these bytes: should it fail, no other
    // (Qt's SVG reader above all) is tried on them.
    reader.setAutoDetectImageFormat(false);
    // The size the image declares, read before any pixel is: an image that does not say, or
    // says too much, is not decoded at all.
    const QSize declared = reader.size();
    const auto withinBound = [](QSize size) {
        return !size.isEmpty() && size.width() <= BrandingImageProvider::kMaximumSide
            && size.height() <= BrandingImageProvider::kMaximumSide;
    };
    if (!declared.isValid() || !withinBound(declared))
        return {};
    QImage image;
    if (!reader.read(&image) || !withinBound(image.size()))
        return {};
    return image;
}

// The bytes of an image data URL ("data:image/<type>[;parameter...][;base64],<payload>"); empty
// for any other text and for a payload that does not decode.
QByteArray dataUrlBytes(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (!text.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive) || comma < 0)
        return {};
    const QString payload = text.mid(comma + 1);
    if (text.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            payload.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? decoded.decoded : QByteArray();
    }
    return QByteArray::fromPercentEncoding(payload.toUtf8());
}

} // namespace

BrandingImageProvider::BrandingImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QUrl BrandingImageProvider::urlForIcon(const QString& icon)
{
    if (icon.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return store(dataUrlBytes(icon));
    // Only images downloaded from web addresses are stored by address. This provider's own
    // URLs are no exception: nothing gives them to the service, and one for an image that is
    // not stored would show nothing at all where the toolbar button would show its own icon.
    return webImages.value(QUrl(icon, QUrl::TolerantMode));
}

bool BrandingImageProvider::storeWebImage(const QUrl& address, const QByteArray& bytes)
{
    const QUrl url = store(bytes);
    if (url.isEmpty())
        return false;
    webImages.insert(address, url);
    return true;
}

QUrl BrandingImageProvider::store(const QByteArray& bytes)
{
    const QString id = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QUrl url(QLatin1String(kImageScheme) + id);
    {
        // The branding is applied again after every downloaded image: its embedded images are
        // decoded once.
        QReadLocker lock(&imageLock);
        if (images.contains(id))
            return url;
    }
    const QImage image = decodeRasterImage(bytes);
    if (image.isNull())
        return {};
    QWriteLocker lock(&imageLock);
    images.insert(id, image);
    return url;
}

QImage BrandingImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image;
    {
        QReadLocker lock(&imageLock);
        image = images.value(id);
    }
    if (size)
        *size = image.size();
    if (!image.isNull() && requestedSize.width() > 0 && requestedSize.height() > 0)
        return image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
