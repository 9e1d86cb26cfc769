// PDF export through the real web engine: a document far beyond what inline HTML can carry
// prints every page, a real report prints with its title, time frame and figures on A4, the
// file URL a file dialog hands over names the very file written ("#", "?", "%" and letters
// beyond ASCII in its name) while any other URL is refused, a path through a parent folder or
// a symbolic link writes where the system puts that path (and a file's name with a final "/"
// nowhere, that file kept), a failed export keeps the last good location, and a print without
// printers leaves no trace in the temporary folder. Every PDF is checked with poppler's tools.

#include "PdfTools.h"
#include "ReportTestSupport.h"
#include "support/LinkedFolders.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include "app/WebEngineSetup.h"
#include "report/BlinkReportProducer.h"
#include "report/ReportPdfExporter.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportTestSupport;

namespace {

// Printing a few pages takes seconds on a quiet machine; much longer on a loaded one.
constexpr int kExportTimeoutMs = 240000;

} // namespace

class ReportPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void longDocumentPrintsEveryPage();
    void reportPrintsOnA4WithItsFigures();
    void fileUrlNamesTheFileWritten_data();
    void fileUrlNamesTheFileWritten();
    void pathIsResolvedAsTheSystemDoes_data();
    void pathIsResolvedAsTheSystemDoes();
    void otherUrlsAreRefused_data();
    void otherUrlsAreRefused();
    void failedExportKeepsTheLastLocation();
    void printWithoutPrinterLeavesNoFiles();

private:
    std::unique_ptr<BlinkReportProducer> producerWithReport();
    // One producer with a report for the rows of a table.
    BlinkReportProducer* sharedProducer();

    QTemporaryDir m_dir;
    std::unique_ptr<BlinkReportProducer> m_sharedProducer;
    std::unique_ptr<QSettings> m_store;
};

void ReportPdfTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "poppler-utils missing");
    m_store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("store.conf")), QSettings::IniFormat);
    // A test must not open a PDF viewer.
    m_store->setValue(QStringLiteral("ReportOpenPdfAfterExport"), false);
}

void ReportPdfTest::longDocumentPrintsEveryPage()
{
    // Over 3 MB of document: inline HTML (a data: URL) stops loading near 2 MB and would give
    // one blank page. The filler sits before the last page, so a cut document loses that page.
    constexpr int pages = 40;
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>");
    for (int page = 1; page <= pages; ++page) {
        if (page == pages)
            html += QStringLiteral("<!--") + QString(3 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("-->");
        html += QStringLiteral("<div style=\"page-break-after: always\">Report page %1 of %2</div>").arg(page).arg(pages);
    }
    html += QStringLiteral("</body></html>");

    ReportPdfExporter exporter;
    QSignalSpy finished(&exporter, &ReportPdfExporter::finished);
    const QString file = m_dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(exporter.start(html, file));
    QVERIFY(exporter.isBusy());
    // One export at a time.
    QVERIFY(!exporter.start(html, m_dir.filePath(QStringLiteral("second.pdf"))));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kExportTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toString(), file);
    QVERIFY(finished.at(0).at(1).toBool());
    QVERIFY(!exporter.isBusy());

    QVERIFY2(PdfTools::isA4(file), qPrintable(PdfTools::info(file, "Page size")));
    QCOMPARE(PdfTools::info(file, "Pages").toInt(), pages);
    const QString text = PdfTools::text(file);
    QVERIFY(text.contains(QStringLiteral("Report page 1 of 40")));
    QVERIFY(text.contains(QStringLiteral("Report page 40 of 40")));
}

std::unique_ptr<BlinkReportProducer> ReportPdfTest::producerWithReport()
{
    useEmptyDbFolder(m_dir.filePath(QStringLiteral("db")));
    std::vector<Blinklog::Event> events;
    // 20 minutes at 12 blinks per minute, each blink 150 ms, one every 4 s.
    appendSession(events, { QDateTime(QDate(2025, 3, 10), QTime(10, 0)), QDateTime(QDate(2025, 3, 10), QTime(10, 20)) });
    if (!writeWeekFiles(events))
        return {};

    auto producer = std::make_unique<BlinkReportProducer>(m_store.get());
    producer->setStartdate(QDate(2025, 3, 9));
    producer->setEnddate(QDate(2025, 3, 11));
    producer->setPatientName(QStringLiteral("Ada Lovelace"));
    QSignalSpy ready(producer.get(), &BlinkReportProducer::htmlreportChanged);
    producer->generateReport();
    if (!ready.wait(kExportTimeoutMs))
        return {};
    return producer;
}

void ReportPdfTest::reportPrintsOnA4WithItsFigures()
{
    auto producer = producerWithReport();
    QVERIFY(producer && producer->reportReady());
    QSignalSpy located(producer.get(), &BlinkReportProducer::pdfDocumentLocationChanged);
    const QString file = m_dir.filePath(QStringLiteral("report.pdf"));
    producer->exportToPdf(QUrl::fromLocalFile(file));
    QTRY_COMPARE_WITH_TIMEOUT(located.count(), 1, kExportTimeoutMs);
    QCOMPARE(producer->pdfDocumentLocation(), file);
    QVERIFY(!producer->exporting());

    QVERIFY2(PdfTools::isA4(file), qPrintable(PdfTools::info(file, "Page size")));
    const QString text = PdfTools::text(file);
    for (const char* expected : { "Screen Time and Eye Blink Patterns", "Ada Lovelace", "03/09/2025 - 03/11/2025",
                                  "Daily Average:", "12.00", "150", "4.00" })
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // The overview line of the day: 20 minutes on screen in one session.
    static const QRegularExpression dayRow(QStringLiteral("03/10/2025\\s+0:20\\s+1\\s+0:20\\s+0:20"));
    QVERIFY2(dayRow.match(text).hasMatch(), qPrintable(text));
}

BlinkReportProducer* ReportPdfTest::sharedProducer()
{
    if (!m_sharedProducer)
        m_sharedProducer = producerWithReport();
    return m_sharedProducer.get();
}

void ReportPdfTest::fileUrlNamesTheFileWritten_data()
{
    // A file name as the user chose it; the dialog hands over QUrl::fromLocalFile of its path.
    QTest::addColumn<QString>("name");
    QTest::newRow("#") << "r#2.pdf";
    QTest::newRow("? and a space") << "a b?.pdf";
    QTest::newRow("#, a space and ?") << "q?a#b ?c.pdf";
    QTest::newRow("%23 and %3F, not # and ?") << "r%232%3F.pdf";
    QTest::newRow("%2F: a name, not a folder") << "x%2Fy.pdf";
    QTest::newRow("%20, not a space") << "a%20b.pdf";
    QTest::newRow("a lone %") << "100% done.pdf";
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Größe Ärztin 日本語.pdf");
}

void ReportPdfTest::fileUrlNamesTheFileWritten()
{
    QFETCH(QString, name);
    BlinkReportProducer* producer = sharedProducer();
    QVERIFY(producer && producer->reportReady());
    // A folder of the row's own, where no other file may appear.
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("row-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(name);
    QSignalSpy located(producer, &BlinkReportProducer::pdfDocumentLocationChanged);
    producer->exportToPdf(QUrl::fromLocalFile(file));
    QTRY_COMPARE_WITH_TIMEOUT(located.count(), 1, kExportTimeoutMs);
    QCOMPARE(producer->pdfDocumentLocation(), file);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList { name });
    QVERIFY2(PdfTools::isA4(file), qPrintable(file));
}

void ReportPdfTest::pathIsResolvedAsTheSystemDoes_data()
{
    // A path the dialog hands over from the folder here, and the file written, in the row's own
    // folder (none: the export fails); here/sub exists, here/link is a symbolic link to
    // far/target. A file that exists before the export (existing) is the only one there.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("existing");
    QTest::newRow("a parent folder") << "sub/../up one.pdf" << "here/up one.pdf" << QString();
    QTest::newRow("the folder itself") << "./x.pdf" << "here/x.pdf" << QString();
    QTest::newRow("the parent of a linked folder: beside the link's target")
        << "link/../x.pdf" << "far/x.pdf" << QString();
    // The system refuses a file's name followed by "/": the file stays as it was.
    QTest::newRow("a file's name with a final /") << "r.pdf/" << QString() << "here/r.pdf";
}

void ReportPdfTest::pathIsResolvedAsTheSystemDoes()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QFETCH(QString, existing);
    BlinkReportProducer* producer = sharedProducer();
    QVERIFY(producer && producer->reportReady());
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("row-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString row = QDir(folder.path()).canonicalPath();
    QVERIFY(makeLinkedFolders(row));
    const QByteArray existingContent = "not a report";
    if (!existing.isEmpty()) {
        QFile file(row + "/" + existing);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(existingContent) == existingContent.size());
    }

    const QString lastLocation = producer->pdfDocumentLocation();
    QSignalSpy located(producer, &BlinkReportProducer::pdfDocumentLocationChanged);
    MessageRecorder messages;
    producer->exportToPdf(QUrl::fromLocalFile(row + "/here/" + given));
    QVERIFY(producer->exporting());
    QTRY_VERIFY_WITH_TIMEOUT(!producer->exporting(), kExportTimeoutMs);
    QDirIterator it(row, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    if (expected.isEmpty()) {
        QCOMPARE(messages.count(QStringLiteral("PDF export failed:")), 1);
        QCOMPARE(located.count(), 0);
        QCOMPARE(producer->pdfDocumentLocation(), lastLocation);
        QCOMPARE(files, QStringList { row + "/" + existing });
        QFile file(row + "/" + existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), existingContent);
        return;
    }
    QCOMPARE(located.count(), 1);
    const QString file = row + "/" + expected;
    QCOMPARE(producer->pdfDocumentLocation(), file);
    QVERIFY2(PdfTools::isA4(file), qPrintable(file));
    // That file and no other.
    QCOMPARE(files, QStringList { file });
}

void ReportPdfTest::otherUrlsAreRefused_data()
{
    // The path of the URL names a file in the test's folder: none may be written there.
    QTest::addColumn<QString>("scheme");
    QTest::newRow("no scheme") << "";
    QTest::newRow("http") << "http://localhost";
    QTest::newRow("qrc") << "qrc:";
}

void ReportPdfTest::otherUrlsAreRefused()
{
    QFETCH(QString, scheme);
    BlinkReportProducer* producer = sharedProducer();
    QVERIFY(producer && producer->reportReady());
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("row-XXXXXX")));
    QVERIFY(folder.isValid());
    const QUrl url(scheme + folder.filePath(QStringLiteral("refused.pdf")));
    QVERIFY(!url.isLocalFile());
    const QString before = producer->pdfDocumentLocation();
    MessageRecorder messages;
    producer->exportToPdf(url);
    QVERIFY(!producer->exporting());
    QCOMPARE(messages.count(QStringLiteral("PDF export: not a local file:")), 1);
    QTest::qWait(200);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(producer->pdfDocumentLocation(), before);
}

void ReportPdfTest::failedExportKeepsTheLastLocation()
{
    auto producer = producerWithReport();
    QVERIFY(producer && producer->reportReady());
    const QString good = m_dir.filePath(QStringLiteral("good.pdf"));
    QSignalSpy located(producer.get(), &BlinkReportProducer::pdfDocumentLocationChanged);
    producer->exportToPdf(QUrl::fromLocalFile(good));
    QTRY_COMPARE_WITH_TIMEOUT(located.count(), 1, kExportTimeoutMs);

    // A folder that does not exist: the export fails and the last location stays.
    QSignalSpy exporting(producer.get(), &BlinkReportProducer::exportingChanged);
    producer->exportToPdf(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing/bad.pdf"))));
    QVERIFY(producer->exporting());
    QTRY_VERIFY_WITH_TIMEOUT(!producer->exporting(), kExportTimeoutMs);
    QCOMPARE(located.count(), 1);
    QCOMPARE(producer->pdfDocumentLocation(), good);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing/bad.pdf"))));
}

void ReportPdfTest::printWithoutPrinterLeavesNoFiles()
{
    auto producer = producerWithReport();
    QVERIFY(producer && producer->reportReady());
    QVERIFY(producer->printerNames().isEmpty());
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    MessageRecorder messages;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    producer->print();
    qputenv("TMPDIR", previousTemp);
    // The print's private folder holds its PDF while it exists.
    const QStringList folders = QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY(folders.at(0).startsWith(QLatin1String("palvento-print-")));
    QVERIFY(producer->exporting());
    QTRY_VERIFY_WITH_TIMEOUT(!producer->exporting(), kExportTimeoutMs);
    // The PDF was written and reached the printing step, which found no printer.
    QVERIFY(messages.contains(QStringLiteral("Print: no printer installed")));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // A print is no export: the last location is not the temporary file.
    QCOMPARE(producer->pdfDocumentLocation(), QString());
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    // As the application does: the report URL scheme and the web engine before the application.
    WebEngineSetup::prepare();
    QGuiApplication app(argc, argv);
    ReportPdfTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_pdf.moc"
