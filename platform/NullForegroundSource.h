#pragma once

#include "platform/ForegroundApplicationSource.h"

// A session whose frontmost application cannot be seen (Wayland without X): it never knows
// what is in front and never reports a change, so nothing is ever taken to be in front.
class NullForegroundSource : public ForegroundApplicationSource
{
    Q_OBJECT

public:
    using ForegroundApplicationSource::ForegroundApplicationSource;

    bool start() override { return false; }
    void stop() override {}
    Frontmost frontmost() override { return {}; }
};
