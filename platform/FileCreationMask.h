#pragma once

#include <QFileDevice>

#include <optional>

// The file-creation mask of this process (the permissions the system takes away from every file
// the process creates), read without changing it: the system call that reports the mask also
// sets it, for every thread of the process at once, so it is read from the kernel's account of
// the process instead.
class FileCreationMask
{
public:
    // The mask's permission bits; nothing when the system does not tell.
    static std::optional<unsigned> current();
    // The permissions a new file gets where the program asks for reading and writing by
    // everyone, as Qt's file classes do: those the mask lets through. Nothing when the mask is
    // unknown.
    static std::optional<QFileDevice::Permissions> newFilePermissions();
};
