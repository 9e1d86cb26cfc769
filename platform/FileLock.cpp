#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::~FileLock()
{
    unlock();
}

FileLock::Result FileLock::tryLock(const QString& path)
{
    if (m_fd >= 0)
        return Result::Acquired;
    m_error.clear();
    // The descriptor is close-on-exec, so programs started from the application (a browser
    // opened for a link) do not inherit the lock and keep it after we end.
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Acquired;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Closing the only descriptor of the open file drops the lock. The file itself stays: a
    // process that opened it just before a removal would lock the old file while the next
    // start created and locked a new one, and both would hold "the" lock.
    ::close(m_fd);
    m_fd = -1;
}
