#include "app/SingleInstanceGuard.h"

#include "platform/UserIdentity.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

const QString GuardKey = QStringLiteral("palvento-9f3b2c61-4e8a-4d17-a5c2-7b0e6d19f8a4");
const QString ServerName = QStringLiteral("corvane-5d0c7a3e-9b41-4f6a-8e27-c1b3f0d94a62");

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;
// A primary killed a moment ago may still hold the socket name while the kernel tears the
// process down, after its lock is already free: try the name again for a short while.
constexpr int kListenAttempts = 20;
constexpr int kListenRetryMs = 50;
// A message is one program path and a line feed. A peer that sends more than this without a
// line feed is not one of ours; it is dropped instead of buffering without end.
constexpr qint64 kMaxLineLength = 64 * 1024;

// The folder itself, whatever path names it (a symbolic link, a trailing "/.", two slashes):
// every start for one folder must derive the same socket name. Empty when it cannot be made.
QString canonicalFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return QFileInfo(folder).canonicalFilePath();
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key, const QString& dataFolder, const QString& serverName)
    : m_key(key + QLatin1Char('-') + UserIdentity::userId())
    , m_dataFolder(canonicalFolder(dataFolder.isEmpty()
                                       ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                       : dataFolder))
{
    if (!m_dataFolder.isEmpty()) {
        m_lockFilePath = m_dataFolder + QStringLiteral("/.")
            + generateKeyHash(m_key, QStringLiteral("_memLockKey")) + QStringLiteral(".lock");
        m_serverName = serverName + QLatin1Char('-')
            + generateKeyHash(m_key + QLatin1Char('\n') + m_dataFolder, QStringLiteral("_serverName"));
    }
    m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // The name first, then the lock: whoever takes the lock next finds the name free. The
    // sockets the server accepted are its children and go with it.
    m_server.close();
    release();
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
    m_lockFailed = false;
    if (m_lockFilePath.isEmpty()) {
        qCritical() << "SingleInstanceGuard: cannot make the application-data folder for the instance lock";
        m_lockFailed = true;
        return false;
    }
    switch (m_lock.tryLock(m_lockFilePath)) {
    case FileLock::Result::Acquired:
        return true;
    case FileLock::Result::HeldElsewhere:
        return false;
    case FileLock::Result::Failed:
        break;
    }
    qCritical() << "SingleInstanceGuard: cannot take the instance lock" << m_lockFilePath << ":"
                << m_lock.errorString();
    m_lockFailed = true;
    return false;
}

void SingleInstanceGuard::release()
{
    m_lock.unlock();
}

void SingleInstanceGuard::sendMessageToPrimaryInstance(int argc, char** argv)
{
    if (m_serverName.isEmpty())
        return;
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (socket.waitForConnected(kConnectTimeoutMs) && socket.state() == QLocalSocket::ConnectedState) {
        // Anybody may take a name in the abstract namespace: the program path goes only to a
        // server of our own user.
        if (!UserIdentity::peerIsSameUser(socket.socketDescriptor())) {
            qWarning() << "SingleInstanceGuard: the instance socket belongs to another user; nothing sent";
            socket.abort();
            return;
        }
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
    if (m_serverName.isEmpty()) {
        qWarning() << "SingleInstanceGuard: no application-data folder; later starts cannot reach this instance";
        return false;
    }
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection,
            Qt::UniqueConnection);

    // We hold the lock, so the name can only still be taken by a predecessor that is being
    // torn down (it frees the name with its last descriptor) or by a process that is not ours.
    for (int attempt = 1;; ++attempt) {
        if (m_server.listen(m_serverName))
            return true;
        if (m_server.serverError() != QAbstractSocket::AddressInUseError || attempt == kListenAttempts)
            break;
        QThread::msleep(kListenRetryMs);
    }
    qWarning() << "SingleInstanceGuard: cannot listen on" << m_serverName << ":" << m_server.errorString();
    return false;
}

void SingleInstanceGuard::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // The abstract namespace has no file permissions: another user's process can connect.
        if (!UserIdentity::peerIsSameUser(socket->socketDescriptor())) {
            qWarning() << "SingleInstanceGuard: refusing a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
