#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe that notices any process opening it for reading: opening the writing end
// without blocking succeeds only while a reader holds it open. The watch also frees such a
// reader (it sees the end of the file at once), so a fault shows as a failed check, not a hang.
class WatchedPipe
{
public:
    explicit WatchedPipe(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        if (::mkfifo(m_path.constData(), 0600) != 0)
            qFatal("cannot make the named pipe %s", m_path.constData());
        m_watch = std::thread([this] { watch(); });
    }

    ~WatchedPipe()
    {
        m_stop = true;
        m_watch.join();
    }

    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    // Whether a reader opened the pipe since the last call.
    bool takeOpened() { return m_opened.exchange(false); }

    // Markup that reads the pipe as a picture, written without a slash so that a file name can
    // hold it too (a picture loader decodes the %2F). Text shown as markup opens the pipe: a
    // reader blocks there until someone writes, or until the watch frees it.
    QString pictureMarkup() const
    {
        const QByteArray escaped = QUrl::toPercentEncoding(QFile::decodeName(m_path));
        return QStringLiteral("<img src=\"file:%1\">").arg(QString::fromLatin1(escaped));
    }

private:
    void watch()
    {
        while (!m_stop) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_opened { false };
    std::thread m_watch;
};
