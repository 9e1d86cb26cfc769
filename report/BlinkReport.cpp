/*
 * Turns the logged blink events of a date range into an HTML report. run() drives it: loadEvents()
 * makes one Summary per day and deals the events out, pushEvent() groups them into sessions, and
 * calculateSessionStats() merges, filters and condenses these into the day's figures.
 * calculateDailyAverage() then folds the days into one line, and writeDocument() renders rows and
 * average into html. Each stage reads what the one before left behind, so the order is fixed.
 * Session bounds are whole seconds, while summary durations are mostly microseconds; NaN stands
 * for a figure without any basis.
 */
#include "report/BlinkReport.h"

#include "app/Util.h"
#include "app/WebService.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;
constexpr qint64 kMicrosPerDay = 86'400'000'000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Whole seconds since the epoch, cut toward zero.
qint64 eventSeconds(const Blinklog::Event& event)
{
    return event.time.time_since_epoch().count() / kMicrosPerSecond;
}

// An event's data packs two 16-bit numbers. For a blink the low half is the rate and the high half
// the duration in milliseconds: 0x00C805DC holds 200 ms and 1500, a rate of 15.00.
double lowHalf(const Blinklog::Event& event)
{
    return double(event.data & 0xFFFFu);
}

double highHalf(const Blinklog::Event& event)
{
    return double(event.data >> 16);
}

// The rate is stored in hundredths of a blink per minute, so 1500 means 15 bpm.
double rateOf(const Blinklog::Event& event)
{
    return lowHalf(event) * 0.01;
}

// Maps the stored confidence onto a scale where 255 is 1.0. The 0.5 limit for stares falls between
// 127 (0.498) and 128 (0.502).
double confidenceOf(const Blinklog::Event& event)
{
    return event.confidence / 255.0;
}

// Only these ids describe what happens inside a session. A BREAK is logged whether a session
// is open or not, and ids this version does not know carry nothing about sessions either.
bool isSessionEvent(int id)
{
    switch (id) {
    case Blinklog::Start:
    case Blinklog::End:
    case Blinklog::Blink:
    case Blinklog::Alert:
    case Blinklog::Bpm:
    case Blinklog::BpmSample:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Session

QDateTime BlinkReport::Session::startdate() const
{
    return QDateTime::fromSecsSinceEpoch(start);
}

QDateTime BlinkReport::Session::enddate() const
{
    return QDateTime::fromSecsSinceEpoch(end);
}

// Takes over the events of a session that follows this one. They are appended unsorted, so the
// blinks stay in time order only if later really is later. The averages are not touched:
// calculateAverages() has to run once merging is finished. The emptied session must then be
// dropped by the caller.
void BlinkReport::Session::merge(Session& later)
{
    // The gap between the two becomes part of the session: 0 to 600 s and 610 to 1200 s give 0 to
    // 1200 s.
    start = std::min(start, later.start);
    end = std::max(end, later.end);
    // One audible alert in either part is enough to make the whole session not silent.
    silent = silent && later.silent;
    auto append = [](std::vector<Blinklog::Event>& into, std::vector<Blinklog::Event>& from) {
        into.insert(into.end(), from.begin(), from.end());
        from.clear();
        from.shrink_to_fit();
    };
    append(samples, later.samples);
    append(blinks, later.blinks);
    append(alerts, later.alerts);
}

// Derives the session's figures from its events. Each result is reset or assigned afresh, so a
// repeated call does not add up, but a merge after it leaves the figures out of date.
void BlinkReport::Session::calculateAverages(const Settings& settings)
{
    // Each tracked threshold gets an entry even when the rate never falls below it. The summary
    // later looks entries up by the same floating-point value from the settings.
    belowThresholdSeconds.clear();
    for (double threshold : settings.lowBlinkrateToTrack)
        belowThresholdSeconds[threshold] = 0;

    // The five-second samples stand for equal shares of the session; the older id-5 samples
    // take their place only in a session without any.
    const bool haveSampleEvents = std::any_of(samples.begin(), samples.end(), [](const Blinklog::Event& e) {
        return e.id == Blinklog::BpmSample;
    });
    const int countedId = haveSampleEvents ? Blinklog::BpmSample : Blinklog::Bpm;
    std::size_t counted = 0;
    for (const Blinklog::Event& sample : samples)
        counted += sample.id == countedId ? 1 : 0;
    // Spreads the session length over the samples that count: 600 s with 120 samples gives 5 s
    // each, and with only 60 samples 10 s each, so lost samples do not shorten the result.
    const double weight = counted > 0 ? double(lengthSeconds()) / double(counted) : 0.0;

    averageBpm = 0;
    averageConfidence = 0;
    // Without samples the rate stays 0, and calculateSessionStats() then drops the session for
    // being below 0.1 bpm.
    if (!samples.empty()) {
        double rateSum = 0;
        double confidenceSum = 0;
        for (const Blinklog::Event& sample : samples) {
            rateSum += rateOf(sample);
            confidenceSum += confidenceOf(sample);
        }
        averageBpm = rateSum / double(samples.size());
        averageConfidence = confidenceSum / double(samples.size());
    }

    for (const Blinklog::Event& sample : samples) {
        if (sample.id != countedId)
            continue;
        const double bpm = rateOf(sample);
        // The thresholds are cumulative: at 8 bpm a sample adds its weight to both 10 and 12, but
        // not to 5. A rate equal to the threshold is not below it.
        for (auto& [threshold, seconds] : belowThresholdSeconds) {
            if (threshold > bpm)
                seconds += weight;
        }
    }

    // Blinks of 1.8 s and more are closed eyes, not blinks: left out of the duration.
    double durationSum = 0;
    int durationCount = 0;
    // A long closure is left out of the mean duration only; it still counts as a blink for the
    // intervals below. If nothing shorter remains, the duration is 0.
    for (const Blinklog::Event& blink : blinks) {
        const double duration = highHalf(blink);
        if (duration <= 1799) {
            durationSum += duration;
            ++durationCount;
        }
    }
    averageBlinkDuration = durationCount > 0 ? durationSum / durationCount : 0.0;

    averageInterblinkInterval = 0;
    stares = 0;
    // An interval needs two blinks. Leaving here also keeps the division by size() - 1 further
    // down away from zero.
    if (blinks.size() < 2)
        return;
    // The setting is in seconds and is cut to whole milliseconds on its way to microseconds:
    // 12.3456 s becomes 12,345,000.
    const qint64 stareMicros = qint64(settings.stareInterval * 1000) * 1000;
    qint64 intervalSumMs = 0;
    for (std::size_t i = 1; i < blinks.size(); ++i) {
        const Blinklog::Event& a = blinks[i - 1];
        const Blinklog::Event& b = blinks[i];
        // The absolute value keeps a pair that is out of order from reducing the sum.
        const qint64 dt = std::abs((b.time - a.time).count());
        intervalSumMs += dt / 1000;
        // Both ends must have been detected with some certainty, since a long gap next to a
        // doubtful detection may simply hold a missed blink.
        const bool confident = confidenceOf(a) >= 0.5 && confidenceOf(b) >= 0.5;
        // The rate around the gap is the mean of both ends: 4 and 8 bpm give 6, which counts as a
        // stare when stareBpm is 7 but not when it is 6.
        if (dt >= stareMicros && confident && settings.stareBpm > (rateOf(a) + rateOf(b)) / 2.0)
            ++stares;
    }
    // Blinks at 0, 4 and 10 s have two intervals with a sum of 10,000 ms, which gives 5.0 s.
    averageInterblinkInterval = double(intervalSumMs) / double(blinks.size() - 1) / 1000.0;
}

// Three alerts in half an hour (1,800,000 ms) give 6 per hour. A session without length answers 0
// rather than dividing by zero.
double BlinkReport::Session::alertsPerHour() const
{
    const qint64 ms = lengthMs();
    return ms > 0 ? double(alerts.size()) / (double(ms) / 1000.0) * 3600.0 : 0.0;
}

// Relies on stares, which calculateAverages() has to have counted before.
double BlinkReport::Session::staresPerHour() const
{
    const qint64 ms = lengthMs();
    return ms > 0 ? double(stares) / (double(ms) / 1000.0) * 3600.0 : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Summary

BlinkReport::Summary::Summary(const QDateTime& dayFrom, const QDateTime& dayTo)
    : from(dayFrom)
    , to(dayTo)
    , fromMs(dayFrom.toMSecsSinceEpoch())
    , toMs(dayTo.toMSecsSinceEpoch())
{
}

// Sorts one event into the day's sessions. Events must arrive in time order, because only the last
// session is ever extended. Only START can open another session once one exists, so an event that
// follows an END without a new START lengthens the ended session again.
void BlinkReport::Summary::pushEvent(const Blinklog::Event& event)
{
    // This test has to come before the next one, or a BREAK on an otherwise empty day would create
    // a session.
    if (!isSessionEvent(event.id))
        return;
    const qint64 t = eventSeconds(event);
    // A day may begin in the middle of a session, for instance one that ran past midnight; its
    // first event then serves as the start.
    if (sessions.empty())
        sessions.emplace_back(t);

    Session* current = &sessions.back();
    switch (event.id) {
    case Blinklog::Start:
        // Only a session that has neither length nor events may be taken over. A fragment
        // without length can still hold events, such as the last blink of a session cut at
        // midnight: those belong to it, not to the session this START opens.
        if (current->end > current->start || current->eventCount() > 0) {
            sessions.emplace_back(t);
            // emplace_back() may move the sessions in memory, so the pointer has to be taken
            // again.
            current = &sessions.back();
        }
        // For a session that is taken over this replaces its provisional start. The common last
        // line then sets the end to the same second, leaving a length of zero until more events
        // come.
        current->start = t;
        break;
    // The low half of data holds the length of the time-out in seconds: an END at 1000 with 30
    // ends the session at 970. The result is never put before the start.
    case Blinklog::End:
        // The detection ends a session only after a time-out without a face; the session
        // ended when that time-out began.
        current->end = std::max(current->start, t - qint64(event.data & 0xFFFFu));
        // Returns instead of breaking, because the line after the switch would move the end
        // forward again to the time of the END event.
        return;
    case Blinklog::Blink:
        current->blinks.push_back(event);
        break;
    case Blinklog::Alert:
        current->alerts.push_back(event);
        // Bit 0 of the flags marks a silent alert; a single alert without it clears the mark for
        // the whole session.
        if ((event.flags & 0x1u) == 0)
            current->silent = false;
        break;
    case Blinklog::Bpm:
        current->samples.push_back(event);
        // Samples of the older kind count with full confidence, whatever their own field holds, so
        // they do not fail the minimum confidence.
        current->samples.back().setConfidence(1.0);
        break;
    case Blinklog::BpmSample:
        current->samples.push_back(event);
        break;
    default:
        break;
    }
    // The newest event marks the end so far, so a session whose END was never logged still has a
    // length.
    current->end = std::max(current->start, t);
}

// Turns the collected sessions into the day's figures. Call it once, after the last pushEvent():
// most totals are added to without being reset, so a second call would count them twice. Merging
// comes first, then the averages, then the filter that needs them, and last the weighted sums over
// what is left.
void BlinkReport::Summary::calculateSessionStats(const Settings& settings)
{
    // Merge backwards, so that a chain of short gaps collapses into its first session. Merged
    // sessions are only marked here and removed in one pass afterwards.
    const qint64 mergeBelowMs = settings.mergeSessionsWithBreakBelow * 1000;
    std::vector<bool> mergedAway(sessions.size(), false);
    // Runs from the last index down to 1, and not at all for zero or one session. With short gaps
    // between A, B and C, C goes into B first and B then carries both into A.
    for (std::size_t i = sessions.size(); i-- > 1;) {
        Session& earlier = sessions[i - 1];
        Session& later = sessions[i];
        // A gap of exactly the limit is not merged. Overlapping sessions have a negative gap and
        // therefore are.
        if ((later.start - earlier.end) * 1000 < mergeBelowMs) {
            earlier.merge(later);
            mergedAway[i] = true;
        }
    }
    std::vector<Session> kept;
    kept.reserve(sessions.size());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (mergedAway[i])
            continue;
        Session& session = sessions[i];
        // Has to follow the merging, since the test below judges the finished session by its full
        // length and rate.
        session.calculateAverages(settings);
        // A session dropped here is missing from all the day's figures, screen time included, and
        // the time it took widens the break around it.
        if (session.lengthSeconds() < settings.minimumSessionLength || session.averageBpm < 0.1)
            continue;
        kept.push_back(std::move(session));
    }
    sessions = std::move(kept);
    // Also protects the division by the number of sessions below.
    if (sessions.empty())
        return;

    // Only these sessions shape the blink averages. Two blinks are the least that yields an
    // interval.
    auto inAnalysisSet = [&settings](const Session& s) {
        return s.lengthMs() > 10'000 && s.averageConfidence >= settings.minimumConfidence && s.blinks.size() >= 2;
    };
    // The sum must be complete before the next loop, which divides by it to get the weights.
    analysisTime = 0;
    for (const Session& session : sessions) {
        if (inAnalysisSet(session))
            analysisTime += double(session.lengthMs()) / 1000.0;
    }
    for (std::size_t k = 0; k < thresholds.size(); ++k)
        thresholds[k] = Threshold { settings.lowBlinkrateToTrack[k], 0, 0 };

    double durationSum = 0;
    qint64 lengthSum = 0;
    for (const Session& session : sessions) {
        // Weights each session by its share of the analysis time. Sessions of 3600 s and 1800 s
        // weigh 2/3 and 1/3, so 12 and 6 bpm average to 10. A session outside the set weighs
        // nothing but still adds to the screen time.
        const double w = inAnalysisSet(session) && analysisTime > 0 ? double(session.lengthSeconds()) / analysisTime : 0.0;
        averageBpm += w * session.averageBpm;
        durationSum += w * session.averageBlinkDuration;
        interblinkInterval += w * session.averageInterblinkInterval;
        // Here confidence alone decides, so a short session or one with a single blink still
        // brings in its alerts, stares and low periods.
        if (session.averageConfidence >= settings.minimumConfidence) {
            alerts += int(session.alerts.size());
            stares += session.stares;
            for (Threshold& threshold : thresholds) {
                const auto it = session.belowThresholdSeconds.find(threshold.bpm);
                if (it != session.belowThresholdSeconds.end())
                    threshold.seconds += it->second;
            }
        }
        const qint64 length = session.lengthMs() * 1000;
        screenTime += length;
        maxSessionLength = std::max(maxSessionLength, length);
        lengthSum += length;
    }
    // Cut to whole milliseconds, as a session's mean is; the tolerance keeps a weighted sum of
    // 200 ms blinks that comes out as 199.99999 ms at 200.
    blinkDuration = qint64(std::floor(durationSum + 1e-6)) * 1000;
    // The seconds may include sessions outside the analysis set, so the quotient can exceed 100
    // and is clamped.
    for (Threshold& threshold : thresholds)
        threshold.percent = analysisTime > 0 ? std::clamp(threshold.seconds / analysisTime * 100.0, 0.0, 100.0) : 0.0;
    averageSessionLength = lengthSum / qint64(sessions.size());
    // Six alerts in 7200 s give 3 per hour. NaN rather than 0 marks a missing basis: it prints as
    // a dash and is skipped in the daily average.
    alertsPerHour = analysisTime > 0 ? alerts / analysisTime * 3600.0 : kNaN;
    staresPerHour = analysisTime > 0 ? stares / analysisTime * 3600.0 : kNaN;

    // Counts only gaps between kept sessions, not the time before the first or after the last.
    // With limits of 5 and 20 minutes a gap of 25 counts as both a short and a long break.
    for (std::size_t i = 1; i < sessions.size(); ++i) {
        const qint64 gapMs = (sessions[i].start - sessions[i - 1].end) * 1000;
        breaksShort += gapMs > settings.breaktimeShort * 60'000 ? 1 : 0;
        breaksLong += gapMs > settings.breaktimeLong * 60'000 ? 1 : 0;
    }
    if (analysisTime <= 0)
        averageBpm = kNaN;
}

// Looks at confidence alone, without the length and blink count that the analysis set also asks
// for.
int BlinkReport::Summary::sessionsWithConfidence(double minimum) const
{
    return int(std::count_if(sessions.begin(), sessions.end(),
                             [minimum](const Session& s) { return s.averageConfidence >= minimum; }));
}

// ---------------------------------------------------------------------------------------------
// BlinkReport

BlinkReport::BlinkReport(const QDateTime& rangeFrom, const QDateTime& rangeTo, const Settings& reportSettings)
    : from(rangeFrom)
    , to(rangeTo)
    , settings(reportSettings)
{
}

BlinkReport::~BlinkReport() = default;

// The flags are read only on entry: a call after abort() or after a finished run does nothing,
// while work already begun runs to its end. done is set last, when html is complete.
void BlinkReport::run()
{
    if (aborted.load() || done.load())
        return;
    create();
    writeDocument();
    done.store(true);
}

void BlinkReport::abort()
{
    done.store(true);
    aborted.store(true);
}

void BlinkReport::create()
{
    loadEvents(from, to, std::chrono::microseconds(kMicrosPerDay));
    calculateDailyAverage();
}

// Destroys the summaries, so a pointer from findRow() must not be kept across this call.
void BlinkReport::clearRows()
{
    rows.clear();
}

// Rebuilds the rows and fills them from the log. The step is cut to whole days, at least one: 36
// hours becomes one day. Each row spans a single calendar day, whatever the step.
void BlinkReport::loadEvents(const QDateTime& rangeFrom, const QDateTime& rangeTo, std::chrono::microseconds step)
{
    clearRows();
    const qint64 days = std::max<qint64>(1, step.count() / kMicrosPerDay);
    // addDays() follows the calendar, so a day of 23 or 25 hours at a clock change does not shift
    // the rows. The end is exclusive: a range ending at midnight on the 4th has no row for the
    // 4th.
    for (QDateTime d = rangeFrom; d < rangeTo; d = d.addDays(days)) {
        const QDate date = d.date();
        rows.push_back(std::make_unique<Summary>(date.startOfDay(), date.endOfDay()));
    }
    if (rows.empty())
        return;

    using std::chrono::seconds;
    Blinklog::Reader reader(Blinklog::TimePoint(seconds(rangeFrom.toSecsSinceEpoch())),
                            Blinklog::TimePoint(seconds(rangeTo.toSecsSinceEpoch())));
    std::vector<Blinklog::Event> batch;
    Summary* row = nullptr;
    // The loop counts on read() to move position forward and to refill batch, which is not cleared
    // here.
    while (reader.position < reader.to) {
        reader.read(batch);
        for (const Blinklog::Event& event : batch) {
            const qint64 t = eventSeconds(event);
            // Events come in time order, so the previous event's row is nearly always right.
            if (!row || !row->contains(t))
                row = findRow(t);
            // Every visited week comes whole: events before and after the range end here.
            if (row)
                row->pushEvent(event);
        }
    }

    // Must wait until the log is read to the end, because a session may still grow with each
    // event.
    for (const auto& day : rows)
        day->calculateSessionStats(settings);
}

BlinkReport::Summary* BlinkReport::findRow(const QDateTime& t) const
{
    return findRow(t.toSecsSinceEpoch());
}

BlinkReport::Summary* BlinkReport::findRow(qint64 t) const
{
    // Rows are days in order and do not overlap: the only candidate is the last one that
    // starts at or before t.
    auto it = std::upper_bound(rows.begin(), rows.end(), t * 1000, [](qint64 ms, const std::unique_ptr<Summary>& r) {
        return ms < r->fromMsecs();
    });
    // The time lies before the first row.
    if (it == rows.begin())
        return nullptr;
    Summary* candidate = std::prev(it)->get();
    // The candidate may still end before t, after the last day or between rows when the step is
    // longer than a day.
    return candidate->contains(t) ? candidate : nullptr;
}

// Averages the days by weight. Session figures are weighted by screen time and blink figures by
// analysis time, so the totals of both are needed before the main loop.
void BlinkReport::calculateDailyAverage()
{
    average = DailyAverage {};
    double screenSum = 0;
    double analysisSum = 0;
    for (const auto& row : rows) {
        screenSum += double(row->screenTime) / kMicrosPerSecond;
        analysisSum += row->analysisTime;
    }

    // Every weighted share is added unrounded and the sums are rounded once at the end: eight
    // days of five sessions each give five sessions, not eight times a truncated 5/8.
    double sessions = 0, screen = 0, sessionLength = 0, maxLength = 0, breaksShort = 0, breaksLong = 0;
    double bpm = 0, durationMs = 0, interval = 0, staresPerHour = 0, alertsPerHour = 0;
    std::array<double, 3> percent {};
    // A single NaN would turn the whole sum into NaN, so such a value is left out.
    auto addUnlessNaN = [](double& sum, double weight, double value) {
        if (!std::isnan(value))
            sum += weight * value;
    };
    for (const auto& row : rows) {
        const double screenSeconds = double(row->screenTime) / kMicrosPerSecond;
        // Passing over empty days also means that screenSum is above zero wherever it divides.
        if (screenSeconds <= 0)
            continue;
        // Days of 2 and 4 hours weigh 1/3 and 2/3. Their average screen time is thus 3 h 20 min,
        // not the plain mean of 3 hours.
        const double ws = screenSeconds / screenSum;
        sessions += double(row->sessions.size()) * ws;
        screen += screenSeconds * ws;
        sessionLength += double(row->averageSessionLength) / kMicrosPerSecond * ws;
        maxLength += double(row->maxSessionLength) / kMicrosPerSecond * ws;
        breaksShort += row->breaksShort * ws;
        breaksLong += row->breaksLong * ws;

        const double wa = analysisSum > 0 ? row->analysisTime / analysisSum : 0.0;
        // A day with screen time but no analysis time has already added its session figures and
        // has nothing to add to the blink figures.
        if (!(wa > 0))
            continue;
        addUnlessNaN(bpm, wa, row->averageBpm);
        addUnlessNaN(durationMs, wa, double(row->blinkDuration) / 1000.0);
        addUnlessNaN(interval, wa, row->interblinkInterval);
        addUnlessNaN(staresPerHour, wa, row->staresPerHour);
        addUnlessNaN(alertsPerHour, wa, row->alertsPerHour);
        for (std::size_t k = 0; k < percent.size(); ++k)
            addUnlessNaN(percent[k], wa, row->thresholds[k].percent);
    }

    // std::llround rounds halves away from zero.
    average.sessions = int(std::llround(sessions));
    average.screenTime = std::llround(screen) * kMicrosPerSecond;
    average.averageSessionLength = std::llround(sessionLength) * kMicrosPerSecond;
    average.maxSessionLength = std::llround(maxLength) * kMicrosPerSecond;
    average.breaksShort = int(std::llround(breaksShort));
    average.breaksLong = int(std::llround(breaksLong));

    average.analysed = analysisSum > 0;
    if (!average.analysed) {
        average.averageBpm = average.interblinkInterval = average.staresPerHour = average.alertsPerHour = kNaN;
        average.percentBelow.fill(kNaN);
        return;
    }
    average.averageBpm = bpm;
    // Rounded to whole milliseconds but stored in microseconds: 204.6 ms becomes 205,000.
    average.blinkDuration = std::llround(durationMs) * 1000;
    average.interblinkInterval = interval;
    average.staresPerHour = staresPerHour;
    average.alertsPerHour = alertsPerHour;
    average.percentBelow = percent;
}

// ---------------------------------------------------------------------------------------------
// The document

QString formatDouble(double value, int precision, int width, char format, QChar fill)
{
    // NaN becomes a row of dashes as wide as the field, or a single dash when the width is below
    // 2.
    const QString text = std::isnan(value) ? QString(width >= 2 ? width : 1, QLatin1Char('-'))
                                           : QString::number(value, format, precision);
    // Pads on the left only; a text longer than width is kept whole.
    return text.rightJustified(width, fill);
}

namespace {

// Whole milliseconds of a duration held in microseconds.
qint64 wholeMs(qint64 micros)
{
    return micros / 1000;
}

} // namespace

// Renders the figures that create() has left in rows, so it has to run after it. Style sheet and
// logo are embedded, which lets the document stand without other files.
void BlinkReport::writeDocument()
{
    // A style sheet placed beside the application replaces the built-in one.
    QString css = Util::slurpFile(QStringLiteral("assets/html/reports.css"));
    if (css.isEmpty())
        css = Util::loadResourceFile(QStringLiteral(":/assets/html/reports.css"));

    html.clear();
    QTextStream out(&html);
    out << "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><style type=\"text/css\">" << css
        << "</style></head><body><div id=\"main\">";
    generateHTML(out);
    out << "</div></body></html>";
    out.flush();
}

void BlinkReport::generateHTML(QTextStream& out)
{
    const QString logo = Util::loadImageAsDataUrl(QStringLiteral(":/assets/LogoUrl.png"));
    out << "<div class=\"base-info-header\"><h1>" << tr("Screen Time and Eye Blink Patterns") << "</h1>"
        << "<img src=\"" << logo << "\" class=\"logo\" alt=\"Palvento - " << WebService::host().toHtmlEscaped()
        << "\"></div>";

    // The name is free text and is escaped before it enters the markup: "A<B" is written as
    // "A&lt;B".
    const QString name = settings.patientName.isEmpty() ? QStringLiteral("N/A") : settings.patientName.toHtmlEscaped();
    out << "<table class=\"base-info\">"
        << "<tr><td>" << tr("Name:") << "</td><td>" << name << "</td></tr>"
        << "<tr><td>" << tr("Timeframe:") << "</td><td>" << format_date(from) << " - " << format_date(to)
        << "</td></tr></table>";

    generateHTMLOverview(out);
    if (settings.includeDailyBreakdown)
        generateHTMLDailyBreakdown(out);
}

// Writes the table with one line per day, the average line and the legend. The table has 15
// columns; a new one changes the column group, both header lines, the average line and the filler
// counts in the loop below.
void BlinkReport::generateHTMLOverview(QTextStream& out)
{
    out << "<table class=\"report-overview\"><colgroup>"
        << "<col class=\"date\"><col span=\"2\" class=\"screentime1\"><col span=\"2\" class=\"screentime2\">"
        << "<col span=\"2\" class=\"breaks\"><col span=\"3\" class=\"blinks\"><col span=\"3\" class=\"lowperiods\">"
        << "<col class=\"stares\"><col class=\"alerts\"></colgroup>";

    out << "<tr><th>" << tr("Date") << "</th><th colspan=\"4\">" << tr("Time on Screen") << "<br>(hh:mm)</th>"
        << "<th colspan=\"2\">" << tr("Breaks") << "</th><th colspan=\"3\">" << tr("Blink Averages") << "</th>"
        << "<th colspan=\"5\">" << tr("Time Below Threshold") << "</th></tr>";

    out << "<tr class=\"report-subheader\"><td></td><td>" << tr("Total") << "</td><td>" << tr("Sessions")
        << "</td><td>" << tr("Avg") << "</td><td>" << tr("Max") << "</td>"
        << "<td>&gt;" << settings.breaktimeShort << tr("min") << "</td>"
        << "<td>&gt;" << settings.breaktimeLong << tr("min") << "</td>"
        << "<td>" << tr("&oslash; per minute") << "</td><td>" << tr("Duration (ms)") << "</td><td>"
        << tr("Interval (sec)") << "</td>";
    for (double threshold : settings.lowBlinkrateToTrack)
        out << "<td>% &lt; " << threshold << "bpm</td>";
    out << "<td>" << tr("Stares/h") << "</td><td>" << tr("Alerts/h") << "</td></tr>";

    for (const auto& rowPtr : rows) {
        const Summary& row = *rowPtr;
        out << "<tr><td>" << format_date(row.from) << "</td><td>" << format_duration_hh_mm(row.screenTime)
            << "</td><td>" << int(row.sessions.size()) << "</td>";
        // Date, total and session count are already written, so 12 cells complete the 15.
        if (row.sessions.empty()) {
            for (int i = 0; i < 12; ++i)
                out << "<td>-</td>";
            out << "</tr>";
            continue;
        }
        out << "<td>" << format_duration_hh_mm(row.averageSessionLength) << "</td><td>"
            << format_duration_hh_mm(row.maxSessionLength) << "</td><td>" << row.breaksShort << "</td><td>"
            << row.breaksLong << "</td>";
        const double share = double(row.sessionsWithConfidence(settings.minimumConfidence)) / double(row.sessions.size());
        // Without one confident session the blink figures mean nothing. Seven cells are written by
        // now, and eight placeholders fill the rest.
        if (share == 0) {
            for (int i = 0; i < 8; ++i)
                out << "<td>~</td>";
            out << "</tr>";
            continue;
        }
        // Marks a day on which fewer than half the sessions were confident: one of three is
        // marked, one of two is not.
        const QString mark = share < 0.5 ? QStringLiteral("~") : QString();
        out << QStringLiteral("<td>%1%2</td><td>%3%4</td><td>%5%6</td>")
                   .arg(mark, formatDouble(row.averageBpm, 2), mark, QString::number(wholeMs(row.blinkDuration)), mark,
                        formatDouble(row.interblinkInterval, 2));
        for (const Summary::Threshold& threshold : row.thresholds)
            out << QStringLiteral("<td>%1%2</td>").arg(mark, formatDouble(threshold.percent, 1));
        out << "<td>" << formatDouble(row.staresPerHour, 2) << "</td><td>" << formatDouble(row.alertsPerHour, 1)
            << "</td></tr>";
    }

    // Without analysis time anywhere in the range the figures weighted by it have no basis
    // and print as "-", like those of a single day.
    out << "<tr class=\"bottomline\"><td>" << tr("Daily Average:") << "</td><td>"
        << format_duration_hh_mm(average.screenTime) << "</td><td>" << average.sessions << "</td><td>"
        << format_duration_hh_mm(average.averageSessionLength) << "</td><td>"
        << format_duration_hh_mm(average.maxSessionLength) << "</td><td>" << average.breaksShort << "</td><td>"
        << average.breaksLong << "</td><td>" << formatDouble(average.averageBpm, 2) << "</td><td>";
    // blinkDuration is an integer and cannot hold NaN, so the analysed flag decides between number
    // and dash.
    if (average.analysed)
        out << std::llround(double(average.blinkDuration) / 1000.0);
    else
        out << "-";
    out << "</td><td>" << formatDouble(average.interblinkInterval, 2) << "</td>";
    // The percent sign is left off for NaN, so that the cell shows just a dash.
    for (double percent : average.percentBelow)
        out << "<td>" << formatDouble(percent, 2) << (std::isnan(percent) ? "" : "%") << "</td>";
    out << "<td>" << formatDouble(average.staresPerHour, 2) << "</td><td>" << formatDouble(average.alertsPerHour, 2)
        << "</td></tr></table>";

    // The legend fills in the limits from the same settings the calculation used, such as 50.00%
    // for a minimum confidence of 0.5.
    out << "<div class=\"report-notes\"><h3>" << tr("Legend:") << "</h3>"
        << tr("BPM = blinks per minute, &#8596; = interblink interval in seconds (IBI), @ = average blink duration in "
              "milliseconds.")
        << "<h3>" << tr("Report Configuration:") << "</h3><ul>"
        << "<li>"
        << tr("Summaries are based on sessions with a detection confidence (CF) >= %1%. Low confidence values that "
              "have not been omitted are marked with ~. Low confidence can result from unstable face detection, poor "
              "lighting, or low camera frame rate.")
               .arg(QString::number(settings.minimumConfidence * 100, 'f', 2))
        << "</li><li>"
        << tr("Sessions separated by less than %1 seconds have been merged into one.")
               .arg(settings.mergeSessionsWithBreakBelow)
        << "</li><li>"
        << tr("Blink rate periods below threshold are expressed as a percentage of total screen time when the blink "
              "rate stayed below the user-configured threshold. The periods are cumulative, calculated with "
              "approximately 5-second resolution and do not necessarily represent continuous timeframes.")
        << "</li><li>"
        << tr("Two blinks with an interblink interval above %1 seconds are classified as a “stare” when the "
              "surrounding blink rate (computed over a rolling time window) is below %2 blinks per minute.")
               .arg(formatDouble(settings.stareInterval, 1), formatDouble(settings.stareBpm, 1))
        << "</li><li>"
        << tr("Averages are time-weighted. For example, when averaging the blink rate across two days - one with 2 "
              "hours and the other with 1 hour of screen time - the 2-hour day contributes two-thirds of the result.")
        << "</li></ul></div>";
}

void BlinkReport::generateHTMLDailyBreakdown(QTextStream& out)
{
    // The loop header does not advance i; each branch does. If only the second to fourth of five
    // days are empty, i goes from 0 to 1, then past the run to 4.
    for (std::size_t i = 0; i < rows.size();) {
        out << "<div class=\"tl-rowgap\"></div>";
        Summary* row = rows[i].get();
        if (!row->sessions.empty()) {
            generate_dailyreport(out, row);
            ++i;
            continue;
        }
        // A run of days without data shares one block.
        std::size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1]->sessions.empty())
            ++last;
        out << "<div class=\"tl-container\"><div class=\"tl-summary\"><h3>" << format_date(row->from);
        if (last > i)
            out << " - " << format_date(rows[last]->from);
        out << "</h3><div class=\"msg-nodata\">" << tr("No data recorded.") << "</div></div></div>";
        i = last + 1;
    }
}

// Writes one day as a grid of session units. Expects a row with at least one session; empty days
// are handled by the caller.
void BlinkReport::generate_dailyreport(QTextStream& out, Summary* row)
{
    const int sessionCount = int(row->sessions.size());
    // Each arg() fills the lowest place number left, so the calls follow the numbers and not the
    // sentence: %6 stands in the middle but is filled last.
    out << "<div class=\"tl-container\"><div class=\"tl-summary\"><h3>" << format_date(row->from) << "</h3><p>"
        << tr("%1 were spent on screen in %2 %3 (%6 used for analysis). The average blink rate was %4 blinks per "
              "minute, with an average duration of %5 milliseconds.")
               .arg(format_duration_dyn_verbose(row->screenTime))
               .arg(sessionCount)
               .arg(sessionCount == 1 ? tr("session") : tr("sessions"))
               .arg(formatDouble(row->averageBpm, 2))
               .arg(wholeMs(row->blinkDuration))
               .arg(row->sessionsWithConfidence(settings.minimumConfidence))
        << "</p></div>";

    // The first container holds the summary (two of the five grid columns) and three units,
    // every later one five units.
    int counter = 2;
    for (int i = 0; i < sessionCount; ++i) {
        const Session& session = row->sessions[std::size_t(i)];
        out << "<div class=\"tl-unit\"><div class=\"tl-session-time\">" << format_timeofday(session.startdate())
            << " - " << format_timeofday(session.enddate()) << "<br>"
            << format_duration_dyn(session.lengthMs() * 1000, false, true) << "</div>";

        out << "<div class=\"tl-stats\"><table class=\"bpm-stats\">"
            << QStringLiteral("<tr><td>&oslash;</td><td>%1 bpm</td></tr>").arg(formatDouble(session.averageBpm, 2))
            // Cut to whole milliseconds: a mean of whole milliseconds that is whole comes out exact.
            << QStringLiteral("<tr><td>@</td><td>%1 ms</td></tr>").arg(qint64(session.averageBlinkDuration))
            << QStringLiteral("<tr><td>&#8596;</td><td>%1 sec</td></tr>")
                   .arg(formatDouble(session.averageInterblinkInterval, 2))
            << "</table>";

        out << "<table class=\"stares-and-alerts\">"
            << QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3/h</td></tr>")
                   .arg(tr("Stares:"), QString::number(session.stares), formatDouble(session.staresPerHour(), 1))
            << QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3/h</td></tr>")
                   .arg(tr("Alerts:"), QString::number(session.alerts.size()), formatDouble(session.alertsPerHour(), 1));
        // The note needs an alert to refer to, so the silent mark alone does not print it.
        if (!session.alerts.empty() && session.silent)
            out << "<tr><td colspan=\"2\">" << tr("*silent*") << "</td></tr>";
        out << "</table>";

        out << "<table class=\"lowblinkperiods\">";
        for (const auto& [threshold, seconds] : session.belowThresholdSeconds) {
            // Thresholds the rate never fell below are left out.
            if (seconds > 0) {
                // Hours are not allowed here, so 90 minutes print as "90.0m".
                out << "<tr><td>" << format_duration_dyn(qint64(seconds) * kMicrosPerSecond, true, false)
                    << "</td><td> &lt; " << tr("%1 bpm").arg(QString::number(threshold, 'f', 1)) << "</td></tr>";
            }
        }
        out << "</table>";

        out << "<div class=\"tl-confidence\">"
            << tr("%1 samples, CF %2%")
                   .arg(QString::number(session.eventCount()), QString::number(session.averageConfidence * 100, 'f', 1))
            << "</div></div>";

        // The break up to the next session is shown inside this unit; the last session has none.
        if (i + 1 < sessionCount) {
            const Session& next = row->sessions[std::size_t(i) + 1];
            out << "<div class=\"tl-break\">"
                << format_duration_dyn((next.start - session.end) * kMicrosPerSecond, true, true) << "</div>";
        }
        out << "</div>";
        // counter reaches 5 after the third session and 10 after the eighth, and each time one
        // container closes and another opens. The closing tag after the loop always ends the one
        // still open.
        if (++counter % 5 == 0)
            out << "</div><div class=\"tl-container\">";
    }
    out << "</div>";
}

QString BlinkReport::format_date(const QDateTime& dt) const
{
    return dt.toString(ReportSetting::datePattern(settings.dateFormat));
}

QString BlinkReport::format_timeofday(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("hh:mm"));
}

// Takes microseconds and drops the seconds: 3 h 5 min 59 s gives "3:05". The hours are not padded
// and may go beyond 24.
QString BlinkReport::format_duration_hh_mm(qint64 d)
{
    return QStringLiteral("%1:%2").arg(d / 3'600'000'000).arg((d / 60'000'000) % 60, 2, 10, QLatin1Char('0'));
}

// Names the two largest units that apply, or only seconds below one minute. 3725 s gives "1 hour
// and 2 minutes", with the remaining 5 seconds cut off.
QString BlinkReport::format_duration_dyn_verbose(qint64 d)
{
    const qint64 s = (d / 1'000'000) % 60;
    const qint64 m = (d / 60'000'000) % 60;
    const qint64 h = d / 3'600'000'000;
    if (d < 60'000'000)
        return QStringLiteral("%1 %2").arg(s).arg(s == 1 ? tr("second") : tr("seconds"));
    if (d < 3'600'000'000) {
        return tr("%1 %2 and %3 %4")
            .arg(m)
            .arg(m == 1 ? tr("minute") : tr("minutes"))
            .arg(s)
            .arg(s == 1 ? tr("second") : tr("seconds"));
    }
    return tr("%1 %2 and %3 %4").arg(h).arg(h == 1 ? tr("hour") : tr("hours")).arg(m).arg(m == 1 ? tr("minute") : tr("minutes"));
}

// Picks the shortest fitting form: 59.9 s gives "59s", 150 s gives "2.5m" or "2.5min". 3900 s
// gives "1h 05m" with hours allowed and "65.0m" without.
QString BlinkReport::format_duration_dyn(qint64 d, bool shortUnits, bool allowHours)
{
    const QString unit = shortUnits ? QStringLiteral("m") : QStringLiteral("min");
    const qint64 wholeSeconds = d / 1'000'000;
    if (d <= 59'999'999)
        return QStringLiteral("%1s").arg(wholeSeconds);
    if (allowHours && d >= 3'600'000'000)
        return QStringLiteral("%1h %2%3").arg(d / 3'600'000'000).arg((d / 60'000'000) % 60, 2, 10, QLatin1Char('0')).arg(unit);
    return QStringLiteral("%1%2").arg(QString::number(double(wholeSeconds) / 60.0, 'f', 1), unit);
}
