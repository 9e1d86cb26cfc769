#include "app/Util.h"

#include "platform/LoginItemService.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

namespace Util {

QString appdataPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qDebug() << "appdata loc: " << path;
    return path;
}

QString diskResourcesPath()
{
    return QCoreApplication::applicationDirPath() + "/../Resources";
}

QString resolvedFilePath(const QString& path)
{
    // Only the folder: QFileInfo's path() keeps the folder part as written, and realpath()
    // behind canonicalFilePath() walks it as the system does. Cleaning the text instead
    // ("a/b/.." to "a") would pick another folder where b is a symbolic link.
    const QFileInfo file(path);
    // A path whose last part is no file name ("r.pdf/", "sub/.", "sub/..") stays as it is, so
    // that a write to it fails as the system fails it; split into folder and name, "r.pdf/"
    // would become the file r.pdf.
    const QString name = file.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    if (folder.isEmpty())
        return path;
    return QDir(folder).filePath(file.fileName());
}

QString loadResourceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        text += line + "\n";
    return text;
}

QString slurpFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    return in.readAll();
}

QString loadImageAsDataUrl(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(file.readAll().toBase64());
}

namespace {

// SourceIn keeps the target's alpha and replaces its colour, so the shape survives: every
// pixel ends with the colour's alpha times its own. The rectangle is filled once; a stroked
// outline on top would paint the edge pixels a second time and multiply their alpha again.
void tintPaintDevice(QPaintDevice& device, const QRect& rect, const QColor& color)
{
    QPainter painter(&device);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(rect, color);
}

} // namespace

void tintIcon(QPixmap& pixmap, QColor color)
{
    if (pixmap.isNull())
        return;
    tintPaintDevice(pixmap, pixmap.rect(), color);
}

void tintIcon(QImage& image, QColor color)
{
    if (image.isNull())
        return;
    tintPaintDevice(image, image.rect(), color);
}

void dumpInfoPlist()
{
    const QString path = QCoreApplication::applicationDirPath() + "/../Info.plist";
    qInfo() << "Info.plist path:" << path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo() << "Failed to open Info.plist:" << file.errorString();
        return;
    }
    qInfo() << "Info.plist contents:" << file.readAll();
}

void setFileHiddenFlag(const QString& /*path*/)
{
}

void setSuddenTermination(bool /*enable*/)
{
    // Linux has no sudden-termination switch: the process is never killed silently for being
    // idle. What the bracketing protects against here is SIGTERM/SIGINT/SIGHUP, and those are
    // turned into the application's orderly quit (which finishes every write) by the signal
    // bridge, so there is nothing to switch.
}

} // namespace Util

namespace Util {

namespace {

const QString kMigratedKey = QStringLiteral("MacOSAutostartSMAppServiceMigrated");

void warnApprovalNeeded()
{
    qWarning() << "macOS auto-start requires approval in System Settings";
}

} // namespace

bool registerStartupTask(const QString& /*name*/, const QString& /*program*/, const QString& bundleIdentifier,
                         bool enable, const QString& /*arguments*/)
{
    using Status = LoginItemService::Status;

    // Its own object on the shared store; saved when it goes out of scope.
    QSettings settings(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    const bool migrated = settings.value(kMigratedKey, false).toBool();

    // Until one call has reached the service, the older registration is switched off first.
    if (!migrated && !LoginItemService::legacySetEnabled(bundleIdentifier, false))
        qWarning() << "Could not disable the legacy macOS auto-start registration";

    LoginItemService service(bundleIdentifier);
    const Status status = service.status();

    // The user switched the item off in the desktop's settings: that choice stands until the
    // user switches it on there, whatever the setting here says.
    if (enable && status == Status::RequiresApproval) {
        settings.setValue(kMigratedKey, true);
        warnApprovalNeeded();
        return false;
    }

    // A launcher that is already in the wanted state is left alone. Switched off, every entry
    // of ours goes, also one whose launcher is gone today: a launcher installed at that path
    // again would otherwise start the application at login against the setting.
    bool ok = true;
    LoginItemService::Error error;
    if (enable && status != Status::Enabled)
        ok = service.registerItem(&error);
    else if (!enable && status != Status::NotRegistered)
        ok = service.unregisterItem(&error);

    const Status status2 = service.status();
    if (ok || status2 == Status::Enabled || status2 == Status::RequiresApproval)
        settings.setValue(kMigratedKey, true);

    if (!ok) {
        qWarning() << "Failed to" << (enable ? "enable" : "disable") << "macOS auto-start:" << error.domain
                   << error.code << error.description;
        return false;
    }

    if (enable) {
        switch (status2) {
        case Status::Enabled:
            qInfo() << "macOS auto-start" << "enabled";
            return true;
        case Status::RequiresApproval:
            warnApprovalNeeded();
            return false;
        default:
            qWarning() << "macOS auto-start is not enabled after registration; status:" << static_cast<int>(status2);
            return false;
        }
    }

    if (status2 == Status::NotRegistered || status2 == Status::NotFound) {
        qInfo() << "macOS auto-start" << "disabled";
        return true;
    }
    qWarning() << "macOS auto-start is still registered after disabling; status:" << static_cast<int>(status2);
    return false;
}

bool wasRestoredAfterLogin()
{
    // The session manager restarts a process it saved with "-session <id>"; that is what the
    // application sees as being brought back by the login.
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return application && application->isSessionRestored();
}

} // namespace Util
