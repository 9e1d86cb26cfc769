#include "blinklog/BlinklogHttpHandler.h"

#include "app/RequestDeadline.h"
#include "blinklog/BlinklogHttpclient.h"
#include "config/GlobalConfig.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString rateText(std::uint16_t hundredths)
{
    return QString::number(double(hundredths) * 0.01, 'g', 6);
}

std::uint16_t lowHalf(std::uint32_t data)
{
    return static_cast<std::uint16_t>(data & 0xFFFFu);
}

std::uint16_t highHalf(std::uint32_t data)
{
    return static_cast<std::uint16_t>(data >> 16);
}

QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Qt's error texts repeat the URL with its user name and password ("Error transferring
// http://user:password@host/... - server replied: ..."): cut the user info out of them. Only the
// formats that QUrl allows for each call are asked for: QUrl refuses FullyDecoded for a whole URL
// and for the user info, with a warning each time, so the decoded spelling is built from the
// user name and password, which it does give out decoded.
QString withoutUserInfo(QString text, const QUrl& url)
{
    if (url.userInfo().isEmpty())
        return text;
    for (const QUrl::ComponentFormattingOptions format : { QUrl::PrettyDecoded, QUrl::FullyEncoded }) {
        // The whole URL first (the user info is encoded differently inside it than alone).
        text.replace(url.toString(format), url.toString(format | QUrl::RemoveUserInfo));
        text.replace(url.userInfo(format) + QLatin1Char('@'), QString());
    }
    QString decoded = url.userName(QUrl::FullyDecoded);
    if (!url.password().isEmpty())
        decoded += QLatin1Char(':') + url.password(QUrl::FullyDecoded);
    if (!decoded.isEmpty())
        text.replace(decoded + QLatin1Char('@'), QString());
    return text;
}

// An escape that names a code point by its number: \x and two digits below U+0100, \u and four
// up to U+FFFF, \U and eight above. Each form has a fixed number of digits, so a digit written
// after an escape is never read as part of it.
QString codePointEscape(char32_t c)
{
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    if (c < 0x10000)
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

// One character of the error text as the request log shows it. The text holds the server's
// reason phrase and the request's address, which the server can pick through a redirect and
// which Qt repeats decoded. The double quote would end the field, a line feed the line, and a
// terminal that shows the log obeys control characters; these and the backslash, which starts
// an escape, are written as escapes. So are the invisible format characters (bidi embeddings,
// overrides and isolates, direction marks, zero-width characters, the byte order mark, tags),
// with which a terminal or an editor that shows the log would reorder the line or hide part of
// it. Letters of any script stay as they are.
QString escapedForLog(char32_t c)
{
    switch (c) {
    case U'"':
        return QStringLiteral("\\\"");
    case U'\\':
        return QStringLiteral("\\\\");
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return codePointEscape(c);
    default:
        return QString::fromUcs4(&c, 1);
    }
}

// The server's error text (its reason phrase can be anything, of any length) escaped for the
// log and cut after maxLength characters, with a mark saying so: every request stays one line
// of bounded length. An escape or a character outside the basic plane is never cut in two.
QString errorTextForLog(const QString& text, int maxLength)
{
    QString logged;
    for (const char32_t c : QStringView(text).toUcs4()) {
        const QString piece = escapedForLog(c);
        if (logged.size() + piece.size() > maxLength)
            return logged + QStringLiteral("\u2026(cut)");
        logged += piece;
    }
    return logged;
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

BlinklogHttpHandler::BlinklogHttpHandler(BlinklogHttpclient* httpClient)
    : client(httpClient)
{
    openRequestLog(client->requestLogPath());
    connect(&networkManager, &QNetworkAccessManager::finished, this, &BlinklogHttpHandler::onNetworkReplyFinished);
}

BlinklogHttpHandler::~BlinklogHttpHandler()
{
    // Requests still in flight are abandoned without a line.
    disconnect(&networkManager, nullptr, this, nullptr);
    logFile.close();
}

void BlinklogHttpHandler::openRequestLog(const QString& path)
{
    // Keep the previous run's log for one more run.
    const QString previous = path + ".old";
    QFile::remove(previous);
    QFile::rename(path, previous);
    // The log holds the endpoint and the user's parameters: readable by the owner only.
    if (QFile::exists(previous))
        QFile::setPermissions(previous, OwnerOnly);

    qDebug() << "Logging API requests to " << path;
    // Owner-only also when an old log could not be moved aside.
    const bool created = logFile.open(path, QIODevice::Truncate, OwnerOnly);
    qDebug() << "Logfile created = " << created;
    if (!created)
        qDebug() << logFile.errorString();
}

QList<QPair<QString, QString>> BlinklogHttpHandler::userParameterItems()
{
    QList<QPair<QString, QString>> items;
    GlobalConfig* config = GlobalConfig::instance();
    for (int i = config->countUserParameters() - 1; i >= 0; --i) {
        const QString key = config->userParameterKey(i);
        if (key.isEmpty())
            continue;
        items.append({ key, config->userParameterValue(i) });
    }
    return items;
}

QList<QPair<QString, QString>> BlinklogHttpHandler::eventItems(const Blinklog::Event& event)
{
    QList<QPair<QString, QString>> items;
    // Null for the rate sample and unknown ids: a GET then carries the bare key "event".
    items.append({ QStringLiteral("event"), event.idName() });
    items.append({ QStringLiteral("timestamp"), QString::number(event.time.time_since_epoch().count() / 1000) });

    const std::uint16_t low = lowHalf(event.data);
    const std::uint16_t high = highHalf(event.data);
    switch (event.id) {
    case Blinklog::End:
        items.append({ QStringLiteral("timeout"), QString::number(std::int64_t(low) * 1000) });
        break;
    case Blinklog::Blink:
        items.append({ QStringLiteral("duration"), QString::number(high) });
        items.append({ QStringLiteral("bpm"), rateText(low) });
        break;
    case Blinklog::Alert:
        items.append({ QStringLiteral("bpm"), rateText(low) });
        items.append({ QStringLiteral("target"), rateText(high) });
        items.append({ QStringLiteral("duration"), QString::number(std::int64_t(event.secondsBelowTargetBPM) * 1000) });
        break;
    case Blinklog::Bpm:
        items.append({ QStringLiteral("bpm"), rateText(low) });
        break;
    case Blinklog::BpmSample:
        items.append({ QStringLiteral("bpm5"), rateText(low) });
        break;
    default:
        break;
    }
    return items;
}

void BlinklogHttpHandler::onBlinkeventQueued()
{
    for (;;) {
        const std::shared_ptr<ApiEvent> queued = client->dequeueEvent();
        if (!queued)
            return;
        const QString endpoint = GlobalConfig::instance()->apiEndpointUrl();
        if (endpoint.isEmpty())
            return; // the rest stays queued until the next event arrives with an endpoint set
        sendRequest(queued->event, endpoint);
    }
}

void BlinklogHttpHandler::sendRequest(const Blinklog::Event& event, const QString& endpoint)
{
    const QList<QPair<QString, QString>> userItems = userParameterItems();
    const QList<QPair<QString, QString>> items = eventItems(event);
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::UserAgentHeader, GlobalConfig::instance()->apiUserAgent());
    request.setTransferTimeout(TransferTimeoutMs);

    if (GlobalConfig::instance()->apiHttpMethod() == 1) {
        // The parts carry the text exactly as the user typed it; the endpoint's own query stays.
        auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : userItems + items)
            addFormdata(body, name, value);
        request.setUrl(QUrl(endpoint, QUrl::TolerantMode));
        QNetworkReply* reply = networkManager.post(request, body);
        body->setParent(reply);
        watchReply(reply);
        return;
    }

    // GET replaces the endpoint's query; the user's keys and values travel percent-encoded.
    QUrlQuery query;
    for (const auto& [name, value] : userItems)
        query.addQueryItem(percentEncoded(name), percentEncoded(value));
    for (const auto& [name, value] : items)
        query.addQueryItem(name, value);
    QUrl url(endpoint, QUrl::TolerantMode);
    url.setQuery(query);
    request.setUrl(url);
    watchReply(networkManager.get(request));
}

void BlinklogHttpHandler::watchReply(QNetworkReply* reply) const
{
    RequestDeadline::arm(reply, requestDeadlineMs);
    // The answer is read away as it arrives, so however much the endpoint sends, the reply never
    // holds more than a piece of it; a small read buffer makes the network layer wait for this.
    reply->setReadBufferSize(AnswerBufferBytes);
    connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
}

void BlinklogHttpHandler::onNetworkReplyFinished(QNetworkReply* reply)
{
    if (!reply) {
        qDebug() << "replyFinished == null\n";
        return;
    }
    reply->deleteLater();
    if (!logFile.isOpen())
        return; // the log could not be created (said so at start); the line is lost quietly
    // A line that cannot be written (a full disk) is dropped; later ones are tried afresh.
    if (!logFile.append(requestLogLine(reply)))
        qDebug() << "API request log: a line could not be written:" << logFile.errorString();
}

QString BlinklogHttpHandler::requestLogLine(const QNetworkReply* reply) const
{
    // The endpoint may carry a user name and password: they never reach the log, neither in
    // the URL nor in the error text.
    const QString url = reply->request().url().toString(QUrl::RemoveUserInfo);
    const QString status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString();
    return QLatin1Char('[') + QDateTime::currentDateTimeUtc().toString(Qt::TextDate) + QLatin1String("] \"") + url
        + QLatin1String("\" ") + status + QLatin1String(" \"") + errorText(reply) + QLatin1String("\"\n");
}

QString BlinklogHttpHandler::errorText(const QNetworkReply* reply) const
{
    if (reply->error() == QNetworkReply::NoError)
        return QString();
    // Qt would only say "Operation canceled".
    if (RequestDeadline::passed(reply))
        return QStringLiteral("Deadline passed: no complete answer within %1 s").arg(requestDeadlineMs / 1000.0);
    const QString text = withoutUserInfo(withoutUserInfo(reply->errorString(), reply->request().url()), reply->url());
    return errorTextForLog(text, MaxErrorTextLength);
}

QByteArray BlinklogHttpHandler::contentDisposition(const QString& name)
{
    // Quoted-string escaping for '"' and '\\'; CR and LF are percent-encoded as browsers do, so
    // no key can end the header line or start another.
    QString quoted;
    quoted.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('\r'))
            quoted += QLatin1String("%0D");
        else if (c == QLatin1Char('\n'))
            quoted += QLatin1String("%0A");
        else
            quoted += c;
    }
    return "form-data; name=\"" + quoted.toUtf8() + '"';
}

void BlinklogHttpHandler::addFormdata(QHttpMultiPart* body, const QString& name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", contentDisposition(name));
    part.setBody(value.toUtf8());
    body->append(part);
}
