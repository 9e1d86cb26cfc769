// What decoding a branded image costs: for images that are cheap to send but dear to decode,
// and for the largest ordinary images the branding may use, the wall-clock and processor time
// of one decode, the peak memory it takes, and whether a picture came out.
//
//   palvento-bench-branding-images               every image through the image decoder
//                                                program, as the application decodes it: the
//                                                child's processor time and peak memory (the
//                                                kernel's accounting), the wall-clock time from
//                                                asking to the picture, and what this process
//                                                grew by; then the cost of a small icon through
//                                                the program against decoding it in-process
//   palvento-bench-branding-images --in-process  the decoder program's checks and Qt's reader
//                                                in this process, on one thread
//   palvento-bench-branding-images --qt          Qt's reader alone (slow: the hostile images
//                                                take seconds to minutes each)
//
// Each image is decoded in a process of this program's own, so that each peak is its own. Run
// it on an idle machine.

#include "app/IsolatedImageDecoder.h"
#include "app/imagedecoder/BrandingImageDecoder.h"
#include "platform/ChildProcessUsage.h"
#include "platform/ProcessMemory.h"
#include "platform/ThreadCpuClock.h"
#include "tests/support/HostileImages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

using namespace HostileImages;

namespace {

enum class Way { ThroughTheProgram, InProcess, QtAlone };

struct Sample
{
    const char* name;
    std::function<QByteArray()> make;
};

// Bits written into a byte array least significant first, as deflate packs them.
class DeflateBitWriter
{
public:
    void write(quint32 value, int bits)
    {
        for (int i = 0; i < bits; ++i) {
            if (m_count % 8 == 0)
                m_bytes += '\0';
            if (value >> i & 1)
                m_bytes[m_bytes.size() - 1] = char(m_bytes.back() | (1 << (m_count % 8)));
            ++m_count;
        }
    }
    // Up to the next whole byte.
    void align() { m_count = (m_count + 7) / 8 * 8; }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qint64 m_count = 0;
};

// One deflate block with its own (dynamic) Huffman codes that holds nothing: the end-of-block
// code alone. An inflater builds its code tables for each.
void writeEmptyDynamicBlock(DeflateBitWriter& writer)
{
    writer.write(0, 1); // not the last block
    writer.write(2, 2); // dynamic codes
    writer.write(0, 5); // 257 literal and length codes
    writer.write(0, 5); // 1 distance code
    writer.write(14, 4); // 18 code-length codes, in their fixed order 16, 17, 18, 0, 8, ..., 1
    for (int i = 0; i < 18; ++i)
        writer.write(i == 2 || i == 17 ? 1 : 0, 3); // code lengths 18 and 1: one bit each
    // Code 0 is code length 1, code 1 repeats a length of 0 (7 more bits: 11 to 138 times).
    writer.write(1, 1);
    writer.write(138 - 11, 7);
    writer.write(1, 1);
    writer.write(118 - 11, 7);
    writer.write(0, 1); // end of block: one bit
    writer.write(0, 1); // the distance code: one bit
    writer.write(0, 1); // end of block
}

// A 64 x 64 PNG whose image data starts with `blocks` empty dynamic deflate blocks.
QByteArray pngWithEmptyDeflateBlocks(int blocks)
{
    const int side = 64;
    QByteArray rows;
    for (int y = 0; y < side; ++y)
        rows += QByteArray(1, '\0') + QByteArray(3 * side, char(y * 4));
    DeflateBitWriter writer;
    for (int i = 0; i < blocks; ++i)
        writeEmptyDynamicBlock(writer);
    // An empty stored block, which ends on a byte: the rest is deflate's own.
    writer.write(0, 3);
    writer.align();
    QByteArray stream = QByteArray("\x78\x9c", 2) + writer.bytes() + QByteArray("\0\0\xff\xff", 4);
    z_stream deflater {};
    deflateInit2(&deflater, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray raw(int(deflateBound(&deflater, uLong(rows.size()))), '\0');
    deflater.next_in = reinterpret_cast<Bytef*>(rows.data());
    deflater.avail_in = uInt(rows.size());
    deflater.next_out = reinterpret_cast<Bytef*>(raw.data());
    deflater.avail_out = uInt(raw.size());
    deflate(&deflater, Z_FINISH);
    raw.resize(qsizetype(deflater.total_out));
    deflateEnd(&deflater);
    stream += raw + bigEndian<quint32>(quint32(adler32(1, reinterpret_cast<const Bytef*>(rows.constData()), uInt(rows.size()))));
    const QByteArray header = bigEndian<quint32>(side) + bigEndian<quint32>(side) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", stream) + pngChunk("IEND", {});
}

// A 1024 x 1024 CMYK JPEG of noise, progressive with arithmetic coding, in as many scans as
// the decoder allows (50): for each component a first scan of the AC coefficients and ten
// refinements of one bit each; the DC coefficients in a first scan and five refinements.
QByteArray arithmeticProgressiveCmykJpeg()
{
    const int side = ImageDecoderBounds::kMaximumSide;
    jpeg_compress_struct compressor {};
    jpeg_error_mgr errors {};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = side;
    compressor.image_height = side;
    compressor.input_components = 4;
    compressor.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 95, TRUE);
    compressor.arith_code = TRUE;
    // libjpeg takes at most 10 for the first bit of a scan.
    constexpr int kFirstAcBit = 10;
    constexpr int kFirstDcBit = 5;
    std::vector<jpeg_scan_info> scans;
    scans.push_back({ 4, { 0, 1, 2, 3 }, 0, 0, 0, kFirstDcBit });
    for (int component = 0; component < 4; ++component) {
        scans.push_back({ 1, { component }, 1, 63, 0, kFirstAcBit });
        for (int bit = kFirstAcBit - 1; bit >= 0; --bit)
            scans.push_back({ 1, { component }, 1, 63, bit + 1, bit });
    }
    for (int bit = kFirstDcBit - 1; bit >= 0; --bit)
        scans.push_back({ 4, { 0, 1, 2, 3 }, 0, 0, bit + 1, bit });
    compressor.scan_info = scans.data();
    compressor.num_scans = int(scans.size());
    jpeg_start_compress(&compressor, TRUE);
    std::vector<unsigned char> row(size_t(side) * 4);
    quint32 state = 12345;
    while (compressor.next_scanline < compressor.image_height) {
        for (unsigned char& value : row) {
            state = state * 1664525u + 1013904223u;
            value = static_cast<unsigned char>(state >> 24);
        }
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    const QByteArray jpeg(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return jpeg;
}

std::vector<Sample> samples()
{
    const QSize largest(ImageDecoderBounds::kMaximumSide, ImageDecoderBounds::kMaximumSide);
    const QByteArray small = encoded(picture(QSize(32, 32)), "png");
    return {
        { "png, 32 zTXt chunks of 8 MB text", [=] { return withChunksAfterHeader(small, textChunks(32, 7900000, false)); } },
        { "png, 64 zTXt chunks of 8 MB text", [=] { return withChunksAfterHeader(small, textChunks(64, 7900000, false)); } },
        { "png, 32 iTXt chunks of 8 MB text", [=] { return withChunksAfterHeader(small, textChunks(32, 7900000, true)); } },
        { "ico holding the 32-zTXt png", [=] { return icoHolding(withChunksAfterHeader(small, textChunks(32, 7900000, false)), 32); } },
        { "png, image data 1 GiB too long", [] { return pngWithExtraImageData(1000); } },
        { "jpeg, 70000 empty scans", [] { return emptyScanJpeg(70000, false); } },
        { "jpeg, 70000 empty scans, fails at end", [] { return emptyScanJpeg(70000, true); } },
        { "gif, 1 MiB of ever longer codes", [] { return gifWithLongCodes(1024 * 1024); } },
        { "gif, picture behind graphic control", [] { return gifHidingAPictureInAnExtension(0xf9, 1024 * 1024); } },
        { "gif, picture behind application ext.", [] { return gifHidingAPictureInAnExtension(0xff, 1024 * 1024); } },
        { "gif, 1 x 1 on a 5792 x 5792 screen", [] { return gifOnLargeScreen(QSize(5792, 5792)); } },
        { "jpeg, 262,000 empty APP1 segments", [] { return jpegWithEmptyApplicationSegments(262000); } },
        { "jpeg, arithmetic progressive cmyk", [] { return arithmeticProgressiveCmykJpeg(); } },
        { "png, 33,000 empty deflate blocks", [] { return pngWithEmptyDeflateBlocks(33000); } },
        { "jpeg, 49 empty scans (within bound)", [] { return emptyScanJpeg(BrandingImageDecoder::kMaximumJpegScans - 1, false); } },
        { "jpeg, progressive 1024 noise", [=] { return encoded(noise(largest), "jpeg", true); } },
        { "jpeg, baseline 1024 noise", [=] { return encoded(noise(largest), "jpeg"); } },
        { "png, 1024 16-bit rgba", [=] { return encoded(picture(largest, true).convertToFormat(QImage::Format_RGBA64), "png"); } },
        { "png, 1024 noise", [=] { return encoded(noise(largest), "png"); } },
        { "bmp, 1024 top-down", [=] { return topDownBmp(noise(largest)); } },
        { "gif, 700 x 700 plainly coded", [] { return plainGif(QSize(700, 700)); } },
        { "png, 20 x 20 icon", [] { return encoded(picture(QSize(20, 20), true), "png"); } },
    };
}

QImage decodeWithQt(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

// The decoder's log lines would break up the table.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// How a decode through the program ended, for the result column of a refused image.
QString childEnd(IsolatedImageDecoder::Outcome outcome)
{
    switch (outcome) {
    case IsolatedImageDecoder::Outcome::Crashed:
        return QStringLiteral(" (killed: a limit)");
    case IsolatedImageDecoder::Outcome::Stopped:
        return QStringLiteral(" (stopped: time)");
    case IsolatedImageDecoder::Outcome::WroteNoPicture:
        return QStringLiteral(" (wrote no picture)");
    default:
        return {};
    }
}

QImage decodeThroughTheProgram(IsolatedImageDecoder& decoder, const QByteArray& bytes,
                               IsolatedImageDecoder::Outcome* outcome = nullptr)
{
    QImage image;
    QEventLoop loop;
    QObject::connect(&decoder, &IsolatedImageDecoder::decoded, &loop,
                     [&](const QString&, const QImage& decoded, IsolatedImageDecoder::Outcome ended) {
                         image = decoded;
                         if (outcome)
                             *outcome = ended;
                         loop.quit();
                     });
    decoder.decode(QStringLiteral("image"), bytes);
    loop.exec();
    return image;
}

// Decodes the image in `file` and prints the rest of its line: what it cost and what came out.
int decodeFile(const QString& file, Way way)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = input.readAll();
    input.close();
    qInstallMessageHandler(dropMessage);
    IsolatedImageDecoder decoder;
    const std::int64_t peakBefore = ProcessMemory::peakResidentBytes();
    QElapsedTimer wall;
    wall.start();
    const std::int64_t cpuBefore = ThreadCpuClock::nowNs();
    QImage image;
    IsolatedImageDecoder::Outcome ended = IsolatedImageDecoder::Outcome::NotAPicture;
    if (way == Way::ThroughTheProgram)
        image = decodeThroughTheProgram(decoder, bytes, &ended);
    else
        image = way == Way::QtAlone ? decodeWithQt(bytes) : BrandingImageDecoder::decode(bytes);
    const double cpuMs = double(ThreadCpuClock::nowNs() - cpuBefore) / 1e6;
    const qint64 wallMs = wall.elapsed();
    const double growthMiB = double(ProcessMemory::peakResidentBytes() - peakBefore) / (1024.0 * 1024.0);
    const QString outcome = image.isNull()
        ? QStringLiteral("refused") + childEnd(ended)
        : QStringLiteral("%1 x %2, %3 text keys").arg(image.width()).arg(image.height()).arg(image.textKeys().size());
    if (way == Way::ThroughTheProgram) {
        const double childCpuMs = double(ChildProcessUsage::processorNs()) / 1e6;
        const double childPeakMiB = double(ChildProcessUsage::peakResidentBytes()) / (1024.0 * 1024.0);
        std::printf("%7lld ms %7.0f ms %8.1f MiB %8.1f MiB   %s\n", static_cast<long long>(wallMs), childCpuMs,
                    childPeakMiB, growthMiB, qPrintable(outcome));
    } else {
        std::printf("%7lld ms %7.0f ms %8.1f MiB   %s\n", static_cast<long long>(wallMs), cpuMs, growthMiB,
                    qPrintable(outcome));
    }
    return 0;
}

// The cost of the child for an image that costs nearly nothing to decode: a small icon, many
// times through the program and in this process.
void printOverhead()
{
    constexpr int kDecodes = 50;
    const QByteArray icon = encoded(picture(QSize(20, 20), true), "png");
    IsolatedImageDecoder decoder;
    const std::int64_t childCpuBefore = ChildProcessUsage::processorNs();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < kDecodes; ++i)
        decodeThroughTheProgram(decoder, icon);
    const double programMs = double(wall.nsecsElapsed()) / 1e6 / kDecodes;
    const double childCpuMs = double(ChildProcessUsage::processorNs() - childCpuBefore) / 1e6 / kDecodes;
    const std::int64_t cpuBefore = ThreadCpuClock::nowNs();
    for (int i = 0; i < kDecodes; ++i)
        BrandingImageDecoder::decode(icon);
    const double inProcessMs = double(ThreadCpuClock::nowNs() - cpuBefore) / 1e6 / kDecodes;
    std::printf("\n20 x 20 PNG icon, mean of %d: %.1f ms through the program (child CPU %.1f ms), %.2f ms CPU "
                "in-process\n",
                kDecodes, programMs, childCpuMs, inProcessMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const Way way = arguments.contains(QStringLiteral("--qt"))           ? Way::QtAlone
        : arguments.contains(QStringLiteral("--in-process")) ? Way::InProcess
                                                             : Way::ThroughTheProgram;
    const qsizetype fileArgument = arguments.indexOf(QStringLiteral("--decode"));
    if (fileArgument >= 0)
        return decodeFile(arguments.value(fileArgument + 1), way);

    const char* const ways[] = { "Through the image decoder program", "The decoder's checks and Qt's reader, in-process",
                                 "Qt's reader alone" };
    std::printf("%s\n", ways[int(way)]);
    if (way == Way::ThroughTheProgram)
        std::printf("%-38s %11s %10s %10s %12s %12s   %s\n", "image", "size", "wall", "child CPU", "child peak",
                    "growth here", "result");
    else
        std::printf("%-38s %11s %10s %10s %12s   %s\n", "image", "size", "wall", "CPU", "peak added", "result");
    QTemporaryDir folder;
    for (const Sample& sample : samples()) {
        // Made here, decoded in a process of its own: making it costs memory too.
        const QString file = folder.filePath(QStringLiteral("image"));
        QFile output(file);
        output.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray bytes = sample.make();
        output.write(bytes);
        output.close();
        std::printf("%-38s %9lld B ", sample.name, static_cast<long long>(bytes.size()));
        std::fflush(stdout);
        QStringList childArguments { QStringLiteral("--decode"), file };
        if (way == Way::QtAlone)
            childArguments << QStringLiteral("--qt");
        if (way == Way::InProcess)
            childArguments << QStringLiteral("--in-process");
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(app.applicationFilePath(), childArguments);
        child.waitForFinished(-1);
    }
    if (way == Way::ThroughTheProgram)
        printOverhead();
    return 0;
}
