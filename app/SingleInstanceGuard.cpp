#include "app/SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const QString GuardKey = QStringLiteral("palvento-9f3b2c61-4e8a-4d17-a5c2-7b0e6d19f8a4");
const QString ServerName = QStringLiteral("corvane-5d0c7a3e-9b41-4f6a-8e27-c1b3f0d94a62");

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;
constexpr int kLiveServerProbeMs = 500;
// A message is one program path and a line feed. A peer that sends more than this without a
// line feed is not one of ours; it is dropped instead of buffering without end.
constexpr qint64 kMaxLineLength = 64 * 1024;

QString userId()
{
    return QString::number(::getuid());
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key, const QString& folder, const QString& serverName)
    : m_key(key + QLatin1Char('-') + userId())
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder)
{
    if (!m_folder.isEmpty()) {
        m_lockFilePath = m_folder + QLatin1Char('/') + generateKeyHash(m_key, QStringLiteral("_memLockKey")) + ".lock";
        m_serverPath = m_folder + QLatin1Char('/') + serverName + QLatin1Char('-') + userId();
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
    // The server closes (and removes its socket file) with m_server; the sockets it accepted
    // are its children and go with it.
}

QString SingleInstanceGuard::generateKeyHash(const QString& key, const QString& salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

bool SingleInstanceGuard::createPrimary()
{
    if (m_lockFd >= 0)
        return true;
    m_lockFailed = false;
    if (m_lockFilePath.isEmpty()) {
        qCritical() << "SingleInstanceGuard: no runtime folder for the instance lock";
        m_lockFailed = true;
        return false;
    }

    // The file is never removed: a process that opened it just before a removal would lock the
    // old file while the next start creates and locks a new one, and both would run.
    const QByteArray path = QFile::encodeName(m_lockFilePath);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCritical() << "SingleInstanceGuard: cannot open the instance lock" << m_lockFilePath << ":"
                    << std::strerror(errno);
        m_lockFailed = true;
        return false;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        qCritical() << "SingleInstanceGuard: cannot take the instance lock" << m_lockFilePath << ":"
                    << std::strerror(error);
        m_lockFailed = true;
        return false;
    }
    m_lockFd = fd;
    return true;
}

void SingleInstanceGuard::release()
{
    if (m_lockFd < 0)
        return;
    // Closing the only descriptor of the open file drops the lock.
    ::close(m_lockFd);
    m_lockFd = -1;
}

void SingleInstanceGuard::sendMessageToPrimaryInstance(int argc, char** argv)
{
    if (m_serverPath.isEmpty())
        return;
    QLocalSocket socket;
    socket.connectToServer(m_serverPath, QIODevice::ReadWrite);
    if (socket.waitForConnected(kConnectTimeoutMs) && socket.state() == QLocalSocket::ConnectedState) {
        QString message = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
        message += QLatin1Char('\n');
        socket.write(message.toUtf8());
        socket.waitForBytesWritten(kWriteTimeoutMs);
        socket.flush();
    }
    socket.close();
}

bool SingleInstanceGuard::startServer()
{
    if (m_serverPath.isEmpty()) {
        qWarning() << "SingleInstanceGuard: no runtime folder; later starts cannot reach this instance";
        return false;
    }
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection,
            Qt::UniqueConnection);

    // We hold the lock, so a socket file that is still there was left by a primary that died
    // without cleaning up (SIGKILL, a crash). Listening on it would fail, and every later start
    // would wait in vain; remove it, but never take the name from a server that still answers.
    if (QFile::exists(m_serverPath)) {
        QLocalSocket probe;
        probe.connectToServer(m_serverPath);
        if (probe.waitForConnected(kLiveServerProbeMs)) {
            probe.abort();
            qWarning() << "SingleInstanceGuard: another server answers on" << m_serverPath;
        } else {
            QLocalServer::removeServer(m_serverPath);
        }
    }

    if (!m_server.listen(m_serverPath)) {
        qWarning() << "SingleInstanceGuard: cannot listen on" << m_serverPath << ":" << m_server.errorString();
        return false;
    }
    return true;
}

void SingleInstanceGuard::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, &SingleInstanceGuard::onSocketHasData);
        // A sender closes right after its line: free the socket then, so a long run with many
        // second starts does not pile up dead connections.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readFromSocket(socket);
        // A sender that was already gone when we took it emits no disconnected() any more.
        if (socket->state() == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    }
}

void SingleInstanceGuard::onSocketHasData()
{
    readFromSocket(qobject_cast<QLocalSocket*>(sender()));
}

void SingleInstanceGuard::readFromSocket(QLocalSocket* socket)
{
    if (!socket)
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLineLength) {
            qWarning() << "SingleInstanceGuard: dropping a connection that sent no line";
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine();
    emit messageFromSecondaryInstance(QString::fromUtf8(line));
}
