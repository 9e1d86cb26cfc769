#include "app/IsolatedImageDecoder.h"

#include "app/imagedecoder/BrandingImageDecoder.h"
#include "app/imagedecoder/DecodedImageMessage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>

namespace {

// The child's complaint is one line of Qt's message; more is not read.
constexpr qsizetype kMaximumComplaintBytes = 1024;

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
    // A child that waits instead of working holds up the images after it.
    constexpr int kIdleMs = 5000;
    constexpr int kOverallMs = 30000;
    return { ChildProcessLimits(kProcessorSeconds, kMemoryBytes), kIdleMs, kOverallMs };
}

IsolatedImageDecoder::Program IsolatedImageDecoder::defaultProgram()
{
    return { QCoreApplication::applicationDirPath() + QStringLiteral("/palvento-image-decoder"), {} };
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
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stopChild(Stop::Deadline); });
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

void IsolatedImageDecoder::startNext()
{
    while (!m_child && !m_queue.isEmpty()) {
        const Job job = m_queue.takeFirst();
        if (job.bytes.size() > BrandingImageDecoder::kMaximumInputBytes || !start(job))
            reportLater(job.key);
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
    m_child = new QProcess(this);
    m_child->setProgram(m_program.path);
    m_child->setArguments(m_program.arguments);
    m_limits.process.applyTo(*m_child);
    connect(m_child, &QProcess::readyReadStandardOutput, this, &IsolatedImageDecoder::readPicture);
    connect(m_child, &QProcess::readyReadStandardError, this, &IsolatedImageDecoder::readComplaint);
    connect(m_child, &QProcess::finished, this, &IsolatedImageDecoder::onChildFinished);
    // Queued: a child that cannot start may say so inside start(), before it has been fed.
    connect(m_child, &QProcess::errorOccurred, this, &IsolatedImageDecoder::onChildError, Qt::QueuedConnection);
    m_child->start();
    // Taken in by the child as it reads; a child that ends early leaves the rest unwritten.
    m_child->write(job.bytes);
    m_child->closeWriteChannel();
    m_deadline.start(m_limits.idleMs);
    return true;
}

void IsolatedImageDecoder::readPicture()
{
    m_child->setReadChannel(QProcess::StandardOutput);
    while (m_stop == Stop::None && m_child->bytesAvailable() > 0) {
        if (m_header.size() < DecodedImageMessage::kHeaderBytes) {
            m_header += m_child->read(DecodedImageMessage::kHeaderBytes - m_header.size());
            if (m_header.size() < DecodedImageMessage::kHeaderBytes)
                continue;
            const QSize size = DecodedImageMessage::sizeIn(m_header);
            if (size.isValid())
                m_image = QImage(size, DecodedImageMessage::kFormat);
            if (m_image.isNull())
                stopChild(Stop::NotAPicture);
            continue;
        }
        // The pixels go straight into the image: nothing else of the child's is kept.
        const qint64 room = DecodedImageMessage::pixelBytes(m_image.size()) - m_pixelBytesRead;
        if (room == 0) {
            stopChild(Stop::NotAPicture);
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
    // Read out whatever comes, so that the child never waits on a full pipe; kept only up to
    // the bound.
    const QByteArray text = m_child->readAllStandardError();
    m_complaint += text.left(kMaximumComplaintBytes - m_complaint.size());
}

void IsolatedImageDecoder::stopChild(Stop reason)
{
    if (!m_child || m_stop != Stop::None)
        return;
    m_stop = reason;
    m_child->kill();
}

void IsolatedImageDecoder::onChildFinished(int exitCode, QProcess::ExitStatus status)
{
    readPicture();
    readComplaint();
    relayComplaint();
    const bool complete = m_stop == Stop::None && status == QProcess::NormalExit && exitCode == 0
        && !m_image.isNull() && m_pixelBytesRead == DecodedImageMessage::pixelBytes(m_image.size());
    if (!complete)
        logFailure(exitCode, status);
    finish(complete ? m_image : QImage());
}

void IsolatedImageDecoder::onChildError(QProcess::ProcessError error)
{
    // Other errors end in finished() as well.
    if (error != QProcess::FailedToStart || sender() != m_child)
        return;
    logUnavailableOnce();
    finish(QImage());
}

void IsolatedImageDecoder::logFailure(int exitCode, QProcess::ExitStatus status) const
{
    if (m_stop == Stop::Deadline)
        qWarning() << "Branding image decoder: stopped after" << m_limits.idleMs << "ms; the image is not shown";
    else if (m_stop == Stop::NotAPicture || (status == QProcess::NormalExit && exitCode == 0))
        qWarning() << "Branding image decoder: wrote no picture as it should; the image is not shown";
    else if (status == QProcess::CrashExit)
        qWarning() << "Branding image decoder: ended abnormally (a limit on its processor time or memory, or a "
                      "fault); the image is not shown";
    // Otherwise the bytes were no picture, which the decoder's user tells where it matters.
}

void IsolatedImageDecoder::relayComplaint() const
{
    QString line = QString::fromUtf8(m_complaint.left(m_complaint.indexOf('\n')));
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

void IsolatedImageDecoder::finish(const QImage& image)
{
    m_deadline.stop();
    m_child->disconnect(this);
    m_child->deleteLater();
    m_child = nullptr;
    const QString key = m_key;
    startNext();
    emit decoded(key, image);
}

void IsolatedImageDecoder::reportLater(const QString& key)
{
    QMetaObject::invokeMethod(this, [this, key] { emit decoded(key, QImage()); }, Qt::QueuedConnection);
}
