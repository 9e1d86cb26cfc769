#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Gives the test program a fresh home and XDG folders of its own, also when it is started by
// hand: construct it first in main(), before the application object exists.
class TestIsolation
{
public:
    TestIsolation()
    {
        for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" }) {
            const QString folder = m_root.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
    }

    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};
