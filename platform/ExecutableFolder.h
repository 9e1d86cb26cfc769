#pragma once

#include <QString>

// The folder that holds the running program's file, known without an application object.
class ExecutableFolder
{
public:
    // The absolute folder, or an empty string when the system does not tell.
    static QString path();
};
