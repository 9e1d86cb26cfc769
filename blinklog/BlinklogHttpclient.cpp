#include "blinklog/BlinklogHttpclient.h"

#include "config/GlobalConfig.h"

#include <QMetaObject>

BlinklogHttpclient::BlinklogHttpclient(const QString& requestLogPath)
    : QThread(nullptr)
    , logPath(requestLogPath)
{
}

BlinklogHttpclient::~BlinklogHttpclient() = default;

void BlinklogHttpclient::enqueueEvent(const Blinklog::Event& event, EyeTrackerFrame* /*frame*/)
{
    if (GlobalConfig::instance()->apiEndpointUrl().isEmpty())
        return;
    auto queued = std::make_shared<BlinklogHttpHandler::ApiEvent>(BlinklogHttpHandler::ApiEvent { event });
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(queued));
    }
    emit blinkeventQueued();
}

std::shared_ptr<BlinklogHttpHandler::ApiEvent> BlinklogHttpclient::dequeueEvent()
{
    std::lock_guard lock(queueMutex);
    if (queue.empty())
        return nullptr;
    auto oldest = std::move(queue.front());
    queue.pop_front();
    return oldest;
}

void BlinklogHttpclient::run()
{
    BlinklogHttpHandler handler(this);
    connect(this, &BlinklogHttpclient::blinkeventQueued, &handler, &BlinklogHttpHandler::onBlinkeventQueued,
            Qt::QueuedConnection);
    // Events queued while this thread was starting up announced themselves before the
    // connection existed: send them now rather than with the next event.
    QMetaObject::invokeMethod(&handler, [&handler] { handler.onBlinkeventQueued(); }, Qt::QueuedConnection);
    exec();
}
