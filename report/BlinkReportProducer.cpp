/*
 * Keeps the report settings and date range in step with the settings store, computes reports on a
 * worker thread, and turns the finished HTML into a PDF file or a printout. A report passes
 * through a single pending slot to the worker, then through a list of finished reports and a
 * queued signal back to the GUI thread, where its HTML is published for the web view. Both
 * hand-over points share one mutex, and whoever takes a report out of them owns it. Exports run
 * one at a time, and m_export describes the running one until its finish handler has used it.
 */
#include "report/BlinkReportProducer.h"

#include "app/App.h"
#include "config/GlobalConfig.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQuickWebEngineProfile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

const char* const kDateFormatKey = "ReportDateFormat";
const char* const kPatientNameKey = "ReportPatientName";
const char* const kOpenPdfKey = "ReportOpenPdfAfterExport";
const char* const kDailyBreakdownKey = "ReportIncludeDailyBreakdown";
const char* const kBreaktimeShortKey = "ReportBreaktimeShort";
const char* const kBreaktimeLongKey = "ReportBreaktimeLong";
const char* const kPrinterKey = "ReportPrinter";
const char* const kMinimumConfidenceKey = "ReportMinimumConfidence";
const char* const kMergeKey = "ReportMergeSessionsWithBreakBelow";
// The placeholder takes a zero-based index, so the thresholds are stored under keys ending in 0, 1
// and 2, while the properties for the same values are numbered 1 to 3.
const char* const kThresholdKey = "ReportLowBlinkrateThreshold%1";

constexpr int kMaximumConfidence = 90;  // percent
constexpr int kMaximumMergeGap = 6000;  // seconds
// Print images: 300 dpi is print quality; the printer's own high-resolution mode (1200 dpi)
// would take over 500 MB per A4 page.
constexpr int kPrintDpi = 300;

int normalisedDateFormat(int format)
{
    return ReportSetting::isDateFormat(format) ? format : int(ReportSetting::DateFormat_DMY_DOTS);
}

QString thresholdKey(int index)
{
    return QString::fromLatin1(kThresholdKey).arg(index);
}

// Months count from 1, as in QDate: 1 March 2024 gives [2024, 3, 1]. A JavaScript Date built from
// this list needs the month lowered by one.
QVariantList ymd(const QDate& date)
{
    return { date.year(), date.month(), date.day() };
}

} // namespace

BlinkReportProducer::BlinkReportProducer(QSettings* store)
    : m_store(store ? store : GlobalConfig::instance())
{
    connect(&m_pdfExporter, &ReportPdfExporter::finished, this, &BlinkReportProducer::onPdfExportFinished);
    // The signal is emitted on the job thread. The queued connection moves the handling to this
    // object's thread, so the members that the interface reads change on that thread alone.
    connect(this, &BlinkReportProducer::jobFinished, this, &BlinkReportProducer::onJobFinished, Qt::QueuedConnection);

    m_enddate = QDate::currentDate();
    // Both end days count in full when the report is built, so the initial range covers eight
    // calendar days: with an end of 8 March it starts on 1 March.
    m_startdate = m_enddate.addDays(-7);
    // Must be set before the thread starts, because the loop tests it first and would otherwise
    // end at once. The settings are likewise loaded before a second thread exists.
    m_running = true;
    loadSettings(*m_store);

    m_jobThread = QThread::create([this] { producerLoop(); });
    m_jobThread->start(QThread::InheritPriority);
}

BlinkReportProducer::~BlinkReportProducer()
{
    // The flag is cleared before the wake-up, so a woken loop sees it and ends. A report already
    // running is not interrupted, so the wait below lasts until it is complete. Once the thread
    // has ended, the lists can be emptied without the mutex.
    m_running = false;
    m_wake.condition.notify_one();
    m_jobThread->wait();
    delete m_jobThread;
    // Reports finished while their hand-over was still queued, and a report that never ran.
    for (BlinkReport* report : m_finishedJobs)
        delete report;
    delete m_pendingJob;
}

// ---------------------------------------------------------------------------------------------
// Settings

BlinkReport::Settings BlinkReportProducer::settingsFromStore(const QSettings& store)
{
    BlinkReport::Settings s;
    // A missing key and an unknown value end differently: without the key the format is month
    // first with slashes, while a number that isDateFormat rejects becomes day first with dots.
    s.dateFormat = normalisedDateFormat(store.value(kDateFormatKey, int(ReportSetting::DateFormat_MDY_SLASHES)).toInt());
    s.patientName = store.value(kPatientNameKey, QString()).toString();
    s.includeDailyBreakdown = store.value(kDailyBreakdownKey, true).toBool();
    // The store holds seconds and the settings hold whole minutes, with the remainder dropped: 180
    // gives 3, and so does 200. The setters multiply by 60 on the way back.
    s.breaktimeShort = store.value(kBreaktimeShortKey, 180).toInt() / 60;
    s.breaktimeLong = store.value(kBreaktimeLongKey, 600).toInt() / 60;
    // Clamped as a percentage first, then turned into a fraction: a stored 95 becomes 90 and then
    // 0.9.
    s.minimumConfidence = std::clamp(store.value(kMinimumConfidenceKey, 50).toInt(), 0, kMaximumConfidence) / 100.0;
    s.mergeSessionsWithBreakBelow = std::clamp<qint64>(store.value(kMergeKey, 60).toLongLong(), 0, kMaximumMergeGap);
    const BlinkReport::Settings defaults;
    for (int k = 0; k < 3; ++k)
        s.lowBlinkrateToTrack[k] = store.value(thresholdKey(k), defaults.lowBlinkrateToTrack[k]).toDouble();
    return s;
}

void BlinkReportProducer::loadSettings(const QSettings& store)
{
    // Through the setters, in the order of the keys: each writes back only a value that
    // differs from the one held, so defaults stay unwritten and normalised values are stored.
    const BlinkReport::Settings stored = settingsFromStore(store);
    setDateFormat(stored.dateFormat);
    setPatientName(stored.patientName);
    setOpenPdfAfterExport(store.value(kOpenPdfKey, true).toBool());
    setIncludeDailyBreakdown(stored.includeDailyBreakdown);
    setBreaktimeShort(int(stored.breaktimeShort));
    setBreaktimeLong(int(stored.breaktimeLong));
    setSelectedPrinter(store.value(kPrinterKey, 0).toInt());
    // Rounding is needed because a fraction such as 0.29 times 100 comes out slightly below 29 in
    // floating point, and plain truncation would lower the setting to 28.
    setMinimumConfidence(int(std::lround(stored.minimumConfidence * 100)));
    setMergeSessionsWithBreakBelow(int(stored.mergeSessionsWithBreakBelow));
    for (int k = 0; k < 3; ++k)
        setLowBlinkrateToTrack(stored.lowBlinkrateToTrack[std::size_t(k)], k);
}

void BlinkReportProducer::writeKey(const char* key, const QVariant& value)
{
    m_store->setValue(QLatin1String(key), value);
}

QVariantList BlinkReportProducer::startdateYmd() const
{
    return ymd(m_startdate);
}

QVariantList BlinkReportProducer::enddateYmd() const
{
    return ymd(m_enddate);
}

int BlinkReportProducer::minimumConfidence() const
{
    return int(std::lround(m_settings.minimumConfidence * 100));
}

// The selected printer is an index into this list, which is queried anew on each call, so the same
// index can mean another printer once printers are added or removed.
QStringList BlinkReportProducer::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

template <typename Member, typename Value>
bool BlinkReportProducer::assign(Member& member, const Value& value, void (BlinkReportProducer::*changed)())
{
    // The comparison is exact, also for floating-point members. This test is what ends a binding
    // loop between the interface and a setter, and what keeps unchanged values out of the store.
    if (member == value)
        return false;
    member = value;
    // Listeners run here, before the calling setter writes the key: they see the new value in the
    // member but still the old one in the store.
    emit (this->*changed)();
    return true;
}

void BlinkReportProducer::setStartdate(QDate date)
{
    assign(m_startdate, date, &BlinkReportProducer::startdateChanged);
}

void BlinkReportProducer::setEnddate(QDate date)
{
    assign(m_enddate, date, &BlinkReportProducer::enddateChanged);
}

void BlinkReportProducer::setStartdateYmd(int year, int month, int day)
{
    const QDate date(year, month, day);
    // An impossible date such as 30 February leaves the range as it was, with no signal.
    if (date.isValid())
        setStartdate(date);
}

void BlinkReportProducer::setEnddateYmd(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (date.isValid())
        setEnddate(date);
}

void BlinkReportProducer::setDateFormat(int format)
{
    // Normalised before the comparison, so the held value, the stored value and the signal all
    // refer to a known format.
    format = normalisedDateFormat(format);
    if (assign(m_settings.dateFormat, format, &BlinkReportProducer::dateFormatChanged))
        writeKey(kDateFormatKey, format);
}

void BlinkReportProducer::setPatientName(QString name)
{
    if (assign(m_settings.patientName, name, &BlinkReportProducer::patientNameChanged))
        writeKey(kPatientNameKey, name);
}

void BlinkReportProducer::setOpenPdfAfterExport(bool open)
{
    if (assign(m_openPdfAfterExport, open, &BlinkReportProducer::openPdfAfterExportChanged))
        writeKey(kOpenPdfKey, open);
}

void BlinkReportProducer::setIncludeDailyBreakdown(bool enable)
{
    if (assign(m_settings.includeDailyBreakdown, enable, &BlinkReportProducer::includeDailyBreakdownChanged))
        writeKey(kDailyBreakdownKey, enable);
}

void BlinkReportProducer::setBreaktimeShort(int minutes)
{
    if (assign(m_settings.breaktimeShort, minutes, &BlinkReportProducer::breaktimeShortChanged))
        writeKey(kBreaktimeShortKey, minutes * 60);
}

void BlinkReportProducer::setBreaktimeLong(int minutes)
{
    if (assign(m_settings.breaktimeLong, minutes, &BlinkReportProducer::breaktimeLongChanged))
        writeKey(kBreaktimeLongKey, minutes * 60);
}

void BlinkReportProducer::setMinimumConfidence(int confidence)
{
    // Limited before the comparison, so asking for 95 while 90 is held changes nothing and writes
    // nothing.
    confidence = std::clamp(confidence, 0, kMaximumConfidence);
    if (assign(m_settings.minimumConfidence, confidence / 100.0, &BlinkReportProducer::minimumConfidenceChanged))
        writeKey(kMinimumConfidenceKey, confidence);
}

void BlinkReportProducer::setMergeSessionsWithBreakBelow(int seconds)
{
    seconds = std::clamp(seconds, 0, kMaximumMergeGap);
    if (assign(m_settings.mergeSessionsWithBreakBelow, seconds, &BlinkReportProducer::mergeSessionsWithBreakBelowChanged))
        writeKey(kMergeKey, seconds);
}

void BlinkReportProducer::setLowBlinkrateToTrack(double bpm, int index)
{
    // The interface shows the value through the change signal; without it a spin box would
    // go back to the old figure while the new one is in use.
    static constexpr void (BlinkReportProducer::*changed[])() = { &BlinkReportProducer::lowBlinkrateToTrack1Changed,
                                                                   &BlinkReportProducer::lowBlinkrateToTrack2Changed,
                                                                   &BlinkReportProducer::lowBlinkrateToTrack3Changed };
    // The index selects both the threshold and its signal, each an array of three, so anything
    // else must be turned away before either is accessed.
    if (index < 0 || index > 2)
        return;
    if (assign(m_settings.lowBlinkrateToTrack[std::size_t(index)], bpm, changed[index]))
        m_store->setValue(thresholdKey(index), bpm);
}

void BlinkReportProducer::setSelectedPrinter(int index)
{
    // The exchange stores the new index and yields the old one in a single atomic step. The index
    // is not checked against the installed printers here; onStartPrint does that when it is used.
    if (m_selectedPrinter.exchange(index) == index)
        return;
    emit selectedPrinterChanged();
    writeKey(kPrinterKey, index);
}

QString BlinkReportProducer::filename() const
{
    // The document's pattern with dots: no slash in a file name.
    const QString pattern =
        ReportSetting::datePattern(m_settings.dateFormat).replace(QLatin1Char('/'), QLatin1Char('.'));
    return m_startdate.toString(pattern) + "-" + m_enddate.toString(pattern) + ".pdf";
}

QUrl BlinkReportProducer::pdfSaveFolder() const
{
    // A dialog opened on a missing folder shows that folder's name but lists another one (the
    // program's working folder): the user would save where nothing is listed, and fail.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty documents path, which Qt returns when it cannot determine the location, is no
    // folder either and also leads to the home folder.
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

// ---------------------------------------------------------------------------------------------
// Report jobs

void BlinkReportProducer::generateReport()
{
    // Events still pending in memory must be in the week files before the report reads them.
    if (App* app = App::instance())
        app->eyeTracker()->blinklog().flush();
    qDebug() << "Creating new report. range =" << m_startdate << " - " << m_enddate;
    // The range runs from the first moment of the start date to the last moment of the end date in
    // local time, so equal dates give one whole day.
    setNextJob(new BlinkReport(m_startdate.startOfDay(), m_enddate.endOfDay(), m_settings));
}

void BlinkReportProducer::setNextJob(BlinkReport* job)
{
    // Takes ownership of the job. Deleting the old one under the lock is possible because nextJob
    // empties the slot under the same lock: a report still in the slot has not been started. Of
    // three requests made while another report runs, only the last is computed.
    std::lock_guard lock(m_jobMutex);
    if (m_pendingJob) {
        m_pendingJob->abort();
        delete m_pendingJob;
    }
    m_pendingJob = job;
    m_wake.condition.notify_one();
}

bool BlinkReportProducer::hasPendingJob()
{
    // A report being computed has already left the slot, so this is false while it runs unless
    // another one has been queued behind it.
    std::lock_guard lock(m_jobMutex);
    return m_pendingJob != nullptr;
}

BlinkReport* BlinkReportProducer::nextJob()
{
    std::lock_guard lock(m_jobMutex);
    // Emptying the slot passes ownership to the job loop; from then on setNextJob can no longer
    // delete this report.
    return std::exchange(m_pendingJob, nullptr);
}

void BlinkReportProducer::producerLoop()
{
    // Tested between reports only. One still pending when the flag is cleared stays in its slot
    // for the destructor.
    while (m_running.load()) {
        BlinkReport* job = nextJob();
        if (!job) {
            waitForSignal(m_wake, std::chrono::milliseconds(100));
            continue;
        }
        // Only the pending job is ever aborted; one taken from the slot runs to its end.
        job->run();
        {
            // The report must be in the list before the signal goes out, since onJobFinished
            // ignores a pointer it cannot find there. The lock covers only the insertion, so the
            // GUI thread can queue another report while one is being computed.
            std::lock_guard lock(m_jobMutex);
            m_finishedJobs.push_back(job);
        }
        emit jobFinished(job);
    }
}

void BlinkReportProducer::onJobFinished(BlinkReport* report)
{
    {
        std::lock_guard lock(m_jobMutex);
        // Only the pointer is compared, so the report is not touched before it is known to be in
        // the list. Removing it takes ownership, and the destructor will not delete it a second
        // time.
        auto it = std::find(m_finishedJobs.begin(), m_finishedJobs.end(), report);
        if (it == m_finishedJobs.end())
            return;
        m_finishedJobs.erase(it);
    }
    // Deletes the report shown before. The HTML and the address are replaced before the signals,
    // so a listener to either one reads the new document.
    m_currentReport.reset(report);
    m_htmlreport = report->html;
    m_reportUrl = m_viewDocuments.publish(QStringLiteral("report"), m_htmlreport);
    emit reportReadyChanged();
    emit htmlreportChanged();
}

void BlinkReportProducer::serveReportsTo(QObject* profileObject)
{
    // The cast also gives null for a null object, so both cases end in the warning.
    auto* profile = qobject_cast<QQuickWebEngineProfile*>(profileObject);
    if (!profile) {
        qWarning() << "serveReportsTo: not a web engine profile:" << profileObject;
        return;
    }
    if (!profile->urlSchemeHandler(ReportDocumentHandler::SchemeName))
        profile->installUrlSchemeHandler(ReportDocumentHandler::SchemeName, &m_viewDocuments);
}

// ---------------------------------------------------------------------------------------------
// PDF export and printing

void BlinkReportProducer::exportToPdf(QUrl fileUrl, bool printAfterExport)
{
    ExportRequest request;
    // Both a remote URL and a file URL without a path end up as an empty path and share the error
    // below.
    request.path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    if (request.path.isEmpty()) {
        qWarning() << "PDF export: not a local file:" << fileUrl;
        App::showErrorMessage(tr("The report could not be saved as PDF:\n%1").arg(fileUrl.toDisplayString()));
        return;
    }
    request.print = printAfterExport;
    startExport(request);
}

void BlinkReportProducer::print()
{
    ExportRequest request;
    // A private folder, removed once the job has been handed to the printer.
    request.folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/palvento-print-XXXXXX"));
    if (!request.folder->isValid()) {
        App::showErrorMessage(tr("The report could not be prepared for printing."));
        return;
    }
    // The request is copied into m_export or the waiting list, and each copy shares the folder, so
    // it stays on disk until the last copy is gone.
    request.path = request.folder->filePath(filename());
    request.print = true;
    startExport(request);
}

void BlinkReportProducer::startExport(const ExportRequest& request)
{
    if (m_pdfExporter.isBusy()) {
        // One export at a time; this one follows when the running one is done.
        m_waitingExports.push_back(request);
        return;
    }
    // Set before the exporter starts, because onPdfExportFinished learns from it whether to print
    // and which path the user chose.
    m_export = request;
    if (m_pdfExporter.start(m_htmlreport, request.path))
        emit exportingChanged();
}

void BlinkReportProducer::startWaitingExport()
{
    if (m_waitingExports.empty())
        return;
    // A copy, since erasing the first element would leave a reference to it invalid. Requests are
    // served in the order they arrived.
    const ExportRequest next = m_waitingExports.front();
    m_waitingExports.erase(m_waitingExports.begin());
    startExport(next);
}

void BlinkReportProducer::onPdfExportFinished(const QString& filePath, bool success)
{
    // The request ends with this call; a print's temporary folder goes with it, when done goes.
    const ExportRequest done = m_export;
    if (!success) {
        // The last good location stays: the file there is still the last one written. The user
        // is shown the path as chosen, which may differ from the one resolved for the writer.
        qWarning() << "PDF export failed:" << done.path << "as" << filePath;
        App::showErrorMessage(done.print ? tr("The report could not be prepared for printing.")
                                         : tr("The report could not be saved as PDF:\n%1")
                                               .arg(QDir::toNativeSeparators(done.path)));
    } else if (done.print) {
        // Reads the PDF path from m_export, so the request may be cleared only after this call. A
        // printed PDF is neither opened nor recorded as the last saved location, even when the
        // user chose its file.
        onStartPrint();
    } else {
        if (m_openPdfAfterExport)
            QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
        m_pdfDocumentLocation = filePath;
        emit pdfDocumentLocationChanged();
    }
    m_export = ExportRequest {};
    emit exportingChanged();
    // Comes last because starting the next export overwrites m_export.
    startWaitingExport();
}

void BlinkReportProducer::onStartPrint()
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    int index = m_selectedPrinter.load();
    // The saved index may come from a time with other printers: index 4 with three installed falls
    // back to the first. With none installed the index is 0 as well, so the empty list must be
    // caught before names.at is reached.
    if (index < 0 || index >= names.size()) {
        index = 0;
        m_selectedPrinter = 0;
    }
    if (names.isEmpty()) {
        qDebug() << "Print: no printer installed";
        return;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(names.at(index));
    if (info.isNull()) {
        App::showErrorMessage(tr("Error connecting to printer. 0x1"));
        return;
    }
    QPdfDocument document;
    if (document.load(m_export.path) != QPdfDocument::Error::None) {
        App::showErrorMessage(tr("Error connecting to printer. 0x2"));
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // The margins are zero because the PDF page already includes its own; printer margins would
    // come on top of them.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    if (!printer.isValid()) {
        App::showErrorMessage(tr("Error initializing printer. 0x3"));
        return;
    }

    // Each PDF page fills one whole printer page.
    const QSize imageSize = ReportPdfExporter::reportPageLayout().fullRectPixels(kPrintDpi).size();
    // Measured at the printer's resolution, unlike the image, and drawImage scales between the
    // two. For an A4 page the image is about 2480 by 3508 pixels; on a 1200 dpi printer it is
    // enlarged about four times in each direction.
    const QRect target = printer.pageLayout().fullRectPixels(printer.resolution());
    QPainter painter(&printer);
    for (int page = 0; page < document.pageCount(); ++page) {
        // The painter opens the first page itself, so a new page is requested only from the second
        // one on; otherwise the printout would begin with a blank sheet.
        if (page > 0)
            printer.newPage();
        QPdfDocumentRenderOptions options;
        const QImage image = document.render(page, imageSize, options);
        painter.drawImage(target, image);
    }
    // Ends the print job. Each page has been drawn as an image by now, so the PDF is no longer
    // needed and its temporary folder can go with the request.
    painter.end();
    qDebug() << "Print: sent" << document.pageCount() << "pages to" << names.at(index);
}
