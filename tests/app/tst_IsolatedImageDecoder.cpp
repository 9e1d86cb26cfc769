// Decoding branded images in a child process: the real image decoder program refuses hostile
// images without this process's memory growing and draws ordinary ones, the largest among them,
// within the application's limits; and a decoder that an image has made spin, grow, wait, write
// too much or linger after its picture (a stand-in program, as no image reaches that past the
// real program's checks) ends as a failed decode, by the kernel's limits, its idle time or
// overall bound or the bound on what is read, while the decodes after it go on; one that waits
// for this process while this process is held does not, nor one that has ended before this
// process learnt of it. Quitting kills a decode under way instead of waiting.

#include "app/BrandingImageProvider.h"
#include "app/IsolatedImageDecoder.h"
#include "support/HostileImages.h"
#include "support/MemoryGrowth.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace HostileImages;

namespace {

// Decodes every image given, in order, and keeps what came out.
class Decodes
{
public:
    explicit Decodes(IsolatedImageDecoder& decoder)
        : m_decoder(decoder)
        , m_spy(&decoder, &IsolatedImageDecoder::decoded)
    {
    }

    void add(const QString& key, const QByteArray& bytes)
    {
        m_decoder.decode(key, bytes);
        ++m_asked;
    }
    // Whether every decode asked has ended within the timeout.
    bool waitForAll(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (m_spy.size() < m_asked && clock.elapsed() < timeoutMs)
            m_spy.wait(100);
        return m_spy.size() == m_asked;
    }
    QImage image(const QString& key) const { return report(key).value(1).value<QImage>(); }
    IsolatedImageDecoder::Outcome outcome(const QString& key) const
    {
        return report(key).value(2).value<IsolatedImageDecoder::Outcome>();
    }
    QStringList keys() const
    {
        QStringList keys;
        for (const QList<QVariant>& report : m_spy)
            keys << report.at(0).toString();
        return keys;
    }

private:
    QList<QVariant> report(const QString& key) const
    {
        for (const QList<QVariant>& report : m_spy) {
            if (report.at(0).toString() == key)
                return report;
        }
        return {};
    }

    IsolatedImageDecoder& m_decoder;
    QSignalSpy m_spy;
    int m_asked = 0;
};

IsolatedImageDecoder::Program standIn(const QStringList& arguments = {})
{
    return { QStringLiteral(PALVENTO_DECODER_STANDIN), arguments };
}

IsolatedImageDecoder::Limits limits(int processorSeconds, qint64 memoryMiB, int idleMs, int overallMs)
{
    return { ChildProcessLimits(processorSeconds, memoryMiB * 1024 * 1024), idleMs, overallMs };
}

QImage redPixel()
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    return pixel;
}

// Asks for a decode whose child waits for the file `go`, moving nothing, before it writes its
// picture; returns that child once it has been started and fed (null when that takes more than
// 30 s).
const QProcess* startAwaiting(IsolatedImageDecoder& decoder, Decodes& decodes, const QString& key, const QString& go)
{
    decodes.add(key, "await " + go.toUtf8());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const auto* child = decoder.findChild<QProcess*>();
        if (child && child->state() == QProcess::Running && child->bytesToWrite() == 0)
            return child;
    }
    return nullptr;
}

// Whether the process has ended (a zombie not yet reaped, as no one has been told of its end)
// within the timeout, waiting without processing events.
bool waitUntilEnded(qint64 pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) state ...": the name may hold anything, the state follows its last ')'.
        const QByteArray fields = stat.readAll();
        if (fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z")
            return true;
        QThread::msleep(5);
    }
    return false;
}

// The pixels of a picture, as they are compared.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class IsolatedImageDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileImagesAreRefused_data();
    void hostileImagesAreRefused();
    void ordinaryImagesAreDrawn_data();
    void ordinaryImagesAreDrawn();
    void readersComplaintIsLoggedOnce();
    void limitsEndADecode_data();
    void limitsEndADecode();
    void heldProgramGetsItsPicture();
    void holdCountsAsOneLook();
    void endedChildIsNotKilled();
    void complaintsAreBounded();
    void cancelledDecodesDoNotRun();
    void quittingKillsAHeldDecode();
    void missingDecoderIsLoggedOnce();
};

void IsolatedImageDecoderTest::hostileImagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The size of the picture that comes out, or an invalid size when the image is refused.
    QTest::addColumn<QSize>("size");

    QTest::newRow("gif, second picture behind a graphic control extension")
        << gifHidingAPictureInAnExtension(0xf9, 1024 * 1024) << QSize();
    QTest::newRow("gif, second picture behind an application extension")
        << gifHidingAPictureInAnExtension(0xff, 1024 * 1024) << QSize();
    QTest::newRow("jpeg, 262,000 empty application segments") << jpegWithEmptyApplicationSegments(262000) << QSize();
    QTest::newRow("jpeg, 70000 empty scans") << emptyScanJpeg(70000, false) << QSize();
    QTest::newRow("gif, 1 MiB of ever longer codes") << gifWithLongCodes(1024 * 1024) << QSize();
    const QByteArray small = encoded(picture(QSize(32, 32)), "png");
    QTest::newRow("png, 32 zTXt") << withChunksAfterHeader(small, textChunks(32, 7900000, false)) << QSize(32, 32);
}

// Refused by the decoder program's own checks, not by its limits: quietly (a reader that tried
// and failed would say so); this process's memory stays as it was (what the child reads and
// refuses never comes here). A GIF on a screen larger than the bound is left to the decoder's own
// test: here the child's memory limit would refuse it as well, silently.
void IsolatedImageDecoderTest::hostileImagesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    MessageRecorder messages;
    IsolatedImageDecoder decoder;
    Decodes decodes(decoder);
    MemoryGrowth growth;
    decodes.add("image", bytes);
    QVERIFY(decodes.waitForAll(30000));
    // The bytes sent and a small picture, at most.
    QVERIFY2(growth.bytes() < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MiB").arg(growth.bytes() >> 20)));
    const QImage image = decodes.image("image");
    QCOMPARE(image.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(image.size(), size);
    QCOMPARE(messages.count("Branding image decoder"), 0);
}

void IsolatedImageDecoderTest::ordinaryImagesAreDrawn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QImage twoColours = picture(QSize(64, 48));
    QTest::newRow("bmp, top-down") << topDownBmp(twoColours) << twoColours;
    QTest::newRow("bmp, bottom-up") << encoded(twoColours, "bmp") << twoColours;
    QTest::newRow("png, half transparent") << encoded(picture(QSize(40, 30), true), "png") << picture(QSize(40, 30), true);
    // The dearest images within the bounds fit the application's limits.
    const QSize largest(1024, 1024);
    QTest::newRow("png, 1024 x 1024, 16 bits a channel")
        << encoded(picture(largest, true).convertToFormat(QImage::Format_RGBA64), "png") << picture(largest, true);
    const QByteArray progressive = encoded(noise(largest), "jpeg", true);
    QTest::newRow("jpeg, 1024 x 1024, progressive") << progressive << QImage::fromData(progressive);
    QTest::newRow("gif, 700 x 700 plainly coded") << plainGif(QSize(700, 700)) << [] {
        QImage black(700, 700, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }();
}

void IsolatedImageDecoderTest::ordinaryImagesAreDrawn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);

    IsolatedImageDecoder decoder;
    Decodes decodes(decoder);
    decodes.add("image", bytes);
    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(argb(decodes.image("image")), argb(expected));
}

// Qt's reader tells of a damaged image in the child; its line reaches this process's log once.
void IsolatedImageDecoderTest::readersComplaintIsLoggedOnce()
{
    MessageRecorder messages;
    QByteArray damaged = encoded(picture(QSize(30, 30)), "jpeg");
    // The scan names a component the frame does not have.
    damaged[damaged.indexOf("\xff\xda") + 5] = 9;
    IsolatedImageDecoder decoder;
    Decodes decodes(decoder);
    decodes.add("damaged", damaged);
    QVERIFY(decodes.waitForAll(30000));
    QVERIFY(decodes.image("damaged").isNull());
    QCOMPARE(messages.messages().filter("Invalid component ID 9").size(), 1);
    QCOMPARE(messages.count("Branding image decoder: Invalid component ID 9"), 1);
}

void IsolatedImageDecoderTest::limitsEndADecode_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("processorSeconds");
    QTest::addColumn<int>("memoryMiB");
    QTest::addColumn<int>("idleMs");
    QTest::addColumn<int>("overallMs");
    QTest::addColumn<IsolatedImageDecoder::Outcome>("outcome");
    // The start of the line that tells why the decode failed.
    QTest::addColumn<QString>("logged");

    using Outcome = IsolatedImageDecoder::Outcome;
    // Each limit alone is lower than what the command takes; the others leave it room.
    QTest::newRow("processor time") << QByteArray("spin 60") << 1 << 256 << 120000 << 120000 << Outcome::Crashed
                                    << "Branding image decoder: ended abnormally";
    QTest::newRow("memory") << QByteArray("allocate 1024") << 60 << 64 << 120000 << 120000 << Outcome::Crashed
                            << "Branding image decoder: ended abnormally";
    QTest::newRow("moving nothing") << QByteArray("hold /dev/null") << 60 << 256 << 500 << 120000 << Outcome::Stopped
                                    << "Branding image decoder: stopped after 500 ms without reading or writing";
    // A byte every 200 ms: never idle for 1000 ms.
    QTest::newRow("dripping") << QByteArray("drip 200") << 60 << 256 << 1000 << 3000 << Outcome::Stopped
                              << "Branding image decoder: stopped after 3000 ms, not done";
    QTest::newRow("more than a picture") << QByteArray("flood") << 60 << 256 << 120000 << 120000
                                         << Outcome::WroteNoPicture << "Branding image decoder: wrote no picture";
    // Its whole picture written, it moves nothing more and does not end.
    QTest::newRow("picture written, no end") << QByteArray("linger") << 60 << 256 << 500 << 120000 << Outcome::Stopped
                                             << "Branding image decoder: stopped after 500 ms without reading or writing";
}

// The decode fails and says why; the next decode, of a picture, goes on as ever.
void IsolatedImageDecoderTest::limitsEndADecode()
{
    QFETCH(QByteArray, command);
    QFETCH(int, processorSeconds);
    QFETCH(int, memoryMiB);
    QFETCH(int, idleMs);
    QFETCH(int, overallMs);
    QFETCH(IsolatedImageDecoder::Outcome, outcome);
    QFETCH(QString, logged);

    MessageRecorder messages;
    IsolatedImageDecoder decoder(standIn(), limits(processorSeconds, memoryMiB, idleMs, overallMs));
    Decodes decodes(decoder);
    MemoryGrowth growth;
    decodes.add("dear", command);
    decodes.add("next", "picture");
    QVERIFY(decodes.waitForAll(60000));
    QCOMPARE(decodes.keys(), QStringList({ "dear", "next" }));
    QVERIFY(decodes.image("dear").isNull());
    QCOMPARE(decodes.outcome("dear"), outcome);
    QCOMPARE(messages.count(logged), 1);
    QCOMPARE(argb(decodes.image("next")), redPixel());
    QCOMPARE(decodes.outcome("next"), IsolatedImageDecoder::Outcome::Picture);
    QVERIFY2(growth.bytes() < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MiB").arg(growth.bytes() >> 20)));
}

// The time limits bound the child, not this process. A picture larger than a pipe holds waits
// for this process to read it; this process, held (busy, stopped) for longer than the idle time
// while the child waits, still gets the picture.
void IsolatedImageDecoderTest::heldProgramGetsItsPicture()
{
    constexpr int kIdleMs = 1000;
    QTemporaryDir folder;
    const QString written = folder.filePath("written");
    IsolatedImageDecoder decoder(standIn(), limits(60, 256, kIdleMs, 60000));
    Decodes decodes(decoder);
    decodes.add("large", "large " + written.toUtf8());
    // Runs the event loop (the child is started and fed from there) until the child has written
    // its first bytes, and no longer.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(written) && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QVERIFY(QFileInfo::exists(written));
    // Held, processing no events, while the child waits to write the rest.
    QThread::msleep(kIdleMs * 5 / 2);

    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(decodes.outcome("large"), IsolatedImageDecoder::Outcome::Picture);
    const QImage image = decodes.image("large");
    QCOMPARE(image.size(), QSize(1024, 1024));
    QCOMPARE(image.pixel(1023, 1023), QColor(Qt::red).rgba());
}

// Time in which this process was held counts as a single look at the child, however long: a
// child at work that writes nothing meanwhile (here it waits for a file, as it would decode)
// is not stopped at the first look after a hold longer than the idle time and the overall
// bound, which spans many looks (one every tenth of the idle time). The child finishes its
// work only after that look.
void IsolatedImageDecoderTest::holdCountsAsOneLook()
{
    constexpr int kIdleMs = 1000;
    constexpr int kOverallMs = 2000;
    QTemporaryDir folder;
    const QString go = folder.filePath("go");
    IsolatedImageDecoder decoder(standIn(), limits(60, 256, kIdleMs, kOverallMs));
    Decodes decodes(decoder);
    QVERIFY(startAwaiting(decoder, decodes, "busy", go));
    // Held, processing no events, while the child works without writing.
    QThread::msleep(kOverallMs + kIdleMs);
    // The look that is due comes, then the child's work is done.
    QCoreApplication::processEvents();
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));

    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(decodes.outcome("busy"), IsolatedImageDecoder::Outcome::Picture);
    QCOMPARE(argb(decodes.image("busy")), redPixel());
}

// A child that has written its picture and ended is not killed at a bound while its end has not
// reached this process yet: the bytes waiting for this process are taken in first. Here this
// process is held, the child writes and ends meanwhile, and in the pass of the event loop that
// follows the look at the child comes before its output is read (the output came after the
// pass had looked for it), as a look falls at any time. The overall bound is reached at the
// first look, so that look judges the child.
void IsolatedImageDecoderTest::endedChildIsNotKilled()
{
    constexpr int kIdleMs = 20000;
    constexpr int kFirstLookMs = kIdleMs / 10;
    QTemporaryDir folder;
    const QString go = folder.filePath("go");
    IsolatedImageDecoder decoder(standIn(), limits(60, 256, kIdleMs, 1));
    Decodes decodes(decoder);
    const QProcess* child = startAwaiting(decoder, decodes, "ended", go);
    QVERIFY(child);
    const qint64 pid = child->processId();
    // The first look is due by the time this process runs again.
    QThread::msleep(kFirstLookMs * 5 / 4);
    bool ended = false;
    // Runs first in the next pass, after that pass has looked for output and found none.
    QMetaObject::invokeMethod(
        &decoder,
        [&] {
            QFile(go).open(QIODevice::WriteOnly);
            ended = waitUntilEnded(pid, 30000);
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QVERIFY(ended);

    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(decodes.outcome("ended"), IsolatedImageDecoder::Outcome::Picture);
    QCOMPARE(argb(decodes.image("ended")), redPixel());
}

// A child that writes an endless line to its error output is read out as it writes (it never
// waits on a full pipe, and QProcess keeps none of it), and no more than the bound of it is kept
// and logged.
void IsolatedImageDecoderTest::complaintsAreBounded()
{
    MessageRecorder messages;
    IsolatedImageDecoder decoder(standIn(), IsolatedImageDecoder::defaultLimits());
    Decodes decodes(decoder);
    MemoryGrowth growth;
    decodes.add("talkative", "complain");
    QVERIFY(decodes.waitForAll(30000));
    QCOMPARE(argb(decodes.image("talkative")), redPixel());
    const QStringList complaints = messages.messages().filter("Branding image decoder");
    QCOMPARE(complaints.size(), 1);
    QCOMPARE(complaints.first(), "Branding image decoder: " + QString(1024, 'y'));
    // 64 MiB went through.
    QVERIFY2(growth.bytes() < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MiB").arg(growth.bytes() >> 20)));
}

// A decode taken out of the queue before it started never runs; one under way is not taken out.
void IsolatedImageDecoderTest::cancelledDecodesDoNotRun()
{
    IsolatedImageDecoder decoder(standIn(), IsolatedImageDecoder::defaultLimits());
    Decodes decodes(decoder);
    decodes.add("first", "picture");
    decodes.add("second", "picture");
    decodes.add("third", "picture");
    // The first starts from the event loop.
    QCoreApplication::processEvents();
    QVERIFY(!decoder.cancel("first"));
    QVERIFY(decoder.cancel("second"));
    QVERIFY(!decoder.cancel("second"));
    QVERIFY(!decodes.waitForAll(2000));
    QCOMPARE(decodes.keys(), QStringList({ "first", "third" }));
}

// The application ends with its image provider: a decode under way is killed and reaped, not
// waited for, whatever its time limits.
void IsolatedImageDecoderTest::quittingKillsAHeldDecode()
{
    MessageRecorder messages;
    QTemporaryDir folder;
    const QString held = folder.filePath("held");
    auto provider = std::make_unique<BrandingImageProvider>(standIn(), limits(60, 256, 600000, 600000));
    QCOMPARE(provider->urlForIcon("data:image/png," + QString::fromLatin1(QByteArray("hold " + held.toUtf8()).toPercentEncoding())),
             QUrl());
    // The child has read its image and waits.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(held).size() > 0, 30000);
    QFile pidFile(held);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString process = "/proc/" + QString::fromLatin1(pidFile.readAll().trimmed());
    QVERIFY(QFileInfo::exists(process));

    QElapsedTimer clock;
    clock.start();
    provider.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QVERIFY2(!QFileInfo::exists(process), "the child is still there");
    // Not by QProcess's own destructor, which would wait for it.
    QCOMPARE(messages.count("QProcess: Destroyed while process"), 0);
}

void IsolatedImageDecoderTest::missingDecoderIsLoggedOnce()
{
    MessageRecorder messages;
    QTemporaryDir folder;
    IsolatedImageDecoder decoder({ folder.filePath("palvento-image-decoder"), {} }, IsolatedImageDecoder::defaultLimits());
    Decodes decodes(decoder);
    for (int i = 0; i < 3; ++i)
        decodes.add(QString::number(i), encoded(picture(QSize(8, 8)), "png"));
    QVERIFY(decodes.waitForAll(30000));
    for (int i = 0; i < 3; ++i)
        QVERIFY(decodes.image(QString::number(i)).isNull());
    QCOMPARE(messages.count("Branding images are not shown: the image decoder"), 1);
}

PALVENTO_TEST_MAIN_WITH_APPLICATION(IsolatedImageDecoderTest, QGuiApplication)
#include "tst_IsolatedImageDecoder.moc"
