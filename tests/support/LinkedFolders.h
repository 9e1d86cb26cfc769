#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// The folders of a test of paths through ".", ".." and symbolic links, made in `row`: here/sub,
// and here/link, a symbolic link to <elsewhere>/target (so "here/link/.." is <elsewhere>, not
// here). False when one could not be made.
inline bool makeLinkedFolders(const QString& row, const QString& elsewhere = QStringLiteral("far"))
{
    const QString target = row + QLatin1Char('/') + elsewhere + QStringLiteral("/target");
    return QDir().mkpath(row + QStringLiteral("/here/sub")) && QDir().mkpath(target)
        && QFile::link(target, row + QStringLiteral("/here/link"));
}
