#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves report documents to a web engine profile under a URL scheme of the application's own
// ("palvento:report-3.html"). A document of any length loads this way; inline HTML (a data: URL)
// is capped at about 2 MB, beyond which the load fails.
//
// Only documents published here are served, and only to GET requests. The scheme must be
// registered with registerScheme() before the web engine is initialised (before the
// application object exists); a handler is then installed on each profile that loads reports.
class ReportDocumentHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static constexpr const char* SchemeName = "palvento";

    explicit ReportDocumentHandler(QObject* parent = nullptr);

    // Registers the scheme with the web engine. Call once, before QtWebEngineQuick::initialize.
    static void registerScheme();

    // Makes html the only document served, under a new name; returns its URL.
    QUrl publish(const QString& baseName, const QString& html);
    // Serves nothing any more.
    void clear();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_path;
    QByteArray m_document;
    quint64 m_generation = 0;
};
