#pragma once

#include "app/LogFile.h"
#include "blinklog/Blinklog.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

class BlinklogHttpclient;
class QHttpMultiPart;
class QNetworkReply;

// Lives on the API thread (a local object of BlinklogHttpclient::run): drains the client's
// queue, sends one GET or multipart form-data POST per event to the user's endpoint and writes
// one line per finished request to the request log.
class BlinklogHttpHandler : public QObject
{
public:
    struct ApiEvent
    {
        Blinklog::Event event;
    };

    // Transfer time-out of one request, so a stalled endpoint cannot pile up open requests.
    static constexpr int TransferTimeoutMs = 30'000;
    // Time limit on a whole request, from sending it to its last byte, waiting for a connection
    // included: an endpoint that answers a byte now and then cannot hold a request (and with a
    // few such requests every connection to the host) for ever.
    static constexpr int RequestDeadlineMs = 30'000;
    // The endpoint's answer is never used: it is read away in pieces of at most this size.
    static constexpr qint64 AnswerBufferBytes = 64 * 1024;
    // The error text goes into the request log cut to this many characters: enough for Qt's
    // text, which repeats the request URL with the user's parameters, and the server's reason;
    // not for a reason phrase of any length the server cares to send.
    static constexpr int MaxErrorTextLength = 1000;

    explicit BlinklogHttpHandler(BlinklogHttpclient* client);
    ~BlinklogHttpHandler() override;

    // For tests: a shorter deadline than the default, for the requests sent from now on.
    void setRequestDeadline(int milliseconds) { requestDeadlineMs = milliseconds; }

    void onBlinkeventQueued();
    void onNetworkReplyFinished(QNetworkReply* reply);
    // Appends one form-data part; name is quoted safely whatever it holds.
    static void addFormdata(QHttpMultiPart* body, const QString& name, const QString& value);

    // The user's parameters (last index first, empty keys left out) as typed, not encoded.
    static QList<QPair<QString, QString>> userParameterItems();
    // "event", "timestamp" and the items of the event's id, in request order.
    static QList<QPair<QString, QString>> eventItems(const Blinklog::Event& event);
    // The text of a form-data part's Content-Disposition header for a field name.
    static QByteArray contentDisposition(const QString& name);

private:
    void openRequestLog(const QString& path);
    void sendRequest(const Blinklog::Event& event, const QString& endpoint);
    void watchReply(QNetworkReply* reply) const;
    // The whole line of the request log for a finished request, line feed included.
    QString requestLogLine(const QNetworkReply* reply) const;
    QString errorText(const QNetworkReply* reply) const;

    LogFile logFile;
    BlinklogHttpclient* client;
    QNetworkAccessManager networkManager;
    int requestDeadlineMs = RequestDeadlineMs;
};
