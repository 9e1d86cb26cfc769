#pragma once

#include "platform/ForegroundApplicationSource.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// The frontmost application under X11 (also XWayland, where only X11 windows are seen).
//
// The active window is the root window's _NET_ACTIVE_WINDOW, set by every EWMH window manager;
// the application is named by the window's WM_CLASS (instance as identifier, class as display
// name), and its program by _NET_WM_PID and /proc. Window titles are never read.
//
// The source keeps an X connection of its own while started: listening for property changes on
// the root window means setting this client's event mask there, and doing that on the
// toolkit's connection would overwrite the toolkit's own mask. Its events are read through a
// socket notifier on the connection's file descriptor.
class X11ForegroundSource : public ForegroundApplicationSource
{
    Q_OBJECT

public:
    // display: the X display to open; empty for $DISPLAY.
    explicit X11ForegroundSource(QByteArray display = {}, QObject* parent = nullptr);
    ~X11ForegroundSource() override;

    bool start() override;
    void stop() override;
    Frontmost frontmost() override;

private:
    using Window = std::uint32_t;
    using Atom = std::uint32_t;

    // The application of an existing window, or Nothing when the window is gone.
    Frontmost describeWindow(Window window);
    void followActiveWindow(Window window);
    void onConnectionReadable();
    // Handles the events already read from the connection (also those read while waiting for
    // replies, which the socket notifier would never announce).
    void processQueuedEvents();
    void announceChangeLater();
    // event: an xcb_generic_event_t read from the connection.
    bool isActiveWindowEvent(const void* event) const;
    bool connectionBroken() const;

    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    Window m_root = 0;
    Atom m_netActiveWindow = 0;
    Atom m_netWmPid = 0;
    Atom m_utf8String = 0;
    QByteArray m_hostName;
    // The active window whose destruction is watched (some window managers leave
    // _NET_ACTIVE_WINDOW pointing at a closed window).
    Window m_followedWindow = 0;
    bool m_changePending = false;
};
