// palvento-report: the report of the History page from the command line, for trying reports
// on real or generated history and for measuring what they cost.
//
//   palvento-report --from YYYY-MM-DD --to YYYY-MM-DD [--data DIR] [--html FILE] [--pdf FILE]
//
// The same statistics, document and PDF export as the History page, with the report settings
// of the user's settings store, over the week files of DIR/db (DIR: an application-data
// folder; default the user's own). A data folder of palvento-replay (week files in
// DIR/Palvento/db) is read as well. Prints the time each stage took and the peak memory.
//
// It only reads: no setting is written (the settings are read as they stand, never loaded
// through the producer, which stores normalised values), no folder is made, and no event log,
// event API thread or tracker exists. It may run beside the application.
//
// Exit status: 0 done, 1 no history folder or an output could not be written, 2 wrong
// arguments (a date that is not YYYY-MM-DD, or a range that ends before it starts).

#include "app/Util.h"
#include "app/WebEngineSetup.h"
#include "blinklog/Blinklog.h"
#include "platform/ProcessMemory.h"
#include "report/BlinkReport.h"
#include "report/BlinkReportProducer.h"
#include "report/ReportPdfExporter.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>

#include <cstdio>

namespace {

constexpr const char* kTool = "palvento-report";

int fail(int status, const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", kTool, qPrintable(message));
    return status;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The week-file folder under dataFolder: its db/, or, for a data folder of palvento-replay,
// Palvento/db. Empty when there is none.
QString weekFileFolder(const QString& dataFolder)
{
    const QDir data(dataFolder);
    for (const QString& candidate : { QStringLiteral("db"), QStringLiteral("Palvento/db") }) {
        if (QFileInfo(data.filePath(candidate)).isDir())
            return QDir(data.filePath(candidate)).absolutePath();
    }
    return {};
}

bool writeHtml(const QString& path, const QString& html)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(html.toUtf8());
    return file.commit();
}

// Prints html to path through the History page's exporter, which resolves path as the system
// does; the path of the PDF written, empty when none was.
QString exportPdf(const QString& html, const QString& path)
{
    ReportPdfExporter exporter;
    bool success = false;
    QString written;
    QEventLoop loop;
    QObject::connect(&exporter, &ReportPdfExporter::finished, &loop, [&](const QString& filePath, bool ok) {
        success = ok;
        written = filePath;
        loop.quit();
    });
    if (!exporter.start(html, path))
        return {};
    loop.exec();
    return success && QFileInfo(written).size() > 0 ? written : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    // The tool shows no window: without a platform chosen it needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    WebEngineSetup::prepare();
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    QGuiApplication app(argc, argv);
    // The application's diagnostics and the web engine's start-up report would bury the
    // figures; warnings still show.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false\n"
                                                        "js.info=false\nqt.webenginecontext.info=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the report of a range of days, as the History page does."));
    parser.addHelpOption();
    const QCommandLineOption fromOption(QStringLiteral("from"), QStringLiteral("First day of the report."), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption toOption(QStringLiteral("to"), QStringLiteral("Last day of the report."), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Application-data folder holding db/ (default: your own)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption htmlOption(QStringLiteral("html"), QStringLiteral("Write the report as HTML."), QStringLiteral("FILE"));
    const QCommandLineOption pdfOption(QStringLiteral("pdf"), QStringLiteral("Write the report as PDF."), QStringLiteral("FILE"));
    parser.addOptions({ fromOption, toOption, dataOption, htmlOption, pdfOption });
    parser.process(app);

    const QDate first = QDate::fromString(parser.value(fromOption), Qt::ISODate);
    const QDate last = QDate::fromString(parser.value(toOption), Qt::ISODate);
    if (!first.isValid() || !last.isValid())
        return fail(2, QStringLiteral("give the range as --from YYYY-MM-DD --to YYYY-MM-DD"));
    if (last < first)
        return fail(2, QStringLiteral("the range ends (%1) before it starts (%2)")
                           .arg(last.toString(Qt::ISODate), first.toString(Qt::ISODate)));

    const QString dataFolder = parser.isSet(dataOption) ? parser.value(dataOption) : Util::appdataPath();
    const QString weekFiles = weekFileFolder(dataFolder);
    if (weekFiles.isEmpty())
        return fail(1, QStringLiteral("no event history: %1 holds no db folder").arg(QDir(dataFolder).absolutePath()));
    Blinklog::setDbDir(weekFiles);

    // Read as stored; a store that does not exist yet gives the defaults and stays absent.
    const QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    BlinkReport report(first.startOfDay(), last.endOfDay(), BlinkReportProducer::settingsFromStore(store));

    std::printf("range: %s to %s (%lld days)\n", qPrintable(first.toString(Qt::ISODate)),
                qPrintable(last.toString(Qt::ISODate)), (long long)first.daysTo(last) + 1);
    std::printf("week files: %s\n", qPrintable(weekFiles));

    QElapsedTimer timer;
    timer.start();
    report.create();
    std::size_t sessions = 0;
    std::size_t events = 0;
    for (const auto& row : report.rows) {
        sessions += row->sessions.size();
        for (const BlinkReport::Session& session : row->sessions)
            events += session.eventCount();
    }
    std::printf("statistics: %.3f s (%zu sessions, %zu events in them)\n", seconds(timer), sessions, events);

    timer.restart();
    report.writeDocument();
    const qint64 htmlBytes = report.html.toUtf8().size();
    std::printf("document: %.3f s (%.2f MB of HTML)\n", seconds(timer), megabytes(htmlBytes));
    std::printf("peak memory after the document: %.1f MB\n", megabytes(ProcessMemory::peakResidentBytes()));
    std::fflush(stdout);

    // Each file goes where the shell would put it: its folder resolved as the system does, not
    // by cleaning the text ("link/../r.pdf" lies beside the folder that link names). A failure
    // names the path as given.
    if (parser.isSet(htmlOption)) {
        const QString given = parser.value(htmlOption);
        const QString path = Util::resolvedFilePath(given);
        timer.restart();
        if (!writeHtml(path, report.html))
            return fail(1, QStringLiteral("cannot write the HTML file %1").arg(given));
        std::printf("HTML file: %.3f s, %s\n", seconds(timer), qPrintable(path));
    }
    if (parser.isSet(pdfOption)) {
        const QString given = parser.value(pdfOption);
        timer.restart();
        const QString path = exportPdf(report.html, given);
        if (path.isEmpty())
            return fail(1, QStringLiteral("the PDF export to %1 failed").arg(given));
        std::printf("PDF file: %.3f s, %s\n", seconds(timer), qPrintable(path));
    }
    std::printf("peak memory: %.1f MB (this process; the web engine renders the PDF in processes of its own)\n",
                megabytes(ProcessMemory::peakResidentBytes()));
    return 0;
}
