#pragma once

#include "platform/FileLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// The product's fixed guard key, given by main() to the guard.
extern const QString GuardKey;
// The base of the name under which the primary instance listens for messages from later
// starts; the guard adds a part derived from the user and the application-data folder.
extern const QString ServerName;

// Keeps one running copy of the application per user and application-data folder. The first
// process to take the lock is the primary instance; a later process finds the lock taken, may
// pass the primary one line of text over a local socket and ends.
//
// The lock is what it protects: a lock file in the application-data folder, beside the week
// files, logs and branding that two instances must never write at once. The kernel drops it
// when its holder ends in any way (FileLock), so a dead instance never keeps the next start
// from becoming primary. Nothing of it depends on the session's environment beyond the data
// folder itself: a start through su, sudo -u, cron or ssh, with another or no
// XDG_RUNTIME_DIR, finds the same lock.
//
// The message socket lives in Linux's abstract socket namespace under a short name made from
// the user id and the data folder's canonical path, so every start for that folder finds it
// whatever its runtime folder, the name never runs into the 107-byte limit of a socket path
// however long the home folder is, and a primary that dies leaves no socket file behind.
// Abstract sockets carry no file permissions: both ends check the other's user and talk only
// to their own user's processes.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // key: the product's fixed guard key; the user's id is added to it. dataFolder: the folder
    // the instance guards (created when missing); empty for the application-data folder.
    // serverName: the base of the socket's name.
    explicit SingleInstanceGuard(const QString& key, const QString& dataFolder = QString(),
                                 const QString& serverName = ServerName);
    ~SingleInstanceGuard() override;

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // SHA-1 of the UTF-8 bytes of key followed by those of salt, as 40 lower-case hex digits.
    static QString generateKeyHash(const QString& key, const QString& salt);

    // True when this process now holds the lock and is the primary instance. False when another
    // process holds it, or when the lock could not be made at all (lockFailed() tells which).
    bool createPrimary();
    // True after a createPrimary() that failed for a reason other than another holder (a data
    // folder that cannot be made, a lock file that cannot be opened); the reason was logged.
    bool lockFailed() const { return m_lockFailed; }
    // Gives the lock up; called by the destructor.
    void release();

    // Sends argv[0] and a line feed to the primary instance (waits at most 5000 ms for the
    // connection and as long for the write). Nothing is sent to a server of another user.
    void sendMessageToPrimaryInstance(int argc, char** argv);
    // Listens for messages. A failure is logged; the primary then runs without the message
    // channel.
    bool startServer();

    // The data folder's canonical path; empty when it could not be made.
    QString dataFolder() const { return m_dataFolder; }
    QString lockFilePath() const { return m_lockFilePath; }
    // The socket's name in the abstract namespace.
    QString serverName() const { return m_serverName; }

signals:
    // One line received from a later start, with its line feed.
    void messageFromSecondaryInstance(QString msg);

private slots:
    void onNewConnection();
    void onSocketHasData();

private:
    void readFromSocket(QLocalSocket* socket);

    QString m_key;
    QString m_dataFolder;
    QString m_lockFilePath;
    QString m_serverName;
    FileLock m_lock;
    bool m_lockFailed = false;
    QLocalServer m_server;
};
