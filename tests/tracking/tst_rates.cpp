// The two rate meters: the camera frame-rate meter (and limiter) and the blink-rate window.

#include "support/TestIsolation.h"
#include "tracking/RollingWindow.h"
#include "tracking/WindowedRate.h"

#include <QtTest>

#include <chrono>
#include <cmath>

using namespace std::chrono;
using namespace std::chrono_literals;
using TimePoint = steady_clock::time_point;

Q_DECLARE_METATYPE(std::vector<double>)

class RatesTest : public QObject
{
    Q_OBJECT

private:
    static TimePoint at(double secondsFromBase)
    {
        static const TimePoint base = steady_clock::now() + hours(1);
        return base + duration_cast<nanoseconds>(duration<double>(secondsFromBase));
    }

private slots:
    void windowedRateStart()
    {
        WindowedRate meter(1s);
        const TimePoint t = at(0);
        meter.start(30.0, t);
        QCOMPARE(meter.stored(), 30.0);
        QCOMPARE(meter.get(t), 0.0); // the first picture after a start always passes a limit
        QCOMPARE(meter.integrate(t, 1.0), 1.0);
        // The same instant again changes nothing.
        QCOMPARE(meter.integrate(t, 1.0), 1.0);
        QCOMPARE(meter.stored(), 1.0);
    }

    void windowedRateIgnoresEarlierTimes()
    {
        WindowedRate meter(1s);
        meter.start(0, at(0));
        meter.integrate(at(1), 1.0);
        const double stored = meter.stored();
        QCOMPARE(meter.integrate(at(1) - 1ms, 5.0), stored);
        QCOMPARE(meter.get(at(1) - 2ms), stored);
        // Less than a millisecond back counts as no time at all.
        QCOMPARE(meter.integrate(at(1) - 999us, 5.0), stored);
        QCOMPARE(meter.stored(), stored);
    }

    void windowedRateConverges_data()
    {
        QTest::addColumn<double>("intervalMs");
        QTest::addColumn<double>("expected");
        QTest::newRow("30 fps") << 1000.0 / 30 << 30.0;
        QTest::newRow("60 fps") << 1000.0 / 60 << 60.0;
        QTest::newRow("10 fps") << 100.0 << 10.0;
    }

    void windowedRateConverges()
    {
        QFETCH(double, intervalMs);
        QFETCH(double, expected);
        WindowedRate meter(1s);
        meter.start(30.0, at(0));
        for (int i = 0; i < 600; ++i)
            meter.integrate(at(i * intervalMs / 1000.0), 1.0);
        // Whole-millisecond steps: within a few percent of the true rate.
        QVERIFY2(std::abs(meter.stored() - expected) < expected * 0.07, qPrintable(QString::number(meter.stored())));
        // Decay: after a whole window without events the rate is gone.
        QCOMPARE(meter.get(at(600 * intervalMs / 1000.0 + 2.0)), 0.0);
    }

    // Empty window; one event; a full window (the spacing floor of 30 s and the rate formula).
    void rollingWindowUpdate_data()
    {
        QTest::addColumn<std::vector<double>>("ageSeconds");
        QTest::addColumn<int>("windowSeconds");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("remaining");

        QTest::newRow("empty") << std::vector<double>{} << 90 << 0 << 0.0 << 0;
        QTest::newRow("one event 10 s old") << std::vector<double>{10} << 90 << 1 << 2.0 << 1;
        std::vector<double> many;
        for (int i = 0; i < 45; ++i)
            many.push_back(89.5 - i * 1.9);
        QTest::newRow("45 events, oldest 89.5 s") << many << 90 << 45 << 45 * 60.0 / 89 << 45;
        QTest::newRow("older events purged") << std::vector<double>{150, 120, 60} << 90 << 1 << 1.0 << 1;
        QTest::newRow("oldest alone beyond horizon stays") << std::vector<double>{150, 60} << 90 << 1 << 1.0 << 2;
        QTest::newRow("window longer than horizon") << std::vector<double>{150, 60} << 180 << 2 << 0.8 << 2;
        QTest::newRow("event exactly at window start counts") << std::vector<double>{90} << 90 << 1 << 60.0 / 90 << 1;
    }

    void rollingWindowUpdate()
    {
        QFETCH(std::vector<double>, ageSeconds);
        QFETCH(int, windowSeconds);
        QFETCH(int, count);
        QFETCH(double, rate);
        QFETCH(int, remaining);

        RollingWindow window(90s);
        const TimePoint now = at(1000);
        for (double age : ageSeconds)
            window.addEvent(now - duration_cast<nanoseconds>(duration<double>(age)));
        const double result = window.update(now, seconds(windowSeconds));
        QCOMPARE(window.count(), count);
        QVERIFY2(std::abs(result - rate) < 1e-9, qPrintable(QString::number(result)));
        QCOMPARE(window.rate(), result);
        QCOMPARE(int(window.eventCount()), remaining);
    }

    void rollingWindowHorizonEdge()
    {
        // An event exactly at now - maxwindow is not older than the horizon and stays.
        RollingWindow window(90s);
        const TimePoint now = at(1000);
        window.addEvent(now - 120s);
        window.addEvent(now - 100s);
        window.addEvent(now - 90s);
        window.addEvent(now - 10s);
        window.update(now, 45s);
        QCOMPARE(int(window.eventCount()), 2);
        QCOMPARE(window.count(), 1);
    }

    void rollingWindowInit()
    {
        RollingWindow window(90s);
        for (int i = 0; i < 30; ++i)
            window.addEvent(steady_clock::now() - seconds(i));
        window.init(16);
        QCOMPARE(int(window.eventCount()), 8);
        QCOMPARE(window.count(), 8);
        QVERIFY(std::abs(window.rate() - 8 * 60.0 / 45) < 1e-9);

        // Below one event nothing is seeded and the rate keeps its value.
        window.init(0.5);
        QCOMPARE(int(window.eventCount()), 0);
        QCOMPARE(window.count(), 0);
        QVERIFY(std::abs(window.rate() - 8 * 60.0 / 45) < 1e-9);
    }
};

PALVENTO_TEST_GUILESS_MAIN(RatesTest)
#include "tst_rates.moc"
