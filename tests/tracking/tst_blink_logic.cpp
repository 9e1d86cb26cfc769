// Blinks, sessions, blink rate and detection confidence in the tracker, driven by scripted
// (capture time, face, eye aspect ratio) sequences through the blink thread's own per-frame
// step; the events are checked as the tracker reports them and as they land in the week files.

#include "TrackingTestSupport.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <cmath>

using namespace tracking_test;
using namespace std::chrono;

namespace {

constexpr double NoFace = -1.0; // eye aspect ratio marking a frame without a face
constexpr double Open = 0.30;
constexpr double Closed = 0.10;

// One stretch of a sequence: frames with this eye aspect ratio (or no face) for ms milliseconds.
struct Segment
{
    double ratio;
    double ms;
};
using Sequence = std::vector<Segment>;

struct ExpectedBlink
{
    double beginMs;
    double durationMs;
};

} // namespace

Q_DECLARE_METATYPE(Sequence)
Q_DECLARE_METATYPE(std::vector<ExpectedBlink>)

class BlinkLogicTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<EyeTracker> tracker;
    std::unique_ptr<EventRecorder> recorder;
    std::unique_ptr<BlinkAnalysis> analysis;
    EyeTrackerFrame frame;
    TimePoint base;
    double clockMs = 0; // capture time of the next frame, in ms after base

    TimePoint at(double ms) const { return base + duration_cast<nanoseconds>(duration<double, std::milli>(ms)); }
    double msOf(TimePoint t) const { return duration<double, std::milli>(t - base).count(); }

    // One frame at the current script time.
    void feed(double ratio)
    {
        frame.time = at(clockMs);
        BlinkAnalysis::FrameMeasurement m;
        m.faceFound = ratio >= 0;
        m.eyeAspectRatio = m.faceFound ? ratio : 0.0;
        m.eyesComplete = m.faceFound;
        tracker->analyseFrame(*analysis, frame, m);
    }

    // Frames every stepMs through the segments, continuing the script's clock.
    void play(const Sequence& sequence, double stepMs)
    {
        for (const Segment& s : sequence) {
            const double end = clockMs + s.ms;
            while (clockMs < end - 1e-9) {
                feed(s.ratio);
                clockMs += stepMs;
            }
        }
    }

    std::vector<RecordedEvent> events(int id) { return recorder->ofId(id); }

private slots:
    void init()
    {
        GlobalConfig::instance()->setBlinkdetectionSensitivity(0);
        GlobalConfig::instance()->setBlinkrateMeasurewindow(90);
        // A tracker as a camera start leaves it (no session, confidence and blink window reset)
        // with a camera rate of 30 fps; its workers have stopped again.
        tracker = std::make_unique<EyeTracker>(missingModelPath());
        tracker->startWithoutCamera(60);
        tracker->stop();
        recorder = std::make_unique<EventRecorder>(*tracker);
        base = steady_clock::now() + hours(1);
        analysis = std::make_unique<BlinkAnalysis>(base);
        clockMs = 0;
    }

    void cleanup()
    {
        recorder.reset(); // it stops the tracker it watches, so it goes first
        tracker.reset();
    }

    // Blinks from open/closed sequences: confirmations after 55 ms, durations between the two
    // confirmations, the 1250 ms bound, the sensitivity threshold (equal counts as closed).
    void blinks_data()
    {
        QTest::addColumn<Sequence>("sequence");
        QTest::addColumn<double>("stepMs");
        QTest::addColumn<double>("sensitivity");
        QTest::addColumn<std::vector<ExpectedBlink>>("blinks");

        QTest::newRow("200 ms blink, 10 ms frames")
            << Sequence{{Open, 1000}, {Closed, 200}, {Open, 500}} << 10.0 << 0.0
            << std::vector<ExpectedBlink>{{1060, 200}};
        QTest::newRow("closed 30 ms is never confirmed")
            << Sequence{{Open, 1000}, {Closed, 30}, {Open, 500}} << 10.0 << 0.0 << std::vector<ExpectedBlink>{};
        QTest::newRow("closed 50 ms is never confirmed")
            << Sequence{{Open, 1000}, {Closed, 50}, {Open, 500}} << 1.0 << 0.0 << std::vector<ExpectedBlink>{};
        QTest::newRow("shortest confirmable, 56 ms of 1 ms frames")
            << Sequence{{Open, 1000}, {Closed, 56}, {Open, 500}} << 1.0 << 0.0
            << std::vector<ExpectedBlink>{{1055, 56}};
        QTest::newRow("1250 ms accepted")
            << Sequence{{Open, 1000}, {Closed, 1250}, {Open, 500}} << 5.0 << 0.0
            << std::vector<ExpectedBlink>{{1055, 1250}};
        QTest::newRow("1251 ms dropped")
            << Sequence{{Open, 1000}, {Closed, 1251}, {Open, 500}} << 1.0 << 0.0 << std::vector<ExpectedBlink>{};
        QTest::newRow("closed, face lost 700 ms, open: 1000 ms blink")
            << Sequence{{Open, 1000}, {Closed, 300}, {NoFace, 700}, {Open, 500}} << 5.0 << 0.0
            << std::vector<ExpectedBlink>{{1055, 1000}};
        QTest::newRow("closed, face lost 1 s, open: over the bound")
            << Sequence{{Open, 1000}, {Closed, 300}, {NoFace, 1000}, {Open, 500}} << 5.0 << 0.0
            << std::vector<ExpectedBlink>{};
        QTest::newRow("two blinks")
            << Sequence{{Open, 500}, {Closed, 100}, {Open, 900}, {Closed, 150}, {Open, 300}} << 10.0 << 0.0
            << std::vector<ExpectedBlink>{{560, 100}, {1560, 150}};
        QTest::newRow("ratio equal to the threshold is closed")
            << Sequence{{Open, 500}, {0.195, 100}, {Open, 300}} << 10.0 << 0.0
            << std::vector<ExpectedBlink>{{560, 100}};
        QTest::newRow("sensitivity -1: 0.10 counts as open")
            << Sequence{{Open, 500}, {Closed, 100}, {Open, 300}} << 10.0 << -1.0 << std::vector<ExpectedBlink>{};
        QTest::newRow("sensitivity 1: 0.30 counts as closed")
            << Sequence{{0.40, 500}, {Open, 100}, {0.40, 300}} << 10.0 << 1.0
            << std::vector<ExpectedBlink>{{560, 100}};
    }

    void blinks()
    {
        QFETCH(Sequence, sequence);
        QFETCH(double, stepMs);
        QFETCH(double, sensitivity);
        QFETCH(std::vector<ExpectedBlink>, blinks);
        GlobalConfig::instance()->setBlinkdetectionSensitivity(float(sensitivity));

        play(sequence, stepMs);
        const auto recorded = events(Blinklog::EventId::Blink);
        QCOMPARE(int(recorded.size()), int(blinks.size()));
        QCOMPARE(tracker->blinkCount(), int(blinks.size()));
        for (std::size_t i = 0; i < blinks.size(); ++i) {
            QCOMPARE(msOf(recorded[i].begin), blinks[i].beginMs);
            QCOMPARE(msOf(recorded[i].end) - msOf(recorded[i].begin), blinks[i].durationMs);
            QCOMPARE(int(recorded[i].data >> 16), int(blinks[i].durationMs)); // duration field, ms
        }
        QCOMPARE(int(events(Blinklog::EventId::Start).size()), 1);
    }

    // The exact bounds of an accepted blink, to the nanosecond.
    void blinkDurationBounds_data()
    {
        QTest::addColumn<qint64>("durationNs");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("ms");
        QTest::newRow("39,999,999 ns") << qint64(39'999'999) << false << 0;
        QTest::newRow("40 ms") << qint64(40'000'000) << true << 40;
        QTest::newRow("1,250,999,999 ns") << qint64(1'250'999'999) << true << 1250;
        QTest::newRow("1251 ms") << qint64(1'251'000'000) << false << 0;
    }

    void blinkDurationBounds()
    {
        QFETCH(qint64, durationNs);
        QFETCH(bool, accepted);
        QFETCH(int, ms);
        tracker->recordBlink(at(1000), at(1000) + nanoseconds(durationNs), &frame);
        QCOMPARE(tracker->blinkCount(), accepted ? 1 : 0);
        const auto recorded = events(Blinklog::EventId::Blink);
        QCOMPARE(recorded.size(), size_t(accepted ? 1 : 0));
        if (accepted) {
            QCOMPARE(int(recorded[0].data >> 16), ms);
            QCOMPARE(int(recorded[0].data & 0xFFFF), 0); // no blink rate yet: bpm stays 0
            QCOMPARE(recorded[0].confidence, 0);           // no session: confidence 0
        }
    }

    // When a session opens: at the first frame at which one face state has lasted 55 ms.
    void sessionStart_data()
    {
        QTest::addColumn<Sequence>("sequence");
        QTest::addColumn<double>("stepMs");
        QTest::addColumn<double>("startMs"); // -1: no session

        QTest::newRow("open eyes after no face") << Sequence{{NoFace, 1000}, {Open, 500}} << 10.0 << 1060.0;
        QTest::newRow("closed eyes open a session too") << Sequence{{NoFace, 500}, {Closed, 200}} << 10.0 << 560.0;
        QTest::newRow("exactly 55 ms later") << Sequence{{NoFace, 1000}, {Open, 500}} << 5.0 << 1055.0;
        Sequence flicker;
        for (int i = 0; i < 40; ++i)
            flicker.push_back({i % 2 ? Closed : Open, 30});
        QTest::newRow("flipping every 30 ms opens none") << flicker << 10.0 << -1.0;
        QTest::newRow("face for 50 ms only") << Sequence{{NoFace, 500}, {Open, 50}, {NoFace, 500}} << 10.0 << -1.0;
    }

    void sessionStart()
    {
        QFETCH(Sequence, sequence);
        QFETCH(double, stepMs);
        QFETCH(double, startMs);
        play(sequence, stepMs);
        const auto starts = events(Blinklog::EventId::Start);
        QCOMPARE(tracker->isSessionActive(), startMs >= 0);
        QCOMPARE(int(starts.size()), startMs >= 0 ? 1 : 0);
        if (startMs >= 0) {
            QCOMPARE(msOf(starts[0].begin), startMs);
            QCOMPARE(tracker->blinkCount(), 0);
            QCOMPARE(msOf(tracker->lastFaceTime() - tracker->sessionDuration()), startMs);
        }
    }

    // A face lost after tL with frames every 100 ms: no face is confirmed 15 s after the first
    // frame without one, and the session ends at the first frame at least 30 s after tL.
    void sessionEnd_data()
    {
        QTest::addColumn<double>("absentMs");
        QTest::addColumn<int>("ends");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("blinkCountAfter");
        QTest::newRow("back after 20 s: same session") << 20000.0 << 0 << 1 << 2;
        QTest::newRow("back after 29.9 s: same session") << 29900.0 << 0 << 1 << 2;
        QTest::newRow("back after 40 s: new session") << 40000.0 << 1 << 2 << 1;
    }

    void sessionEnd()
    {
        QFETCH(double, absentMs);
        QFETCH(int, ends);
        QFETCH(int, starts);
        QFETCH(int, blinkCountAfter);
        play({{Open, 1000}, {Closed, 200}, {Open, 1000}}, 100.0);
        QCOMPARE(tracker->blinkCount(), 1);
        const double lastFaceMs = clockMs - 100;
        play({{NoFace, absentMs}}, 100.0);
        if (ends) {
            const auto end = events(Blinklog::EventId::End);
            QCOMPARE(int(end.size()), 1);
            QCOMPARE(msOf(end[0].end), lastFaceMs + 30000);
            QCOMPARE(int(end[0].data & 0xFFFF), 30); // session timeout, seconds
            QVERIFY(!tracker->isSessionActive());
            QCOMPARE(tracker->blinkCount(), 1); // closing keeps the count; the next opening resets it
            QCOMPARE(tracker->detectionConfidence(), 0.0);
        }
        play({{Open, 1000}, {Closed, 200}, {Open, 1000}}, 100.0);
        QCOMPARE(int(events(Blinklog::EventId::End).size()), ends);
        QCOMPARE(int(events(Blinklog::EventId::Start).size()), starts);
        QCOMPARE(tracker->blinkCount(), blinkCountAfter);
        QVERIFY(tracker->isSessionActive());
    }

    // Closed eyes, then no face: only once no face is confirmed (15 s after its first frame) do
    // the closed eyes that follow need a new confirmation, and so end in a short blink; before
    // that, they continue the old closing, whose blink is far too long.
    void noFaceConfirmation_data()
    {
        QTest::addColumn<double>("absentMs");
        QTest::addColumn<int>("blinks");
        QTest::newRow("absent 14.9 s: not confirmed") << 14900.0 << 0;
        QTest::newRow("absent 15.1 s: confirmed") << 15100.0 << 1;
    }

    void noFaceConfirmation()
    {
        QFETCH(double, absentMs);
        QFETCH(int, blinks);
        play({{Open, 1000}, {Closed, 300}, {NoFace, absentMs}, {Closed, 300}, {Open, 300}}, 100.0);
        QCOMPARE(int(events(Blinklog::EventId::Blink).size()), blinks);
        QCOMPARE(int(events(Blinklog::EventId::Start).size()), 1);
        QCOMPARE(int(events(Blinklog::EventId::End).size()), 0);
    }

    void eyeOpennessFollowsFrames()
    {
        play({{0.25, 200}}, 10.0);
        QCOMPARE(tracker->eyeOpenness(), 0.25);
        play({{NoFace, 10}}, 10.0);
        QCOMPARE(tracker->eyeOpenness(), 0.0); // at once, whatever the confirmed state
    }

    // The blink rate appears once the session has lasted longer than the measuring window
    // (counted to the last frame with a face) and the window has counted a blink.
    void blinkRate()
    {
        QCOMPARE(tracker->currentBlinkrate(), -1.0);
        // A 200 ms blink every 4 s, from a session start at 60 ms.
        Sequence minute;
        for (int i = 0; i < 30; ++i) {
            minute.push_back({Open, 3800});
            minute.push_back({Closed, 200});
        }
        play({{Open, 2000}}, 20.0);
        const double sessionStartMs = 60;
        play(minute, 20.0); // up to 122 s
        QVERIFY(tracker->isSessionActive());

        // Events logged while the rate was not yet available carry a bpm of 0, later ones the rate.
        const auto blinks = events(Blinklog::EventId::Blink);
        QVERIFY(blinks.size() >= 29);
        int withRate = 0;
        for (const RecordedEvent& b : blinks) {
            const double sessionMs = msOf(b.end) - sessionStartMs;
            const int bpm100 = int(b.data & 0xFFFF);
            if (sessionMs <= 90000)
                QCOMPARE(bpm100, 0);
            else if (bpm100 > 0)
                ++withRate;
        }
        QVERIFY(withRate >= 6);
        const double rate = tracker->currentBlinkrate();
        QVERIFY2(rate > 13.5 && rate < 16.5, qPrintable(QString::number(rate))); // one blink per 4 s
    }

    void blinkRateNeedsSessionLongerThanWindow()
    {
        play({{Open, 200}}, 10.0); // session opens at 60 ms
        play({{Open, 2000}, {Closed, 200}, {Open, 1000}}, 10.0);
        // Frames up to exactly 90 s after the session start.
        while (clockMs < 90060 - 1e-9) {
            feed(Open);
            clockMs += 250;
        }
        clockMs = 90060;
        feed(Open);
        QCOMPARE(msOf(tracker->lastFaceTime()) - 60, 90000.0);
        QCOMPARE(tracker->currentBlinkrate(), -1.0);
        clockMs = 90310;
        feed(Open);
        QVERIFY(tracker->currentBlinkrate() > 0);

        // A longer window setting needs a longer session.
        GlobalConfig::instance()->setBlinkrateMeasurewindow(120);
        QCOMPARE(tracker->currentBlinkrate(), -1.0);
    }

    void confidenceInSession()
    {
        QCOMPARE(tracker->detectionConfidence(), 0.0); // no session
        play({{Open, 1000}, {Closed, 200}, {Open, 300}}, 100.0);
        // A 30 fps camera and complete eyes: the first frame set the value to 1 directly.
        QCOMPARE(tracker->detectionConfidence(), 1.0);
        const auto blinks = events(Blinklog::EventId::Blink);
        QCOMPARE(int(blinks.size()), 1);
        QCOMPARE(blinks[0].confidence, 255);
        // Ten frames without a face (target 0) let it fall with a time constant of 2 s.
        play({{NoFace, 1000}}, 100.0);
        QVERIFY(std::abs(tracker->detectionConfidence() - std::exp(-0.5)) < 1e-9);
    }

    // START, BLINK and END reach the week files, read back through the event log's reader.
    void eventsReachWeekFiles()
    {
        // The week files also hold what earlier test functions logged: keep this one's apart.
        // Records keep their time to 100 ms.
        QTest::qWait(400);
        const auto since = time_point_cast<microseconds>(system_clock::now()) - milliseconds(150);
        play({{NoFace, 500}, {Open, 1000}, {Closed, 180}, {Open, 1000}, {NoFace, 31000}}, 100.0);
        std::vector<Blinklog::Event> onDisk;
        for (const Blinklog::Event& e : eventsOnDisk(tracker->blinklog()))
            if (e.time >= since)
                onDisk.push_back(e);
        QCOMPARE(int(onDisk.size()), 3);
        QCOMPARE(onDisk[0].id, int(Blinklog::EventId::Start));
        QCOMPARE(onDisk[1].id, int(Blinklog::EventId::Blink));
        QCOMPARE(int(onDisk[1].data >> 16), 200); // closed 1500..1700 (100 ms frames), confirmations 1600..1800
        // The first frame had no face (confidence 0); the 14 frames with a face up to the blink
        // rose towards 1 with a time constant of 10 s.
        QCOMPARE(int(onDisk[1].confidence), int((1 - std::exp(-1.4 / 10)) * 255 + 0.5));
        QCOMPARE(onDisk[2].id, int(Blinklog::EventId::End));
        QCOMPARE(int(onDisk[2].data & 0xFFFF), 30);
    }
};

PALVENTO_TEST_MAIN(BlinkLogicTest)
#include "tst_blink_logic.moc"
