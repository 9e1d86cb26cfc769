#include "app/Util.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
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

// SourceIn keeps the target's alpha and replaces its colour, so the shape survives.
void tintPaintDevice(QPaintDevice& device, const QRect& rect, const QColor& color)
{
    QPainter painter(&device);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.setBrush(color);
    painter.setPen(color);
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

bool registerStartupTask(const QString&, const QString&, const QString&, bool, const QString&)
{
    return false; // placeholder until the XDG autostart entry lands
}

bool wasRestoredAfterLogin()
{
    return false;
}

} // namespace Util
