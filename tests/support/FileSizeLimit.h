#pragma once

#include <QtGlobal>

// Lowers the process's file-size limit (ulimit -f) while it exists, so writes past that size
// fail as on a full disk. The application's own answer to the limit signal is installed, so
// such a write fails with an error instead of ending the test program.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    quint64 m_previous = 0;
};
