#include "report/ReportPdfExporter.h"

#include "app/Util.h"
#include "platform/FileCreationMask.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

// Read, write and execute for owner, group and others: the permissions a file has of its own,
// without those Qt adds for the user who asks.
constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

std::optional<QFileDevice::Permissions> existingFilePermissions(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return file.permissions() & kFilePermissions;
}

} // namespace

ReportPdfExporter::ReportPdfExporter(QObject* parent)
    : QObject(parent)
{
}

ReportPdfExporter::~ReportPdfExporter()
{
    // The page and then its profile go before m_handler, which is installed on that profile
    // as its report scheme handler; left to the members' order, it would go before the profile.
    m_page.reset();
    m_profile.reset();
}

QPageLayout ReportPdfExporter::reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(16, 16, 16, 16),
                       QPageLayout::Millimeter);
}

void ReportPdfExporter::createPage()
{
    // Off the record: nothing of the report reaches a disk cache.
    m_profile = std::make_unique<QWebEngineProfile>();
    m_profile->installUrlSchemeHandler(ReportDocumentHandler::SchemeName, &m_handler);
    m_page = std::make_unique<QWebEnginePage>(m_profile.get());
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, &ReportPdfExporter::onPdfHtmlLoaded);
    connect(m_page.get(), &QWebEnginePage::pdfPrintingFinished, this, &ReportPdfExporter::onPdfPrintingFinished);
}

bool ReportPdfExporter::start(const QString& html, const QString& filePath)
{
    if (m_busy)
        return false;
    if (!m_page)
        createPage();
    m_busy = true;
    m_printing = false;
    // The web engine's writer refuses a path that names a folder's parent ("sub/../r.pdf") and
    // does not say why; it is given the path by which the system reaches the file instead.
    m_exportPath = Util::resolvedFilePath(filePath);
    m_page->setUrl(m_handler.publish(QStringLiteral("export"), html));
    return true;
}

void ReportPdfExporter::onPdfHtmlLoaded(bool ok)
{
    if (!m_busy || m_printing)
        return;
    if (!ok) {
        qWarning() << "PDF export: the report did not load; nothing printed";
        finish(false);
        return;
    }
    m_printing = true;
    m_replacedPermissions = existingFilePermissions(m_exportPath);
    m_page->printToPdf(m_exportPath, reportPageLayout());
}

void ReportPdfExporter::onPdfPrintingFinished(const QString& filePath, bool success)
{
    Q_UNUSED(filePath);
    if (!m_printing)
        return;
    if (success)
        givePdfItsPermissions();
    finish(success);
}

void ReportPdfExporter::givePdfItsPermissions()
{
    // The web engine's writer makes every new PDF readable by its owner alone, whatever the
    // user's file-creation mask: one saved in a shared folder could not be opened by others. A
    // file it writes over keeps its own permissions, which must not become a new file's.
    std::optional<QFileDevice::Permissions> wanted = m_replacedPermissions;
    if (!wanted)
        wanted = FileCreationMask::newFilePermissions();
    if (!wanted) {
        qWarning() << "PDF export: the file-creation mask is unknown;" << m_exportPath
                   << "stays readable by its owner only";
        return;
    }
    QFile file(m_exportPath);
    // Only a change: the owner alone may change them, and a replaced file may be another's.
    if ((file.permissions() & kFilePermissions) == *wanted)
        return;
    if (!file.setPermissions(*wanted))
        qWarning() << "PDF export: could not set the permissions of" << m_exportPath << ":" << file.errorString();
}

void ReportPdfExporter::finish(bool success)
{
    // The document is no longer needed; the page keeps nothing of it in memory but the view.
    m_handler.clear();
    m_busy = false;
    m_printing = false;
    emit finished(m_exportPath, success);
}
