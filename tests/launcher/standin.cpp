// Stands in for palvento in the launcher and autostart-entry tests. When a "calls" folder
// exists beside it, it records its start there as a file named after its process id: its own
// executable path on the first line, then one line per argument. While a file "hold" exists
// beside it, it keeps running (at most a minute), so tests can have it "already running".

#include <fstream>
#include <string>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ownExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = ownExecutable();
    const std::string dir = self.substr(0, self.rfind('/'));
    const std::string calls = dir + "/calls";
    struct stat info {};
    if (::stat(calls.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        const std::string pid = std::to_string(::getpid());
        const std::string temporary = calls + "/." + pid;
        {
            std::ofstream out(temporary);
            out << self << '\n';
            for (int i = 1; i < argc; ++i)
                out << argv[i] << '\n';
        }
        // Renamed into place so a test never reads half a record.
        ::rename(temporary.c_str(), (calls + "/" + pid).c_str());
    }
    const std::string hold = dir + "/hold";
    for (int i = 0; i < 3000 && ::access(hold.c_str(), F_OK) == 0; ++i)
        ::usleep(20000);
    return 0;
}
