#include "platform/FileCreationMask.h"

#include "platform/ProcessStatus.h"

#include <exception>
#include <string>
#include <utility>

#include <sys/stat.h>

std::optional<unsigned> FileCreationMask::current()
{
    // "Umask:" followed by the mask in octal (since Linux 4.7). umask() would tell it only by
    // replacing it, and another thread creating a file in between would get the replacement.
    const std::optional<std::string> mask = ProcessStatus::field("Umask");
    if (!mask)
        return std::nullopt;
    try {
        return unsigned(std::stoul(*mask, nullptr, 8)) & 0777u;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QFileDevice::Permissions> FileCreationMask::newFilePermissions()
{
    const std::optional<unsigned> mask = current();
    if (!mask)
        return std::nullopt;
    const unsigned mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~*mask;
    const std::pair<unsigned, QFileDevice::Permission> bits[] = {
        { S_IRUSR, QFileDevice::ReadOwner },  { S_IWUSR, QFileDevice::WriteOwner },
        { S_IRGRP, QFileDevice::ReadGroup },  { S_IWGRP, QFileDevice::WriteGroup },
        { S_IROTH, QFileDevice::ReadOther },  { S_IWOTH, QFileDevice::WriteOther },
    };
    QFileDevice::Permissions permissions;
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}
