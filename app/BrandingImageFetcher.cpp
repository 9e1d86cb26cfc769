#include "app/BrandingImageFetcher.h"

#include "app/BrandingApplier.h"
#include "app/RequestDeadline.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

// What the network layer may hold of an answer before it waits for the fetcher to read on.
constexpr qint64 kReadBufferBytes = 64 * 1024;

} // namespace

BrandingImageFetcher::BrandingImageFetcher(QObject* parent)
    : QObject(parent)
{
}

BrandingImageFetcher::~BrandingImageFetcher()
{
    // Replies still under way are children of the access manager and go with it; they must
    // not report to this object while it is being taken apart.
    for (QNetworkReply* reply : m_downloads.keys())
        reply->disconnect(this);
}

void BrandingImageFetcher::fetch(const QUrl& address)
{
    if (BrandingApplier::webLink(address.toString()).isEmpty() || m_addresses.contains(address))
        return;
    m_addresses.insert(address);

    QNetworkRequest request(address);
    QNetworkReply* reply = m_network.get(request);
    m_downloads.insert(reply, Download { address, {}, false });
    RequestDeadline::arm(reply, m_requestDeadlineMs);
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaDataChanged(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void BrandingImageFetcher::forgetEndedDownloads()
{
    m_addresses.clear();
    for (const Download& download : std::as_const(m_downloads))
        m_addresses.insert(download.address);
}

void BrandingImageFetcher::onMetaDataChanged(QNetworkReply* reply)
{
    // An answer that announces more than the bound is not waited for.
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (declared > kMaximumImageBytes)
        abortTooLarge(reply);
}

void BrandingImageFetcher::onReadyRead(QNetworkReply* reply)
{
    auto download = m_downloads.find(reply);
    if (download == m_downloads.end() || download->tooLarge)
        return;
    download->bytes += reply->readAll();
    if (download->bytes.size() > kMaximumImageBytes)
        abortTooLarge(reply);
}

void BrandingImageFetcher::abortTooLarge(QNetworkReply* reply)
{
    auto download = m_downloads.find(reply);
    if (download == m_downloads.end() || download->tooLarge)
        return;
    download->tooLarge = true;
    download->bytes.clear();
    // Finishes the reply, possibly at once: nothing of the download is touched after this.
    reply->abort();
}

void BrandingImageFetcher::onFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    Download download = m_downloads.take(reply);
    if (!download.tooLarge)
        download.bytes += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool deadlinePassed = RequestDeadline::passed(reply);
    const bool complete = reply->error() == QNetworkReply::NoError && !deadlinePassed && !download.tooLarge
        && download.bytes.size() <= kMaximumImageBytes;
    if (status != 200 || !complete) {
        qDebug() << "Branding image not fetched:" << download.address.toString() << "status" << status
                 << (download.tooLarge ? QStringLiteral("answer too large")
                     : deadlinePassed  ? QStringLiteral("deadline passed")
                                       : reply->errorString());
        download.bytes.clear();
    }
    emit fetched(download.address, download.bytes);
}
