#include "blinklog/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&server, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    // Connections are children of the listening server; close them while this object's
    // members still exist, since closing reports a disconnection.
    const QList<QTcpSocket*> sockets = server.findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        delete socket;
    }
}

bool LocalHttpServer::listen()
{
    return server.listen(QHostAddress::LocalHost, 0);
}

bool LocalHttpServer::listen(qintptr listeningSocket)
{
    return server.setSocketDescriptor(listeningSocket);
}

QUrl LocalHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void LocalHttpServer::setStatus(int code, const QByteArray& reason)
{
    statusCode = code;
    statusReason = reason;
}

void LocalHttpServer::setBody(const QByteArray& body, const QByteArray& contentType)
{
    answerBody = body;
    answerContentType = contentType;
}

void LocalHttpServer::setDripping(int intervalMs, bool headAtOnce)
{
    dripIntervalMs = intervalMs;
    dripHeadAtOnce = headAtOnce;
}

void LocalHttpServer::setRedirect(const QByteArray& path, const QByteArray& location)
{
    redirectPath = path;
    redirectLocation = location;
}

void LocalHttpServer::answerHeld()
{
    const auto requests = std::exchange(held, {});
    for (const auto& [socket, target] : requests) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(socket, target);
    }
}

void LocalHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return; // wait for the rest of the body
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);

        received.append(request);
        if (answering)
            answer(socket, request.target);
        else
            held.append({ socket, request.target });
        emit requestReceived();
    }
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& target)
{
    if (!redirectPath.isEmpty() && target.split('?').constFirst() == redirectPath) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirectLocation
                      + "\r\nContent-Length: 0\r\nConnection: keep-alive\r\n\r\n");
    } else if (dripIntervalMs > 0) {
        // A length the drip never reaches, but small enough for a client to accept.
        drip(socket, answerHead(1'000'000));
    } else if (endlessBody) {
        socket->write(answerHead(-1));
        stream(socket, std::numeric_limits<qint64>::max());
    } else if (streamedBodySize > 0) {
        socket->write(answerHead(streamedBodySize));
        stream(socket, streamedBodySize);
    } else {
        socket->write(answerHead(answerBody.size()) + answerBody);
    }
}

QByteArray LocalHttpServer::answerHead(qint64 contentLength) const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(statusCode) + ' ' + statusReason + "\r\n";
    if (contentLength != 0)
        head += "Content-Type: " + answerContentType + "\r\n";
    if (contentLength < 0)
        return head + "Connection: close\r\n\r\n";
    return head + "Content-Length: " + QByteArray::number(contentLength) + "\r\nConnection: keep-alive\r\n\r\n";
}

void LocalHttpServer::drip(QTcpSocket* socket, QByteArray head)
{
    if (dripHeadAtOnce) {
        socket->write(head);
        head.clear();
    }
    // The timer belongs to the connection and ends with it.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, pending = std::move(head)]() mutable {
        socket->write(pending.isEmpty() ? QByteArray("x") : pending.left(1));
        pending.remove(0, 1);
    });
    timer->start(dripIntervalMs);
}

void LocalHttpServer::stream(QTcpSocket* socket, qint64 bytes)
{
    // The connection's buffer is topped up to a megabyte each time some of it has gone out.
    static const QByteArray piece(64 * 1024, 'x');
    auto remaining = std::make_shared<qint64>(bytes);
    auto topUp = [socket, remaining] {
        while (*remaining > 0 && socket->bytesToWrite() < 1024 * 1024) {
            const qint64 size = std::min<qint64>(*remaining, piece.size());
            socket->write(piece.constData(), size);
            *remaining -= size;
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

QList<LocalHttpServer::FormPart> LocalHttpServer::parseFormData(const Request& request)
{
    QList<FormPart> parts;
    const QByteArray contentType = request.headers.value("content-type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return parts;
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;

    const QByteArray& body = request.body;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        pos += 2; // CRLF after the delimiter
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray part = body.mid(pos, next - pos);
        const qsizetype split = part.indexOf("\r\n\r\n");
        FormPart parsed;
        for (const QByteArray& line : part.left(split).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:"))
                parsed.dispositionHeader = trimmed.mid(20).trimmed();
        }
        parsed.body = split < 0 ? QByteArray() : part.mid(split + 4);
        // name="..." as a quoted-string: a backslash takes the next character literally.
        const qsizetype nameAt = parsed.dispositionHeader.indexOf("name=\"");
        QByteArray name;
        for (qsizetype i = nameAt + 6; nameAt >= 0 && i < parsed.dispositionHeader.size(); ++i) {
            const char c = parsed.dispositionHeader[i];
            if (c == '\\' && i + 1 < parsed.dispositionHeader.size()) {
                name += parsed.dispositionHeader[++i];
                continue;
            }
            if (c == '"')
                break;
            name += c;
        }
        parsed.name = QString::fromUtf8(name);
        parts.append(parsed);
        pos = next + 2;
    }
    return parts;
}
