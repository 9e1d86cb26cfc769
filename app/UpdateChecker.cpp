/*
 * Asks an endpoint for a JSON answer that may name a download and carry branding.
 * checkForUpdates() sends the request; a silent connection, the overall deadline or the size limit
 * can cut it short, and onUpdateCheckFinished() then reports the result by signal. readAnswer()
 * stores what the answer holds and checks its branding against the issuer kept from the latest
 * checkForUpdates().
 */
#include "app/UpdateChecker.h"

#include "app/RequestDeadline.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Set on a reply whose answer was cut off for being too large.
const char* const kTooLargeProperty = "palventoAnswerTooLarge";

} // namespace

UpdateChecker::UpdateChecker(QString endpoint, int version, int product)
    : productVersion(version)
    , productId(product)
    , endpointUrl(std::move(endpoint))
    , userAgent(QStringLiteral("UpdateChecker/1.3"))
{
}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::checkForUpdates(int issuer, int brandVersion)
{
    // A check that fails leaves these empty, so a download found by an earlier check is not
    // offered again.
    m_downloadUrl.clear();
    m_downloadName.clear();
    issuerId = issuer;
    emit updateCheckStarted();

    QUrl url(endpointUrl, QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("os"), QSysInfo::productType());
    query.addQueryItem(QStringLiteral("abi"), QSysInfo::buildAbi());
    query.addQueryItem(QStringLiteral("version"), QString::number(productVersion));
    query.addQueryItem(QStringLiteral("pid"), QString::number(productId));
    query.addQueryItem(QStringLiteral("iid"), QString::number(issuerId));
    query.addQueryItem(QStringLiteral("bv"), QString::number(brandVersion));
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // A stalled connection must end the check too.
    request.setTransferTimeout(m_transferTimeoutMs);

    QNetworkReply* reply = networkAccessManager.get(request);
    RequestDeadline::arm(reply, m_requestDeadlineMs);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) { onDownloadProgress(reply, received, total); });
    connect(reply, &QNetworkReply::finished, this, &UpdateChecker::onUpdateCheckFinished);
}

void UpdateChecker::skipUpdate()
{
}

// total is -1 while the length is unknown, so received has to be tested as well; an announced
// total above the limit ends the download early.
void UpdateChecker::onDownloadProgress(QNetworkReply* reply, qint64 received, qint64 total)
{
    if (received <= kMaximumAnswerBytes && total <= kMaximumAnswerBytes)
        return;
    if (reply->property(kTooLargeProperty).toBool())
        return;
    // Set before abort(), which can emit finished() before it returns: onUpdateCheckFinished()
    // reads this mark.
    reply->setProperty(kTooLargeProperty, true);
    reply->abort();
}

void UpdateChecker::onUpdateCheckFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Without a response there is no status, and the 0 this gives leads to the error branch.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl requestUrl = reply->request().url();
    const QString host = requestUrl.host(QUrl::FullyDecoded);
    // Deletion waits for the event loop, so reply can still be read below.
    reply->deleteLater();

    qDebug() << "UpdateCheck response code: " << status << " reqUrl:" << requestUrl.toString();
    const bool deadlinePassed = RequestDeadline::passed(reply);
    if (deadlinePassed)
        qDebug() << "UpdateCheck given up: no complete answer within" << m_requestDeadlineMs << "ms";

    // A deadline can cut an answer off after its status arrived: that is no answer either.
    if (status != 200 || deadlinePassed) {
        emit updateCheckFinished(
            false, tr("Error while checking %1 for updates. Please check your internet connection.").arg(host));
        return;
    }
    // An answer cut off for its size is no answer: like a body that is not JSON.
    const bool tooLarge = reply->property(kTooLargeProperty).toBool();
    // An empty body does not parse, so a cut-off answer emits no answerRead() and ends as no
    // update.
    if (readAnswer(tooLarge ? QByteArray() : reply->readAll()))
        emit answerRead();
    emit updateCheckFinished(!m_downloadUrl.isEmpty());
}

bool UpdateChecker::readAnswer(const QByteArray& body)
{
    // Anything but a JSON object reads as an empty object: no update, branding unchanged.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject answer = document.object();
    m_downloadUrl = answer.value(QLatin1String("downloadUrl")).toString();
    m_downloadName = answer.value(QLatin1String("downloadName")).toString();
    // Branding from an earlier answer stays in place here. An empty object still counts as read;
    // an array or an unparsable body does not.
    if (!answer.contains(QLatin1String("branding")))
        return document.isObject();
    m_branding = answer.value(QLatin1String("branding")).toObject();
    // A missing iid reads as 0, so it matches only when issuerId is 0.
    const int receivedIssuer = m_branding.value(QLatin1String("iid")).toInt(0);
    if (receivedIssuer == issuerId) {
        emit brandingUpdated();
    } else {
        qDebug() << "mod_br iid mismatch: " << receivedIssuer;
        // This also drops branding accepted earlier, without brandingUpdated(); the answer still
        // counts as read.
        m_branding = QJsonObject();
    }
    return true;
}
