#include "app/BrandingImageProvider.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QReadLocker>
#include <QWriteLocker>

BrandingImageProvider::BrandingImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QUrl BrandingImageProvider::urlForIcon(const QString& icon)
{
    const qsizetype comma = icon.indexOf(QLatin1Char(','));
    const bool base64DataUrl = icon.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive) && comma >= 0
        && icon.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    if (base64DataUrl) {
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            icon.mid(comma + 1).toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        QImage image;
        if (decoded && !decoded.decoded.isEmpty() && image.loadFromData(decoded.decoded)) {
            const QString id = QString::fromLatin1(
                QCryptographicHash::hash(decoded.decoded, QCryptographicHash::Sha256).toHex());
            QWriteLocker lock(&imageLock);
            images.insert(id, image);
            return QUrl(QStringLiteral("image://branding/") + id);
        }
    }
    return QUrl(icon, QUrl::TolerantMode);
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
