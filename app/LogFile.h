#pragma once

#include <QFile>
#include <QString>

#include <optional>

// A log of text lines, each appended as a whole or not at all. The file is unbuffered: a line
// that cannot be written (a full disk, a file-size limit) is dropped at once instead of waiting
// in memory, and the next line is tried afresh, so the log picks up again when space is free.
// A line cut short by the failure is removed again, so the file holds only whole lines.
class LogFile
{
public:
    // Opens path for writing; mode adds Append or Truncate. With permissions, the file gets them
    // whether it is new or not.
    bool open(const QString& path, QIODevice::OpenMode mode,
              std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const { return m_file.fileName(); }
    QString errorString() const { return m_file.errorString(); }

    // Appends line (ending with its own line break) as UTF-8; false when it was dropped.
    bool append(const QString& line);
    void close() { m_file.close(); }

private:
    QFile m_file;
};
