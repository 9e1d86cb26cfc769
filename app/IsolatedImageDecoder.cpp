#include "app/IsolatedImageDecoder.h"

#include "app/imagedecoder/DecodedImageMessage.h"
#include "app/imagedecoder/ImageDecoderBounds.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace {

// The child's complaint is one line of Qt's message; more is not read.
constexpr qsizetype kMaximumComplaintBytes = 1024;
// How often the watch looks at the child within its idle time.
constexpr int kLooksPerIdleTime = 10;

} // namespace

IsolatedImageDecoder::Limits IsolatedImageDecoder::defaultLimits()
{
    // The dearest image within the decoder's bounds seen so far, a 3 MiB arithmetic-coded
    // progressive CMYK JPEG of 1024 x 1024 pixels in 50 scans, takes about 0.8 s of a
    // processor; most take under 0.2 s.
    constexpr int kProcessorSeconds = 2;
    // The child runs in under 4 MiB of its own and decodes the dearest images within the
    // bounds (that JPEG, a 1024 x 1024 PNG of 16-bit channels, a 3 MiB BMP) in 24 MiB. Below
    // Qt's own bound on one image's pixels (128 MiB).
    constexpr qint64 kMemoryBytes = qint64(96) * 1024 * 1024;
    // A working child moves bytes all the time: it reads its image, and writes the picture as
    // soon as it is decoded, which takes well under the processor limit. One that moves none
    // for this long waits for something that will not come, and holds up the images after it.
    constexpr int kIdleMs = 5000;
    // A child that drips a byte now and then never goes idle; no image takes this long.
    constexpr int kOverallMs = 30000;
    return { ChildProcessLimits(kProcessorSeconds, kMemoryBytes), kIdleMs, kOverallMs };
}

IsolatedImageDecoder::Program IsolatedImageDecoder::defaultProgram()
{
    return { QCoreApplication::applicationDirPath() + QStringLiteral("/palvento-image-decoder"), {} };
}

bool IsolatedImageDecoder::causedByTheBytes(Outcome outcome)
{
    return outcome != Outcome::Stopped && outcome != Outcome::Unavailable;
}

QString IsolatedImageDecoder::reasonText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Picture:
        return QStringLiteral("decoded");
    case Outcome::NotAPicture:
        return QStringLiteral("not a raster image the provider takes");
    case Outcome::Crashed:
        return QStringLiteral("its decoding ended abnormally");
    case Outcome::WroteNoPicture:
        return QStringLiteral("its decoder wrote no picture");
    case Outcome::Stopped:
        return QStringLiteral("its decoding was stopped");
    case Outcome::Unavailable:
        return QStringLiteral("the image decoder cannot be started");
    }
    return {};
}

IsolatedImageDecoder::IsolatedImageDecoder(QObject* parent)
    : IsolatedImageDecoder(defaultProgram(), defaultLimits(), parent)
{
}

IsolatedImageDecoder::IsolatedImageDecoder(Program program, Limits limits, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_limits(limits)
{
    m_watch.setInterval(watchIntervalMs());
    connect(&m_watch, &QTimer::timeout, this, &IsolatedImageDecoder::watchChild);
}

IsolatedImageDecoder::~IsolatedImageDecoder()
{
    m_queue.clear();
    if (!m_child)
        return;
    // Nothing more is reported; a killed child ends at once, so reaping it takes no time.
    m_child->disconnect(this);
    m_child->kill();
    m_child->waitForFinished(1000);
}

void IsolatedImageDecoder::decode(const QString& key, const QByteArray& bytes)
{
    m_queue.append({ key, bytes });
    // Started from the event loop, so that no report comes before this returns.
    QMetaObject::invokeMethod(this, &IsolatedImageDecoder::startNext, Qt::QueuedConnection);
}

bool IsolatedImageDecoder::cancel(const QString& key)
{
    const auto job = std::find_if(m_queue.begin(), m_queue.end(), [&key](const Job& queued) { return queued.key == key; });
    if (job == m_queue.end())
        return false;
    m_queue.erase(job);
    return true;
}

void IsolatedImageDecoder::startNext()
{
    while (!m_child && !m_queue.isEmpty()) {
        const Job job = m_queue.takeFirst();
        if (job.bytes.size() > ImageDecoderBounds::kMaximumInputBytes)
            reportLater(job.key, Outcome::NotAPicture);
        else if (!start(job))
            reportLater(job.key, Outcome::Unavailable);
    }
}

bool IsolatedImageDecoder::start(const Job& job)
{
    if (!QFileInfo(m_program.path).isExecutable()) {
        logUnavailableOnce();
        return false;
    }
    m_key = job.key;
    m_header.clear();
    m_image = QImage();
    m_pixelBytesRead = 0;
    m_complaint.clear();
    m_stop = Stop::None;
    m_looks = 0;
    m_idleLooks = 0;
    m_moved = false;
    m_child = new QProcess(this);
    m_child->setProgram(m_program.path);
    m_child->setArguments(m_program.arguments);
    m_limits.process.applyTo(*m_child);
    connect(m_child, &QProcess::readyReadStandardOutput, this, &IsolatedImageDecoder::readPicture);
    connect(m_child, &QProcess::readyReadStandardError, this, &IsolatedImageDecoder::readComplaint);
    connect(m_child, &QProcess::bytesWritten, this, [this] { m_moved = true; });
    connect(m_child, &QProcess::finished, this, &IsolatedImageDecoder::onChildFinished);
    // Queued: a child that cannot start may say so inside start(), before it has been fed.
    connect(m_child, &QProcess::errorOccurred, this, &IsolatedImageDecoder::onChildError, Qt::QueuedConnection);
    m_child->start();
    // Taken in by the child as it reads; a child that ends early leaves the rest unwritten.
    m_child->write(job.bytes);
    m_child->closeWriteChannel();
    m_watch.start();
    return true;
}

void IsolatedImageDecoder::readPicture()
{
    m_child->setReadChannel(QProcess::StandardOutput);
    while (m_stop == Stop::None && m_child->bytesAvailable() > 0) {
        m_moved = true;
        if (m_header.size() < DecodedImageMessage::kHeaderBytes) {
            m_header += m_child->read(DecodedImageMessage::kHeaderBytes - m_header.size());
            if (m_header.size() < DecodedImageMessage::kHeaderBytes)
                continue;
            const QSize size = DecodedImageMessage::sizeIn(m_header);
            if (size.isValid())
                m_image = QImage(size, DecodedImageMessage::kFormat);
            if (m_image.isNull())
                stopChild(Stop::WroteNoPicture);
            continue;
        }
        // The pixels go straight into the image: nothing else of the child's is kept.
        const qint64 room = DecodedImageMessage::pixelBytes(m_image.size()) - m_pixelBytesRead;
        if (room == 0) {
            stopChild(Stop::WroteNoPicture);
            break;
        }
        const qint64 read = m_child->read(reinterpret_cast<char*>(m_image.bits()) + m_pixelBytesRead, room);
        if (read <= 0)
            break;
        m_pixelBytesRead += read;
    }
}

void IsolatedImageDecoder::readComplaint()
{
    // Read out whatever comes, so that neither the child nor QProcess's buffer holds it; kept
    // only up to the bound.
    const QByteArray text = m_child->readAllStandardError();
    m_moved = m_moved || !text.isEmpty();
    m_complaint += text.left(kMaximumComplaintBytes - m_complaint.size());
}

bool IsolatedImageDecoder::pictureComplete() const
{
    return !m_image.isNull() && m_pixelBytesRead == DecodedImageMessage::pixelBytes(m_image.size());
}

void IsolatedImageDecoder::watchChild()
{
    ++m_looks;
    m_idleLooks = std::exchange(m_moved, false) ? 0 : m_idleLooks + 1;
    // A child that has written its whole picture is held to the same bounds: it moves no byte
    // after it, so one that does not end is stopped at the idle time.
    const bool overall = qint64(m_looks) * m_watch.interval() >= m_limits.overallMs;
    if (!overall && m_idleLooks < kLooksPerIdleTime)
        return;
    if (!takeInWaitingBytes())
        return;
    // What waited for this process moved after all.
    if (!overall && std::exchange(m_moved, false)) {
        m_idleLooks = 0;
        return;
    }
    stopChild(overall ? Stop::Overall : Stop::Idle);
}

bool IsolatedImageDecoder::takeInWaitingBytes()
{
    // The child's output may have waited for this process: a look and the output that came
    // before it can fall in one pass of the event loop, the look first, and this process may
    // have been held for a while before that pass. waitForReadyRead(0) reads what is there at
    // once and reports it (readPicture, readComplaint); a child that has ended leaves no more
    // than its pipes hold, so a second pass finds them at their end and reports the child's
    // end, which ends this decode and may start the next. Two passes at most, so that a child
    // that goes on writing cannot keep this process here.
    const QProcess* child = m_child;
    for (int pass = 0; pass < 2 && m_child == child; ++pass) {
        if (!m_child->waitForReadyRead(0))
            break;
    }
    // The process object of an ended decode is deleted only later, from the event loop, so a
    // new one never has its address.
    return m_child == child;
}

void IsolatedImageDecoder::stopChild(Stop reason)
{
    if (!m_child || m_stop != Stop::None)
        return;
    m_stop = reason;
    m_watch.stop();
    m_child->kill();
}

void IsolatedImageDecoder::onChildFinished(int exitCode, QProcess::ExitStatus status)
{
    readPicture();
    readComplaint();
    relayComplaint();
    const Outcome outcome = outcomeOf(exitCode, status);
    logFailure(outcome);
    finish(outcome == Outcome::Picture ? m_image : QImage(), outcome);
}

void IsolatedImageDecoder::onChildError(QProcess::ProcessError error)
{
    // Other errors end in finished() as well.
    if (error != QProcess::FailedToStart || sender() != m_child)
        return;
    logUnavailableOnce();
    finish(QImage(), Outcome::Unavailable);
}

IsolatedImageDecoder::Outcome IsolatedImageDecoder::outcomeOf(int exitCode, QProcess::ExitStatus status) const
{
    switch (m_stop) {
    case Stop::Idle:
    case Stop::Overall:
        return Outcome::Stopped;
    case Stop::WroteNoPicture:
        return Outcome::WroteNoPicture;
    case Stop::None:
        break;
    }
    if (status == QProcess::CrashExit)
        return Outcome::Crashed;
    if (exitCode != 0)
        return Outcome::NotAPicture;
    return pictureComplete() ? Outcome::Picture : Outcome::WroteNoPicture;
}

void IsolatedImageDecoder::logFailure(Outcome outcome) const
{
    if (m_stop == Stop::Idle)
        qWarning() << "Branding image decoder: stopped after" << m_limits.idleMs
                   << "ms without reading or writing a byte; the image is not shown";
    else if (m_stop == Stop::Overall)
        qWarning() << "Branding image decoder: stopped after" << m_limits.overallMs
                   << "ms, not done by then; the image is not shown";
    else if (outcome == Outcome::WroteNoPicture)
        qWarning() << "Branding image decoder: wrote no picture as it should; the image is not shown";
    else if (outcome == Outcome::Crashed)
        qWarning() << "Branding image decoder: ended abnormally (a limit on its processor time or memory, or a "
                      "fault); the image is not shown";
    // Otherwise the bytes were no picture, which the decoder's user tells where it matters.
}

void IsolatedImageDecoder::relayComplaint() const
{
    // Its first line, or as much of it as was kept.
    const qsizetype lineEnd = m_complaint.indexOf('\n');
    QString line = QString::fromUtf8(lineEnd < 0 ? m_complaint : m_complaint.left(lineEnd));
    line.removeIf([](QChar character) { return !character.isPrint(); });
    if (!line.isEmpty())
        qWarning().noquote() << "Branding image decoder:" << line;
}

void IsolatedImageDecoder::logUnavailableOnce()
{
    if (m_unavailableLogged)
        return;
    m_unavailableLogged = true;
    qWarning() << "Branding images are not shown: the image decoder" << m_program.path << "cannot be started";
}

void IsolatedImageDecoder::finish(const QImage& image, Outcome outcome)
{
    m_watch.stop();
    m_child->disconnect(this);
    m_child->deleteLater();
    m_child = nullptr;
    const QString key = m_key;
    startNext();
    emit decoded(key, image, outcome);
}

void IsolatedImageDecoder::reportLater(const QString& key, Outcome outcome)
{
    QMetaObject::invokeMethod(
        this, [this, key, outcome] { emit decoded(key, QImage(), outcome); }, Qt::QueuedConnection);
}

int IsolatedImageDecoder::watchIntervalMs() const
{
    return std::max(1, m_limits.idleMs / kLooksPerIdleTime);
}
