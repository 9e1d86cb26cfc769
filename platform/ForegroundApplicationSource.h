#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

// Where the desktop's frontmost application comes from: a small interface in front of the
// window system, so the foreground watcher itself never talks to X11 (or to nothing at all,
// under Wayland without X).
//
// All of it runs on the thread that owns the source (the GUI thread).
class ForegroundApplicationSource : public QObject
{
    Q_OBJECT

public:
    // One answer to "what is in front?".
    struct Frontmost
    {
        enum class State {
            Unknown,     // the window system gave no usable answer (no connection, no window manager)
            Nothing,     // a definite answer: no window is active (desktop clicked, window closed)
            Application, // the fields below describe the active window's application
        };
        State state = State::Unknown;
        QString identifier;     // the application's own name for itself (X11: WM_CLASS instance)
        QString executableName; // last path component of the program file; empty when unknown
        QString displayName;    // the name to show (X11: WM_CLASS class)
        qint64 processId = -1;  // -1 when unknown
    };

    using QObject::QObject;
    ~ForegroundApplicationSource() override;

    // Starts watching for changes of the active window; false when the window system cannot
    // be reached (frontmost() then answers Unknown). Calling it again while started is harmless.
    virtual bool start() = 0;
    // Stops watching and lets go of the window system.
    virtual void stop() = 0;
    // Asks the window system now. Unknown while not started.
    virtual Frontmost frontmost() = 0;

    // The source for this session: X11 when an X display is set (also XWayland), otherwise
    // one that never knows what is in front.
    static std::unique_ptr<ForegroundApplicationSource> createForSession();

signals:
    // The active window may have changed; ask frontmost() for the new state.
    void activeWindowChanged();
};
