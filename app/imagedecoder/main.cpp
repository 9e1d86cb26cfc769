// The image decoder program: reads the bytes of one branded image from its standard input,
// decodes them with BrandingImageDecoder and writes the picture to its standard output as a
// DecodedImageMessage; exits with 1, writing nothing, when the bytes are no picture the
// branding may show. The application starts it for each image, under limits of processor
// time, memory and duration, so that an image that costs more than its checks foresee ends in
// a failed decode instead of holding the application.
//
// Qt's readers tell of damaged images through Qt's messages: the first of them goes to the
// standard error output, on one line, for the application to put in its log; the rest are
// dropped, as is any image text.

#include "app/imagedecoder/BrandingImageDecoder.h"
#include "app/imagedecoder/DecodedImageMessage.h"
#include "app/imagedecoder/ImageDecoderBounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

#include <cstdio>

namespace {

constexpr qsizetype kMaximumMessageBytes = 300;
// As much as a pipe holds.
constexpr qint64 kPieceBytes = 64 * 1024;
// Qt's conversions need little stack.
constexpr uint kPoolThreadStackBytes = 256 * 1024;

void firstMessageToStandardError(QtMsgType, const QMessageLogContext&, const QString& message)
{
    static bool written = false;
    if (written)
        return;
    written = true;
    QByteArray line = message.simplified().toUtf8().left(kMaximumMessageBytes);
    line.append('\n');
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// The whole standard input, or nothing when it holds more than an image may. A pipe gives
// what has arrived so far at each read; an empty read is its end.
QByteArray standardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QByteArray bytes;
    while (bytes.size() <= ImageDecoderBounds::kMaximumInputBytes) {
        const QByteArray piece = input.read(kPieceBytes);
        if (piece.isEmpty())
            return bytes;
        bytes += piece;
    }
    return {};
}

// Qt converts large images on the threads of its global pool, one for each processor by
// default, each with a stack of several megabytes. Those stacks count against the memory limit
// the program runs under, and a pool thread that cannot start leaves its conversion waiting
// for good. One small thread does the work.
void keepThreadsSmall()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setStackSize(kPoolThreadStackBytes);
}

bool writeStandardOutput(const QByteArray& bytes)
{
    QFile output;
    return output.open(stdout, QIODevice::WriteOnly) && output.write(bytes) == bytes.size() && output.flush();
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(firstMessageToStandardError);
    // Qt finds its image format plugins (GIF, JPEG, ICO) through the application object.
    QCoreApplication application(argc, argv);
    keepThreadsSmall();
    const QByteArray message = DecodedImageMessage::of(BrandingImageDecoder::decode(standardInput()));
    if (message.isEmpty())
        return 1;
    return writeStandardOutput(message) ? 0 : 1;
}
