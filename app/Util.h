#pragma once

#include <QColor>
#include <QString>

class QImage;
class QPixmap;

// Small stateless helpers shared by several subsystems. All of them may be called from any
// thread and none throws: a failure gives an empty result or false.
namespace Util {

// Writable application-data folder (XDG data home + application name). Logs the path on every
// call; the folder is not created here.
QString appdataPath();
// The bundle's resources folder: the executable's folder followed by "/../Resources".
QString diskResourcesPath();
// The path by which the system reaches path, a file that need not exist yet: its folder's
// canonical path, then its name. The folder's "." and ".." and symbolic links are followed one
// after another, as the system follows them ("link/../x" lies beside the folder that link names,
// not beside link); path unchanged when its folder does not exist, or when it names no file in
// a folder (it ends in "/", or its last part is "." or "..").
QString resolvedFilePath(const QString& path);
// Text of a file on disk or in the built-in resources, every line ended by "\n".
QString loadResourceFile(const QString& path);
// Whole text of a file, unchanged.
QString slurpFile(const QString& path);
// "data:image/png;base64," followed by the file's bytes in Base64.
QString loadImageAsDataUrl(const QString& path);
// Recolours an icon in place, keeping its shape and soft edges (alpha).
void tintIcon(QPixmap& pixmap, QColor color);
void tintIcon(QImage& image, QColor color);
// Logs the bundle's information file once at start-up.
void dumpInfoPlist();
// Hidden files are marked by their leading dot on this platform: nothing to do.
void setFileHiddenFlag(const QString& path);
// Brackets writes that must not be cut short (false before, true after).
void setSuddenTermination(bool enable);

// Registers or unregisters the login-item launcher; true when it ends in the wanted state.
bool registerStartupTask(const QString& name, const QString& program, const QString& bundleIdentifier,
                         bool enable, const QString& arguments);
// True when the session manager restored this process after login.
bool wasRestoredAfterLogin();

} // namespace Util
