#include "support/TestIsolation.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The file that marks a folder as a test root, written by whoever made it (this helper or the
// test runner's wrapper script).
constexpr const char* kRootMarker = ".palvento-test-root";
// Left in the root by every program that called isolate(), so the wrapper can tell a test
// program that forgot to isolate itself.
constexpr const char* kIsolatedStamp = ".isolated";

// The root this process made and removes at exit; empty when it runs inside its parent's.
std::string ownRoot;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : std::string();
}

// True when path names root or a folder below it, after resolving links.
bool isInside(const std::string& path, const fs::path& root)
{
    if (path.empty())
        return false;
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    if (error)
        return false;
    const std::string rootText = root.string();
    const std::string pathText = canonical.string();
    return pathText == rootText || pathText.rfind(rootText + "/", 0) == 0;
}

// The root of an isolation this process inherits, or an empty path.
fs::path inheritedRoot()
{
    const std::string root = environment("PALVENTO_TEST_ROOT");
    if (root.empty())
        return {};
    std::error_code error;
    const fs::path canonical = fs::canonical(root, error);
    if (error || !fs::exists(canonical / kRootMarker, error))
        return {};
    // The home is where everything falls back to; it must be the private one.
    return isInside(environment("HOME"), canonical) ? canonical : fs::path();
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "Test isolation failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

void removeOwnRoot()
{
    if (ownRoot.empty())
        return;
    std::error_code ignored;
    fs::remove_all(ownRoot, ignored);
}

void touch(const fs::path& file)
{
    if (FILE* f = std::fopen(file.c_str(), "a"))
        std::fclose(f);
}

fs::path makeRoot()
{
    std::string base = environment("TMPDIR");
    if (base.empty())
        base = "/tmp";
    std::string pattern = base + "/palvento-test.XXXXXX";
    if (!mkdtemp(pattern.data()))
        fail("cannot create a temporary folder in " + base);
    const fs::path root = fs::canonical(pattern);
    ownRoot = root.string();
    std::atexit(removeOwnRoot);

    for (const char* folder : { "home", "config", "data", "cache", "runtime" }) {
        std::error_code error;
        if (!fs::create_directory(root / folder, error))
            fail("cannot create " + (root / folder).string());
    }
    // The runtime folder holds sockets and locks; its owner alone may enter it.
    ::chmod((root / "runtime").c_str(), 0700);
    touch(root / kRootMarker);
    return root;
}

void setEnvironment(const char* name, const fs::path& value)
{
    if (::setenv(name, value.c_str(), 1) != 0)
        fail(std::string("cannot set ") + name);
}

} // namespace

void TestIsolation::isolate()
{
    fs::path root = inheritedRoot();
    if (root.empty()) {
        root = makeRoot();
        setEnvironment("PALVENTO_TEST_ROOT", root);
        setEnvironment("HOME", root / "home");
        setEnvironment("XDG_CONFIG_HOME", root / "config");
        setEnvironment("XDG_DATA_HOME", root / "data");
        setEnvironment("XDG_CACHE_HOME", root / "cache");
        setEnvironment("XDG_RUNTIME_DIR", root / "runtime");
        // Falls back into the private home; a session bus would let the test reach the
        // user's desktop services, which act on the real home whatever this process says.
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The same fonts as under the test runner, so texts measure alike.
        ::setenv("FONTCONFIG_FILE", PALVENTO_TEST_FONTS_CONF, 0);
    }
    touch(root / kIsolatedStamp);
}
