// Report statistics and document: days of logged events written into real week files, read
// back by a real report, and the figures the overview table must show for them, worked out by
// hand. Runs under Europe/Berlin, so one day has 23 hours and one 25.

#include "ReportTestSupport.h"
#include "support/TestIsolation.h"

#include "report/BlinkReport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace ReportTestSupport;
using Settings = BlinkReport::Settings;

namespace {

// Checks the report at three levels. The table in cases() gives events per case, which are sorted
// by time, written to week files and read by a BlinkReport, whose HTML cells are compared with the
// expected ones. Other tests skip the files: they fill a Session and call calculateAverages(), or
// push events into a Summary to see where sessions begin and end. The rest compare formatters and
// parts of the HTML with fixed texts. The week file folder is a setting for the whole program, so
// each test that writes or reads files first points it at an empty folder of its own.
QDateTime at(const char* localDateTime)
{
    // Text without an offset is read as local time. An hour that occurs twice needs an explicit
    // offset, as the case for the day clocks go back uses.
    return QDateTime::fromString(QString::fromLatin1(localDateTime), Qt::ISODate);
}

// One row of the table: which events to log, which days to report on and what the document must
// show for them.
struct Case
{
    // Also the name of the Qt Test row.
    const char* name;
    // Both days are included: the report runs from the start of first to the end of last.
    QDate first;
    QDate last;
    // May append events in any order, since the test sorts them by time before writing.
    std::function<void(std::vector<Blinklog::Event>&)> log;
    // Overview rows (first cell: the date) and the Daily Average row; "*" matches any cell.
    std::vector<QStringList> rows;
    // Has as many cells as a day's row, 15 with the label, but its percentages carry a "%" sign.
    QStringList average;
    // Texts the document must hold.
    QStringList htmlContains;
};

// Fills up a day without sessions: date, screen time and session count come first, and these 12
// complete the 15 cells.
const QStringList noData(12, QStringLiteral("-"));

// Five sessions of 320, 700, 600, 600 and 600 s with ten minutes between them, every blink
// 200 ms long. Weighted by length, the durations add up to 199.99999999999997 ms.
void fiveSessionDay(std::vector<Blinklog::Event>& events, const QDate& day)
{
    QDateTime t(day, QTime(9, 0));
    // Together 2820 s, shown as 0:47. The mean of 564 s shows as 0:09 and the longest, 700 s, as
    // 0:11, because minutes are cut.
    for (int length : { 320, 700, 600, 600, 600 }) {
        // The weighted duration falls a hair short of 200, and plain cutting would show 199 where
        // the rows expect 200. Confidence and blink distance keep their defaults of 0.9 and 4 s.
        appendSession(events, { t, t.addSecs(length), 12, 200 });
        // The 600 s gap counts as a short break but not as a long one: the rows expect 4 and 0, so
        // a pause of exactly ten minutes is not yet long.
        t = t.addSecs(length + 600);
    }
}

// Built on the first call and kept until the program ends, so references into it stay valid and an
// index means the same case in the data function and in the test.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        {
            "plain session",
            QDate(2025, 3, 10), QDate(2025, 3, 10),
            [](std::vector<Blinklog::Event>& e) {
                // The session's start. Its end comes from the END event at the bottom, not from
                // the last blink.
                e.push_back(makeEvent(at("2025-03-10T10:00:00"), Blinklog::Start));
                // 15 s apart, rates 5 and 8 (mean 6.5 < 7.5): a stare; the next pair is not.
                e.push_back(blink(at("2025-03-10T10:00:10"), 5, 200, 1.0));
                // With the other two blinks this gives a mean duration of (200 + 300 + 100) / 3 =
                // 200 ms.
                e.push_back(blink(at("2025-03-10T10:00:25"), 8, 300, 1.0));
                // The gap of 35 s is long enough for a stare, but the mean rate of 8 is not below
                // 7.5.
                e.push_back(blink(at("2025-03-10T10:01:00"), 8, 100, 1.0));
                // The sum is 90, so the mean is 90 / 12 = 7.5. The rates of the blinks (5, 8 and
                // 8) stay out of it: with them it would be 111 / 15 = 7.4.
                const double rates[] = { 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12 };
                for (int i = 0; i < 12; ++i)
                    e.push_back(sample(at("2025-03-10T10:00:50").addSecs(50 * i), rates[i], 1.0));
                Blinklog::Event alert = makeEvent(at("2025-03-10T10:05:30"), Blinklog::Alert);
                // A silent alert still counts, as 6.0 per hour for one in ten minutes, and is
                // marked "*silent*" in the document.
                alert.setSilenModeFlag(true);
                // Twelve rate samples, three blinks and this alert make the 16 samples the
                // document names; START and END are not among them.
                e.push_back(alert);
                // The session ends at the END's time less its time-out: 10:10:30 - 30 s =
                // 10:10:00, which makes 600 s.
                e.push_back(end(at("2025-03-10T10:10:30")));
            },
            // 600 s; rate 7.5; each sample stands for 50 s: 150, 300 and 450 s below the
            // thresholds; intervals 15 s and 35 s; one stare and one alert in 10 minutes.
            { { "03/10/2025", "0:10", "1", "0:10", "0:10", "0", "0", "7.50", "200", "25.00", "25.0", "50.0", "75.0",
                "6.00", "6.0" } },
            { "Daily Average:", "0:10", "1", "0:10", "0:10", "0", "0", "7.50", "200", "25.00", "25.00%", "50.00%",
              "75.00%", "6.00", "6.00" },
            { "10:00 - 10:10<br>10.0min", "<td>Stares:</td><td>1</td><td>6.0/h</td>", "*silent*",
              "<tr><td>2.5m</td><td> &lt; 4.5 bpm</td></tr>", "<tr><td>7.5m</td><td> &lt; 10.0 bpm</td></tr>",
              "16 samples, CF 100.0%",
              "10 minutes and 0 seconds were spent on screen in 1 session (1 used for analysis)" },
        },
        {
            "merges and breaks; a break decision is no session activity",
            QDate(2025, 3, 11), QDate(2025, 3, 11),
            [](std::vector<Blinklog::Event>& e) {
                // Comes before any session and must not open one: the day still starts at 09:00.
                e.push_back(makeEvent(at("2025-03-11T08:00:00"), Blinklog::Break));
                // Ends at 09:10:00. After the merge the pause counts as screen time too: 600 + 59
                // + 541 = 1200 s.
                appendSession(e, { at("2025-03-11T09:00:00"), at("2025-03-11T09:10:00") });
                // 59 s after the first: merged into it.
                appendSession(e, { at("2025-03-11T09:10:59"), at("2025-03-11T09:20:00") });
                // 5 minutes later: a short break.
                appendSession(e, { at("2025-03-11T09:25:00"), at("2025-03-11T09:40:00") });
                // Neither may stretch the session before them: the next gap is 12 minutes.
                e.push_back(makeEvent(at("2025-03-11T09:45:00"), Blinklog::Break));
                // If this event prolonged the session before it, the gap up to 09:52 would shrink
                // to 2 minutes and no longer count as a break at all.
                e.push_back(makeEvent(at("2025-03-11T09:50:00"), 9));
                appendSession(e, { at("2025-03-11T09:52:00"), at("2025-03-11T10:05:00") });
                // The last session must still end at 10:05, or the day would show far more than
                // 0:48.
                e.push_back(makeEvent(at("2025-03-11T12:00:00"), Blinklog::Break));
            },
            // Sessions of 1200, 900 and 780 s; gaps of 5 and 12 minutes.
            { { "03/11/2025", "0:48", "3", "0:16", "0:20", "2", "1", "12.00", "150", "*", "0.0", "0.0", "0.0", "0.00",
                "0.0" } },
            { "Daily Average:", "0:48", "3", "0:16", "0:20", "2", "1", "12.00", "150", "*", "0.00%", "0.00%", "0.00%",
              "0.00", "0.00" },
            { "09:00 - 09:20", "09:52 - 10:05" },
        },
        {
            "low confidence marks",
            QDate(2025, 3, 12), QDate(2025, 3, 13),
            [](std::vector<Blinklog::Event>& e) {
                // One of three sessions reaches the minimum confidence: every figure marked.
                appendSession(e, { at("2025-03-12T10:00:00"), at("2025-03-12T10:05:00"), 10, 200, 0.9 });
                // Below the default minimum of 50 percent, so the session counts for screen time,
                // session count and breaks, but not for rate, duration and interval.
                appendSession(e, { at("2025-03-12T11:00:00"), at("2025-03-12T11:05:00"), 10, 200, 0.3 });
                // Makes 900 s for this day against 300 s for the next. The daily average is 900 x
                // 3/4 + 300 x 1/4 = 750 s, shown as 0:12.
                appendSession(e, { at("2025-03-12T12:00:00"), at("2025-03-12T12:05:00"), 10, 200, 0.3 });
                // None does.
                appendSession(e, { at("2025-03-13T10:00:00"), at("2025-03-13T10:05:00"), 10, 200, 0.3 });
            },
            { { "03/12/2025", "0:15", "3", "0:05", "0:05", "2", "2", "~10.00", "~200", "~4.00", "~0.0", "~0.0",
                "~0.0", "0.00", "0.0" },
              { "03/13/2025", "0:05", "1", "0:05", "0:05", "0", "0", "~", "~", "~", "~", "~", "~", "~", "~" } },
            // Weighted by screen time (3/4 and 1/4): 2.5 sessions and 1.5 breaks of each kind,
            // rounded once at the end.
            { "Daily Average:", "0:12", "3", "0:05", "0:05", "2", "2", "10.00", "200", "4.00", "0.00%", "0.00%",
              "0.00%", "0.00", "0.00" },
            {},
        },
        {
            "session across midnight",
            QDate(2025, 3, 14), QDate(2025, 3, 15),
            [](std::vector<Blinklog::Event>& e) {
                // Without an END the session lasts until its last event, the sample at 23:59:59:
                // 599 s, shown as 0:09.
                appendSession(e, { at("2025-03-14T23:50:00"), at("2025-03-14T23:59:59"), 10, 200, 0.9, 4, true, false });
                // The first event of the new day. No START precedes it there, so it opens that
                // day's session itself.
                e.push_back(sample(at("2025-03-15T00:00:00"), 10, 0.9));
                // Logged without a START, as a session running on would be. The averaged length is
                // rounded to whole seconds before minutes are cut: 599.5004 s becomes 600 s and
                // shows as 0:10, although 599 s alone shows as 0:09.
                appendSession(e, { at("2025-03-15T00:00:00"), at("2025-03-15T00:10:00"), 10, 200, 0.9, 4, false, true });
            },
            { { "03/14/2025", "0:09", "1", "0:09", "0:09", "0", "0", "10.00", "200", "4.00", "0.0", "0.0", "0.0", "0.00",
                "0.0" },
              { "03/15/2025", "0:10", "1", "0:10", "0:10", "0", "0", "10.00", "200", "4.00", "0.0", "0.0", "0.0", "0.00",
                "0.0" } },
            // 599 and 600 s weighted by themselves: 599.5004 s.
            { "Daily Average:", "0:10", "1", "0:10", "0:10", "0", "0", "10.00", "200", "4.00", "0.00%", "0.00%", "0.00%",
              "0.00", "0.00" },
            { "23:50 - 23:59", "00:00 - 00:10" },
        },
        {
            "a fragment without length after midnight lends its blink to no later session",
            QDate(2025, 4, 8), QDate(2025, 4, 9),
            [](std::vector<Blinklog::Event>& e) {
                // The session runs on past midnight with one blink, and its END's time-out
                // reaches back to that blink: cut at midnight, this part has no length.
                appendSession(e, { at("2025-04-08T23:30:00"), at("2025-04-08T23:59:58"), 6, 150, 0.9, 10, true, false });
                // With no START on this day, the blink opens the session at 00:00:03.
                e.push_back(blink(at("2025-04-09T00:00:03"), 6, 150, 0.9));
                // The default time-out of 30 s puts the end at 00:00:03, the time of the blink, so
                // the length is 0.
                e.push_back(end(at("2025-04-09T00:00:33")));
                // Taken with the blink eight hours earlier, its first interval would be a stare.
                appendSession(e, { at("2025-04-09T08:00:00"), at("2025-04-09T08:30:00"), 6, 150, 0.9, 10 });
            },
            // The fragment is too short to stay: the day holds the 08:00 session alone, with
            // blinks 10 s apart and no stare.
            { { "04/08/2025", "0:29", "1", "0:29", "0:29", "0", "0", "6.00", "150", "10.00", "0.0", "100.0", "100.0",
                "0.00", "0.0" },
              { "04/09/2025", "0:30", "1", "0:30", "0:30", "0", "0", "6.00", "150", "10.00", "0.0", "100.0", "100.0",
                "0.00", "0.0" } },
            { "Daily Average:", "0:29", "1", "0:29", "0:29", "0", "0", "6.00", "150", "10.00", "0.00%", "100.00%", "100.00%",
              "0.00", "0.00" },
            { "30 minutes and 0 seconds were spent on screen in 1 session (1 used for analysis)",
              "08:00 - 08:30<br>30.0min</div><div class=\"tl-stats\"><table class=\"bpm-stats\">"
              "<tr><td>&oslash;</td><td>6.00 bpm</td></tr><tr><td>@</td><td>150 ms</td></tr>"
              "<tr><td>&#8596;</td><td>10.00 sec</td></tr></table>"
              "<table class=\"stares-and-alerts\"><tr><td>Stares:</td><td>0</td><td>0.0/h</td></tr>" },
        },
        {
            "the day clocks go forward",
            QDate(2025, 3, 30), QDate(2025, 3, 30),
            [](std::vector<Blinklog::Event>& e) {
                // 01:30 to 03:30 on the clock is one hour.
                appendSession(e, { at("2025-03-30T01:30:00"), at("2025-03-30T03:30:00"), 10, 200 });
            },
            { { "03/30/2025", "1:00", "1", "1:00", "1:00", "0", "0", "10.00", "200", "4.00", "0.0", "0.0", "0.0", "0.00",
                "0.0" } },
            { "Daily Average:", "1:00", "1", "1:00", "1:00", "0", "0", "10.00", "200", "4.00", "0.00%", "0.00%", "0.00%",
              "0.00", "0.00" },
            { "01:30 - 03:30<br>1h 00min", "1 hour and 0 minutes were spent on screen" },
        },
        {
            "the day clocks go back",
            QDate(2025, 10, 26), QDate(2025, 10, 26),
            [](std::vector<Blinklog::Event>& e) {
                // From 02:30 summer time to 02:30 winter time: one hour.
                appendSession(e, { QDateTime::fromString("2025-10-26T02:30:00+02:00", Qt::ISODate),
                                   QDateTime::fromString("2025-10-26T02:30:00+01:00", Qt::ISODate), 10, 200 });
            },
            { { "10/26/2025", "1:00", "1", "1:00", "1:00", "0", "0", "10.00", "200", "4.00", "0.0", "0.0", "0.0", "0.00",
                "0.0" } },
            { "Daily Average:", "1:00", "1", "1:00", "1:00", "0", "0", "10.00", "200", "4.00", "0.00%", "0.00%", "0.00%",
              "0.00", "0.00" },
            { "02:30 - 02:30<br>1h 00min" },
        },
        {
            "eight equal days",
            QDate(2025, 3, 1), QDate(2025, 3, 8),
            [](std::vector<Blinklog::Event>& e) {
                // Eight days cannot fit into one week file, so this case also reads across files.
                for (int d = 1; d <= 8; ++d)
                    fiveSessionDay(e, QDate(2025, 3, d));
            },
            { { "03/01/2025", "0:47", "5", "0:09", "0:11", "4", "0", "12.00", "200", "4.00", "0.0", "0.0", "0.0",
                "0.00", "0.0" },
              { "03/08/2025", "0:47", "5", "0:09", "0:11", "4", "0", "12.00", "200", "4.00", "0.0", "0.0", "0.0",
                "0.00", "0.0" } },
            // Each day weighs 1/8: five sessions and four breaks, not 5/8 and 4/8 cut to 0.
            { "Daily Average:", "0:47", "5", "0:09", "0:11", "4", "0", "12.00", "200", "4.00", "0.00%", "0.00%",
              "0.00%", "0.00", "0.00" },
            { "200 milliseconds" },
        },
        {
            "three and four sessions",
            QDate(2025, 3, 17), QDate(2025, 3, 18),
            [](std::vector<Blinklog::Event>& e) {
                for (int i = 0; i < 3; ++i) {
                    // Sessions of 400 s begin every 520 s. The gap of 120 s is above the merge
                    // limit of 60 s, so the three stay separate and add up to 1200 s.
                    const QDateTime from = at("2025-03-17T09:00:00").addSecs(i * 520);
                    appendSession(e, { from, from.addSecs(400) });
                }
                for (int i = 0; i < 4; ++i) {
                    // Four sessions of 300 s with the same gap of 120 s also give 1200 s, so both
                    // days weigh one half.
                    const QDateTime from = at("2025-03-18T09:00:00").addSecs(i * 420);
                    appendSession(e, { from, from.addSecs(300) });
                }
            },
            { { "03/17/2025", "0:20", "3", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*" },
              { "03/18/2025", "0:20", "4", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*" } },
            // Equal screen time: 3.5 sessions, rounded half away from zero.
            { "Daily Average:", "0:20", "4", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*", "*" },
            {},
        },
        {
            "three equal days",
            QDate(2025, 3, 24), QDate(2025, 3, 26),
            [](std::vector<Blinklog::Event>& e) {
                for (int d = 24; d <= 26; ++d) {
                    // The same start and length each day, so every day weighs exactly one third.
                    const QDateTime from(QDate(2025, 3, d), QTime(9, 0));
                    appendSession(e, { from, from.addSecs(300), 12, 200 });
                }
            },
            { { "03/24/2025", "0:05", "1", "0:05", "0:05", "0", "0", "12.00", "200", "*", "*", "*", "*", "*", "*" } },
            // A third of 200 ms from each day: 200, not 3 x 67.
            { "Daily Average:", "0:05", "1", "0:05", "0:05", "0", "0", "12.00", "200", "*", "*", "*", "*", "*", "*" },
            {},
        },
        {
            "rates weighted by analysed time",
            QDate(2025, 3, 19), QDate(2025, 3, 20),
            [](std::vector<Blinklog::Event>& e) {
                // Two hours against one on the next day, so the weights are 2/3 and 1/3.
                appendSession(e, { at("2025-03-19T09:00:00"), at("2025-03-19T11:00:00"), 10 });
                // The average rate is 10 x 2/3 + 16 x 1/3 = 12, where a plain mean of the days
                // would give 13. Screen time is weighted alike: 7200 x 2/3 + 3600 x 1/3 = 6000 s,
                // shown as 1:40.
                appendSession(e, { at("2025-03-20T09:00:00"), at("2025-03-20T10:00:00"), 16 });
            },
            { { "03/19/2025", "2:00", "1", "*", "*", "*", "*", "10.00", "*", "*", "*", "*", "*", "*", "*" },
              { "03/20/2025", "1:00", "1", "*", "*", "*", "*", "16.00", "*", "*", "*", "*", "*", "*", "*" } },
            { "Daily Average:", "1:40", "1", "*", "*", "*", "*", "12.00", "*", "*", "*", "*", "*", "*", "*" },
            {},
        },
        {
            "blink durations are cut to whole milliseconds, in the session and in the day",
            QDate(2025, 4, 4), QDate(2025, 4, 4),
            [](std::vector<Blinklog::Event>& e) {
                e.push_back(makeEvent(at("2025-04-04T10:00:00"), Blinklog::Start));
                // 200, 201 and 201 ms: a mean of 200.67 ms.
                e.push_back(blink(at("2025-04-04T10:00:10"), 12, 200, 1.0));
                // 10 s after the blink before it, as is the next one, which gives the mean
                // interval of 10.00.
                e.push_back(blink(at("2025-04-04T10:00:20"), 12, 201, 1.0));
                // The sum is 602 ms. Rounding 200.67 would show 201; the expected 200 holds only
                // when the fraction is cut.
                e.push_back(blink(at("2025-04-04T10:00:30"), 12, 201, 1.0));
                // 120 samples 5 s apart cover the 600 s up to 10:10:00, the end that the END event
                // also gives.
                for (int i = 1; i <= 120; ++i)
                    e.push_back(sample(at("2025-04-04T10:00:00").addSecs(5 * i), 12, 1.0));
                e.push_back(end(at("2025-04-04T10:10:30")));
            },
            { { "04/04/2025", "0:10", "1", "0:10", "0:10", "0", "0", "12.00", "200", "10.00", "*", "*", "*", "*", "*" } },
            { "Daily Average:", "0:10", "1", "0:10", "0:10", "0", "0", "12.00", "200", "10.00", "*", "*", "*", "*", "*" },
            { "10:00 - 10:10", "<tr><td>@</td><td>200 ms</td></tr>" },
        },
        {
            "a day without events",
            QDate(2025, 4, 2), QDate(2025, 4, 2),
            [](std::vector<Blinklog::Event>&) {},
            { QStringList { "04/02/2025", "0:00", "0" } + noData },
            // No analysed time anywhere: the time-weighted figures have no basis.
            { "Daily Average:", "0:00", "0", "0:00", "0:00", "0", "0", "-", "-", "-", "-", "-", "-", "-", "-" },
            { "<h3>04/02/2025</h3><div class=\"msg-nodata\">No data recorded.</div>" },
        },
        {
            "sessions without analysed time",
            QDate(2025, 4, 3), QDate(2025, 4, 3),
            [](std::vector<Blinklog::Event>& e) {
                // A single blink: no interval, so the session is not analysed.
                appendSession(e, { at("2025-04-03T10:00:00"), at("2025-04-03T10:05:00"), 10, 200, 0.9, 200 });
            },
            { { "04/03/2025", "0:05", "1", "0:05", "0:05", "0", "0", "-", "0", "0.00", "0.0", "0.0", "0.0", "-", "-" } },
            { "Daily Average:", "0:05", "1", "0:05", "0:05", "0", "0", "-", "-", "-", "-", "-", "-", "-", "-" },
            {},
        },
    };
    return all;
}

// Compares cell by cell. "*" stands for one whole cell, not for part of a text, and the number of
// cells must still agree.
bool cellsMatch(const QStringList& actual, const QStringList& expected)
{
    // overviewRow() returns an empty list when it finds no such row, so a missing row fails here,
    // before any cell is accessed.
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < expected.size(); ++i) {
        if (expected.at(i) != QLatin1String("*") && expected.at(i) != actual.at(i))
            return false;
    }
    return true;
}

// Takes microseconds since the epoch directly, for tests that need an exact distance between
// events or none at all and no calendar date.
Blinklog::Event eventAt(qint64 micros, int id)
{
    Blinklog::Event event(id);
    event.time = Blinklog::TimePoint(std::chrono::microseconds(micros));
    return event;
}

} // namespace

class ReportStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void weekFilesGiveTheseFigures_data();
    void weekFilesGiveTheseFigures();

    void staresNeedConfidenceIntervalAndLowRate_data();
    void staresNeedConfidenceIntervalAndLowRate();
    void closedEyesAreNoBlinks();
    void oldRateEventsCountForTheMeanOnly();
    void sessionsFromTheEventStream();
    void startTakesOverOnlyASessionWithoutEvents_data();
    void startTakesOverOnlyASessionWithoutEvents();
    void rangeEndingBeforeItStartsHasNoRows();
    void abortedReportDoesNotRun();

    void formatters();
    void datePatterns_data();
    void datePatterns();
    void patientNameIsEscaped();
    void daysWithoutDataShareOneBlock();
    void sessionUnitsFillContainersOfFive();

private:
    // Each test uses a folder of its own name in here; the whole tree is deleted with the test
    // object.
    QTemporaryDir m_dir;
};

void ReportStatisticsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Shows that the expected time zone is in force: at noon on this day summer time has begun, 2
    // h = 7200 s ahead of UTC. A failure here stops Qt Test from running any of the tests, whose
    // figures would not fit another zone.
    QCOMPARE(QDateTime(QDate(2025, 3, 30), QTime(12, 0)).offsetFromUtc(), 7200);
}

void ReportStatisticsTest::weekFilesGiveTheseFigures_data()
{
    // The column carries only the index, so Case need not be known to Qt's meta-type system.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void ReportStatisticsTest::weekFilesGiveTheseFigures()
{
    QFETCH(int, index);
    const Case& c = cases()[std::size_t(index)];
    // A folder for each case, so that no events of another case fall into the report's range.
    useEmptyDbFolder(m_dir.filePath(QStringLiteral("db%1").arg(index)));
    std::vector<Blinklog::Event> events;
    c.log(events);
    // The cases log blinks, samples and sessions in blocks whose times overlap. The sort has to be
    // stable so that events of the same second, such as a blink and a rate sample, keep the order
    // in which they were logged.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    QVERIFY(writeWeekFiles(events));

    // Default settings: breaks from 3 and 10 minutes, merging below 60 s, minimum confidence 50
    // percent, and dates as MM/DD/YYYY, the form the expected rows use.
    BlinkReport report(c.first.startOfDay(), c.last.endOfDay(), Settings {});
    report.run();
    QVERIFY(report.done);
    // One row for each calendar day in the range, including days without events; daysTo() leaves
    // out one end, hence the + 1.
    QCOMPARE(report.rows.size(), std::size_t(c.first.daysTo(c.last) + 1));

    for (const QStringList& expected : c.rows) {
        // Rows are found by their date, so a case may list only some of its days, as the one with
        // eight days does.
        const QStringList actual = overviewRow(report.html, expected.first());
        QVERIFY2(cellsMatch(actual, expected), qPrintable(actual.join(" | ")));
    }
    // This label stands in the table's bottom line, which overviewRow() looks for when no ordinary
    // row begins with it.
    const QStringList average = overviewRow(report.html, QStringLiteral("Daily Average:"));
    QVERIFY2(cellsMatch(average, c.average), qPrintable(average.join(" | ")));
    for (const QString& text : c.htmlContains)
        QVERIFY2(report.html.contains(text), qPrintable(text));
}

// The first row meets all three conditions; each of the others breaks just one of them, by the
// smallest step or exactly at the limit.
void ReportStatisticsTest::staresNeedConfidenceIntervalAndLowRate_data()
{
    QTest::addColumn<qint64>("gapMicros");
    QTest::addColumn<int>("secondConfidence");
    QTest::addColumn<double>("secondRate");
    QTest::addColumn<int>("stares");

    QTest::newRow("15 s, confident, mean rate 6.5") << qint64(15'000'000) << 128 << 8.0 << 1;
    // The default minimum is one half: 127 of 255 lies just under it and 128 just over.
    QTest::newRow("confidence byte 127") << qint64(15'000'000) << 127 << 8.0 << 0;
    // One millisecond short of the 15 s a stare needs.
    QTest::newRow("14.999 s") << qint64(14'999'000) << 128 << 8.0 << 0;
    // The first blink has rate 5, so the mean is (5 + 10) / 2 = 7.5, which is not below the limit
    // of 7.5.
    QTest::newRow("mean rate 7.5") << qint64(15'000'000) << 128 << 10.0 << 0;
}

void ReportStatisticsTest::staresNeedConfidenceIntervalAndLowRate()
{
    QFETCH(qint64, gapMicros);
    QFETCH(int, secondConfidence);
    QFETCH(double, secondRate);
    QFETCH(int, stares);

    BlinkReport::Session session(0);
    // Start and end of a session are in seconds, while events carry finer times.
    session.end = 100;
    Blinklog::Event first = eventAt(1'000'000, Blinklog::Blink);
    first.setBpm(5);
    // Sets the stored byte itself, so that no conversion from a fraction can shift it across the
    // limit.
    first.confidence = 128;
    Blinklog::Event second = eventAt(1'000'000 + gapMicros, Blinklog::Blink);
    second.setBpm(secondRate);
    second.confidence = std::uint8_t(secondConfidence);
    session.blinks = { first, second };
    session.calculateAverages(Settings {});
    QCOMPARE(session.stares, stares);
    // The interval counts in every row, also where no stare is found. Dividing by 1000 first cuts
    // it to whole milliseconds: 14'999'000 becomes 14999 and then 14.999 s.
    QCOMPARE(session.averageInterblinkInterval, double(gapMicros / 1000) / 1000.0);
}

// Blinks of 1800 ms or more are left out of the mean duration.
void ReportStatisticsTest::closedEyesAreNoBlinks()
{
    auto durationOf = [](std::initializer_list<int> durations) {
        BlinkReport::Session session(0);
        for (int ms : durations) {
            Blinklog::Event event = eventAt(0, Blinklog::Blink);
            event.setBlinkduration(std::chrono::milliseconds(ms));
            session.blinks.push_back(event);
        }
        session.calculateAverages(Settings {});
        return session.averageBlinkDuration;
    };
    // Only the 1799 ms blink remains; with all three the mean would be about 2866 ms.
    QCOMPARE(durationOf({ 1799, 1800, 5000 }), 1799.0);
    // When every blink is left out the result is 0, not the NaN of a division by zero.
    QCOMPARE(durationOf({ 1800, 2500 }), 0.0);
}

void ReportStatisticsTest::oldRateEventsCountForTheMeanOnly()
{
    // Twelve five-second samples at 3, 6, 9 and 12 in a 600 s session, and two older rate
    // events at 0: the time below each threshold comes from the five-second samples alone.
    BlinkReport::Session session(0);
    // With twelve samples in 600 s, each stands for 50 s.
    session.end = 600;
    for (double rate : { 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12 }) {
        Blinklog::Event event = eventAt(0, Blinklog::BpmSample);
        event.setBpm(rate);
        session.samples.push_back(event);
    }
    for (int i = 0; i < 2; ++i)
        session.samples.push_back(eventAt(0, Blinklog::Bpm));
    session.calculateAverages(Settings {});
    // The two zeros do count here: 90 / 14 is about 6.43, against 7.5 without them.
    QCOMPARE(session.averageBpm, 90.0 / 14.0);
    // Three of twelve samples are below 4.5, so 3 x 50 = 150 s. Counting the older events would
    // give 5 of 14, about 214 s. The map is keyed by the threshold itself, so at() needs the exact
    // default value.
    QCOMPARE(session.belowThresholdSeconds.at(4.5), 150.0);
    QCOMPARE(session.belowThresholdSeconds.at(7.5), 300.0);
    QCOMPARE(session.belowThresholdSeconds.at(10.0), 450.0);
}

// Pushes events into one day's Summary in time order, without files, to see how START, samples and
// END shape its sessions.
void ReportStatisticsTest::sessionsFromTheEventStream()
{
    const QDateTime day(QDate(2025, 3, 10), QTime(0, 0));
    BlinkReport::Summary row(day, QDate(2025, 3, 10).endOfDay());
    // Every event gets a time-out, but only the END below passes one other than 0.
    auto push = [&row, &day](int secondsIntoDay, int id, int timeout = 0) {
        Blinklog::Event event = makeEvent(day.addSecs(secondsIntoDay), id);
        event.setSessionTimeout(std::chrono::seconds(timeout));
        row.pushEvent(event);
    };
    // A second START with nothing between reuses the empty session.
    push(3600, Blinklog::Start);
    // Moves the start of the empty session from 3600 to 3610 instead of opening another.
    push(3610, Blinklog::Start);
    // Carries the session's end forward to 3700. No END follows, so this remains its end when the
    // next START opens a new session.
    push(3700, Blinklog::BpmSample);
    // An END whose time-out reaches back before the session's start ends it at its start.
    push(7200, Blinklog::Start);
    // 7210 - 30 = 7180 lies before the start at 7200. The end is held at the start, so the length
    // is 0 and never negative.
    push(7210, Blinklog::End, 30);
    QCOMPARE(row.sessions.size(), std::size_t(2));
    QCOMPARE(row.sessions[0].start, day.addSecs(3610).toSecsSinceEpoch());
    QCOMPARE(row.sessions[0].end, day.addSecs(3700).toSecsSinceEpoch());
    QCOMPARE(row.sessions[1].lengthMs(), qint64(0));
}

void ReportStatisticsTest::startTakesOverOnlyASessionWithoutEvents_data()
{
    QTest::addColumn<bool>("withStart");
    QTest::addColumn<int>("storedId"); // 0: nothing stored
    QTest::addColumn<int>("sessions");

    // Nothing was stored between START and END, so the next START reuses this session.
    QTest::newRow("START, END") << true << 0 << 1;
    // The blink opens a session although there was no START. Since that session holds an event,
    // the next START must open a second one.
    QTest::newRow("blink, END (a session's part after midnight)") << false << int(Blinklog::Blink) << 2;
    QTest::newRow("START, blink, END") << true << int(Blinklog::Blink) << 2;
    QTest::newRow("START, rate sample, END") << true << int(Blinklog::BpmSample) << 2;
    QTest::newRow("START, alert, END") << true << int(Blinklog::Alert) << 2;
}

void ReportStatisticsTest::startTakesOverOnlyASessionWithoutEvents()
{
    QFETCH(bool, withStart);
    QFETCH(int, storedId);
    QFETCH(int, sessions);

    // A session without length (its END's time-out reaches back before it), then a START.
    const QDateTime first(QDate(2025, 3, 10), QTime(1, 0));
    // Covers the whole day, so all events pushed below lie within its range.
    BlinkReport::Summary row(QDate(2025, 3, 10).startOfDay(), QDate(2025, 3, 10).endOfDay());
    if (withStart)
        row.pushEvent(makeEvent(first, Blinklog::Start));
    if (storedId != 0)
        row.pushEvent(makeEvent(first, storedId));
    // Ends the session at its own start: 30 s later less a time-out of 30 s.
    row.pushEvent(end(first.addSecs(30), 30));
    const QDateTime next = first.addSecs(600);
    row.pushEvent(makeEvent(next, Blinklog::Start));

    QCOMPARE(row.sessions.size(), std::size_t(sessions));
    const BlinkReport::Session& opened = row.sessions.back();
    QCOMPARE(opened.start, next.toSecsSinceEpoch());
    // The opened session must start without events. One left over from the session before would
    // give it an interval reaching back to that event.
    QCOMPARE(opened.eventCount(), std::size_t(0));
    if (sessions == 2) {
        QCOMPARE(row.sessions.front().lengthMs(), qint64(0));
        // The older session keeps its one blink, sample or alert; START and END are not part of
        // this count.
        QCOMPARE(row.sessions.front().eventCount(), std::size_t(1));
    }
}

// A range that ends the day before it starts is no error: the report runs to its end and still
// writes the average row, just without days.
void ReportStatisticsTest::rangeEndingBeforeItStartsHasNoRows()
{
    useEmptyDbFolder(m_dir.filePath(QStringLiteral("backwards")));
    BlinkReport report(QDate(2025, 3, 10).startOfDay(), QDate(2025, 3, 9).endOfDay(), Settings {});
    report.run();
    QVERIFY(report.rows.empty());
    QVERIFY(report.html.contains(QLatin1String("Daily Average:")));
}

void ReportStatisticsTest::abortedReportDoesNotRun()
{
    BlinkReport report(QDate(2025, 3, 10).startOfDay(), QDate(2025, 3, 10).endOfDay(), Settings {});
    // Comes before run(), which must then return without reading or writing anything.
    report.abort();
    report.run();
    // done is set for an aborted report too, so code waiting for it does not wait forever; aborted
    // tells the two outcomes apart.
    QVERIFY(report.done && report.aborted);
    QVERIFY(report.html.isEmpty());
    QVERIFY(report.rows.empty());
}

void ReportStatisticsTest::formatters()
{
    // Durations are passed to the formatters in microseconds, so s is one second.
    constexpr qint64 s = 1'000'000;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(formatDouble(nan, 2), QStringLiteral("-"));
    // For a value that is not a number, the width is filled with dashes instead of blanks.
    QCOMPARE(formatDouble(nan, 2, 3), QStringLiteral("---"));
    QCOMPARE(formatDouble(4.5, 2, 6), QStringLiteral("  4.50"));
    // The width is a minimum: the six characters stay although only three are asked for.
    QCOMPARE(formatDouble(1234.5, 1, 3), QStringLiteral("1234.5"));

    QCOMPARE(BlinkReport::format_duration_hh_mm(0), QStringLiteral("0:00"));
    QCOMPARE(BlinkReport::format_duration_hh_mm((3 * 3600 + 5 * 60) * s), QStringLiteral("3:05"));
    // Hours are not wrapped at 24, so totals over several days stay readable.
    QCOMPARE(BlinkReport::format_duration_hh_mm(30 * 3600 * s), QStringLiteral("30:00"));

    QCOMPARE(BlinkReport::format_duration_dyn_verbose(1 * s), QStringLiteral("1 second"));
    QCOMPARE(BlinkReport::format_duration_dyn_verbose(59 * s), QStringLiteral("59 seconds"));
    QCOMPARE(BlinkReport::format_duration_dyn_verbose(61 * s), QStringLiteral("1 minute and 1 second"));
    // The smaller unit is shown even when it is 0, and from one hour up seconds no longer appear.
    QCOMPARE(BlinkReport::format_duration_dyn_verbose(3600 * s), QStringLiteral("1 hour and 0 minutes"));
    QCOMPARE(BlinkReport::format_duration_dyn_verbose(7260 * s), QStringLiteral("2 hours and 1 minute"));

    // Fractions of a second are cut, not rounded: 59.9 s stays 59s and does not turn into a
    // minute.
    QCOMPARE(BlinkReport::format_duration_dyn(59'900'000, false, true), QStringLiteral("59s"));
    // The first flag picks the short unit ("m" for "min"), the second allows hours. Without hours,
    // minutes get one decimal: 90 / 60 = 1.5.
    QCOMPARE(BlinkReport::format_duration_dyn(90 * s, false, false), QStringLiteral("1.5min"));
    QCOMPARE(BlinkReport::format_duration_dyn(90 * s, true, false), QStringLiteral("1.5m"));
    QCOMPARE(BlinkReport::format_duration_dyn(7500 * s, true, true), QStringLiteral("2h 05m"));
    // The same 7500 s as above, but without hours: 7500 / 60 = 125.0.
    QCOMPARE(BlinkReport::format_duration_dyn(7500 * s, true, false), QStringLiteral("125.0m"));
}

void ReportStatisticsTest::datePatterns_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("DMY dots") << 12 << "09.03.2025";
    QTest::newRow("DMY slashes") << 13 << "09/03/2025";
    QTest::newRow("MDY dots") << 14 << "03.09.2025";
    QTest::newRow("MDY slashes") << 15 << "03/09/2025";
    QTest::newRow("YMD dots") << 16 << "2025.03.09";
    QTest::newRow("YMD slashes") << 17 << "2025/03/09";
    // The report itself falls back to the layout of 15, while the producer replaces an unknown
    // stored format by 12 before a report sees it.
    QTest::newRow("unknown") << 3 << "03/09/2025";
}

void ReportStatisticsTest::datePatterns()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    Settings settings;
    settings.dateFormat = format;
    // format_date() needs only the settings, so the report has no range and is not run.
    const BlinkReport report(QDateTime(), QDateTime(), settings);
    QCOMPARE(report.format_date(QDate(2025, 3, 9).startOfDay()), text);
}

void ReportStatisticsTest::patientNameIsEscaped()
{
    useEmptyDbFolder(m_dir.filePath(QStringLiteral("names")));
    // Checks both sides: the escaped name stands in its cell, and the raw tag appears nowhere in
    // the document.
    auto nameCell = [](const QString& name) {
        Settings settings;
        settings.patientName = name;
        BlinkReport report(QDate(2025, 3, 10).startOfDay(), QDate(2025, 3, 10).endOfDay(), settings);
        report.run();
        return report.html.contains(QStringLiteral("<td>Name:</td><td>") + name.toHtmlEscaped() + "</td>")
            && !report.html.contains(QLatin1String("<b>x</b>"));
    };
    QVERIFY(nameCell(QStringLiteral("<b>x</b> & Co")));
    Settings settings;
    // An empty name is shown as N/A.
    BlinkReport unnamed(QDate(2025, 3, 10).startOfDay(), QDate(2025, 3, 10).endOfDay(), settings);
    unnamed.run();
    QVERIFY(unnamed.html.contains(QLatin1String("<td>Name:</td><td>N/A</td>")));
    QVERIFY(unnamed.html.contains(QLatin1String("<td>Timeframe:</td><td>03/10/2025 - 03/10/2025</td>")));
}

void ReportStatisticsTest::daysWithoutDataShareOneBlock()
{
    // Data on days 1, 6 and 7 of seven: days 2 to 5 form one block.
    useEmptyDbFolder(m_dir.filePath(QStringLiteral("gaps")));
    std::vector<Blinklog::Event> events;
    for (int day : { 1, 6, 7 }) {
        const QDateTime from(QDate(2025, 5, day), QTime(9, 0));
        appendSession(events, { from, from.addSecs(600) });
    }
    QVERIFY(writeWeekFiles(events));
    BlinkReport report(QDate(2025, 5, 1).startOfDay(), QDate(2025, 5, 7).endOfDay(), Settings {});
    report.run();
    const QString html = report.html;
    // Four days without data, but the message appears once.
    QCOMPARE(html.count(QLatin1String("No data recorded.")), 1);
    const qsizetype day1 = html.indexOf(QLatin1String("<h3>05/01/2025</h3><p>"));
    const qsizetype gap = html.indexOf(QLatin1String("<h3>05/02/2025 - 05/05/2025</h3>"));
    const qsizetype day6 = html.indexOf(QLatin1String("<h3>05/06/2025</h3><p>"));
    const qsizetype day7 = html.indexOf(QLatin1String("<h3>05/07/2025</h3><p>"));
    // indexOf() gives -1 for a missing heading. Since the first must be above 0 and each next one
    // larger, this also proves that all four exist.
    QVERIFY(day1 > 0 && gap > day1 && day6 > gap && day7 > day6);
    // As many as there are blocks: three days with data and the shared one.
    QCOMPARE(html.count(QLatin1String("<div class=\"tl-rowgap\">")), 4);

    // Without the breakdown the day containers disappear, but the overview table keeps its row for
    // each day.
    Settings withoutBreakdown;
    withoutBreakdown.includeDailyBreakdown = false;
    BlinkReport overviewOnly(QDate(2025, 5, 1).startOfDay(), QDate(2025, 5, 7).endOfDay(), withoutBreakdown);
    overviewOnly.run();
    QVERIFY(!overviewOnly.html.contains(QLatin1String("<div class=\"tl-container\">")));
    QVERIFY(overviewOnly.html.contains(QLatin1String("<tr><td>05/06/2025</td><td>0:10</td><td>1</td>")));
}

void ReportStatisticsTest::sessionUnitsFillContainersOfFive()
{
    // The first container holds the day's summary and three sessions, every later one five.
    auto containersFor = [this](int sessions) {
        useEmptyDbFolder(m_dir.filePath(QStringLiteral("units%1").arg(sessions)));
        std::vector<Blinklog::Event> events;
        for (int i = 0; i < sessions; ++i) {
            // Sessions of 600 s begin every 1200 s. The ten-minute gaps keep them from being
            // merged, so each gets its own unit.
            const QDateTime from = QDateTime(QDate(2025, 6, 2), QTime(8, 0)).addSecs(i * 1200);
            appendSession(events, { from, from.addSecs(600) });
        }
        writeWeekFiles(events);
        BlinkReport report(QDate(2025, 6, 2).startOfDay(), QDate(2025, 6, 2).endOfDay(), Settings {});
        report.run();
        QList<int> units;
        // split() also returns the text before the first container, which mid(1) drops.
        const QStringList containers = report.html.split(QStringLiteral("<div class=\"tl-container\">")).mid(1);
        for (const QString& container : containers)
            units << int(container.count(QLatin1String("<div class=\"tl-unit\">")));
        return units;
    };
    // 3 + 5 = 8 fills two containers exactly. The next one is opened as soon as the second is
    // full, so it stays in the document without units.
    QCOMPARE(containersFor(8), QList<int>({ 3, 5, 0 }));
    // The ninth session goes into that third container.
    QCOMPARE(containersFor(9), QList<int>({ 3, 5, 1 }));
}

PALVENTO_TEST_GUILESS_MAIN(ReportStatisticsTest)

#include "tst_report_statistics.moc"
