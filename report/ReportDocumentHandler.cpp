#include "report/ReportDocumentHandler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

ReportDocumentHandler::ReportDocumentHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void ReportDocumentHandler::registerScheme()
{
    QWebEngineUrlScheme scheme(SchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: web content from elsewhere can neither load nor link to a report. Secure: the
    // document is treated like one from a trusted origin (no mixed-content warnings).
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl ReportDocumentHandler::publish(const QString& baseName, const QString& html)
{
    // A new name for every document: the view then always loads the new one and never shows
    // a cached earlier report.
    m_path = QStringLiteral("%1-%2.html").arg(baseName).arg(++m_generation);
    m_document = html.toUtf8();
    QUrl url;
    url.setScheme(QString::fromLatin1(SchemeName));
    url.setPath(m_path);
    return url;
}

void ReportDocumentHandler::clear()
{
    m_path.clear();
    m_document.clear();
}

void ReportDocumentHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (m_path.isEmpty() || job->requestUrl().path() != m_path) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the buffer; the document's bytes are shared, not copied.
    auto* buffer = new QBuffer(job);
    buffer->setData(m_document);
    job->reply("text/html;charset=utf-8", buffer);
}
