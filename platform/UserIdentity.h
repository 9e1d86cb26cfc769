#pragma once

#include <QString>
#include <QtGlobal>

// Who this process runs as, and who is at the other end of a local socket.
class UserIdentity
{
public:
    // The real user id as decimal text.
    static QString userId();
    // True when the process runs with administrator rights (effective user id 0).
    static bool isAdministrator();
    // True when the peer of a connected local socket (by its descriptor) runs with the same
    // effective user as this process; false when it does not or cannot be told.
    static bool peerIsSameUser(qintptr socketDescriptor);
};
