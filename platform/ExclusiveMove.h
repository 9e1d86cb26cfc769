#pragma once

#include <QByteArray>
#include <QString>

// Moves a finished file to a name that must not exist yet, in one step: another process sees
// either no file under the new name or the whole file, and a file already there is never
// replaced (a plain rename would replace it silently). Both names must be on one file system.
class ExclusiveMove
{
public:
    enum class Result {
        Moved,
        TargetExists, // nothing changed; the source is still there
        NotSupported, // the file system can do neither of the two ways; the source is still there
        Failed,       // see error
    };

    // Paths are handed to the system as they are (the bytes of a file name).
    static Result move(const QByteArray& from, const QByteArray& to, QString* error = nullptr);
};
