/*
 * Compares the byte count of each write with the length of the line and uses the size noted
 * beforehand to undo a partial write.
 */
#include "app/LogFile.h"

bool LogFile::open(const QString& path, QIODevice::OpenMode mode, std::optional<QFileDevice::Permissions> permissions)
{
    m_file.setFileName(path);
    const QIODevice::OpenMode unbuffered = mode | QIODevice::WriteOnly | QIODevice::Unbuffered;
    const bool opened = permissions ? m_file.open(unbuffered, *permissions) : m_file.open(unbuffered);
    if (opened && permissions)
        m_file.setPermissions(*permissions); // an existing file keeps its own otherwise
    return opened;
}

bool LogFile::append(const QString& line)
{
    if (!m_file.isOpen())
        return false;
    const QByteArray bytes = line.toUtf8();
    const qint64 sizeBefore = m_file.size();
    const qint64 written = m_file.write(bytes);
    if (written == bytes.size())
        return true;
    // With 100 bytes in the file and 15 of a 40-byte line written, this cuts back to 100.
    if (written > 0)
        m_file.resize(sizeBefore); // no torn line for the next one to continue
    return false;
}
