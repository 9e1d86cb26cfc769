/*
 * Scans the kernel's status text for one labelled line.
 */
#include "platform/ProcessStatus.h"

#include <fstream>

std::optional<std::string> ProcessStatus::field(const std::string& name)
{
    const std::string label = name + ':';
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Matching from position 0 with the colon keeps a name from hitting a longer field.
        if (line.rfind(label, 0) == 0) {
            const size_t value = line.find_first_not_of(" \t", label.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return std::nullopt;
}
