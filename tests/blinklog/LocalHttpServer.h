#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A minimal HTTP/1.1 server on 127.0.0.1 for tests: it records every request it receives and
// answers each with a configurable status and body (none by default), or in one of the ways a
// hostile server might: dripping, with an answer far too large to hold, or with a redirect to
// an address of its choosing.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                 // path and query exactly as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // One part of a multipart/form-data body, parsed as a server would.
    struct FormPart
    {
        QByteArray dispositionHeader; // the raw Content-Disposition value
        QString name;                 // the quoted name, unescaped
        QByteArray body;
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    bool listen();
    // Serves on a socket that already listens (made before the application object, so its
    // address can go into the environment first).
    bool listen(qintptr listeningSocket);
    quint16 port() const { return server.serverPort(); }
    QUrl url(const QString& pathAndQuery) const;
    void setStatus(int code, const QByteArray& reason);
    void setBody(const QByteArray& body, const QByteArray& contentType = "application/json");
    // false: requests are recorded but never answered (a stalled endpoint), unless answerHeld
    // is called later.
    void setAnswering(bool answer) { answering = answer; }
    // Answers, as set now, the requests received while not answering whose connections are
    // still open: an answer that comes late, when the test says.
    void answerHeld();
    // Answers with a body of this many bytes, written piece by piece as the connection takes
    // them, so the server itself never holds it; 0 (the default) answers with the set body.
    void setStreamedBodySize(qint64 bytes) { streamedBodySize = bytes; }
    // true: answers with a body that never ends, without a length (the connection would close
    // at its end), written as the connection takes it.
    void setEndlessBody(bool endless) { endlessBody = endless; }
    // intervalMs > 0: every answer drips, one byte each intervalMs, and never ends. With
    // headAtOnce the status line and headers go out at once and only the body drips; otherwise
    // they drip too. 0 (the default): answers go out at once.
    void setDripping(int intervalMs, bool headAtOnce);
    // Requests for path (whatever their query) are answered "302 Found" with location, as
    // given, in the Location header; the others as set above.
    void setRedirect(const QByteArray& path, const QByteArray& location);

    const QList<Request>& requests() const { return received; }
    void clear() { received.clear(); }

    static QList<FormPart> parseFormData(const Request& request);

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& target);
    // A negative length: no Content-Length, the connection closes at the body's end.
    QByteArray answerHead(qint64 contentLength) const;
    void drip(QTcpSocket* socket, QByteArray head);
    static void stream(QTcpSocket* socket, qint64 bytes);

    QTcpServer server;
    QMap<QTcpSocket*, QByteArray> buffers;
    QList<Request> received;
    // Requests received while not answering: their connections and targets.
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held;
    int statusCode = 200;
    QByteArray statusReason = "OK";
    bool answering = true;
    QByteArray answerBody;
    QByteArray answerContentType = "application/json";
    qint64 streamedBodySize = 0;
    bool endlessBody = false;
    int dripIntervalMs = 0;
    bool dripHeadAtOnce = false;
    QByteArray redirectPath;
    QByteArray redirectLocation;
};
