// palvento-bench-eventlog: writes a year of realistic history through the event log, the way
// the application does, then reads the year back; prints events per second for both.
//
// The week files go to the application-data folder ($XDG_DATA_HOME/Palvento/db). When
// XDG_DATA_HOME is not set, a fresh temporary folder is used instead, so a run never mixes a
// synthetic year into a real user's history. The files are left behind for inspection.
#include "bench/SyntheticHistory.h"
#include "blinklog/Blinklog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

std::atomic<long> suppressedMessages { 0 };

// The application sends debug lines to its diagnostics file; here they would only measure the
// terminal, so they are counted and dropped. Warnings still show.
void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        ++suppressedMessages;
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Events a reader finds over the range (each visited week whole).
long countEvents(Blinklog::TimePoint from, Blinklog::TimePoint to, long* batches = nullptr)
{
    long events = 0;
    Blinklog::Reader reader(from, to);
    std::vector<Blinklog::Event> batch;
    while (reader.position < reader.to) {
        reader.read(batch);
        events += long(batch.size());
        if (batches)
            ++*batches;
    }
    return events;
}

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<QTemporaryDir> scratch;
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) {
        scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/palvento-bench-XXXXXX");
        scratch->setAutoRemove(false);
        qputenv("XDG_DATA_HOME", scratch->path().toUtf8());
    }
    QCoreApplication::setApplicationName("Palvento");
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(messageHandler);
    QTextStream out(stdout);

    // The settings are never loaded here, so no API endpoint is set and nothing is sent.
    const int year = 2001;
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/db";

    const auto from = Blinklog::TimePoint(Micros(QDateTime(first, QTime(0, 0)).toMSecsSinceEpoch() * 1000));
    const auto to = Blinklog::TimePoint(Micros(QDateTime(last.addDays(1), QTime(0, 0)).toMSecsSinceEpoch() * 1000));

    long written = 0;
    long already = 0;
    Clock::duration logging {};
    {
        Blinklog log;
        // An earlier run into the same folder left its year there: the new one is appended to
        // it and both are read back.
        already = countEvents(from, to);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const std::vector<Blinklog::Event> events = SyntheticHistory::workingDay(day);
            const auto begin = Clock::now();
            for (const Blinklog::Event& event : events)
                log.logEvent(event, nullptr);
            logging += Clock::now() - begin;
            written += long(events.size());
        }
        const auto begin = Clock::now();
        log.close();
        logging += Clock::now() - begin;
    }

    long batches = 0;
    const auto readBegin = Clock::now();
    const long read = countEvents(from, to, &batches);
    const Clock::duration reading = Clock::now() - readBegin;

    out << "week files:      " << folder << "\n";
    out << "events written:  " << written << " (" << first.daysTo(last) + 1 << " days, "
        << written / (first.daysTo(last) + 1) << " a day)\n";
    out << "logging:         " << QString::number(seconds(logging), 'f', 3) << " s, "
        << QString::number(written / seconds(logging), 'f', 0) << " events/s, "
        << QString::number(seconds(logging) * 1e6 / written, 'f', 3) << " us/event\n";
    if (already > 0)
        out << "NOTE: the folder already held " << already << " events of that year (an earlier run); they are "
            << "read back too\n";
    out << "events read:     " << read << " in " << batches << " batches\n";
    out << "reading:         " << QString::number(seconds(reading), 'f', 3) << " s, "
        << QString::number(read / seconds(reading), 'f', 0) << " events/s (files just written, so mostly "
        << "from the page cache)\n";
    out << "diagnostic lines formatted but not written (the application writes them to info.log): "
        << suppressedMessages.load() << "\n";
    return 0;
}
