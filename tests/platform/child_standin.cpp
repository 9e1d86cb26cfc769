// A child program for the tests of ChildProcessLimits: it tells what it got from the process
// that started it. Its arguments say what it does:
//
//   descriptors   writes the numbers of its open descriptors, in order, on one line
//   limits        writes the soft and the hard limit of its processor time, its data and its
//                 core files, one line each
//   hold FILE     writes its process id to FILE, then waits for ever
//
// Anything else: exits with 1.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int writeDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 1;
    // The listing's own descriptor is no inherited one.
    const int listing = ::dirfd(folder);
    std::vector<int> descriptors;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const int descriptor = std::atoi(entry->d_name);
        if (descriptor != listing)
            descriptors.push_back(descriptor);
    }
    ::closedir(folder);
    std::sort(descriptors.begin(), descriptors.end());
    for (size_t i = 0; i < descriptors.size(); ++i)
        std::printf(i == 0 ? "%d" : " %d", descriptors[i]);
    std::printf("\n");
    return 0;
}

int writeLimits()
{
    for (const int resource : { RLIMIT_CPU, RLIMIT_DATA, RLIMIT_CORE }) {
        rlimit limit {};
        if (::getrlimit(resource, &limit) != 0)
            return 1;
        std::printf("%llu %llu\n", static_cast<unsigned long long>(limit.rlim_cur),
                    static_cast<unsigned long long>(limit.rlim_max));
    }
    return 0;
}

[[noreturn]] void hold(const std::string& file)
{
    // Renamed into place, so that the test never reads half a number.
    const std::string part = file + ".part";
    if (std::FILE* out = std::fopen(part.c_str(), "w")) {
        std::fprintf(out, "%d\n", int(::getpid()));
        std::fclose(out);
        std::rename(part.c_str(), file.c_str());
    }
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "descriptors")
        return writeDescriptors();
    if (command == "limits")
        return writeLimits();
    if (command == "hold" && argc > 2)
        hold(argv[2]);
    return 1;
}
