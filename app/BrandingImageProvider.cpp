/*
 * Turns the icon texts of a branding into image URLs and hands out the decoded pictures behind
 * them. Bytes from a data URL or a finished download are hashed to an id, and decode() answers for
 * that id from the stored images or the remembered failures, or else queues the bytes with the
 * decoder. The decoder reports back through onDecoded(), which stores a picture and emits
 * imageDecoded(), the cue to ask urlForIcon() again. A web address must pass through urlForIcon()
 * before storeWebImage() accepts its bytes. Only the image table is shared with requestImage(),
 * hence its lock.
 */
#include "app/BrandingImageProvider.h"

#include "app/BrandingApplier.h"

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
    // Only a marker directly before the comma counts: "data:image/png;base64,QUI=" has the payload
    // "QUI=", which decodes to the two bytes "AB".
    if (text.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        // Without the abort option Qt skips invalid characters and returns whatever is left; with
        // it, one bad character rejects the whole payload.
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
    // The first call for new bytes finds them pending and gives an empty URL; a later call, after
    // the decode, finds the stored image.
    if (const DataImage image = dataImageOf(icon); !image.id.isEmpty())
        return decode(image.id, image.bytes) == State::Decoded ? urlOf(image.id) : QUrl();
    // Only images downloaded from web addresses are stored by address.
    const QUrl address(icon, QUrl::TolerantMode);
    if (!BrandingApplier::isWebAddress(address))
        return {};
    // Asked for: from now on its download is taken in.
    const QString id = m_webImages[address];
    QReadLocker lock(&imageLock);
    // The id stays empty until the bytes have come, and no image is stored under an empty id, so
    // such an address gets the empty URL.
    return images.contains(id) ? urlOf(id) : QUrl();
}

bool BrandingImageProvider::storeWebImage(const QUrl& address, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    // Looked up with find(), since operator[] would add the address and so let in a download
    // nobody asked for.
    const auto webImage = m_webImages.find(address);
    if (webImage == m_webImages.end()) {
        logUnused(address, QStringLiteral("no longer named by the branding"));
        return false;
    }
    const QString id = idOf(bytes);
    // Set before decoding, so that onDecoded() can trace a failed id back to its address and
    // keepOnly() can tell that the id is still named.
    webImage.value() = id;
    switch (decode(id, bytes)) {
    case State::Decoded:
        return true;
    case State::Failed:
        logUnused(address, IsolatedImageDecoder::reasonText(m_failed.value(id)));
        return false;
    case State::Pending:
        break;
    }
    return false;
}

void BrandingImageProvider::keepOnly(const QStringList& iconTexts)
{
    QSet<QUrl> addresses;
    QSet<QString> ids;
    for (const QString& icon : iconTexts) {
        if (const QString id = dataImageOf(icon).id; !id.isEmpty()) {
            ids.insert(id);
            continue;
        }
        const QUrl address(icon, QUrl::TolerantMode);
        addresses.insert(address);
        if (const QString id = m_webImages.value(address); !id.isEmpty())
            ids.insert(id);
    }
    m_webImages.removeIf([&addresses](QHash<QUrl, QString>::iterator webImage) {
        return !addresses.contains(webImage.key());
    });
    m_failed.removeIf([&ids](Failures::iterator failure) { return !ids.contains(failure.key()); });
    // A decode waiting to start goes with its bytes; one under way ends, and is dropped then
    // unless it is named again before.
    QSet<QString> unnamed = m_pending;
    // subtract() works on the copy, which leaves m_pending free to be changed inside the loop.
    for (const QString& id : unnamed.subtract(ids)) {
        if (!m_decoder.cancel(id))
            m_unwanted.insert(id);
        m_pending.remove(id);
    }
    QWriteLocker lock(&imageLock);
    images.removeIf([&ids](QHash<QString, QImage>::iterator image) { return !ids.contains(image.key()); });
}

void BrandingImageProvider::forgetPassingFailures()
{
    // A data URL is then decoded again by the next urlForIcon(), but a web image only once
    // storeWebImage() brings its bytes again, as just their id is kept.
    m_failed.removeIf([](Failures::iterator failure) { return !IsolatedImageDecoder::causedByTheBytes(failure.value()); });
}

BrandingImageProvider::State BrandingImageProvider::decode(const QString& id, const QByteArray& bytes)
{
    {
        QReadLocker lock(&imageLock);
        if (images.contains(id))
            return State::Decoded;
    }
    if (m_failed.contains(id))
        return State::Failed;
    // A decode under way counts, also one that was no longer wanted until it was named again.
    const bool underWay = m_pending.contains(id) || m_unwanted.remove(id);
    // An id is in m_pending or in m_unwanted, never in both: one that was unwanted has just been
    // taken out there and moves back here, and its running decode serves the new request.
    m_pending.insert(id);
    if (!underWay)
        m_decoder.decode(id, bytes);
    return State::Pending;
}

void BrandingImageProvider::onDecoded(const QString& id, const QImage& image, IsolatedImageDecoder::Outcome outcome)
{
    // An image that is no longer named, while it was being decoded, is not kept.
    m_unwanted.remove(id);
    // Not pending means that keepOnly() dropped the id meanwhile, so neither its picture nor its
    // failure is recorded.
    if (!m_pending.remove(id))
        return;
    if (outcome == IsolatedImageDecoder::Outcome::Picture) {
        store(id, image);
        return;
    }
    m_failed.insert(id, outcome);
    // Several addresses may have delivered the same bytes and share this id; each gets its own log
    // line.
    for (auto webImage = m_webImages.cbegin(); webImage != m_webImages.cend(); ++webImage) {
        if (webImage.value() == id)
            logUnused(webImage.key(), IsolatedImageDecoder::reasonText(outcome));
    }
}

void BrandingImageProvider::store(const QString& id, const QImage& image)
{
    {
        // The lock must be released before the signal: a directly connected slot may call
        // urlForIcon(), which locks again on this thread, and the lock is not recursive.
        QWriteLocker lock(&imageLock);
        images.insert(id, image);
    }
    emit imageDecoded();
}

void BrandingImageProvider::logUnused(const QUrl& address, const QString& reason)
{
    qDebug() << "Branding image not used," << qPrintable(reason + QLatin1Char(':')) << address.toString();
}

BrandingImageProvider::DataImage BrandingImageProvider::dataImageOf(const QString& icon)
{
    const QByteArray bytes = dataUrlBytes(icon);
    return { bytes, bytes.isEmpty() ? QString() : idOf(bytes) };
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
        // Copying a QImage only shares its pixels, so the lock is held briefly, the slow scaling
        // runs outside it, and the copy stays valid if keepOnly() removes the entry.
        QReadLocker lock(&imageLock);
        image = images.value(id);
    }
    if (size)
        *size = image.size();
    // A 200 x 100 image requested at 50 x 50 comes out as 50 x 25; with a requested side of zero
    // or less it is returned unscaled.
    if (!image.isNull() && requestedSize.width() > 0 && requestedSize.height() > 0)
        return image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
