#include "platform/SharedLibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace {

QString lastError()
{
    const char* text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

} // namespace

bool SharedLibrary::load(const QString& path)
{
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so nothing loaded later
    // binds to them; RTLD_NOW finds a missing symbol here rather than in the middle of a run.
    handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = lastError();
    return handle != nullptr;
}

void* SharedLibrary::resolve(const char* name)
{
    if (!handle)
        return nullptr;
    ::dlerror();
    void* address = ::dlsym(handle, name);
    if (!address)
        error = lastError();
    return address;
}
