#pragma once

#include "report/ReportDocumentHandler.h"

#include <QFileDevice>
#include <QObject>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

// Prints a report document to a PDF file from an off-screen web page: A4 portrait with 16 mm
// margins, every page. The page has a private profile of its own, which serves the document
// through the report URL scheme, so reports of any length load in full.
//
// The web engine starts with the first export, not before. One export runs at a time; each
// ends with exactly one finished() signal, also when it fails. A document that fails to load
// is never printed. A PDF written has the permissions any other file the user saves gets: a
// new one those of the user's file-creation mask, a replaced one its own.
class ReportPdfExporter : public QObject
{
    Q_OBJECT

public:
    explicit ReportPdfExporter(QObject* parent = nullptr);
    ~ReportPdfExporter() override;

    // Starts printing html to filePath, the file the system reaches by that path (its folder's
    // "..", "." and symbolic links followed as the system follows them). False, with nothing
    // started, while an export runs.
    bool start(const QString& html, const QString& filePath);
    bool isBusy() const { return m_busy; }

    // A4, portrait, 16 mm margins on every side, in millimetres.
    static QPageLayout reportPageLayout();

signals:
    // filePath: the resolved path of the file written, or not written.
    void finished(const QString& filePath, bool success);

private slots:
    void onPdfHtmlLoaded(bool ok);
    void onPdfPrintingFinished(const QString& filePath, bool success);

private:
    void createPage();
    void finish(bool success);
    void givePdfItsPermissions();

    // The page goes before its profile, and both before m_handler (see the destructor).
    std::unique_ptr<QWebEngineProfile> m_profile;
    ReportDocumentHandler m_handler;
    std::unique_ptr<QWebEnginePage> m_page;
    QString m_exportPath;
    // Those of the file the export replaces; nothing when it writes a new one.
    std::optional<QFileDevice::Permissions> m_replacedPermissions;
    bool m_busy = false;
    bool m_printing = false;
};
