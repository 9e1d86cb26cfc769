#pragma once

// Images that are cheap to send but dear to decode, made byte by byte, and ordinary images to
// compare them with: for the tests and the benchmark of branded-image decoding.

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <vector>

#include <zlib.h>

namespace HostileImages {

// value's bytes, most significant first (PNG, JPEG) or last (GIF, ICO).
template <typename Integer>
QByteArray bigEndian(Integer value)
{
    QByteArray bytes(sizeof(Integer), '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

template <typename Integer>
QByteArray littleEndian(Integer value)
{
    QByteArray bytes(sizeof(Integer), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Data fed piece by piece, deflated into one zlib stream (which never holds the whole).
class ZlibStreamWriter
{
public:
    ZlibStreamWriter() { deflateInit(&m_deflater, Z_BEST_COMPRESSION); }
    ~ZlibStreamWriter() { deflateEnd(&m_deflater); }
    ZlibStreamWriter(const ZlibStreamWriter&) = delete;
    ZlibStreamWriter& operator=(const ZlibStreamWriter&) = delete;

    void feed(const QByteArray& piece, bool last)
    {
        m_deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        m_deflater.avail_in = static_cast<uInt>(piece.size());
        std::vector<Bytef> out(64 * 1024);
        do {
            m_deflater.next_out = out.data();
            m_deflater.avail_out = static_cast<uInt>(out.size());
            deflate(&m_deflater, last ? Z_FINISH : Z_NO_FLUSH);
            m_stream.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - m_deflater.avail_out));
        } while (m_deflater.avail_out == 0 || m_deflater.avail_in > 0);
    }
    QByteArray stream() const { return m_stream; }

private:
    z_stream m_deflater {};
    QByteArray m_stream;
};

inline QByteArray zlibStream(const QByteArray& data)
{
    ZlibStreamWriter writer;
    writer.feed(data, true);
    return writer.stream();
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray typed = type + data;
    const auto check = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    return bigEndian<quint32>(data.size()) + typed + bigEndian<quint32>(check);
}

inline QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A picture with something in it: two colours, and half of it transparent when asked.
inline QImage picture(QSize size, bool halfTransparent = false)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(halfTransparent ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), QColor(30, 120, 200));
    return image;
}

// A picture that compresses badly (for the largest files of a given size).
inline QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

// A palette PNG whose transparent colour comes in a tRNS chunk.
inline QByteArray transparentPalettePng(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({ qRgba(0, 0, 0, 0), qRgba(200, 40, 40, 255) });
    image.fill(0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, 1);
    return encoded(image, "png");
}

// An interlaced (Adam7) PNG of a picture in red, green and blue, written out by hand: Qt writes
// none. Each of the seven passes takes every n-th pixel of every m-th row.
inline QByteArray interlacedPng(const QImage& image)
{
    static constexpr int left[7] { 0, 4, 0, 2, 0, 1, 0 };
    static constexpr int top[7] { 0, 0, 4, 0, 2, 0, 1 };
    static constexpr int across[7] { 8, 8, 4, 4, 2, 2, 1 };
    static constexpr int down[7] { 8, 8, 8, 4, 4, 2, 2 };
    QByteArray rows;
    for (int pass = 0; pass < 7; ++pass) {
        for (int y = top[pass]; y < image.height(); y += down[pass]) {
            QByteArray row(1, '\0'); // filter: none
            for (int x = left[pass]; x < image.width(); x += across[pass]) {
                const QRgb pixel = image.pixel(x, y);
                row += char(qRed(pixel));
                row += char(qGreen(pixel));
                row += char(qBlue(pixel));
            }
            // A pass that has no pixel in a row has no row there.
            if (row.size() > 1)
                rows += row;
        }
    }
    const QByteArray header = bigEndian<quint32>(image.width()) + bigEndian<quint32>(image.height())
        + QByteArray("\x08\x02\x00\x00\x01", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlibStream(rows))
        + pngChunk("IEND", {});
}

// png with chunks put right after its header chunk.
inline QByteArray withChunksAfterHeader(const QByteArray& png, const QByteArray& chunks)
{
    const int afterHeader = 8 + 4 + 4 + 13 + 4;
    return png.left(afterHeader) + chunks + png.mid(afterHeader);
}

// `count` compressed text chunks (zTXt, or iTXt when international), each of `letters` letters
// "A" (a PNG reader inflates up to about 8 MB of each).
inline QByteArray textChunks(int count, int letters, bool international)
{
    const QByteArray text = zlibStream(QByteArray(letters, 'A'));
    const QByteArray data = international ? QByteArray("Comment\0\1\0\0\0", 12) + text
                                          : QByteArray("Comment\0\0", 9) + text;
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        chunks += pngChunk(international ? "iTXt" : "zTXt", data);
    return chunks;
}

// A 32 x 32 PNG whose image data inflates to `extraMiB` MiB of zeros more than the picture
// needs (a reader inflates them all, and reports the picture as read).
inline QByteArray pngWithExtraImageData(int extraMiB)
{
    const int side = 32;
    const QByteArray header = bigEndian<quint32>(side) + bigEndian<quint32>(side) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // Each row: filter byte 0, then red, green, blue.
    QByteArray rows;
    for (int y = 0; y < side; ++y)
        rows += QByteArray(1, '\0') + QByteArray(3 * side, char(0x80));
    const QByteArray zeros(1024 * 1024, '\0');
    ZlibStreamWriter writer;
    writer.feed(rows, false);
    for (int i = 0; i < extraMiB; ++i)
        writer.feed(zeros, i + 1 == extraMiB);
    const QByteArray stream = writer.stream();
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", stream)
        + pngChunk("IEND", {});
}

// An ICO whose one picture is `png`, declared as side x side.
inline QByteArray icoHolding(const QByteArray& png, int side)
{
    const char declared = char(side >= 256 ? 0 : side);
    return littleEndian<quint16>(0) + littleEndian<quint16>(1) + littleEndian<quint16>(1) + QByteArray(1, declared)
        + QByteArray(1, declared) + QByteArray(2, '\0') + littleEndian<quint16>(1) + littleEndian<quint16>(32)
        + littleEndian<quint32>(png.size()) + littleEndian<quint32>(6 + 16) + png;
}

inline QByteArray jpegSegment(quint8 marker, const QByteArray& data)
{
    return QByteArray(1, char(0xff)) + char(marker) + bigEndian<quint16>(data.size() + 2) + data;
}

// A grey progressive JPEG of 1024 x 1024 pixels whose scans carry nothing: a first scan of the
// DC coefficients, all the same, then `acScans` scans of the AC coefficients that end every
// block at once (a run of 16384 empty blocks, coded in 15 bits). With `failingAtItsEnd` one
// more scan stands before the end, whose spectral range no progressive scan may have: the
// reader fails there ("Invalid progressive parameters"), after every other scan.
inline QByteArray emptyScanJpeg(int acScans, bool failingAtItsEnd)
{
    const int side = 1024;
    const int blocks = (side / 8) * (side / 8);
    const QByteArray frameHeader
        = jpegSegment(0xc2, QByteArray(1, 8) + bigEndian<quint16>(side) + bigEndian<quint16>(side) + QByteArray("\1\1\x11\0", 4));
    QByteArray jpeg("\xff\xd8", 2);
    jpeg += jpegSegment(0xdb, QByteArray(1, 0) + QByteArray(64, 1));
    jpeg += frameHeader;
    // Huffman tables of one code each, one bit long: DC difference category 0, and AC symbol
    // 0xe0, a run of 2^14 empty blocks plus 14 more bits.
    jpeg += jpegSegment(0xc4, QByteArray(1, 0x00) + QByteArray(1, 1) + QByteArray(15, 0) + QByteArray(1, 0x00));
    jpeg += jpegSegment(0xc4, QByteArray(1, 0x10) + QByteArray(1, 1) + QByteArray(15, 0) + QByteArray(1, char(0xe0)));
    jpeg += jpegSegment(0xda, QByteArray("\1\1\0\0\0\0", 6)) + QByteArray(blocks / 8, '\0');
    const QByteArray acScan = jpegSegment(0xda, QByteArray("\1\1\0\1\x3f\0", 6)) + QByteArray("\0\1", 2);
    for (int i = 0; i < acScans; ++i)
        jpeg += acScan;
    // DC (from coefficient 0) and AC (to 63) in one scan.
    if (failingAtItsEnd)
        jpeg += jpegSegment(0xda, QByteArray("\1\1\0\0\x3f\0", 6)) + QByteArray("\0\1", 2);
    return jpeg + QByteArray("\xff\xd9", 2);
}

// A 16 x 16 JPEG (with its encoder's own JFIF segment) with `segments` empty application segments
// more (APP1, as Exif uses) before its picture. The reader keeps each such segment in a list
// that it walks to the end for every new one: 262,000 of them (1 MiB) took it minutes.
inline QByteArray jpegWithEmptyApplicationSegments(int segments)
{
    const QByteArray jpeg = encoded(picture(QSize(16, 16)), "jpeg");
    QByteArray empty;
    for (int i = 0; i < segments; ++i)
        empty += QByteArray("\xff\xe1\x00\x02", 4);
    return jpeg.left(2) + empty + jpeg.mid(2);
}

// LZW codes of a GIF packed as it packs them: least significant bit first.
class GifCodeWriter
{
public:
    void write(int code, int size)
    {
        m_bits |= quint64(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes += char(m_bits & 0xff);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray bytes() const { return m_count > 0 ? m_bytes + char(m_bits & 0xff) : m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
    quint64 m_bits = 0;
    int m_count = 0;
};

// The start of a GIF: header and logical screen of `screen` pixels, with 2 colours.
inline QByteArray gifScreen(QSize screen)
{
    return "GIF89a" + littleEndian<quint16>(screen.width()) + littleEndian<quint16>(screen.height())
        + QByteArray("\x80\0\0", 3) + QByteArray("\0\0\0\xff\xff\xff", 6);
}

// A picture of a GIF at the screen's corner: its descriptor, then the codes packed into
// sub-blocks.
inline QByteArray gifPicture(QSize size, const QByteArray& codes)
{
    QByteArray blocks;
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        blocks += char(block.size()) + block;
    }
    return ',' + littleEndian<quint16>(0) + littleEndian<quint16>(0) + littleEndian<quint16>(size.width())
        + littleEndian<quint16>(size.height()) + QByteArray(1, '\0') + QByteArray(1, 2) + blocks
        + QByteArray(1, '\0');
}

// A GIF of one picture as large as its screen.
inline QByteArray gif(QSize size, const QByteArray& codes)
{
    return gifScreen(size) + gifPicture(size, codes) + ';';
}

// A GIF of a picture in black and white (lighter than mid-grey is white), its codes made as
// encoders make them: ever longer strings of pixels in a table of up to 4096, which is cleared
// when full, and codes one bit longer each time the table outgrows them.
inline QByteArray encodedGif(const QImage& image)
{
    const int clear = 4;
    const int end = 5;
    const int firstFree = 6;
    QHash<quint32, int> table; // (string's code << 1 | next pixel) -> code of the longer string
    GifCodeWriter writer;
    int size = 3;
    int free = firstFree;
    const auto write = [&](int code) {
        writer.write(code, size);
        // The reader makes the entry for this code after reading the next one.
        if (free >= (1 << size) && size < 12)
            ++size;
    };
    writer.write(clear, size);
    int string = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int pixel = qGray(image.pixel(x, y)) > 127 ? 1 : 0;
            if (string < 0) {
                string = pixel;
                continue;
            }
            const quint32 key = quint32(string) << 1 | quint32(pixel);
            if (const auto found = table.constFind(key); found != table.constEnd()) {
                string = *found;
                continue;
            }
            write(string);
            if (free < 4096) {
                table.insert(key, free++);
            } else {
                writer.write(clear, size);
                table.clear();
                size = 3;
                free = firstFree;
            }
            string = pixel;
        }
    }
    write(string);
    writer.write(end, size);
    return gif(image.size(), writer.bytes());
}

// About `codeBytes` of GIF codes, each standing for one pixel more than the one before (up to
// 4094 pixels a code): a reader unpacks them all.
inline QByteArray gifLongCodes(qsizetype codeBytes)
{
    const int clear = 4;
    const int end = 5;
    GifCodeWriter writer;
    int size = 3;
    while (writer.size() < codeBytes) {
        // The clear code comes in the size the codes have grown to.
        writer.write(clear, size);
        size = 3;
        writer.write(0, size);
        // Each code is the one about to be made: the previous string and its first letter.
        for (int next = end + 1; next < 4096 && writer.size() < codeBytes; ++next) {
            writer.write(next, size);
            if (next + 1 == (1 << size) && size < 12)
                ++size;
        }
    }
    writer.write(end, size);
    return writer.bytes();
}

// A 1 x 1 GIF of such codes.
inline QByteArray gifWithLongCodes(qsizetype codeBytes)
{
    return gif(QSize(1, 1), gifLongCodes(codeBytes));
}

// The codes of `pixels` pixels of colour 0, coded as plainly as it gets: a clear code before
// every pixel, so the codes never grow beyond 3 bits.
inline QByteArray plainGifCodes(int pixels)
{
    GifCodeWriter writer;
    for (int i = 0; i < pixels; ++i) {
        writer.write(4, 3);
        writer.write(0, 3);
    }
    writer.write(5, 3);
    return writer.bytes();
}

// A GIF of size pixels, all of colour 0, plainly coded.
inline QByteArray plainGif(QSize size)
{
    return gif(size, plainGifCodes(size.width() * size.height()));
}

// A 1 x 1 picture on a logical screen of `screen` pixels. Qt's reader reports the picture's
// size but draws it into an image of the screen's (a 5792 x 5792 screen: 134 MB).
inline QByteArray gifOnLargeScreen(QSize screen)
{
    return gifScreen(screen) + gifPicture(QSize(1, 1), plainGifCodes(1)) + ';';
}

// A GIF whose first block is an extension (graphic control, label 0xf9, or application, 0xff)
// whose first length byte is 0, followed by a 1 x 1 picture and then a 1024 x 1024 picture of
// ever longer codes. Qt's reader takes that 0 for the extension's fixed block, empty, and the
// next byte, the 1 x 1 picture's introducer, for the length of a sub-block: the small picture is
// skipped as that sub-block, and the reader unpacks the large one (seconds for 1 MiB of codes).
// A walk of the sub-blocks ends the extension at the 0 and sees the small picture first.
inline QByteArray gifHidingAPictureInAnExtension(quint8 label, qsizetype codeBytes)
{
    const QByteArray small = gifPicture(QSize(1, 1), plainGifCodes(1));
    // The introducer ',' counts the bytes the reader skips after it; a 0 then ends the skipping.
    const int skipped = ',';
    const QByteArray hidden = small + QByteArray(skipped + 2 - small.size(), '\0');
    const QSize large(1024, 1024);
    return gifScreen(large) + '!' + char(label) + QByteArray(1, '\0') + hidden + gifPicture(large, gifLongCodes(codeBytes))
        + ';';
}

// A BMP stored top-down, as many encoders write it: rows from the top, the height negative.
inline QByteArray topDownBmp(const QImage& image)
{
    const QByteArray bottomUp = encoded(image.convertToFormat(QImage::Format_RGB32), "bmp");
    const qint64 pixelsAt = qFromLittleEndian<quint32>(bottomUp.constData() + 10);
    const qint32 height = qFromLittleEndian<qint32>(bottomUp.constData() + 22);
    const qsizetype rowBytes = (bottomUp.size() - pixelsAt) / height;
    QByteArray topDown = bottomUp.left(pixelsAt);
    qToLittleEndian<qint32>(-height, topDown.data() + 22);
    for (int row = height - 1; row >= 0; --row)
        topDown += bottomUp.mid(pixelsAt + row * rowBytes, rowBytes);
    return topDown;
}

// An ICO whose directory lists no picture, followed by `png` all the same.
inline QByteArray icoListingNoPicture(const QByteArray& png)
{
    QByteArray ico = icoHolding(png, 32);
    qToLittleEndian<quint16>(0, ico.data() + 4);
    return ico;
}

} // namespace HostileImages
