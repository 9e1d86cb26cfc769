#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

// What the image decoder program writes back for a picture: a header of kHeaderBytes (a tag,
// then width and height as 32-bit little-endian numbers), then the pixels in kFormat, row after
// row without padding. The program writes nothing else to its output, and nothing at all when
// the bytes are no picture. The application, which reads it, takes no more than the header
// announces and no picture larger than the decoder's size bound.
class DecodedImageMessage
{
public:
    static constexpr qsizetype kHeaderBytes = 12;
    static constexpr QImage::Format kFormat = QImage::Format_ARGB32;

    // The header and pixels of an image; empty for a null image, or when there is no memory
    // for its pixels.
    static QByteArray of(const QImage& image);
    // The header alone, for a picture of this size.
    static QByteArray headerOf(QSize size);
    // The picture size that a header announces, or an invalid size when the bytes are no such
    // header or the picture is empty or larger than the decoder's bound on either side.
    static QSize sizeIn(QByteArrayView header);
    // The bytes of pixels that a picture of this size takes.
    static qint64 pixelBytes(QSize size);
};
