#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>

class QNetworkReply;

// Downloads the images that the branding names by web address, so that the interface never
// loads them itself: its image loader sets no limit on what it downloads (an answer that never
// ends grew the process by gigabytes) and takes any format, SVG included.
//
// Each download is bounded: it is aborted kDefaultRequestDeadlineMs after it was sent, however
// its data moves, and as soon as its answer declares or passes kMaximumImageBytes; the network
// layer buffers at most a small piece of the answer at a time. Redirects are followed as Qt's
// access manager does by default: to http or https addresses only, never from https to http.
//
// An address is fetched at most once for each answer of the service: within one, an address
// whose download has ended, well or not, is not fetched again (the branding is applied again
// after every downloaded image, and would otherwise fetch a failing one again, and again), and
// one being fetched is not fetched twice. A new answer (forgetEndedDownloads) lets each ended
// address be fetched once more: the program starts at login, often before the network is up,
// and its first downloads fail.
//
// All of it runs on the GUI thread.
class BrandingImageFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultRequestDeadlineMs = 30000;
    // Far above any icon or logo; larger answers are not images the branding may use.
    static constexpr qint64 kMaximumImageBytes = 1024 * 1024;

    explicit BrandingImageFetcher(QObject* parent = nullptr);
    ~BrandingImageFetcher() override;

    BrandingImageFetcher(const BrandingImageFetcher&) = delete;
    BrandingImageFetcher& operator=(const BrandingImageFetcher&) = delete;

    // Starts downloading an http or https address, unless it was fetched already for this
    // answer (since the last forgetEndedDownloads), is being fetched, or is no web address.
    void fetch(const QUrl& address);

    // For a new answer of the service: addresses whose download has ended may be fetched once
    // more; those still being fetched are not fetched twice.
    void forgetEndedDownloads();

    // For tests: a shorter deadline than the default.
    void setRequestDeadline(int milliseconds) { m_requestDeadlineMs = milliseconds; }

signals:
    // A download has ended: bytes is the whole answer, or empty when there is none to use (no
    // connection, a status other than 200, the deadline passed, the size bound passed).
    void fetched(const QUrl& address, const QByteArray& bytes);

private:
    struct Download
    {
        QUrl address;
        QByteArray bytes;
        bool tooLarge = false;
    };

    void onMetaDataChanged(QNetworkReply* reply);
    void onReadyRead(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    // Ends a download whose answer passes the size bound.
    void abortTooLarge(QNetworkReply* reply);

    QNetworkAccessManager m_network;
    // Every address fetched or being fetched since the last forgetEndedDownloads.
    QSet<QUrl> m_addresses;
    QHash<QNetworkReply*, Download> m_downloads;
    int m_requestDeadlineMs = kDefaultRequestDeadlineMs;
};
