/*
 * Turns three environment variables into one decision and carries it out by setting
 * QT_QPA_PLATFORM.
 */
#include "platform/DisplayPlatform.h"

#include <QtGlobal>

namespace DisplayPlatform {

bool prefersXWayland(const QByteArray& waylandDisplay, const QByteArray& display, const QByteArray& chosenPlatform)
{
    return !waylandDisplay.isEmpty() && !display.isEmpty() && chosenPlatform.isEmpty();
}

bool chooseXWaylandUnderWayland()
{
    if (!prefersXWayland(qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM")))
        return false;
    // Qt reads this while the application object is constructed, so a later change is ignored.
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace DisplayPlatform
