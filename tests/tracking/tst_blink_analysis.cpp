// The blink thread's per-frame reading on its own, without a tracker or threads: the state
// machine driven by tables of eye-aspect-ratio sequences, the pacing of the blink-window
// recounts, and the confidence filter.

#include "tracking/BlinkAnalysis.h"
#include "tracking/ConfidenceFilter.h"

#include "support/TestIsolation.h"

#include <QStringList>
#include <QtTest>

#include <chrono>
#include <cmath>

using namespace std::chrono;
using TimePoint = BlinkAnalysis::TimePoint;

namespace {

constexpr double NoFace = -1.0; // eye aspect ratio marking a frame without a face
constexpr double Open = 0.30;
constexpr double Closed = 0.10;
constexpr double Threshold = 0.195; // sensitivity 0

// One stretch of a sequence: frames with this eye aspect ratio (or no face) for ms milliseconds.
struct Segment
{
    double ratio;
    double ms;
};
using Sequence = std::vector<Segment>;

const TimePoint Base = TimePoint(hours(1000));

TimePoint at(double ms)
{
    return Base + duration_cast<nanoseconds>(duration<double, std::milli>(ms));
}

QString msText(TimePoint t)
{
    return QString::number(duration<double, std::milli>(t - Base).count(), 'f', 0);
}

// Plays the sequence with a frame every stepMs from a thread start at 0 and writes down every
// action as "session <ms>" or "blink <from ms>..<to ms>".
QStringList actionsOf(const Sequence& sequence, double stepMs)
{
    BlinkAnalysis analysis(at(0));
    QStringList actions;
    double clockMs = 0;
    for (const Segment& s : sequence) {
        const double end = clockMs + s.ms;
        for (; clockMs < end - 1e-9; clockMs += stepMs) {
            BlinkAnalysis::FrameMeasurement m;
            m.faceFound = s.ratio >= 0;
            m.eyeAspectRatio = m.faceFound ? s.ratio : 0.0;
            const TimePoint t = at(clockMs);
            const BlinkAnalysis::Action action = analysis.step(BlinkAnalysis::classify(m, Threshold), t);
            if (action.kind == BlinkAnalysis::Action::StartSession)
                actions << "session " + msText(t);
            else if (action.kind == BlinkAnalysis::Action::RecordBlink)
                actions << "blink " + msText(action.blinkStart) + ".." + msText(t);
        }
    }
    return actions;
}

Sequence flicker(int count, double ms)
{
    Sequence s;
    for (int i = 0; i < count; ++i)
        s.push_back({i % 2 ? Closed : Open, ms});
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Sequence)

class BlinkAnalysisTest : public QObject
{
    Q_OBJECT

private slots:
    // Every change counts at the first frame at which it has lasted 55 ms (15 s for no face);
    // a face state confirmed after no face opens a session, open eyes confirmed after closed
    // ones end a blink that began when the closed eyes were confirmed. How long a blink may
    // last is the tracker's concern: the state machine reports every one.
    void stateMachine_data()
    {
        QTest::addColumn<Sequence>("sequence");
        QTest::addColumn<double>("stepMs");
        QTest::addColumn<QStringList>("actions");

        QTest::newRow("open eyes from the start")
            << Sequence{{Open, 500}} << 10.0 << QStringList{"session 60"};
        QTest::newRow("confirmed at exactly 55 ms")
            << Sequence{{Open, 500}} << 5.0 << QStringList{"session 55"};
        QTest::newRow("200 ms blink")
            << Sequence{{Open, 1000}, {Closed, 200}, {Open, 500}} << 10.0
            << QStringList{"session 60", "blink 1060..1260"};
        QTest::newRow("equal to the threshold is closed")
            << Sequence{{Open, 500}, {Threshold, 100}, {Open, 300}} << 10.0
            << QStringList{"session 60", "blink 560..660"};
        QTest::newRow("closed 50 ms: no blink")
            << Sequence{{Open, 500}, {Closed, 50}, {Open, 500}} << 1.0 << QStringList{"session 55"};
        QTest::newRow("flipping every 30 ms: nothing")
            << flicker(40, 30) << 10.0 << QStringList{};
        QTest::newRow("closed eyes open the session, opening ends a blink")
            << Sequence{{NoFace, 500}, {Closed, 200}, {Open, 300}} << 10.0
            << QStringList{"session 560", "blink 560..760"};
        QTest::newRow("a long closing is reported too")
            << Sequence{{Open, 500}, {Closed, 1251}, {Open, 100}} << 1.0
            << QStringList{"session 55", "blink 555..1806"};
        QTest::newRow("face lost 14.9 s while closed: one closing")
            << Sequence{{Open, 1000}, {Closed, 300}, {NoFace, 14900}, {Closed, 300}, {Open, 300}} << 100.0
            << QStringList{"session 100", "blink 1100..16600"};
        QTest::newRow("face lost 15.1 s while closed: no face confirmed, a new start and a short blink")
            << Sequence{{Open, 1000}, {Closed, 300}, {NoFace, 15100}, {Closed, 300}, {Open, 300}} << 100.0
            << QStringList{"session 100", "session 16500", "blink 16500..16800"};
        QTest::newRow("face back after 20 s: a start again (the tracker keeps an open session)")
            << Sequence{{Open, 1000}, {NoFace, 20000}, {Open, 500}} << 100.0
            << QStringList{"session 100", "session 21100"};
    }

    void stateMachine()
    {
        QFETCH(Sequence, sequence);
        QFETCH(double, stepMs);
        QFETCH(QStringList, actions);
        QCOMPARE(actionsOf(sequence, stepMs), actions);
    }

    void classification()
    {
        BlinkAnalysis::FrameMeasurement m;
        m.eyeAspectRatio = 0.1;
        QCOMPARE(BlinkAnalysis::classify(m, Threshold), BlinkAnalysis::NoFace); // no face, whatever the ratio
        m.faceFound = true;
        QCOMPARE(BlinkAnalysis::classify(m, 0.1), BlinkAnalysis::EyesClosed);
        QCOMPARE(BlinkAnalysis::classify(m, 0.0999), BlinkAnalysis::EyesOpen);
    }

    // The window is recounted at the first frame, then at frames more than 250 ms of capture
    // time after the last recount; the time seen last is the newest.
    void windowUpdatePacing()
    {
        BlinkAnalysis analysis(at(0));
        QStringList due;
        for (double ms : {0.0, 100.0, 250.0, 251.0, 500.0, 502.0, 400.0, 760.0}) {
            analysis.step(BlinkAnalysis::EyesOpen, at(ms));
            if (analysis.windowUpdateDue(at(ms)))
                due << QString::number(ms);
        }
        QCOMPARE(due, (QStringList{"0", "251", "502", "760"}));
        QCOMPARE(analysis.lastFrameTime(), at(760));
    }

    void confidenceTargets_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("target");
        QTest::newRow("16.9") << 16.9 << 16.9 / 17 * 0.5;
        QTest::newRow("17") << 17.0 << 0.6;
        QTest::newRow("24.99") << 24.99 << 0.75;
        QTest::newRow("25") << 25.0 << 0.9;
        QTest::newRow("30") << 30.0 << 1.0;
        QTest::newRow("0") << 0.0 << 0.0;
    }

    void confidenceTargets()
    {
        QFETCH(double, fps);
        QFETCH(double, target);
        QVERIFY(std::abs(ConfidenceFilter::targetForFrameRate(fps) - target) < 1e-12);
    }

    // Frames 100 ms apart move the value by 1 - e^-0.01 of the gap to a higher target (10 s) and
    // by 1 - e^-0.05 of the gap to a lower one (2 s); the first update takes its target.
    void confidenceFilter_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("expected");
        QTest::newRow("rising") << 0.5 << 1.0 << 0.5 + 0.5 * (1 - std::exp(-0.01));
        QTest::newRow("falling") << 0.5 << 0.0 << 0.5 - 0.5 * (1 - std::exp(-0.05));
        QTest::newRow("equal target") << 0.5 << 0.5 << 0.5;
    }

    void confidenceFilter()
    {
        QFETCH(double, start);
        QFETCH(double, target);
        QFETCH(double, expected);
        ConfidenceFilter filter;
        filter.update(start, at(0));
        QCOMPARE(filter.value, start);
        filter.update(target, at(100));
        QVERIFY2(std::abs(filter.value - expected) < 1e-12, qPrintable(QString::number(filter.value, 'g', 15)));
    }
};

PALVENTO_TEST_APPLESS_MAIN(BlinkAnalysisTest)
#include "tst_blink_analysis.moc"
