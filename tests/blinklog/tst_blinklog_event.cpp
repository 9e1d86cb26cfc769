// The event record: its setters, its id names and its packed 12-byte form.
#include "blinklog/Blinklog.h"
#include "support/TestIsolation.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using TimePoint = Blinklog::TimePoint;

namespace {

// Drives the event record through its setters and its 12-byte packed form, mostly from tables of
// input and expected value. An event goes in through the setters, comes out as packed bytes, and
// is rebuilt from those bytes plus the start time of its week. The record itself holds only an
// offset within the week in steps of 100 ms, so the week must be supplied when unpacking and finer
// time is lost. The cases share no state and touch no week file.
constexpr std::int64_t W = Blinklog::WeekMicroseconds;

TimePoint at(std::int64_t micros)
{
    return TimePoint(std::chrono::microseconds(micros));
}

// The constructor stamps the current time, so the helper overwrites it to make the packed offset
// predictable.
Blinklog::Event eventAt(std::int64_t micros, int id = Blinklog::Blink)
{
    Blinklog::Event event(id);
    event.time = at(micros);
    return event;
}

} // namespace

class TestBlinklogEvent : public QObject
{
    Q_OBJECT

private slots:
    void constructorStampsNowAndZeroes();
    void rateHalves_data();
    void rateHalves();
    void integerSetters_data();
    void integerSetters();
    void confidence_data();
    void confidence();
    void silentFlagKeepsOtherBits();
    void idNames_data();
    void idNames();
    void packWeekArithmetic_data();
    void packWeekArithmetic();
    void packedBytesAreLittleEndian();
    void idKeepsItsLowByte();
};

void TestBlinklogEvent::constructorStampsNowAndZeroes()
{
    const auto before = std::chrono::system_clock::now();
    const Blinklog::Event event(Blinklog::Alert);
    const auto after = std::chrono::system_clock::now();
    // The event holds whole microseconds while the system clock may tick finer. Without cutting
    // "before" down to microseconds too, an event stamped within the same microsecond could seem
    // to be older than it. The upper bound needs no such step, since cutting only lowers a time.
    QVERIFY(event.time >= std::chrono::time_point_cast<std::chrono::microseconds>(before));
    QVERIFY(event.time <= after);
    QCOMPARE(event.id, 4);
    QCOMPARE(event.data, 0u);
    QCOMPARE(event.secondsBelowTargetBPM, 0);
    QCOMPARE(event.confidence, 0);
    QCOMPARE(event.flags, 0);
    // Records lie back to back in the week files, so padding in this struct would shift every
    // record after the first.
    QCOMPARE(sizeof(Blinklog::PackedEvent), std::size_t(12));
}

// setBpm writes the low half, setTargetBpm the high half; each leaves the other half alone.
void TestBlinklogEvent::rateHalves_data()
{
    QTest::addColumn<double>("bpm");
    QTest::addColumn<uint>("stored");

    // Rates are stored as hundredths with the rest cut off, not rounded: 12.345 gives 1234.5 and
    // is kept as 1234. The cap of 100.00 is stored as 10000, which fits a 16-bit half.
    QTest::newRow("12.345") << 12.345 << 1234u;
    QTest::newRow("99.999") << 99.999 << 9999u;
    QTest::newRow("100") << 100.0 << 10000u;
    QTest::newRow("250 capped") << 250.0 << 10000u;
    QTest::newRow("zero") << 0.0 << 0u;
    QTest::newRow("10") << 10.0 << 1000u;
    // NaN compares false with everything, so a clamp made only of ordinary comparisons can let it
    // through, and converting it to an integer is undefined. It has to end up as 0.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0u;
    QTest::newRow("negative") << -3.0 << 0u;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 10000u;
}

void TestBlinklogEvent::rateHalves()
{
    QFETCH(double, bpm);
    QFETCH(uint, stored);

    Blinklog::Event low(Blinklog::Alert);
    // The other half starts with a recognisable non-zero pattern, so a setter that clears it or
    // carries into it is caught.
    low.setData(0xABCD0000u);
    low.setBpm(bpm);
    QCOMPARE(low.data & 0xFFFFu, stored);
    QCOMPARE(low.data >> 16, 0xABCDu);

    Blinklog::Event high(Blinklog::Alert);
    high.setData(1234u);
    high.setTargetBpm(bpm);
    QCOMPARE(high.data >> 16, stored);
    QCOMPARE(high.data & 0xFFFFu, 1234u);
}

void TestBlinklogEvent::integerSetters_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<uint>("expectedData");
    QTest::addColumn<uint>("expectedSecondsBelow");

    // data starts as 0x11112222 so each case shows which half it may touch.
    QTest::newRow("duration 180 ms") << "duration" << qint64(180) << 0x00B42222u << 0u;
    // 70000 does not fit in 16 bits and would wrap to 4464 (70000 - 65536), a plausible but wrong
    // duration. Clamping gives 65535, or 0xFFFF, in the high half.
    QTest::newRow("duration 70000 ms clamps") << "duration" << qint64(70000) << 0xFFFF2222u << 0u;
    QTest::newRow("duration -5 ms clamps") << "duration" << qint64(-5) << 0x00002222u << 0u;
    QTest::newRow("timeout 30 s") << "timeout" << qint64(30) << 0x1111001Eu << 0u;
    QTest::newRow("timeout 100000 s clamps") << "timeout" << qint64(100000) << 0x1111FFFFu << 0u;
    // The "below" rows expect data unchanged because this value has a 16-bit field of its own
    // outside data.
    QTest::newRow("below 7 s") << "below" << qint64(7) << 0x11112222u << 7u;
    QTest::newRow("below 70000 s clamps") << "below" << qint64(70000) << 0x11112222u << 65535u;
    QTest::newRow("below -1 s clamps") << "below" << qint64(-1) << 0x11112222u << 0u;
}

void TestBlinklogEvent::integerSetters()
{
    QFETCH(QString, setter);
    QFETCH(qint64, value);
    QFETCH(uint, expectedData);
    QFETCH(uint, expectedSecondsBelow);

    Blinklog::Event event(Blinklog::Alert);
    event.setData(0x11112222u);
    // The name in the row picks the setter, and whatever is neither "duration" nor "timeout" goes
    // to the last branch, so a new setter needs its own branch here.
    if (setter == "duration")
        event.setBlinkduration(std::chrono::milliseconds(value));
    else if (setter == "timeout")
        event.setSessionTimeout(std::chrono::seconds(value));
    else
        event.setSecondsBelowTargetBPM(std::chrono::seconds(value));
    QCOMPARE(event.data, expectedData);
    QCOMPARE(uint(event.secondsBelowTargetBPM), expectedSecondsBelow);
}

void TestBlinklogEvent::confidence_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("stored");

    QTest::newRow("1.0") << 1.0 << 255;
    // The scale is 0 to 255 with rounding: 0.5 * 255 = 127.5 becomes 128, while 0.001 * 255 =
    // 0.255 becomes 0.
    QTest::newRow("0.5 rounds half up") << 0.5 << 128;
    QTest::newRow("0.0") << 0.0 << 0;
    QTest::newRow("-0.2") << -0.2 << 0;
    QTest::newRow("3.0") << 3.0 << 255;
    QTest::newRow("0.001") << 0.001 << 0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestBlinklogEvent::confidence()
{
    QFETCH(double, value);
    QFETCH(int, stored);

    Blinklog::Event event(Blinklog::Blink);
    event.setConfidence(value);
    QCOMPARE(int(event.confidence), stored);
}

void TestBlinklogEvent::silentFlagKeepsOtherBits()
{
    Blinklog::Event event(Blinklog::Alert);
    event.setSilenModeFlag(true);
    QCOMPARE(int(event.flags), 1);
    event.setSilenModeFlag(false);
    QCOMPARE(int(event.flags), 0);

    // Bit 3 stands in for a flag the setter does not own: setting bit 0 turns 8 into 9, and
    // clearing it must bring back 8, not 0.
    event.flags = 8;
    event.setSilenModeFlag(true);
    QCOMPARE(int(event.flags), 9);
    event.setSilenModeFlag(false);
    QCOMPARE(int(event.flags), 8);
}

void TestBlinklogEvent::idNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    QTest::newRow("0") << 0 << QString();
    QTest::newRow("START") << int(Blinklog::EventId::Start) << "START";
    QTest::newRow("END") << int(Blinklog::EventId::End) << "END";
    QTest::newRow("BLINK") << int(Blinklog::EventId::Blink) << "BLINK";
    QTest::newRow("ALERT") << int(Blinklog::EventId::Alert) << "ALERT";
    QTest::newRow("BPM") << int(Blinklog::EventId::Bpm) << "BPM";
    QTest::newRow("BREAK") << int(Blinklog::EventId::Break) << "BREAK";
    // This id is a valid event id but has no name, so it gives the same null string as 0 and 255.
    QTest::newRow("rate sample") << int(Blinklog::EventId::BpmSample) << QString();
    QTest::newRow("255") << 255 << QString();
}

void TestBlinklogEvent::idNames()
{
    QFETCH(int, id);
    QFETCH(QString, name);

    const QString actual = Blinklog::Event(id).idName();
    QCOMPARE(actual, name);
    // QString treats null and empty as equal, so the comparison above cannot tell them apart. This
    // one requires a null string for ids without a name.
    QCOMPARE(actual.isNull(), name.isNull());
}

void TestBlinklogEvent::packWeekArithmetic_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<int>("week");
    QTest::addColumn<uint>("offset");
    QTest::addColumn<qint64>("rebuilt");

    QTest::newRow("epoch") << qint64(0) << 0 << 0u << qint64(0);
    QTest::newRow("week boundary") << qint64(2922 * W) << 2922 << 0u << qint64(2922 * W);
    // A week has 6 048 000 steps of 100 ms, numbered 0 to 6047999. The last microsecond falls in
    // the last step, and rebuilding gives the start of that step.
    QTest::newRow("1 us before boundary") << qint64(2922 * W - 1) << 2921 << 6047999u << qint64(2921 * W + 6047999LL * 100000);
    // Weeks must be rounded down, not towards zero. -1 us belongs to week -1 at step 6047999,
    // which rebuilds to -100000 us; plain integer division would give week 0 and a negative
    // offset.
    QTest::newRow("1 us before epoch") << qint64(-1) << -1 << 6047999u << qint64(-100000);
    QTest::newRow("week -2922 start") << qint64(-2922 * W) << -2922 << 0u << qint64(-2922 * W);
    // 12 345 678 / 100 000 = 123 whole steps, so 12.3 s survives and the remaining 45 678 us are
    // dropped.
    QTest::newRow("12.345678 s into a week") << qint64(2870 * W + 12'345'678) << 2870 << 123u << qint64(2870 * W + 12'300'000);
    QTest::newRow("99 ms into a week") << qint64(10 * W + 99'999) << 10 << 0u << qint64(10 * W);
}

void TestBlinklogEvent::packWeekArithmetic()
{
    QFETCH(qint64, time);
    QFETCH(int, week);
    QFETCH(uint, offset);
    QFETCH(qint64, rebuilt);

    QCOMPARE(Blinklog::BlinklogFile::weekOf(at(time)), week);
    const Blinklog::PackedEvent record = eventAt(time).pack();
    QCOMPARE(record.offset(), offset);
    // The id sits in the top byte of the first word, above a 24-bit offset. The largest offset,
    // 6047999, stays below 2^24 and so never reaches the id.
    QCOMPARE(record.timeAndId() >> 24, uint(Blinklog::Blink));

    const Blinklog::Event back(record, Blinklog::BlinklogFile::weekStart(week));
    QCOMPARE(qint64(back.time.time_since_epoch().count()), rebuilt);
    QCOMPARE(back.id, int(Blinklog::Blink));
}

void TestBlinklogEvent::packedBytesAreLittleEndian()
{
    Blinklog::Event event = eventAt(5 * W + 1'000'000'000); // offset 10000 = 0x002710
    event.id = Blinklog::Alert;
    event.setBpm(12.34);        // low half 1234 = 0x04D2
    event.setTargetBpm(15);     // high half 1500 = 0x05DC
    event.setSecondsBelowTargetBPM(std::chrono::seconds(0x0102));
    event.setConfidence(1.0);
    event.flags = 0x09;

    const Blinklog::PackedEvent record = event.pack();
    const QByteArray bytes(reinterpret_cast<const char*>(record.bytes), 12);
    // Pins the layout byte by byte: offset in three bytes, id, low and high half of data, seconds
    // below target, confidence, flags. A change here would make existing week files unreadable.
    QCOMPARE(bytes.toHex(' '), QByteArray("10 27 00 04 d2 04 dc 05 02 01 ff 09"));

    const Blinklog::Event back(record, Blinklog::BlinklogFile::weekStart(5));
    // The time comes back exactly because 1000 s into the week is a whole number of 100 ms steps.
    QCOMPARE(back.time, event.time);
    QCOMPARE(back.data, event.data);
    QCOMPARE(back.secondsBelowTargetBPM, event.secondsBelowTargetBPM);
    QCOMPARE(back.confidence, event.confidence);
    QCOMPARE(back.flags, event.flags);
}

void TestBlinklogEvent::idKeepsItsLowByte()
{
    // 0x1FE needs nine bits, but the record has one byte for the id. The top bit is dropped and
    // 0xFE remains.
    const Blinklog::PackedEvent record = eventAt(W, 0x1FE).pack();
    QCOMPARE(Blinklog::Event(record, at(W)).id, 0xFE);
}

PALVENTO_TEST_GUILESS_MAIN(TestBlinklogEvent)
#include "tst_blinklog_event.moc"
