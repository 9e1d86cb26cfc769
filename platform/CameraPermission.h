#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QDebug;

// The platform's camera access permission. Qt 6.4 has no permission API; on Linux access to
// a camera is decided by the device node's file permissions when the camera opens, so the
// platform answer is Granted at once. The backend can be replaced (tests script refusals and
// late answers through it).
class CameraPermission
{
public:
    enum class Status { Undetermined, Granted, Denied };
    using Answer = std::function<void(Status)>;

    class Backend
    {
    public:
        virtual ~Backend();
        virtual Status status() = 0;
        // Must deliver the answer later on the thread of the request (or never).
        virtual void request(Answer answer) = 0;
    };

    // The current status, without asking the user.
    static Status status();
    // Asks for access. The answer runs later on the calling thread, unless context has been
    // destroyed by then.
    static void request(QObject* context, Answer answer);
    // Installs another backend (not owned); nullptr restores the platform's.
    static void setBackend(Backend* backend);
};

QDebug operator<<(QDebug debug, CameraPermission::Status status);
