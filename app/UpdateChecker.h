#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

// Asks the maker's web service whether a newer installer exists. The same answer may carry a
// branding description for the issuer named in the request; a matching one is kept and
// announced (brandingUpdated), App stores and applies it. Nothing is downloaded or installed.
// Every answer that is read is announced too (answerRead), with or without a branding: the
// service is reachable, so what failed to download before may be tried again.
//
// Every check ends with exactly one updateCheckFinished, also when the service cannot be
// reached, stalls (a transfer time-out ends it), answers too slowly (a deadline on the whole
// request ends it), or sends something that is not the expected answer, so a waiting interface
// never waits for ever.
//
// All of it runs on the GUI thread.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    // A request with no data moving for this long is given up.
    static constexpr int kDefaultTransferTimeoutMs = 30000;
    // A request not complete this long after it was sent is given up, however its data moves.
    static constexpr int kDefaultRequestDeadlineMs = 30000;
    // Larger answers are not read: no answer of this service comes anywhere near it.
    static constexpr qint64 kMaximumAnswerBytes = 4 * 1024 * 1024;

    UpdateChecker(QString endpointUrl, int productVersion, int productId);
    ~UpdateChecker() override;

    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Starts one check; a check already under way goes on and finishes by itself.
    Q_INVOKABLE void checkForUpdates(int issuerId, int brandVersion);
    // The update notice's "Remind me later": nothing to remember.
    Q_INVOKABLE void skipUpdate();

    // The branding object last accepted; empty until one arrives for this issuer.
    QJsonObject branding() const { return m_branding; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString downloadName() const { return m_downloadName; }

    // For tests: a shorter time-out than the default.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    // For tests: a shorter deadline than the default.
    void setRequestDeadline(int milliseconds) { m_requestDeadlineMs = milliseconds; }

signals:
    void updateCheckStarted();
    void updateCheckFinished(bool updateAvailable, QString errorMessage = QString());
    void brandingUpdated();
    // An answer of the service was read: a 200 whose body is a JSON object. It comes after
    // brandingUpdated when the answer brought a branding, once per answer.
    void answerRead();

private slots:
    void onUpdateCheckFinished();

private:
    void onDownloadProgress(QNetworkReply* reply, qint64 received, qint64 total);
    // Returns whether the body was a JSON object, that is an answer of the service.
    bool readAnswer(const QByteArray& body);

    int productVersion;
    int productId;
    int issuerId = 0;
    QJsonObject m_branding;
    QString endpointUrl;
    QString userAgent;
    QString m_downloadUrl;
    QString m_downloadName;
    QNetworkAccessManager networkAccessManager;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    int m_requestDeadlineMs = kDefaultRequestDeadlineMs;
};
