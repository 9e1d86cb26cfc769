#include "platform/ExclusiveMove.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

ExclusiveMove::Result failed(int error, QString* text)
{
    if (text)
        *text = QString::fromLocal8Bit(std::strerror(error));
    return ExclusiveMove::Result::Failed;
}

} // namespace

ExclusiveMove::Result ExclusiveMove::move(const QByteArray& from, const QByteArray& to, QString* error)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Result::Moved;
    if (errno == EEXIST)
        return Result::TargetExists;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failed(errno, error);

    // The file system has no rename that refuses to replace: a second hard link fails when the
    // name is taken, and the temporary name is dropped afterwards.
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            return Result::TargetExists;
        if (errno == EPERM || errno == EOPNOTSUPP)
            return Result::NotSupported;
        return failed(errno, error);
    }
    ::unlink(from.constData());
    return Result::Moved;
}
