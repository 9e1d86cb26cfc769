#include "platform/ForegroundApplicationSource.h"

#include "platform/NullForegroundSource.h"
#include "platform/X11ForegroundSource.h"

#include <QDebug>

ForegroundApplicationSource::~ForegroundApplicationSource() = default;

std::unique_ptr<ForegroundApplicationSource> ForegroundApplicationSource::createForSession()
{
    // Only the variable is looked at, no connection is tried: with an unreachable display this
    // still gives the X11 source, and the failure shows in start().
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::make_unique<X11ForegroundSource>();
    qInfo() << "Foreground application: no X display; the frontmost application cannot be seen";
    return std::make_unique<NullForegroundSource>();
}
