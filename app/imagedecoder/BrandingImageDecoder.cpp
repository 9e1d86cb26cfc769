#include "app/imagedecoder/BrandingImageDecoder.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImageReader>
#include <QtEndian>

#include <array>
#include <vector>

#include <zlib.h>

namespace {

const QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The raster format that bytes start like, among those a branded image may have; empty for
// anything else. SVG has no place here: no signature matches its text. A format this Qt has no
// reader for (WebP, without its plugin) fails at the reader. The readers are not listed: that
// would load every image plugin, which costs the decoder program a few milliseconds at each
// start.
QByteArray rasterFormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith(kPngSignature))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return "ico";
    return {};
}

bool withinBound(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= ImageDecoderBounds::kMaximumSide
        && height <= ImageDecoderBounds::kMaximumSide;
}

quint8 byteAt(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint8>(bytes[at]);
}

// ---- PNG

// What a PNG header says about the picture's image data.
struct PngHeader
{
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    bool interlaced = false;

    // The bytes the image data inflates to: each row of each pass with its filter byte.
    qint64 imageDataBytes() const
    {
        if (!interlaced)
            return passBytes(width, height);
        // The seven passes of Adam7: where each starts, and its step, across and down.
        static constexpr std::array<int, 7> left { 0, 4, 0, 2, 0, 1, 0 };
        static constexpr std::array<int, 7> top { 0, 0, 4, 0, 2, 0, 1 };
        static constexpr std::array<int, 7> across { 8, 8, 4, 4, 2, 2, 1 };
        static constexpr std::array<int, 7> down { 8, 8, 8, 4, 4, 2, 2 };
        qint64 bytes = 0;
        for (size_t pass = 0; pass < left.size(); ++pass) {
            const qint64 passWidth = (width - left[pass] + across[pass] - 1) / across[pass];
            const qint64 passHeight = (height - top[pass] + down[pass] - 1) / down[pass];
            if (passWidth > 0 && passHeight > 0)
                bytes += passBytes(passWidth, passHeight);
        }
        return bytes;
    }

private:
    qint64 passBytes(qint64 passWidth, qint64 passHeight) const
    {
        return passHeight * (1 + (passWidth * bitsPerPixel + 7) / 8);
    }
};

// The header chunk's content read, or false for one no PNG reader takes.
bool readPngHeader(QByteArrayView data, PngHeader& header)
{
    if (data.size() != 13)
        return false;
    header.width = qFromBigEndian<quint32>(data.data());
    header.height = qFromBigEndian<quint32>(data.data() + 4);
    const int bitDepth = byteAt(data, 8);
    const int colourType = byteAt(data, 9);
    const int interlace = byteAt(data, 12);
    // Channels per pixel for each colour type, with the bit depths it allows.
    int channels = 0;
    bool depthAllowed = false;
    switch (colourType) {
    case 0: // grey
        channels = 1;
        depthAllowed = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
        break;
    case 3: // palette
        channels = 1;
        depthAllowed = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        break;
    case 2: // red, green, blue
    case 4: // grey, alpha
    case 6: // red, green, blue, alpha
        channels = colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
        depthAllowed = bitDepth == 8 || bitDepth == 16;
        break;
    default:
        return false;
    }
    header.bitsPerPixel = channels * bitDepth;
    header.interlaced = interlace == 1;
    return depthAllowed && interlace <= 1;
}

// Whether a zlib stream inflates to exactly `expected` bytes and ends there. The inflated bytes
// are counted, not kept, and inflating stops as soon as there are more than expected.
bool inflatesTo(QByteArrayView stream, qint64 expected)
{
    z_stream inflater {};
    if (inflateInit(&inflater) != Z_OK)
        return false;
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    std::vector<Bytef> scratch(64 * 1024);
    qint64 produced = 0;
    int status = Z_OK;
    while (status == Z_OK && produced <= expected) {
        inflater.next_out = scratch.data();
        inflater.avail_out = static_cast<uInt>(scratch.size());
        // Z_BUF_ERROR: the input runs out before the stream ends (a truncated stream).
        status = inflate(&inflater, Z_NO_FLUSH);
        produced += static_cast<qint64>(scratch.size() - inflater.avail_out);
    }
    inflateEnd(&inflater);
    return status == Z_STREAM_END && produced == expected;
}

// The chunks of a PNG that make its picture; the others (text, colour profile, gamma, time,
// private chunks) are left out.
bool isPictureChunk(QByteArrayView type)
{
    return type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND";
}

// The PNG rebuilt from its picture chunks, or empty for a PNG that is malformed, larger than
// the bound, or whose image data inflates to more (or less) than its picture needs.
QByteArray picturePng(QByteArrayView png)
{
    QByteArray rebuilt = kPngSignature.toByteArray();
    QByteArray imageData;
    PngHeader header;
    qsizetype at = kPngSignature.size();
    for (bool ended = false; !ended;) {
        // Length, type, data, check sum.
        if (png.size() - at < 12)
            return {};
        const qint64 length = qFromBigEndian<quint32>(png.data() + at);
        if (length > png.size() - at - 12)
            return {};
        const QByteArrayView type = png.sliced(at + 4, 4);
        const QByteArrayView data = png.sliced(at + 8, length);
        const bool first = at == kPngSignature.size();
        if (first != (type == "IHDR"))
            return {};
        if (first && (!readPngHeader(data, header) || !withinBound(header.width, header.height)))
            return {};
        if (type == "IDAT")
            imageData.append(data);
        if (isPictureChunk(type))
            rebuilt.append(png.sliced(at, 12 + length));
        ended = type == "IEND";
        at += 12 + length;
    }
    if (!inflatesTo(imageData, header.imageDataBytes()))
        return {};
    return rebuilt;
}

// ---- ICO

// Whether an ICO's directory lists a picture at all: Qt's reader draws nothing from one that
// lists none, whatever follows it.
bool icoHasPictures(QByteArrayView ico)
{
    // Directory: reserved, type, count.
    return ico.size() >= 6 && qFromLittleEndian<quint16>(ico.data() + 4) > 0;
}

// The PNG that an ICO holds as its first picture, the one Qt's reader takes (from where the
// directory says it starts to the end of the ICO, as the reader would read it); empty when the
// first picture is no PNG.
QByteArray pngInsideIco(QByteArrayView ico)
{
    // After the directory's 6 bytes, 16 bytes a picture, with its byte count at 8 and its
    // offset at 12.
    if (ico.size() < 6 + 16)
        return {};
    const qint64 length = qFromLittleEndian<quint32>(ico.data() + 6 + 8);
    const qint64 offset = qFromLittleEndian<quint32>(ico.data() + 6 + 12);
    if (offset >= ico.size() || !ico.sliced(offset).startsWith(kPngSignature))
        return {};
    return ico.sliced(offset, std::min(length, ico.size() - offset)).toByteArray();
}

// ---- JPEG

bool isFrameHeader(quint8 marker)
{
    // SOF0 to SOF15, but for DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Where the next marker's code is, from `at` on, or -1: 0xff followed by a code, past the
// compressed data of a scan (in which 0xff 0x00 stands for 0xff and 0xff 0xd0..0xd7 are restart
// markers), fill bytes and anything else a reader skips.
qsizetype nextMarker(QByteArrayView jpeg, qsizetype at)
{
    for (;;) {
        at = jpeg.indexOf('\xff', at);
        if (at < 0)
            return -1;
        while (at < jpeg.size() && byteAt(jpeg, at) == 0xff)
            ++at;
        if (at == jpeg.size())
            return -1;
        const quint8 code = byteAt(jpeg, at);
        if (code != 0x00 && !(code >= 0xd0 && code <= 0xd7))
            return at;
    }
}

bool isApplicationOrComment(quint8 marker)
{
    // APP0 to APP15, COM.
    return (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe;
}

// Whether a JPEG has one frame, at most kMaximumJpegScans scans and at most
// kMaximumJpegMarkerSegments application and comment segments. Its structure is checked no
// further: the reader decodes at most the frame's pixels once for each scan.
bool jpegWithinBounds(QByteArrayView jpeg)
{
    int frames = 0;
    int scans = 0;
    int applicationAndCommentSegments = 0;
    qsizetype at = 2; // past the start marker
    while ((at = nextMarker(jpeg, at)) >= 0) {
        const quint8 marker = byteAt(jpeg, at++);
        if (marker == 0xd9) // end of image
            break;
        if (marker == 0xd8 || marker == 0x01) // markers without a segment
            continue;
        if (jpeg.size() - at < 2)
            break;
        if (isFrameHeader(marker) && ++frames > 1)
            return false;
        if (marker == 0xda && ++scans > BrandingImageDecoder::kMaximumJpegScans)
            return false;
        if (isApplicationOrComment(marker)
            && ++applicationAndCommentSegments > BrandingImageDecoder::kMaximumJpegMarkerSegments)
            return false;
        at += qFromBigEndian<quint16>(jpeg.data() + at);
    }
    return true;
}

// ---- GIF

quint16 littleEndian16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// The position after a chain of sub-blocks (a length byte, that many bytes, ..., a 0), with
// their bytes appended to `content` when given; -1 when the chain runs past the end.
qsizetype afterSubBlocks(QByteArrayView gif, qsizetype at, QByteArray* content)
{
    while (at < gif.size()) {
        const int length = byteAt(gif, at++);
        if (length == 0)
            return at;
        if (content)
            content->append(gif.sliced(at, std::min<qsizetype>(length, gif.size() - at)));
        at += length;
    }
    return -1;
}

// Whether LZW codes (as a GIF packs them) unpack to at most `budget` pixels, counted from the
// length of each code's string without unpacking anything. A code that names no string yet
// makes the data unreadable.
bool lzwUnpacksWithin(QByteArrayView codes, int minimumCodeSize, qint64 budget)
{
    if (minimumCodeSize < 1 || minimumCodeSize > 11)
        return false;
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    constexpr int kTableSize = 4096;
    std::vector<qint64> lengths(kTableSize, 1);
    int codeSize = minimumCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    qint64 unpacked = 0;
    quint32 bits = 0;
    int bitCount = 0;
    for (qsizetype at = 0;;) {
        while (bitCount < codeSize && at < codes.size()) {
            bits |= quint32(byteAt(codes, at++)) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize)
            return true;
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            return true;
        qint64 length = 0;
        if (code < clear || (code > end && code < next))
            length = lengths[code];
        else if (code == next && previous >= 0)
            length = lengths[previous] + 1;
        else
            return false;
        unpacked += length;
        if (unpacked > budget)
            return false;
        if (previous >= 0 && next < kTableSize) {
            lengths[next++] = lengths[previous] + 1;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        previous = code;
    }
}

// Whether the extension whose label is at `at` starts as Qt's reader expects. The reader takes
// the first byte after a graphic control or application label as the length of a block of
// fixed size, and that block is no sub-block to it: were the length 0, it would read the next
// byte as a sub-block's length, where a walk of the sub-blocks sees the extension's end, and
// the two would read different pictures from there on. Other extensions are sub-blocks alone.
bool gifExtensionStartsAsRead(QByteArrayView gif, qsizetype at)
{
    if (at + 1 >= gif.size())
        return false;
    const quint8 label = byteAt(gif, at);
    const quint8 firstBlock = byteAt(gif, at + 1);
    if (label == 0xf9) // graphic control
        return firstBlock == 4;
    if (label == 0xff) // application
        return firstBlock == 11;
    return true;
}

// Whether a GIF's first picture, the one Qt's reader takes, lies within the size bound and its
// data unpacks to no more pixels than the picture has (with room for one string more, which
// some encoders write). The logical screen must lie within the bound too: the reader draws the
// first picture into an image of the screen's size, which its size() does not always report.
bool gifFirstPictureWithinBounds(QByteArrayView gif)
{
    // Header, then the screen descriptor: width and height at 6 and 8, colour-table flags at
    // 10. A side of 0 makes the reader take the picture's.
    constexpr qsizetype kScreenEnd = 13;
    if (gif.size() < kScreenEnd)
        return false;
    const qint64 screenWidth = littleEndian16(gif, 6);
    const qint64 screenHeight = littleEndian16(gif, 8);
    if (!withinBound(std::max<qint64>(screenWidth, 1), std::max<qint64>(screenHeight, 1)))
        return false;
    const auto colourTableBytes = [](quint8 flags) { return flags & 0x80 ? qsizetype(3) << ((flags & 7) + 1) : 0; };
    qsizetype at = kScreenEnd + colourTableBytes(byteAt(gif, 10));
    while (at >= 0 && at < gif.size()) {
        const quint8 block = byteAt(gif, at++);
        if (block == 0x21) { // an extension: its label, then sub-blocks
            if (!gifExtensionStartsAsRead(gif, at))
                return false;
            at = afterSubBlocks(gif, at + 1, nullptr);
            continue;
        }
        // Anything but a picture here (the trailer above all) means there is none.
        if (block != 0x2c || gif.size() - at < 9)
            return false;
        const qint64 left = littleEndian16(gif, at);
        const qint64 top = littleEndian16(gif, at + 2);
        const qint64 width = littleEndian16(gif, at + 4);
        const qint64 height = littleEndian16(gif, at + 6);
        at += 9 + colourTableBytes(byteAt(gif, at + 8));
        if (!withinBound(left + width, top + height) || width == 0 || height == 0 || at >= gif.size())
            return false;
        const int minimumCodeSize = byteAt(gif, at++);
        QByteArray codes;
        afterSubBlocks(gif, at, &codes);
        return lzwUnpacksWithin(codes, minimumCodeSize, width * height + 4096);
    }
    return false;
}

// ---- All formats

// The bytes as Qt's reader of `format` may see them, or empty when they must not be decoded;
// format may change (a PNG inside an ICO is read as the PNG).
QByteArray checkedForReader(const QByteArray& bytes, QByteArray& format)
{
    if (format == "ico") {
        if (!icoHasPictures(bytes))
            return {};
        const QByteArray png = pngInsideIco(bytes);
        if (png.isEmpty())
            return bytes;
        format = "png";
        return picturePng(png);
    }
    if (format == "png")
        return picturePng(bytes);
    if (format == "jpeg")
        return jpegWithinBounds(bytes) ? bytes : QByteArray();
    if (format == "gif")
        return gifFirstPictureWithinBounds(bytes) ? bytes : QByteArray();
    return bytes;
}

} // namespace

QImage BrandingImageDecoder::decode(const QByteArray& bytes)
{
    QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return {};
    const QByteArray checked = checkedForReader(bytes, format);
    if (checked.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(checked);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the reader of the recognised format reads these bytes: should it fail, no other
    // (Qt's SVG reader above all) is tried on them.
    reader.setAutoDetectImageFormat(false);
    // The size the image declares, read before any pixel is: an image that does not say, or
    // says too much, is not decoded at all.
    const QSize declared = reader.size();
    // A BMP stored top-down (as many encoders write it) declares a negative height, as its
    // header has it.
    const qint64 declaredHeight = format == "bmp" ? qAbs(qint64(declared.height())) : declared.height();
    if (!withinBound(declared.width(), declaredHeight))
        return {};
    QImage image;
    if (!reader.read(&image) || !withinBound(image.width(), image.height()))
        return {};
    return image;
}
