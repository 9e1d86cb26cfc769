#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A minimal HTTP/1.1 server on 127.0.0.1 for tests: it records every request it receives and
// answers each with a configurable status and no body.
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
    quint16 port() const { return server.serverPort(); }
    QUrl url(const QString& pathAndQuery) const;
    void setStatus(int code, const QByteArray& reason);
    // false: requests are recorded but never answered (a stalled endpoint).
    void setAnswering(bool answer) { answering = answer; }

    const QList<Request>& requests() const { return received; }
    void clear() { received.clear(); }

    static QList<FormPart> parseFormData(const Request& request);

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer server;
    QMap<QTcpSocket*, QByteArray> buffers;
    QList<Request> received;
    int statusCode = 200;
    QByteArray statusReason = "OK";
    bool answering = true;
};
