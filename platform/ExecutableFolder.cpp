/*
 * Finds the program's folder by resolving the kernel's /proc/self/exe link.
 */
#include "platform/ExecutableFolder.h"

#include <QFileInfo>

QString ExecutableFolder::path()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}
