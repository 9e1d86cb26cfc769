#pragma once

#include <QString>

// The login-item service of this platform: an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart/ whose Exec line runs the login-item launcher.
class LoginItemService
{
public:
    enum class Status { NotRegistered = 0, Enabled = 1, RequiresApproval = 2, NotFound = 3 };

    // True for a program path that is only mounted for this run (a removable medium or a
    // mounted application image): registering it would leave an entry that points nowhere.
    static bool isMountedOnlyLocation(const QString& programPath);
};
