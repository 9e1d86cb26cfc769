#include "platform/UserIdentity.h"

#include <sys/socket.h>
#include <unistd.h>

QString UserIdentity::userId()
{
    return QString::number(::getuid());
}

bool UserIdentity::isAdministrator()
{
    return ::geteuid() == 0;
}

bool UserIdentity::peerIsSameUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    // The kernel's record of the peer's credentials, taken when the connection was made: the
    // peer cannot fake it.
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}
