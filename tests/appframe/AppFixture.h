#pragma once

#include "app/App.h"
#include "config/GlobalConfig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QStringList>

#include <memory>

// A real App for one test, on the offscreen platform with the screens the test asks for. Qt
// supports building and destroying the application object several times in one process, so
// each test gets a fresh App (its one-shot flags included) while the settings object, which
// outlives every App, keeps the store in the test's private home.
class AppFixture
{
public:
    explicit AppFixture(const QList<QRect>& screens = { QRect(0, 0, 1920, 1080) })
    {
        QJsonArray list;
        for (int i = 0; i < screens.size(); ++i) {
            const QRect& r = screens.at(i);
            list.append(QJsonObject { { "name", QStringLiteral("screen%1").arg(i) },
                                      { "x", r.x() }, { "y", r.y() },
                                      { "width", r.width() }, { "height", r.height() } });
        }
        QFile file(QDir(qEnvironmentVariable("PALVENTO_TEST_ROOT")).filePath("screens.json"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QJsonDocument(QJsonObject { { "screens", list } }).toJson());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
        // As main() does: the components built with the App find their files under this name.
        QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
        m_app = std::make_unique<App>(m_argc, m_argv);
    }

    App& app() { return *m_app; }
    App* operator->() { return m_app.get(); }

    // Stores values the next startup() reads, as a previous run would have left them.
    static void storeSettings(int executionCounter, int mainWindowVisibility)
    {
        GlobalConfig* config = GlobalConfig::instance();
        config->setValue(QStringLiteral("ExecutionCounter"), executionCounter);
        config->setValue(QStringLiteral("mainWindowVisibility"), mainWindowVisibility);
    }

    // The command line of a start with the given options.
    static QStringList commandLine(const QStringList& options)
    {
        return QStringList { QStringLiteral("palvento") } + options;
    }

private:
    int m_argc = 1;
    char m_program[16] = "palvento-test";
    char* m_argv[2] = { m_program, nullptr };
    std::unique_ptr<App> m_app;
};
