// The event log writer (batches, flush, close) and the reader (batches of 128, week skipping),
// on real week files in the application-data folder.
#include "blinklog/Blinklog.h"
#include "support/FileSizeLimit.h"
#include "support/MessageRecorder.h"
#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using TimePoint = Blinklog::TimePoint;

namespace {

constexpr std::int64_t W = Blinklog::WeekMicroseconds;
constexpr std::int64_t Day = 86'400'000'000;
constexpr int Week2026_01 = 2922; // Thursday 1 January 2026 00:00 UTC

TimePoint weekTime(int week, std::int64_t intoWeek = 0)
{
    return TimePoint(std::chrono::microseconds(week * W + intoWeek));
}

Blinklog::Event blinkAt(TimePoint time, std::uint32_t data = 0, int id = Blinklog::Blink)
{
    Blinklog::Event event(id);
    event.time = time;
    event.setData(data);
    return event;
}

QString weekPath(int week)
{
    return QString::fromUtf8(Blinklog::BlinklogFile::filepathForWeek(week));
}

// Records in a week file; -1 when there is no file.
int recordsIn(int week)
{
    QFile file(weekPath(week));
    if (!file.exists())
        return -1;
    return int((file.size() - 64) / 12);
}

struct Pass
{
    QList<int> batchSizes;
    std::vector<Blinklog::Event> events;
};

Pass readRange(TimePoint from, TimePoint to)
{
    Pass pass;
    Blinklog::Reader reader(from, to);
    std::vector<Blinklog::Event> batch;
    TimePoint previous = reader.position;
    while (reader.position < reader.to) {
        reader.read(batch);
        if (reader.position < previous)
            qFatal("reader went backwards");
        previous = reader.position;
        pass.batchSizes.append(int(batch.size()));
        pass.events.insert(pass.events.end(), batch.begin(), batch.end());
    }
    return pass;
}

} // namespace

class TestBlinklogWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void constructorSetsFolder();
    void eighthEventWritesTheBatch();
    void flushWithNothingPendingDoesNothing();
    void flushWritesPending();
    void endIsWrittenAtOnce();
    void batchStraddlingThursday();
    void closeTwice();
    void destructionWritesPending();
    void pendingIsInvisibleToReaders();
    void failedWritesAreReported();

    void rangeWithoutFiles();
    void readerBatches_data();
    void readerBatches();
    void readerDeliversWholeWeeks();
    void damagedRecordsAreSkipped();
    void badWeekIsSkipped();
    void roundTripOverWeeks();

private:
    QTemporaryDir scratch;
    QString dbFolder;
};

void TestBlinklogWriter::initTestCase()
{
    // The cases empty the application-data folder and write settings: give them folders of
    // their own, also when the program is started by hand outside the test wrapper.
    QVERIFY(scratch.isValid());
    qputenv("XDG_DATA_HOME", scratch.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath("config").toUtf8());
    QCoreApplication::setApplicationName("Palvento");
    GlobalConfig::instance(); // built on this thread, as the application does
    QVERIFY(GlobalConfig::instance()->apiEndpointUrl().isEmpty());
    dbFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/db";
    QVERIFY(dbFolder.startsWith(scratch.path()));
}

void TestBlinklogWriter::init()
{
    QDir(dbFolder).removeRecursively();
}

void TestBlinklogWriter::constructorSetsFolder()
{
    MessageRecorder messages;
    Blinklog log;
    QCOMPARE(QString::fromUtf8(Blinklog::__dbdir), dbFolder);
    QVERIFY(QFileInfo(dbFolder).isDir());
    QCOMPARE(messages.count("dbdir = "), 1);
    QCOMPARE(weekPath(Week2026_01), dbFolder + "/2026-01.db");
}

void TestBlinklogWriter::eighthEventWritesTheBatch()
{
    Blinklog log;
    MessageRecorder messages;
    for (int i = 0; i < 7; ++i)
        log.logEvent(blinkAt(weekTime(Week2026_01, i * 1'000'000), i), nullptr);
    QCOMPARE(recordsIn(Week2026_01), -1);
    QCOMPARE(messages.count("write: "), 0);

    log.logEvent(blinkAt(weekTime(Week2026_01, 7'000'000), 7), nullptr);
    QCOMPARE(recordsIn(Week2026_01), 8);
    QVERIFY(messages.contains("write:  8  of  8"));

    // The file is written through (flushed) after each batch, and in logging order.
    const Pass pass = readRange(weekTime(Week2026_01), weekTime(Week2026_01 + 1));
    QCOMPARE(pass.events.size(), std::size_t(8));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(pass.events[i].data, std::uint32_t(i));
}

void TestBlinklogWriter::flushWithNothingPendingDoesNothing()
{
    Blinklog log;
    MessageRecorder messages;
    log.flush();
    log.writePendingRecords();
    QVERIFY(messages.messages().isEmpty());
    QVERIFY(QDir(dbFolder).isEmpty());
}

void TestBlinklogWriter::flushWritesPending()
{
    Blinklog log;
    for (int i = 0; i < 3; ++i)
        log.logEvent(blinkAt(weekTime(Week2026_01, i)), nullptr);
    MessageRecorder messages;
    log.flush();
    QCOMPARE(recordsIn(Week2026_01), 3);
    QVERIFY(messages.contains("write:  3  of  3"));
}

// A session's END must not wait in memory for the next seven events, which may be hours away.
void TestBlinklogWriter::endIsWrittenAtOnce()
{
    Blinklog log;
    log.logEvent(blinkAt(weekTime(Week2026_01, 1)), nullptr);
    log.logEvent(blinkAt(weekTime(Week2026_01, 2)), nullptr);
    QCOMPARE(recordsIn(Week2026_01), -1);

    Blinklog::Event end = blinkAt(weekTime(Week2026_01, 3), 0, Blinklog::End);
    end.setSessionTimeout(std::chrono::seconds(30));
    log.logEvent(end, nullptr);
    QCOMPARE(recordsIn(Week2026_01), 3);

    const Pass pass = readRange(weekTime(Week2026_01), weekTime(Week2026_01 + 1));
    QCOMPARE(pass.events.back().id, int(Blinklog::End));
    QCOMPARE(pass.events.back().data, 30u);
}

void TestBlinklogWriter::batchStraddlingThursday()
{
    Blinklog log;
    // Wednesday evening before 1 January 2026 up to Thursday morning (UTC).
    for (int i = 0; i < 8; ++i)
        log.logEvent(blinkAt(weekTime(Week2026_01, (i - 4) * 60'000'000), i), nullptr);
    QCOMPARE(recordsIn(Week2026_01 - 1), 4);
    QCOMPARE(recordsIn(Week2026_01), 4);
    QVERIFY(QFile::exists(dbFolder + "/2025-52.db"));

    const Pass pass = readRange(weekTime(Week2026_01 - 1), weekTime(Week2026_01 + 1));
    QCOMPARE(pass.events.size(), std::size_t(8));
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(pass.events[i].data, std::uint32_t(i));
        QCOMPARE(pass.events[i].time, weekTime(Week2026_01, (i - 4) * 60'000'000));
    }
}

void TestBlinklogWriter::closeTwice()
{
    Blinklog log;
    log.logEvent(blinkAt(weekTime(Week2026_01, 1)), nullptr);
    log.logEvent(blinkAt(weekTime(Week2026_01, 2)), nullptr);
    log.close();
    QCOMPARE(recordsIn(Week2026_01), 2);

    MessageRecorder messages;
    log.close();
    QVERIFY(messages.messages().isEmpty());
    // Logging after close still reaches the file; there is just no API thread any more.
    log.logEvent(blinkAt(weekTime(Week2026_01, 3), 0, Blinklog::End), nullptr);
    QCOMPARE(recordsIn(Week2026_01), 3);
}

// What an orderly quit relies on: whatever is pending reaches the file when the log goes away.
void TestBlinklogWriter::destructionWritesPending()
{
    {
        Blinklog log;
        for (int i = 0; i < 5; ++i)
            log.logEvent(blinkAt(weekTime(Week2026_01, i)), nullptr);
        QCOMPARE(recordsIn(Week2026_01), -1);
    }
    QCOMPARE(recordsIn(Week2026_01), 5);
}

void TestBlinklogWriter::pendingIsInvisibleToReaders()
{
    Blinklog log;
    for (int i = 0; i < 8 + 3; ++i)
        log.logEvent(blinkAt(weekTime(Week2026_01, i)), nullptr);
    QCOMPARE(readRange(weekTime(Week2026_01), weekTime(Week2026_01 + 1)).events.size(), std::size_t(8));
    log.flush();
    QCOMPARE(readRange(weekTime(Week2026_01), weekTime(Week2026_01 + 1)).events.size(), std::size_t(11));
}

// A file-size limit (as a full disk would) stops the week file part-way through a batch. Only
// what reached the file counts as written, every batch that lost events says so once, and the
// file holds whole records only: the ones logged first, in order.
void TestBlinklogWriter::failedWritesAreReported()
{
    constexpr int Limit = 8192;
    constexpr int Fit = (Limit - 64) / 12; // 677 records
    constexpr int Batches = 100;
    MessageRecorder messages;
    {
        const FileSizeLimit limit(Limit);
        QVERIFY(limit.isActive());
        Blinklog log;
        for (int i = 0; i < Batches * 8; ++i)
            log.logEvent(blinkAt(weekTime(Week2026_01, i * 1'000'000), std::uint32_t(i)), nullptr);
    }
    QCOMPARE(QFileInfo(weekPath(Week2026_01)).size(), 64 + Fit * 12);

    const int fullBatches = Fit / 8;
    QCOMPARE(messages.count("write:  8  of  8"), fullBatches);
    QCOMPARE(messages.count(QString("write:  %1  of  8").arg(Fit % 8)), 1);
    QCOMPARE(messages.count("write:  0  of  8"), Batches - fullBatches - 1);
    QCOMPARE(messages.count("Event log: could not write"), Batches - fullBatches);
    QVERIFY(messages.contains(QString("Event log: could not write %1 of 8 events: \"File too large\"").arg(8 - Fit % 8)));
    QVERIFY(messages.contains("Event log: could not write 8 of 8 events: \"File too large\""));

    const Pass pass = readRange(weekTime(Week2026_01), weekTime(Week2026_01 + 1));
    QCOMPARE(int(pass.events.size()), Fit);
    for (int i = 0; i < Fit; ++i)
        QCOMPARE(pass.events[std::size_t(i)].data, std::uint32_t(i));
}

void TestBlinklogWriter::rangeWithoutFiles()
{
    Blinklog log;
    // Saturday of one week block up to the Tuesday three blocks later: four blocks.
    const Pass pass = readRange(weekTime(Week2026_01, 2 * Day), weekTime(Week2026_01 + 3, 5 * Day));
    QCOMPARE(pass.batchSizes, QList<int>({ 0, 0, 0, 0 }));
}

void TestBlinklogWriter::readerBatches_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<int>>("batches");

    QTest::newRow("300") << 300 << QList<int>({ 128, 128, 44 });
    QTest::newRow("256") << 256 << QList<int>({ 128, 128, 0 });
    QTest::newRow("128") << 128 << QList<int>({ 128, 0 });
    QTest::newRow("5") << 5 << QList<int>({ 5 });
}

void TestBlinklogWriter::readerBatches()
{
    QFETCH(int, records);
    QFETCH(QList<int>, batches);

    Blinklog log;
    for (int i = 0; i < records; ++i)
        log.logEvent(blinkAt(weekTime(Week2026_01, Day + i * 100'000), i), nullptr);
    log.flush();

    Blinklog::Reader reader(weekTime(Week2026_01), weekTime(Week2026_01 + 2));
    std::vector<Blinklog::Event> batch;
    int next = 0;
    for (int expected : batches) {
        reader.read(batch);
        QCOMPARE(int(batch.size()), expected);
        for (const Blinklog::Event& event : batch)
            QCOMPARE(event.data, std::uint32_t(next++));
        if (expected == 128)
            QCOMPARE(reader.position, batch.back().time); // still inside the week
    }
    QCOMPARE(next, records);
    QCOMPARE(reader.position, weekTime(Week2026_01 + 1));
    reader.read(batch); // the following week has no file
    QVERIFY(batch.empty());
    QCOMPARE(reader.position, reader.to);
}

// The reader does not filter by range: the week block that holds from is delivered whole.
void TestBlinklogWriter::readerDeliversWholeWeeks()
{
    Blinklog log;
    // Thursday 1 January 2026 .. Wednesday 7 January, one event a day.
    for (int day = 0; day < 7; ++day)
        log.logEvent(blinkAt(weekTime(Week2026_01, day * Day + 3600'000'000), day), nullptr);
    log.flush();

    const TimePoint monday = weekTime(Week2026_01, 4 * Day);
    const Pass pass = readRange(monday, monday + std::chrono::hours(1));
    QCOMPARE(pass.events.size(), std::size_t(7));
    QCOMPARE(pass.events.front().data, 0u); // Thursday, before from
}

void TestBlinklogWriter::damagedRecordsAreSkipped()
{
    Blinklog log;
    log.logEvent(blinkAt(weekTime(Week2026_01, 10 * 100'000), 1), nullptr);
    log.flush();
    {
        // Offsets of 6 048 000 and more do not fit in a week: damage.
        QFile file(weekPath(Week2026_01));
        QVERIFY(file.open(QIODevice::Append));
        const char damaged[12] = { char(0x00), char(0x49), char(0x5C), char(0x03), 9, 0, 0, 0, 0, 0, 0, 0 };
        const char maxOffset[12] = { char(0xFF), char(0xFF), char(0xFF), char(0x03), 9, 0, 0, 0, 0, 0, 0, 0 };
        file.write(damaged, 12);
        file.write(maxOffset, 12);
        file.close();
    }
    log.logEvent(blinkAt(weekTime(Week2026_01, 20 * 100'000), 2), nullptr);
    log.flush();

    Blinklog::Reader reader(weekTime(Week2026_01), weekTime(Week2026_01 + 1));
    std::vector<Blinklog::Event> batch;
    reader.read(batch);
    QCOMPARE(batch.size(), std::size_t(2));
    QCOMPARE(batch[0].data, 1u);
    QCOMPARE(batch[1].data, 2u);
    QCOMPARE(reader.position, reader.to);
}

void TestBlinklogWriter::badWeekIsSkipped()
{
    Blinklog log;
    for (int week = Week2026_01; week < Week2026_01 + 3; ++week)
        log.logEvent(blinkAt(weekTime(week, Day), week), nullptr);
    log.close();
    {
        QFile file(weekPath(Week2026_01 + 1));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(4);
        file.write("\xFF\xFF\x00\x00", 4); // a version from the future
    }
    MessageRecorder messages;
    const Pass pass = readRange(weekTime(Week2026_01), weekTime(Week2026_01 + 3));
    QCOMPARE(pass.batchSizes, QList<int>({ 1, 0, 1 }));
    QCOMPARE(pass.events[0].data, std::uint32_t(Week2026_01));
    QCOMPARE(pass.events[1].data, std::uint32_t(Week2026_01 + 2));
    QCOMPARE(messages.count("openDB failed due to invalid header."), 1);
}

void TestBlinklogWriter::roundTripOverWeeks()
{
    std::vector<Blinklog::Event> logged;
    {
        Blinklog log;
        // Every id, across the turn of the year 2020/2021 (ISO week 2020-53).
        for (int i = 0; i < 40; ++i) {
            Blinklog::Event event(1 + i % 7);
            event.time = weekTime(2660, i * 12 * 3600'000'000LL + 123'456);
            event.setBpm(10 + i * 0.25);
            event.setTargetBpm(12);
            event.setSecondsBelowTargetBPM(std::chrono::seconds(i));
            event.setConfidence(i / 40.0);
            event.setSilenModeFlag(i % 2);
            log.logEvent(event, nullptr);
            logged.push_back(event);
        }
    }
    QVERIFY(QFile::exists(dbFolder + "/2020-52.db"));
    QVERIFY(QFile::exists(dbFolder + "/2020-53.db"));
    QVERIFY(QFile::exists(dbFolder + "/2021-01.db"));

    const Pass pass = readRange(weekTime(2660), weekTime(2663));
    QCOMPARE(pass.events.size(), logged.size());
    for (std::size_t i = 0; i < logged.size(); ++i) {
        const Blinklog::Event& a = logged[i];
        const Blinklog::Event& b = pass.events[i];
        QCOMPARE(b.time, a.time - std::chrono::microseconds(23'456)); // whole 100 ms
        QCOMPARE(b.id, a.id);
        QCOMPARE(b.data, a.data);
        QCOMPARE(b.secondsBelowTargetBPM, a.secondsBelowTargetBPM);
        QCOMPARE(b.confidence, a.confidence);
        QCOMPARE(b.flags, a.flags);
    }
}

PALVENTO_TEST_GUILESS_MAIN(TestBlinklogWriter)
#include "tst_blinklog_writer.moc"
