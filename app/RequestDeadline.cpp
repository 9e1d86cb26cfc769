#include "app/RequestDeadline.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

// Set on a reply that its deadline aborted.
const char* const kPassedProperty = "palventoDeadlinePassed";

} // namespace

void RequestDeadline::arm(QNetworkReply* reply, int milliseconds)
{
    // The reply is the timer's context: a reply deleted earlier takes the timer with it. A
    // precise timer, as a coarse one may fire a little before the deadline.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, reply, [reply] {
        if (reply->isFinished())
            return;
        reply->setProperty(kPassedProperty, true);
        reply->abort();
    });
}

bool RequestDeadline::passed(const QNetworkReply* reply)
{
    return reply->property(kPassedProperty).toBool();
}
