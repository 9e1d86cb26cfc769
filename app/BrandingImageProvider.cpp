#include "app/BrandingImageProvider.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QReadLocker>
#include <QWriteLocker>

namespace {

const char* const kImageScheme = "image://branding/";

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
    : BrandingImageProvider(IsolatedImageDecoder::defaultProgram(), IsolatedImageDecoder::defaultLimits())
{
}

BrandingImageProvider::BrandingImageProvider(IsolatedImageDecoder::Program program, IsolatedImageDecoder::Limits limits)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_decoder(std::move(program), limits)
{
    connect(&m_decoder, &IsolatedImageDecoder::decoded, this, &BrandingImageProvider::onDecoded);
}

// The decoder member kills its child, if one is under way, as it goes.
BrandingImageProvider::~BrandingImageProvider() = default;

QUrl BrandingImageProvider::urlForIcon(const QString& icon)
{
    if (icon.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const QByteArray bytes = dataUrlBytes(icon);
        if (bytes.isEmpty())
            return {};
        const QString id = idOf(bytes);
        return decode(id, bytes) == Outcome::Decoded ? urlOf(id) : QUrl();
    }
    // Only images downloaded from web addresses are stored by address.
    const QString id = m_webImages.value(QUrl(icon, QUrl::TolerantMode));
    QReadLocker lock(&imageLock);
    return images.contains(id) ? urlOf(id) : QUrl();
}

bool BrandingImageProvider::storeWebImage(const QUrl& address, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    const QString id = idOf(bytes);
    m_webImages.insert(address, id);
    const Outcome outcome = decode(id, bytes);
    if (outcome == Outcome::Failed)
        logUnused(address);
    return outcome == Outcome::Decoded;
}

BrandingImageProvider::Outcome BrandingImageProvider::decode(const QString& id, const QByteArray& bytes)
{
    {
        QReadLocker lock(&imageLock);
        if (images.contains(id))
            return Outcome::Decoded;
    }
    if (m_failed.contains(id))
        return Outcome::Failed;
    if (!m_pending.contains(id)) {
        m_pending.insert(id);
        m_decoder.decode(id, bytes);
    }
    return Outcome::Pending;
}

void BrandingImageProvider::onDecoded(const QString& id, const QImage& image)
{
    m_pending.remove(id);
    if (image.isNull()) {
        m_failed.insert(id);
        for (auto webImage = m_webImages.cbegin(); webImage != m_webImages.cend(); ++webImage) {
            if (webImage.value() == id)
                logUnused(webImage.key());
        }
        return;
    }
    {
        QWriteLocker lock(&imageLock);
        images.insert(id, image);
    }
    emit imageDecoded();
}

void BrandingImageProvider::logUnused(const QUrl& address)
{
    qDebug() << "Branding image not used, not a raster image the provider takes:" << address.toString();
}

QString BrandingImageProvider::idOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QUrl BrandingImageProvider::urlOf(const QString& id)
{
    return QUrl(QLatin1String(kImageScheme) + id);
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
