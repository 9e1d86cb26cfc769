// What decoding a branded image costs: for images that are cheap to send but dear to decode,
// and for the largest ordinary images the branding may use, the wall-clock and processor time
// of one decode on the calling thread, the peak memory it adds, and whether a picture came
// out.
//
//   palvento-bench-branding-images            every image through the branding's decoder
//   palvento-bench-branding-images --qt       the same images through Qt's reader alone (slow:
//                                             the hostile ones take seconds to minutes each)
//
// Each image is decoded in a process of its own, so that each peak is its own. Run it on an
// idle machine: the times are those of one thread.

#include "app/BrandingImageDecoder.h"
#include "platform/ProcessMemory.h"
#include "platform/ThreadCpuClock.h"
#include "tests/support/HostileImages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace HostileImages;

namespace {

struct Sample
{
    const char* name;
    std::function<QByteArray()> make;
};

std::vector<Sample> samples()
{
    const QSize largest(BrandingImageDecoder::kMaximumSide, BrandingImageDecoder::kMaximumSide);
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
        { "jpeg, 49 empty scans (within bound)", [] { return emptyScanJpeg(BrandingImageDecoder::kMaximumJpegScans - 1, false); } },
        { "jpeg, progressive 1024 noise", [=] { return encoded(noise(largest), "jpeg", true); } },
        { "jpeg, baseline 1024 noise", [=] { return encoded(noise(largest), "jpeg"); } },
        { "png, 1024 16-bit rgba", [=] { return encoded(picture(largest, true).convertToFormat(QImage::Format_RGBA64), "png"); } },
        { "png, 1024 noise", [=] { return encoded(noise(largest), "png"); } },
        { "gif, 700 x 700 plainly coded", [] { return plainGif(QSize(700, 700)); } },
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

// Decodes the image in `file` in this process and prints the rest of its line: what it cost
// and what came out.
int decodeFile(const QString& file, bool qtAlone)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = input.readAll();
    input.close();
    const std::int64_t peakBefore = ProcessMemory::peakResidentBytes();
    QElapsedTimer wall;
    wall.start();
    const std::int64_t cpuBefore = ThreadCpuClock::nowNs();
    const QImage image = qtAlone ? decodeWithQt(bytes) : BrandingImageDecoder::decode(bytes);
    const double cpuMs = double(ThreadCpuClock::nowNs() - cpuBefore) / 1e6;
    const qint64 wallMs = wall.elapsed();
    const double peakMiB = double(ProcessMemory::peakResidentBytes() - peakBefore) / (1024.0 * 1024.0);
    const QString outcome = image.isNull()
        ? QStringLiteral("refused")
        : QStringLiteral("%1 x %2, %3 text keys").arg(image.width()).arg(image.height()).arg(image.textKeys().size());
    std::printf("%8lld ms %8.0f ms %8.1f MiB   %s\n", static_cast<long long>(wallMs), cpuMs, peakMiB, qPrintable(outcome));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool qtAlone = arguments.contains(QStringLiteral("--qt"));
    const qsizetype fileArgument = arguments.indexOf(QStringLiteral("--decode"));
    if (fileArgument >= 0)
        return decodeFile(arguments.value(fileArgument + 1), qtAlone);

    std::printf("%s\n%-40s %11s %11s %11s %12s   %s\n", qtAlone ? "Qt's reader alone" : "The branding's decoder",
        "image", "size", "wall", "CPU", "peak added", "result");
    QTemporaryDir folder;
    for (const Sample& sample : samples()) {
        // Made here, decoded in a process of its own: making it costs memory too.
        const QString file = folder.filePath(QStringLiteral("image"));
        QFile output(file);
        output.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray bytes = sample.make();
        output.write(bytes);
        output.close();
        std::printf("%-40s %9lld B ", sample.name, static_cast<long long>(bytes.size()));
        std::fflush(stdout);
        QStringList childArguments { QStringLiteral("--decode"), file };
        if (qtAlone)
            childArguments << QStringLiteral("--qt");
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(app.applicationFilePath(), childArguments);
        child.waitForFinished(-1);
    }
    return 0;
}
