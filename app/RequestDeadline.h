#pragma once

class QNetworkReply;

// A time limit on a whole network request, counted from the moment the request is handed to the
// access manager. A request's transfer time-out only measures silence: a server that sends one
// byte now and then never reaches it, and neither does a request still waiting for one of the
// few connections the access manager opens to a host, so such requests could otherwise hold
// those connections for ever.
class RequestDeadline
{
public:
    RequestDeadline() = delete;

    // Aborts reply once milliseconds have passed, unless it has finished by then. The abort
    // finishes the reply as any failure does (QNetworkReply::OperationCanceledError).
    static void arm(QNetworkReply* reply, int milliseconds);
    // Whether reply was aborted by its deadline.
    static bool passed(const QNetworkReply* reply);
};
