#pragma once

#include <QString>

// An exclusive lock on a file, held by this process until unlock() or the lock's destruction.
// The kernel drops it when the process ends in any way (SIGKILL, a crash), so a dead holder
// never keeps anyone out and nothing stale is left to clean up. Locks from the same process
// through two FileLock objects exclude each other too.
class FileLock
{
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file (readable and writable by the owner only) when it is missing and takes
    // the lock without waiting. Failed: the file could not be opened or locked (errorString()
    // says why); nobody is known to hold it. Taking a lock already held by this object
    // succeeds at once.
    Result tryLock(const QString& path);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};
