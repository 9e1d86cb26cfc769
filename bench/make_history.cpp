// palvento-make-history: writes realistic event history into week files, for the report
// benchmark and for trying reports by hand.
//
//   palvento-make-history --from YYYY-MM-DD --to YYYY-MM-DD DIR
//
// Every day of the range gets a working day (two four-hour sessions, a blink every 4 s and a
// rate sample every 5 s: about 13,000 events) in the week files of DIR/db, the layout of the
// application-data folder, so `palvento-report --data DIR` reads it. DIR/db must not hold week
// files yet: history is never added to an existing one.
#include "bench/SyntheticHistory.h"
#include "blinklog/Blinklog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The event log's per-file diagnostics would only fill the terminal.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false"));
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes a working day of events for every day of a range into DIR/db.");
    parser.addHelpOption();
    const QCommandLineOption fromOption("from", "First day.", "YYYY-MM-DD");
    const QCommandLineOption toOption("to", "Last day.", "YYYY-MM-DD");
    parser.addOption(fromOption);
    parser.addOption(toOption);
    parser.addPositionalArgument("DIR", "The folder to hold db/.");
    parser.process(app);

    const QDate first = QDate::fromString(parser.value(fromOption), Qt::ISODate);
    const QDate last = QDate::fromString(parser.value(toOption), Qt::ISODate);
    if (parser.positionalArguments().size() != 1 || !first.isValid() || !last.isValid() || last < first) {
        std::fprintf(stderr, "palvento-make-history: give --from and --to as YYYY-MM-DD (from <= to) and one folder\n");
        return 2;
    }
    const QDir db(QDir(parser.positionalArguments().constFirst()).absoluteFilePath("db"));
    if (db.exists() && !db.isEmpty()) {
        std::fprintf(stderr, "palvento-make-history: %s already holds files\n", qPrintable(db.path()));
        return 1;
    }
    if (!QDir().mkpath(db.path())) {
        std::fprintf(stderr, "palvento-make-history: cannot make the folder %s\n", qPrintable(db.path()));
        return 1;
    }
    Blinklog::setDbDir(db.path());

    long written = 0;
    Blinklog::BlinklogFile file;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        for (const Blinklog::Event& event : SyntheticHistory::workingDay(day)) {
            if (!file.open(event.time, false) || !file.append(event.pack())) {
                std::fprintf(stderr, "palvento-make-history: cannot write the week files in %s\n", qPrintable(db.path()));
                return 1;
            }
            ++written;
        }
    }
    file.close();
    std::printf("%ld events over %lld days written to %s\n", written, (long long)first.daysTo(last) + 1,
                qPrintable(db.path()));
    return 0;
}
