#pragma once

#include <QString>

// A shared library loaded at run time, for code that exists in several builds of which the
// process picks one. Its symbols are all bound when it loads and kept to itself: they serve
// neither the program nor libraries loaded later. A loaded library stays loaded for the rest of
// the process, since threads may still run its code while the process exits.
class SharedLibrary
{
public:
    // Loads the library file at path (once per object); false, with errorString() set, when it
    // cannot.
    bool load(const QString& path);
    // The address of the exported symbol name, or null (errorString() set).
    void* resolve(const char* name);
    QString errorString() const { return error; }

private:
    void* handle = nullptr;
    QString error;
};
