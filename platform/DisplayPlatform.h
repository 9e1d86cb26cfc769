#pragma once

#include <QByteArray>

// The window-system platform the application runs on.
//
// Under Wayland no client may place its own windows or keep them above others, and the
// reminders need both (the eye at the chosen cell of the screen, the break message on top).
// When the session also offers XWayland and the user has chosen no platform, the application
// runs on XWayland (Qt's xcb platform) instead.
namespace DisplayPlatform {

// Whether a process with these environment values (empty when unset) should run on XWayland:
// a Wayland session (WAYLAND_DISPLAY), XWayland at hand (DISPLAY) and no platform chosen by the
// user (QT_QPA_PLATFORM).
bool prefersXWayland(const QByteArray& waylandDisplay, const QByteArray& display, const QByteArray& chosenPlatform);

// Chooses the xcb platform for this process when prefersXWayland() says so. Call it before the
// application object and the web engine exist. True when it chose xcb.
bool chooseXWaylandUnderWayland();

} // namespace DisplayPlatform
