#pragma once

#include "report/BlinkReport.h"
#include "report/ReportDocumentHandler.h"
#include "report/ReportPdfExporter.h"
#include "tracking/WakeSignal.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QSettings;
class QTemporaryDir;
class QThread;

// The interface's entry to reports: the report settings (kept in the settings store), the
// date range of the next report, a job thread that computes reports off the GUI thread, the
// current report's document, its export to PDF and the printing of that PDF.
//
// Everything but the job loop runs on the GUI thread. A report is built here, handed to the
// job thread through the pending slot, and comes back through a queued signal.
//
// Dates reach the interface as local year, month and day ([year, month, day] lists and the
// ...Ymd setters): a QDate handed to QML becomes midnight UTC, which is the previous day west
// of UTC.
class BlinkReportProducer : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString htmlreport READ htmlreport NOTIFY htmlreportChanged)
    Q_PROPERTY(QUrl reportUrl READ reportUrl NOTIFY htmlreportChanged)
    Q_PROPERTY(QDate startdate READ startdate WRITE setStartdate NOTIFY startdateChanged)
    Q_PROPERTY(QDate enddate READ enddate WRITE setEnddate NOTIFY enddateChanged)
    Q_PROPERTY(QVariantList startdateYmd READ startdateYmd NOTIFY startdateChanged)
    Q_PROPERTY(QVariantList enddateYmd READ enddateYmd NOTIFY enddateChanged)
    Q_PROPERTY(bool reportReady READ reportReady NOTIFY reportReadyChanged)
    Q_PROPERTY(int dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
    Q_PROPERTY(QString patientName READ patientName WRITE setPatientName NOTIFY patientNameChanged)
    Q_PROPERTY(bool openPdfAfterExport READ openPdfAfterExport WRITE setOpenPdfAfterExport NOTIFY openPdfAfterExportChanged)
    Q_PROPERTY(bool includeDailyBreakdown READ includeDailyBreakdown WRITE setIncludeDailyBreakdown NOTIFY includeDailyBreakdownChanged)
    Q_PROPERTY(int breaktimeShort READ breaktimeShort WRITE setBreaktimeShort NOTIFY breaktimeShortChanged)
    Q_PROPERTY(int breaktimeLong READ breaktimeLong WRITE setBreaktimeLong NOTIFY breaktimeLongChanged)
    Q_PROPERTY(int minimumConfidence READ minimumConfidence WRITE setMinimumConfidence NOTIFY minimumConfidenceChanged)
    Q_PROPERTY(int mergeSessionsWithBreakBelow READ mergeSessionsWithBreakBelow WRITE setMergeSessionsWithBreakBelow
                   NOTIFY mergeSessionsWithBreakBelowChanged)
    Q_PROPERTY(QStringList printerNames READ printerNames)
    Q_PROPERTY(double lowBlinkrateToTrack1 READ lowBlinkrateToTrack1 WRITE setLowBlinkrateToTrack1 NOTIFY lowBlinkrateToTrack1Changed)
    Q_PROPERTY(double lowBlinkrateToTrack2 READ lowBlinkrateToTrack2 WRITE setLowBlinkrateToTrack2 NOTIFY lowBlinkrateToTrack2Changed)
    Q_PROPERTY(double lowBlinkrateToTrack3 READ lowBlinkrateToTrack3 WRITE setLowBlinkrateToTrack3 NOTIFY lowBlinkrateToTrack3Changed)
    Q_PROPERTY(QString pdfDocumentLocation READ pdfDocumentLocation NOTIFY pdfDocumentLocationChanged)
    Q_PROPERTY(int selectedPrinter READ selectedPrinter WRITE setSelectedPrinter NOTIFY selectedPrinterChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    // store: the settings store the report settings live in; the application's settings
    // object when null.
    explicit BlinkReportProducer(QSettings* store = nullptr);
    ~BlinkReportProducer() override;

    BlinkReportProducer(const BlinkReportProducer&) = delete;
    BlinkReportProducer& operator=(const BlinkReportProducer&) = delete;

    // The report settings as stored, normalised as the setters would, without writing
    // anything back: for a reader of the settings that must leave the store alone.
    static BlinkReport::Settings settingsFromStore(const QSettings& store);

    // Reads every report key through its setter; a value the setter normalises is written
    // back in its normalised form.
    void loadSettings(const QSettings& store);

    const BlinkReport::Settings& reportSettings() const { return m_settings; }

    QString htmlreport() const { return m_htmlreport; }
    QUrl reportUrl() const { return m_reportUrl; }
    QDate startdate() const { return m_startdate; }
    QDate enddate() const { return m_enddate; }
    QVariantList startdateYmd() const;
    QVariantList enddateYmd() const;
    bool reportReady() const { return !m_htmlreport.isEmpty(); }
    int dateFormat() const { return m_settings.dateFormat; }
    QString patientName() const { return m_settings.patientName; }
    bool openPdfAfterExport() const { return m_openPdfAfterExport; }
    bool includeDailyBreakdown() const { return m_settings.includeDailyBreakdown; }
    int breaktimeShort() const { return int(m_settings.breaktimeShort); }
    int breaktimeLong() const { return int(m_settings.breaktimeLong); }
    int minimumConfidence() const;
    int mergeSessionsWithBreakBelow() const { return int(m_settings.mergeSessionsWithBreakBelow); }
    QStringList printerNames() const;
    double lowBlinkrateToTrack1() const { return m_settings.lowBlinkrateToTrack[0]; }
    double lowBlinkrateToTrack2() const { return m_settings.lowBlinkrateToTrack[1]; }
    double lowBlinkrateToTrack3() const { return m_settings.lowBlinkrateToTrack[2]; }
    QString pdfDocumentLocation() const { return m_pdfDocumentLocation; }
    int selectedPrinter() const { return m_selectedPrinter.load(); }
    bool exporting() const { return m_pdfExporter.isBusy(); }

    Q_INVOKABLE void setStartdate(QDate date);
    Q_INVOKABLE void setEnddate(QDate date);
    Q_INVOKABLE void setStartdateYmd(int year, int month, int day);
    Q_INVOKABLE void setEnddateYmd(int year, int month, int day);
    Q_INVOKABLE void setDateFormat(int format);
    Q_INVOKABLE void setPatientName(QString name);
    Q_INVOKABLE void setOpenPdfAfterExport(bool open);
    Q_INVOKABLE void setIncludeDailyBreakdown(bool enable);
    Q_INVOKABLE void setBreaktimeShort(int minutes);
    Q_INVOKABLE void setBreaktimeLong(int minutes);
    Q_INVOKABLE void setMinimumConfidence(int confidence);
    Q_INVOKABLE void setMergeSessionsWithBreakBelow(int seconds);
    Q_INVOKABLE void setLowBlinkrateToTrack(double bpm, int index);
    Q_INVOKABLE void setLowBlinkrateToTrack1(double bpm) { setLowBlinkrateToTrack(bpm, 0); }
    Q_INVOKABLE void setLowBlinkrateToTrack2(double bpm) { setLowBlinkrateToTrack(bpm, 1); }
    Q_INVOKABLE void setLowBlinkrateToTrack3(double bpm) { setLowBlinkrateToTrack(bpm, 2); }
    Q_INVOKABLE void setSelectedPrinter(int index);

    // Writes the live log's pending events to their week files, then queues a report over the
    // current range; a queued report that has not started yet is dropped for it.
    Q_INVOKABLE void generateReport();
    // Prints the current report to the local file of fileUrl, a file URL (QUrl::fromLocalFile of
    // the path, as file dialogs hand it over); with printAfterExport the PDF then goes to the
    // selected printer. Any other URL, and a failure, is shown to the user.
    Q_INVOKABLE void exportToPdf(QUrl fileUrl, bool printAfterExport = false);
    // Exports the current report into a private temporary folder and prints it from there.
    Q_INVOKABLE void print();
    // Proposed file name: "<start>-<end>.pdf" in the date pattern of the date format.
    Q_INVOKABLE QString filename() const;
    // The folder the save dialog opens on: the documents folder, or the home folder while there
    // is no documents folder.
    Q_INVOKABLE QUrl pdfSaveFolder() const;
    // True while a report waits for the job thread.
    bool hasPendingJob();

    // Serves the reports to a web view's profile (a WebEngineProfile of QML), so the view can
    // load reportUrl. Installs once per profile.
    Q_INVOKABLE void serveReportsTo(QObject* profile);

signals:
    void htmlreportChanged();
    void startdateChanged();
    void enddateChanged();
    void reportReadyChanged();
    void dateFormatChanged();
    void patientNameChanged();
    void openPdfAfterExportChanged();
    void includeDailyBreakdownChanged();
    void breaktimeShortChanged();
    void breaktimeLongChanged();
    void minimumConfidenceChanged();
    void mergeSessionsWithBreakBelowChanged();
    void lowBlinkrateToTrack1Changed();
    void lowBlinkrateToTrack2Changed();
    void lowBlinkrateToTrack3Changed();
    void jobFinished(BlinkReport* report);
    void pdfDocumentLocationChanged();
    void selectedPrinterChanged();
    void exportingChanged();

private slots:
    void onJobFinished(BlinkReport* report);
    void onPdfExportFinished(const QString& filePath, bool success);
    void onStartPrint();

private:
    struct ExportRequest
    {
        QString path; // as the user chose it
        bool print = false;
        // A print's private folder, removed when the request is done.
        std::shared_ptr<QTemporaryDir> folder;
    };

    void producerLoop();
    void setNextJob(BlinkReport* job);
    BlinkReport* nextJob();
    void startExport(const ExportRequest& request);
    void startWaitingExport();
    void writeKey(const char* key, const QVariant& value);
    // Sets member to value and emits changed, unless member already holds it; true when it did.
    template <typename Member, typename Value>
    bool assign(Member& member, const Value& value, void (BlinkReportProducer::*changed)());

    QSettings* m_store;
    QString m_htmlreport;
    QUrl m_reportUrl;
    QDate m_startdate;
    QDate m_enddate;
    BlinkReport::Settings m_settings;
    ReportDocumentHandler m_viewDocuments;
    ReportPdfExporter m_pdfExporter;
    ExportRequest m_export; // the export in progress
    std::vector<ExportRequest> m_waitingExports;
    QString m_pdfDocumentLocation;
    bool m_openPdfAfterExport = true;
    std::atomic<int> m_selectedPrinter { 0 };

    std::unique_ptr<BlinkReport> m_currentReport;
    BlinkReport* m_pendingJob = nullptr;
    // Reports the job thread has finished and not yet handed over (guarded by m_jobMutex);
    // whatever is left when the producer goes is deleted with it.
    std::vector<BlinkReport*> m_finishedJobs;
    std::mutex m_jobMutex;
    QThread* m_jobThread = nullptr;
    std::atomic<bool> m_running { false };
    WakeSignal m_wake;
};
