#pragma once

#include "blinklog/Blinklog.h"
#include "blinklog/BlinklogHttpHandler.h"

#include <QString>
#include <QThread>

#include <deque>
#include <memory>
#include <mutex>

struct EyeTrackerFrame;

// The event API thread: a queue of events filled by whichever thread logs them, drained on
// this thread's own event loop by a BlinklogHttpHandler, so neither the blink thread nor the
// interface ever waits for the network.
class BlinklogHttpclient : public QThread
{
    Q_OBJECT

public:
    // requestLogPath: where the handler writes its request log (fixed by the event log when it
    // is built, so this thread never looks up the application-data folder).
    explicit BlinklogHttpclient(const QString& requestLogPath);
    ~BlinklogHttpclient() override;

    // Queues a copy of event when an endpoint is set; frame is not used.
    void enqueueEvent(const Blinklog::Event& event, EyeTrackerFrame* frame);
    // The oldest queued event, or null when the queue is empty.
    std::shared_ptr<BlinklogHttpHandler::ApiEvent> dequeueEvent();

    QString requestLogPath() const { return logPath; }

signals:
    void blinkeventQueued();

protected:
    void run() override;

private:
    std::mutex queueMutex;
    std::deque<std::shared_ptr<BlinklogHttpHandler::ApiEvent>> queue;
    const QString logPath;
};
