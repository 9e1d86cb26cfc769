#pragma once

#include "blinklog/Blinklog.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

// Building blocks for report tests: logged events as a user's day produces them, written into
// real week files, and the cells of the report's overview table read back from its HTML.
namespace ReportTestSupport {

inline Blinklog::Event makeEvent(const QDateTime& t, int id)
{
    Blinklog::Event event(id);
    event.time = Blinklog::TimePoint(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
    return event;
}

inline Blinklog::Event blink(const QDateTime& t, double rate, int durationMs, double confidence)
{
    Blinklog::Event event = makeEvent(t, Blinklog::Blink);
    event.setBpm(rate);
    event.setBlinkduration(std::chrono::milliseconds(durationMs));
    event.setConfidence(confidence);
    return event;
}

inline Blinklog::Event sample(const QDateTime& t, double rate, double confidence)
{
    Blinklog::Event event = makeEvent(t, Blinklog::BpmSample);
    event.setBpm(rate);
    event.setConfidence(confidence);
    return event;
}

inline Blinklog::Event end(const QDateTime& t, int timeoutSeconds = 30)
{
    Blinklog::Event event = makeEvent(t, Blinklog::End);
    event.setSessionTimeout(std::chrono::seconds(timeoutSeconds));
    return event;
}

// One screen session as the detection logs it: START at from, a blink every blinkEvery
// seconds after it, a rate sample every 5 s and one at to (the session's last event), then END
// 30 s later with a 30 s time-out, so the session runs exactly from from to to.
struct SessionSpec
{
    QDateTime from;
    QDateTime to;
    double rate = 12;
    int durationMs = 150;
    double confidence = 0.9;
    int blinkEvery = 4;
    bool withStart = true;
    bool withEnd = true;
};

inline void appendSession(std::vector<Blinklog::Event>& events, const SessionSpec& s)
{
    if (s.withStart)
        events.push_back(makeEvent(s.from, Blinklog::Start));
    const qint64 length = s.from.secsTo(s.to);
    qint64 nextBlink = s.blinkEvery;
    for (qint64 second = 1; second <= length; ++second) {
        const QDateTime t = s.from.addSecs(second);
        if (second == nextBlink && second < length) {
            events.push_back(blink(t, s.rate, s.durationMs, s.confidence));
            nextBlink += s.blinkEvery;
        }
        if (second % 5 == 0 || second == length)
            events.push_back(sample(t, s.rate, s.confidence));
    }
    if (s.withEnd)
        events.push_back(end(s.to.addSecs(30)));
}

// Appends every event to its week file in the folder the week files are set to.
inline bool writeWeekFiles(const std::vector<Blinklog::Event>& events)
{
    Blinklog::BlinklogFile file;
    for (const Blinklog::Event& event : events) {
        if (!file.open(event.time, false) || !file.append(event.pack()))
            return false;
    }
    file.close();
    return true;
}

// Points the week files at an empty folder of its own.
inline void useEmptyDbFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    Blinklog::setDbDir(folder);
}

// The cell texts of one row of the overview table: the row whose first cell is firstCell.
inline QStringList overviewRow(const QString& html, const QString& firstCell)
{
    const QString start = QStringLiteral("<tr><td>") + firstCell + QStringLiteral("</td>");
    int at = html.indexOf(start);
    if (at < 0) {
        const QString bottom = QStringLiteral("<tr class=\"bottomline\"><td>") + firstCell + QStringLiteral("</td>");
        at = html.indexOf(bottom);
    }
    if (at < 0)
        return {};
    const int stop = html.indexOf(QStringLiteral("</tr>"), at);
    const QString row = html.mid(at, stop - at);
    QStringList cells;
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"));
    for (auto it = cell.globalMatch(row); it.hasNext();)
        cells << it.next().captured(1);
    return cells;
}

} // namespace ReportTestSupport
