#pragma once

#include "blinklog/Blinklog.h"
#include "report/ReportSetting.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

class QTextStream;

// One report job: reads the logged events of a range of local calendar days back from the week
// files, rebuilds the screen sessions of every day, computes per-session, per-day and averaged
// figures and writes them as one self-contained HTML document.
//
// Built on the GUI thread, run once on the report job thread, handed back to the GUI thread;
// its data is never touched by two threads at once. Only the two flags are shared.
//
// Times inside the statistics are whole seconds since the Unix epoch; they become local
// calendar dates and times of day only where a day is cut out or a time is printed. Durations
// are microseconds unless a name says otherwise. NaN marks a figure without a basis and prints
// as "-".
class BlinkReport : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString patientName;
        int dateFormat = ReportSetting::DateFormat_MDY_SLASHES;
        bool includeDailyBreakdown = true;
        qint64 breaktimeShort = 3;                 // minutes; a longer gap is a short break
        qint64 breaktimeLong = 10;                 // minutes; a longer gap is a long break
        qint64 minimumSessionLength = 75;          // seconds; shorter sessions are dropped
        qint64 mergeSessionsWithBreakBelow = 60;   // seconds
        double minimumConfidence = 0.5;            // fraction 0..1
        std::array<double, 3> lowBlinkrateToTrack { 4.5, 7.5, 10.0 }; // blinks per minute
        double stareBpm = 7.5;                     // blinks per minute
        double stareInterval = 15.0;               // seconds
    };

    // One screen session inside one day.
    struct Session
    {
        bool silent = true; // cleared by an alert that was not silent
        std::map<double, double> belowThresholdSeconds; // threshold (bpm) -> seconds below it
        std::vector<Blinklog::Event> samples; // rate samples (ids 5 and 7), in arrival order
        std::vector<Blinklog::Event> blinks;
        std::vector<Blinklog::Event> alerts;
        qint64 start = 0; // whole seconds since the epoch
        qint64 end = 0;   // never before start
        double averageBpm = 0;
        double averageBlinkDuration = 0;      // milliseconds
        double averageInterblinkInterval = 0; // seconds
        double averageConfidence = 0;         // 0..1
        int stares = 0;

        explicit Session(qint64 t) : start(t), end(t) {}

        QDateTime startdate() const;
        QDateTime enddate() const;
        qint64 lengthMs() const { return (end - start) * 1000; }
        qint64 lengthSeconds() const { return lengthMs() / 1000; }
        // Stored events of every kind.
        std::size_t eventCount() const { return samples.size() + blinks.size() + alerts.size(); }

        // Takes a later session in: the wider of both time spans, and its events appended.
        void merge(Session& later);
        void calculateAverages(const Settings& settings);
        double alertsPerHour() const;
        double staresPerHour() const;
    };

    // One day row.
    struct Summary
    {
        struct Threshold
        {
            double bpm = 0;
            double seconds = 0;
            double percent = 0; // of the analysis time
        };

        std::array<Threshold, 3> thresholds {};
        QDateTime from; // 00:00:00.000 local time
        QDateTime to;   // 23:59:59.999 local time
        qint64 screenTime = 0;
        double averageBpm = 0;
        int alerts = 0;
        int stares = 0;
        double alertsPerHour = 0;
        double staresPerHour = 0;
        qint64 blinkDuration = 0; // microseconds, always a whole number of milliseconds
        double interblinkInterval = 0; // seconds
        qint64 averageSessionLength = 0;
        qint64 maxSessionLength = 0;
        int breaksShort = 0;
        int breaksLong = 0;
        std::vector<Session> sessions;
        double analysisTime = 0; // seconds

        Summary(const QDateTime& dayFrom, const QDateTime& dayTo);

        // from <= t < to, t in whole seconds since the epoch.
        bool contains(qint64 t) const { return fromMs <= t * 1000 && t * 1000 < toMs; }
        void pushEvent(const Blinklog::Event& event);
        void calculateSessionStats(const Settings& settings);
        int sessionsWithConfidence(double minimum) const;
        qint64 fromMsecs() const { return fromMs; }

    private:
        qint64 fromMs;
        qint64 toMs;
    };

    // The figures of the "Daily Average" line.
    struct DailyAverage
    {
        int sessions = 0;
        qint64 screenTime = 0;
        qint64 averageSessionLength = 0;
        qint64 maxSessionLength = 0;
        int breaksShort = 0;
        int breaksLong = 0;
        double averageBpm = 0;
        qint64 blinkDuration = 0; // microseconds, always a whole number of milliseconds
        double staresPerHour = 0;
        double alertsPerHour = 0;
        double interblinkInterval = 0;
        std::array<double, 3> percentBelow {};
        // False when no day of the range has analysis time; the figures weighted by analysis
        // time then have no basis (NaN, and no blink duration).
        bool analysed = false;
    };

    std::atomic<bool> done { false };
    std::atomic<bool> aborted { false };
    QString html;
    std::vector<std::unique_ptr<Summary>> rows;
    QDateTime from;
    QDateTime to;
    Settings settings;
    DailyAverage average;

    BlinkReport(const QDateTime& rangeFrom, const QDateTime& rangeTo, const Settings& reportSettings);
    ~BlinkReport() override;

    // The whole job: statistics, then the document. Does nothing when aborted or already done.
    void run();
    // Safe from any thread.
    void abort();

    // Statistics: every row and the Daily Average.
    void create();
    void loadEvents(const QDateTime& rangeFrom, const QDateTime& rangeTo, std::chrono::microseconds step);
    void clearRows();
    Summary* findRow(const QDateTime& t) const;
    Summary* findRow(qint64 t) const;

    // The document from the statistics, into html.
    void writeDocument();
    void generateHTML(QTextStream& out);
    void generateHTMLOverview(QTextStream& out);
    void generateHTMLDailyBreakdown(QTextStream& out);
    void generate_dailyreport(QTextStream& out, Summary* row);

    QString format_date(const QDateTime& dt) const;
    static QString format_timeofday(const QDateTime& dt);
    static QString format_duration_hh_mm(qint64 d);
    static QString format_duration_dyn_verbose(qint64 d);
    static QString format_duration_dyn(qint64 d, bool shortUnits, bool allowHours);

private:
    void calculateDailyAverage();
};

// value with precision digits in format; NaN gives "-" (width of them when width is 2 or
// more). The result is right-justified to width with fill, never truncated.
QString formatDouble(double value, int precision, int width = 0, char format = 'f', QChar fill = QLatin1Char(' '));
