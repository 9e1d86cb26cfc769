#include "platform/LoginItemService.h"

bool LoginItemService::isMountedOnlyLocation(const QString& /*programPath*/)
{
    return false; // placeholder until the autostart entry lands
}
