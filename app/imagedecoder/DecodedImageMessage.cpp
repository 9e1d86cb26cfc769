/*
 * Turns a picture into one byte message and checks a received header, so both ends of the exchange
 * share one layout.
 */
#include "app/imagedecoder/DecodedImageMessage.h"

#include "app/imagedecoder/ImageDecoderBounds.h"

#include <QtEndian>

namespace {

const QByteArrayView kTag("PVDI", 4);

} // namespace

QByteArray DecodedImageMessage::of(const QImage& image)
{
    const QImage pixels = image.convertToFormat(kFormat);
    if (pixels.isNull())
        return {};
    QByteArray message = headerOf(pixels.size());
    // Rows of 32-bit pixels have no padding.
    message.append(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes());
    return message;
}

QByteArray DecodedImageMessage::headerOf(QSize size)
{
    QByteArray header = kTag.toByteArray();
    // The eight added bytes are uninitialised until the two writes below fill them.
    header.resize(kHeaderBytes);
    qToLittleEndian<quint32>(quint32(size.width()), header.data() + 4);
    qToLittleEndian<quint32>(quint32(size.height()), header.data() + 8);
    return header;
}

QSize DecodedImageMessage::sizeIn(QByteArrayView header)
{
    if (header.size() != kHeaderBytes || !header.startsWith(kTag))
        return {};
    const quint32 width = qFromLittleEndian<quint32>(header.data() + 4);
    const quint32 height = qFromLittleEndian<quint32>(header.data() + 8);
    constexpr quint32 kSide = ImageDecoderBounds::kMaximumSide;
    // Checked while still unsigned: 0xFFFFFFFF would become -1 as an int and slip under the upper
    // bound.
    if (width == 0 || height == 0 || width > kSide || height > kSide)
        return {};
    return QSize(int(width), int(height));
}

qint64 DecodedImageMessage::pixelBytes(QSize size)
{
    // Widening the first factor makes the whole product 64-bit; 1024 x 1024 gives 4194304 bytes.
    return qint64(size.width()) * size.height() * 4;
}
