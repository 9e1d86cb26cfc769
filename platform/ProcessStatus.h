#pragma once

#include <optional>
#include <string>

// The kernel's account of this process, one named field at a time ("VmHWM", "Umask", ...).
class ProcessStatus
{
public:
    // The field's value as the kernel writes it (units included), without the blanks before
    // it; nothing when the kernel keeps no such field.
    static std::optional<std::string> field(const std::string& name);
};
