#pragma once

#include <QString>
#include <QtGlobal>

// The login-item service of this platform: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/<identifier>.desktop whose Exec line runs the login-item launcher
// (palvento-autostart, beside the application's own executable). The desktop session starts
// every such entry at login.
class LoginItemService
{
public:
    // The values of the login-item service's status. RequiresApproval: the user switched the
    // entry off in the desktop's own autostart settings, and the desktop holds it off until the
    // user switches it on there again.
    enum class Status { NotRegistered = 0, Enabled = 1, RequiresApproval = 2, NotFound = 3 };

    // Why a registration or removal failed.
    struct Error
    {
        QString domain;
        qint64 code = 0;
        QString description;
    };

    enum ErrorCode : qint64 {
        InvalidIdentifier = 1, // not usable as a file name
        LauncherNotFound = 2,  // the launcher program is missing or not executable
        CannotCreateFolder = 3,
        CannotWriteEntry = 4,
        CannotRemoveEntry = 5,
    };

    static constexpr const char* errorDomain = "LoginItemService";

    // The service for the launcher with this identifier; launcherPath defaults to
    // palvento-autostart in the application's own folder.
    explicit LoginItemService(const QString& identifier, const QString& launcherPath = defaultLauncherPath());

    // NotRegistered: no entry; RequiresApproval: an entry the desktop's settings switched off
    // (Hidden=true, as XFCE, LXQt and others write it, or X-GNOME-Autostart-enabled=false, as
    // GNOME's session settings do); Enabled: the entry's Exec program exists and is executable;
    // NotFound: the entry points at a program that is gone (for instance the application was
    // moved).
    Status status() const;

    // Writes the entry (atomically) so that it runs the launcher; fails without touching the
    // entry when the launcher is missing.
    bool registerItem(Error* error = nullptr);
    // Removes the entry, whatever its state; an absent entry counts as removed.
    bool unregisterItem(Error* error = nullptr);

    QString identifier() const { return m_identifier; }
    QString launcherPath() const { return m_launcherPath; }
    QString entryPath() const;

    static QString defaultLauncherPath();
    static QString autostartFolder();

    // The older switch of the same identifier. Linux never had an older kind of login item,
    // so there is nothing to switch: it succeeds at once.
    static bool legacySetEnabled(const QString& identifier, bool enable);

    // True for a program path that is only mounted for this run (a removable medium or a
    // mounted application image): registering it would leave an entry that points nowhere.
    static bool isMountedOnlyLocation(const QString& programPath);

    // The Exec value that runs exactly this program: quoted and escaped by the Desktop Entry
    // rules, so spaces and special characters in the install path are safe.
    static QString execValue(const QString& programPath);
    // The program of an Exec value as stored in the file (the reverse of execValue); empty
    // when the value cannot be parsed.
    static QString programFromExecValue(const QString& storedValue);

private:
    bool identifierIsValid() const;

    QString m_identifier;
    QString m_launcherPath;
};
