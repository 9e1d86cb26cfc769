#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// The product's fixed guard key, given by main() to the guard.
extern const QString GuardKey;
// Name under which the primary instance listens for messages from later starts. The socket
// itself is a file in the user's runtime folder, named from this text and the user id.
extern const QString ServerName;

// Keeps one running copy of the application per user. The first process to take the lock is the
// primary instance; a later process finds the lock taken, may pass the primary one line of text
// over a local socket and ends.
//
// The lock is an exclusive flock() on a file in the user's runtime folder (XDG_RUNTIME_DIR,
// private to the user). The kernel drops it when its holder ends in any way, including SIGKILL
// or a crash, so a dead instance can never keep the next start from becoming primary, and no
// stale state is left to clean up. The file descriptor is close-on-exec, so programs started
// from the application (a browser opened for a link) do not inherit the lock.
//
// The lock file and the socket carry the user's id in their names and live in the user's own
// runtime folder; tests pass a folder and a key of their own so parallel runs never meet.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // key: the product's fixed guard key; the user's id is added to it. folder: where the lock
    // file and the socket live; empty for the user's runtime folder. serverName: the base of the
    // socket's file name.
    explicit SingleInstanceGuard(const QString& key, const QString& folder = QString(),
                                 const QString& serverName = ServerName);
    ~SingleInstanceGuard() override;

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // SHA-1 of the UTF-8 bytes of key followed by those of salt, as 40 lower-case hex digits.
    static QString generateKeyHash(const QString& key, const QString& salt);

    // True when this process now holds the lock and is the primary instance. False when another
    // process holds it, or when the lock could not be made at all (lockFailed() tells which).
    bool createPrimary();
    // True after a createPrimary() that failed for a reason other than another holder (no
    // runtime folder, a file that cannot be opened); the reason has been logged.
    bool lockFailed() const { return m_lockFailed; }
    // Gives the lock up; called by the destructor.
    void release();

    // Sends argv[0] and a line feed to the primary instance (waits at most 5000 ms for the
    // connection and as long for the write).
    void sendMessageToPrimaryInstance(int argc, char** argv);
    // Listens for messages. A socket file left behind by a primary that died is removed first,
    // unless a live server still answers on it. A failure is logged; the primary then runs
    // without the message channel.
    bool startServer();

    QString lockFilePath() const { return m_lockFilePath; }
    QString serverPath() const { return m_serverPath; }

signals:
    // One line received from a later start, with its line feed.
    void messageFromSecondaryInstance(QString msg);

private slots:
    void onNewConnection();
    void onSocketHasData();

private:
    void readFromSocket(QLocalSocket* socket);

    QString m_key;
    QString m_folder;
    QString m_lockFilePath;
    QString m_serverPath;
    int m_lockFd = -1;
    bool m_lockFailed = false;
    QLocalServer m_server;
};
