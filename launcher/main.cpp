// palvento-autostart: the login-item launcher. The desktop session runs it at login (through
// the autostart entry the application writes); it starts palvento from its own folder with the
// argument "--minimized" unless that program already runs for this user, and exits at once.
// It never reports anything: whatever happens, the exit code is 0.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Target of a /proc symlink, empty when it cannot be read (another user's process, a process
// that has just ended, a kernel thread).
std::string readLink(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

// The path of palvento beside this launcher; empty when the launcher cannot find itself.
std::string applicationPath()
{
    const std::string self = readLink("/proc/self/exe");
    const std::string::size_type slash = self.rfind('/');
    if (slash == std::string::npos)
        return {};
    return self.substr(0, slash) + "/palvento";
}

bool isNumber(const char* text)
{
    if (*text == '\0')
        return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

// The real user id from /proc/<pid>/status ("Uid:\treal\teffective\tsaved\tfs").
bool realUidOf(const std::string& pid, uid_t& uid)
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 4, "Uid:") == 0) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(line.c_str() + 4, &end, 10);
            if (end == line.c_str() + 4)
                return false;
            uid = static_cast<uid_t>(value);
            return true;
        }
    }
    return false;
}

// True when a process of this user runs exactly the program at appPath (byte comparison: a
// path that differs only in letter case is another program).
bool isRunning(const std::string& appPath)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const uid_t me = ::getuid();
    const std::string ownPid = std::to_string(::getpid());
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isNumber(entry->d_name) || ownPid == entry->d_name)
            continue;
        const std::string pid = entry->d_name;
        uid_t uid = 0;
        if (!realUidOf(pid, uid) || uid != me)
            continue;
        if (readLink("/proc/" + pid + "/exe") == appPath) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// Starts the application with "--minimized" in a session of its own, without a shell and
// without waiting for it: the intermediate child exits at once (and is reaped here), so the
// application is adopted by the system and never becomes our zombie.
void launchDetached(const std::string& appPath)
{
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            char* const argv[] = { const_cast<char*>(appPath.c_str()), const_cast<char*>("--minimized"), nullptr };
            ::execv(appPath.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

int main()
{
    const std::string appPath = applicationPath();
    if (appPath.empty())
        return 0;
    // The running program is known by its resolved path; resolve ours the same way (a
    // symlinked install folder).
    std::string resolved = appPath;
    if (char* real = ::realpath(appPath.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
    }
    if (!isRunning(resolved))
        launchDetached(appPath);
    return 0;
}
