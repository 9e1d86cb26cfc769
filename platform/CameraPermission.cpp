/*
 * Answers camera permission queries and requests through one replaceable backend, with a built-in
 * one as the fallback. Both static calls look the backend up anew, so a swap affects the next
 * call, while a request already handed over stays with the backend that took it.
 */
#include "platform/CameraPermission.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <atomic>

namespace {

class PlatformCameraPermission final : public CameraPermission::Backend
{
public:
    CameraPermission::Status status() override { return CameraPermission::Status::Granted; }
    void request(CameraPermission::Answer answer) override
    {
        // Never reached while status() answers Granted; still answered the way a permission
        // prompt would be, later on the requesting thread.
        QTimer::singleShot(0, [answer = std::move(answer)] { answer(CameraPermission::Status::Granted); });
    }
};

PlatformCameraPermission platformBackend;
std::atomic<CameraPermission::Backend*> installedBackend{nullptr};

CameraPermission::Backend& backend()
{
    // Loaded once, so the null test and the dereference use the same pointer even if setBackend()
    // runs in between.
    CameraPermission::Backend* b = installedBackend.load();
    return b ? *b : platformBackend;
}

} // namespace

CameraPermission::Backend::~Backend() = default;

CameraPermission::Status CameraPermission::status()
{
    return backend().status();
}

void CameraPermission::request(QObject* context, Answer answer)
{
    // Turns null when context is destroyed, which drops a late answer; a null context therefore
    // drops every answer.
    QPointer<QObject> guard(context);
    backend().request([guard, answer = std::move(answer)](Status status) {
        if (guard)
            answer(status);
    });
}

void CameraPermission::setBackend(Backend* b)
{
    installedBackend.store(b);
}

QDebug operator<<(QDebug debug, CameraPermission::Status status)
{
    // Restores the caller's spacing, which nospace() changes below.
    QDebugStateSaver saver(debug);
    switch (status) {
    case CameraPermission::Status::Undetermined:
        debug.nospace() << "Undetermined";
        break;
    case CameraPermission::Status::Granted:
        debug.nospace() << "Granted";
        break;
    case CameraPermission::Status::Denied:
        debug.nospace() << "Denied";
        break;
    }
    return debug;
}
