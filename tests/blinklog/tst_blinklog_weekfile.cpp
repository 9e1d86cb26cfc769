// Week files: names, header, creation and repair, torn tails and two handles on one file.
// Registered under several time zones (TZ), since names come from local dates.
#include "blinklog/Blinklog.h"
#include "support/FileSizeLimit.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <vector>

using TimePoint = Blinklog::TimePoint;

namespace {

// Exercises week files on disk from both sides: some cases write raw bytes and let a file handle
// open them, others append through a handle and check the raw bytes. A week file is a 64-byte
// header followed by 12-byte records, and sizes and positions throughout follow from that. Every
// case works in a fresh temporary folder, reached through the static folder setting that the path
// function reads, so that setting must be in place before a path is asked for. Readers and writers
// meet only through the file, which makes flushing part of what is tested.
constexpr std::int64_t W = Blinklog::WeekMicroseconds;
constexpr int Week2026_01 = 2922; // Thursday 1 January 2026

TimePoint weekTime(int week, std::int64_t intoWeek = 0)
{
    return TimePoint(std::chrono::microseconds(week * W + intoWeek));
}

// Packing keeps the offset and drops the week, so the record must be appended to the file of the
// same week to keep its time. The data value serves as a serial number by which a test recognises
// the record later.
Blinklog::PackedEvent record(int week, std::int64_t intoWeek, std::uint32_t data)
{
    Blinklog::Event event(Blinklog::Blink);
    event.time = weekTime(week, intoWeek);
    event.setData(data);
    return event.pack();
}

// Tag and version are laid down low byte first whatever the byte order of the machine, and the
// other 56 bytes stay zero.
QByteArray header(std::uint32_t tag, std::uint32_t version)
{
    QByteArray bytes(64, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char(tag >> (8 * i));
        bytes[4 + i] = char(version >> (8 * i));
    }
    return bytes;
}

QByteArray validHeader()
{
    return header(Blinklog::FileTag, Blinklog::FileVersion);
}

// The file is closed when the helper returns, so the bytes are in place before a handle under test
// opens it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened and an empty one both give an empty array, so callers compare
// contents or size to tell that something is there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestBlinklogWeekfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt calls init and cleanup around every test function, and again for each data row, so rows
    // cannot see each other's files.
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void fileNamesAreUnique();
    void folderWithPercentSign();

    void missingFileReadOnlyCreatesNothing();
    void writerCreatesHeader();
    void creationIsAllOrNothing();
    void existingHeaders_data();
    void existingHeaders();
    void openSameWeekTwiceLogsOnce();
    void tornTailIsOverwritten();
    void twoHandlesOnOneFile();
    void readerStaysInStepAcrossTornTailRepair_data();
    void readerStaysInStepAcrossTornTailRepair();
    void twoWritersTakeTurns();
    void readOnlyFileIsStillReadable();

private:
    // Looks up the folder setting at each call, so a path taken before the setting changes still
    // points to the old folder.
    QString pathOf(int week) const { return QString::fromUtf8(Blinklog::BlinklogFile::filepathForWeek(week)); }

    // Held by pointer so that each case can replace it. Destroying the object deletes the folder
    // and what is in it.
    std::unique_ptr<QTemporaryDir> dir;
};

// The zone this run was registered for really is in force (names come from local dates).
void TestBlinklogWeekfile::initTestCase()
{
    const QByteArray expected = qgetenv("PALVENTO_EXPECT_UTC_OFFSET");
    QVERIFY2(!expected.isEmpty(), "register this test with a TZ and its offset on 1 January 2026");
    // Week 2922 times 604 800 s is 1 767 225 600, midnight UTC on 1 January 2026. The 64-bit cast
    // keeps the product from overflowing should a much later week be used.
    const QDateTime newYear = QDateTime::fromSecsSinceEpoch(std::int64_t(Week2026_01) * 604'800);
    // An unknown zone name can silently fall back to UTC, and the name tests would then pass
    // without testing the zone. Comparing the offset exposes that.
    QCOMPARE(newYear.offsetFromUtc(), expected.toInt());
}

void TestBlinklogWeekfile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The setting is static and outlives the case, so it has to be pointed to the new folder each
    // time.
    Blinklog::__dbdir = dir->path().toUtf8();
}

void TestBlinklogWeekfile::cleanup()
{
    dir.reset();
}

void TestBlinklogWeekfile::fileNames_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("name");

    // Blocks start on Thursday at 00:00 UTC, and an ISO week belongs to the year of its Thursday.
    // The local date at that moment is Wednesday or Thursday, both in the same ISO week, so one
    // set of names holds for every zone.
    QTest::newRow("2026-01") << 2922 << "2026-01.db";
    QTest::newRow("2025-01") << 2870 << "2025-01.db";
    QTest::newRow("2024-52") << 2869 << "2024-52.db";
    // The year 2020 has 53 Thursdays, the last on 31 December, so block 2661 is week 53 and the
    // next block, starting on 7 January 2021, is week 01.
    QTest::newRow("2020-53") << 2661 << "2020-53.db";
    QTest::newRow("2021-01 after 2020-53") << 2662 << "2021-01.db";
    QTest::newRow("epoch week") << 0 << "1970-01.db";
    QTest::newRow("before the epoch") << -1 << "1969-52.db";
    QTest::newRow("1970-53") << 52 << "1970-53.db";
    // Block -261 starts on 31 December 1964. Negative blocks need the same year and week rules as
    // positive ones.
    QTest::newRow("1964-53 before the epoch") << -261 << "1964-53.db";
    QTest::newRow("1965-01 after 1964-53") << -260 << "1965-01.db";
    QTest::newRow("1869-52, local mean time") << -5218 << "1869-52.db";
    QTest::newRow("2015-53") << 2400 << "2015-53.db";
    QTest::newRow("2015-01") << 2348 << "2015-01.db";
    QTest::newRow("mid-year 2026-27") << 2948 << "2026-27.db";
}

void TestBlinklogWeekfile::fileNames()
{
    QFETCH(int, week);
    QFETCH(QString, name);

    QCOMPARE(pathOf(week), dir->path() + "/" + name);
}

void TestBlinklogWeekfile::fileNamesAreUnique()
{
    QSet<QString> names;
    // The set swallows duplicates, so two weeks sharing a name would leave fewer than 3200 + 60 =
    // 3260 entries. Sharing a file would mix their events beyond repair, as the records do not
    // hold their week.
    for (int week = -60; week < 3200; ++week)
        names.insert(pathOf(week));
    QCOMPARE(names.size(), 3260);
}

void TestBlinklogWeekfile::folderWithPercentSign()
{
    // "%1" and "%2" are place markers for QString::arg. A path built by filling markers after the
    // folder was inserted would replace these parts of the folder's own name.
    const QString folder = dir->path() + "/%2 data %1";
    Blinklog::__dbdir = folder.toUtf8();
    QCOMPARE(pathOf(Week2026_01), folder + "/2026-01.db");
}

void TestBlinklogWeekfile::missingFileReadOnlyCreatesNothing()
{
    Blinklog::BlinklogFile file;
    // The second argument asks for read-only access, under which a missing week is a plain failure
    // and must leave no file behind.
    QVERIFY(!file.open(weekTime(Week2026_01), true));
    QVERIFY(!file.handle);
    QCOMPARE(file.week, 0);
    QVERIFY(QDir(dir->path()).isEmpty());
    Blinklog::PackedEvent buffer[4];
    // A handle that failed to open can still be called: read gives 0 records and append reports
    // failure.
    QCOMPARE(file.read(buffer, 4), 0);
    QVERIFY(!file.append(record(Week2026_01, 0, 1)));
}

void TestBlinklogWeekfile::writerCreatesHeader()
{
    MessageRecorder messages;
    Blinklog::BlinklogFile file;
    // The time is 5 us into the week, to show that open picks the block holding the time and that
    // baseTime is its start, not the time passed in.
    QVERIFY(file.open(weekTime(Week2026_01, 5), false));
    QCOMPARE(file.week, Week2026_01);
    QCOMPARE(file.baseTime(), weekTime(Week2026_01));
    QCOMPARE(messages.count("createDB file = "), 1);

    // Read while the writer is still open, so the header must have reached the file by the time
    // open returns, not at the first flush or close.
    const QByteArray bytes = readFile(pathOf(Week2026_01));
    QCOMPARE(bytes.size(), 64);
    // The first four bytes spell "BLNK"; the next four are version 10906, or 0x2A9A, low byte
    // first.
    QCOMPARE(bytes.left(8).toHex(' '), QByteArray("42 4c 4e 4b 9a 2a 00 00"));
    QCOMPARE(bytes.mid(8), QByteArray(56, '\0'));

    file.close();
    QVERIFY(!file.handle);
    QCOMPARE(file.week, 0);
}

// A new week file appears whole or not at all: with room for only part of the header (a
// file-size limit standing in for a full disk, or a kill in mid-write) neither a week file nor
// a temporary file is left, and the next try with room makes a valid one.
void TestBlinklogWeekfile::creationIsAllOrNothing()
{
    // Hidden and system entries are listed too, so a leftover temporary file with a leading dot
    // would not go unnoticed.
    const auto folderContents = [this] {
        return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    {
        // 30 bytes is less than the 64-byte header, so the write breaks off part-way. The limit is
        // confined to this block because the second attempt needs room.
        const FileSizeLimit limit(30);
        QVERIFY(limit.isActive());
        MessageRecorder messages;
        Blinklog::BlinklogFile file;
        QVERIFY(!file.open(weekTime(Week2026_01), false));
        QVERIFY(!file.handle);
        QCOMPARE(messages.count("createDB failed writing header."), 1);
    }
    QCOMPARE(folderContents(), QStringList());

    Blinklog::BlinklogFile file;
    QVERIFY(file.open(weekTime(Week2026_01), false));
    QCOMPARE(readFile(pathOf(Week2026_01)), validHeader());
    QCOMPARE(folderContents(), QStringList { "2026-01.db" });
}

// What open makes of a file that is already there, for a reader and for the writer.
void TestBlinklogWeekfile::existingHeaders_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("readerOpens");
    QTest::addColumn<bool>("writerOpens");
    QTest::addColumn<QByteArray>("afterWriter"); // empty: left exactly as it was
    QTest::addColumn<QString>("message");

    // Filler the size of two records. Open judges the header alone, so their contents do not
    // matter here.
    const QByteArray records = QByteArray(24, '\x01');
    QTest::newRow("version 10906") << validHeader() + records << true << true << QByteArray() << "";
    // An older version is accepted by both sides, and the writer leaves its header as it is
    // instead of raising the version.
    QTest::newRow("older version 10000") << header(Blinklog::FileTag, 10000) << true << true << QByteArray() << "";
    QTest::newRow("version 10907") << header(Blinklog::FileTag, 10907) + records << false << false << QByteArray()
                                   << "openDB failed due to invalid header. tag =  1263422530  version =  10907";
    QTest::newRow("wrong tag") << header(0x12345678, 10906) + records << false << false << QByteArray()
                               << "openDB failed due to invalid header. tag =  305419896  version =  10906";
    // A header cut short while the file was created: readers skip it, the writer repairs it.
    QTest::newRow("empty file") << QByteArray() << false << true << validHeader()
                                << "openDB failed reading header.";
    QTest::newRow("40 bytes of a header") << validHeader().left(40) << false << true << validHeader()
                                          << "openDB failed reading header.";
    // Two bytes that match the start of the tag are enough to treat the file as a header cut
    // short, which the writer may replace.
    QTest::newRow("2 bytes of a tag") << QByteArray("BL") << false << true << validHeader()
                                      << "openDB failed reading header.";
    // Short, but not ours: nobody touches it.
    QTest::newRow("40 foreign bytes") << QByteArray(40, 'x') << false << false << QByteArray()
                                      << "openDB failed reading header.";
    // Ten bytes already hold the whole tag and version, so the newer version can be recognised
    // although the header is short. Repairing it would overwrite a file of a newer format.
    QTest::newRow("short, newer version") << header(Blinklog::FileTag, 20000).left(10) << false << false
                                          << QByteArray() << "openDB failed reading header.";
}

void TestBlinklogWeekfile::existingHeaders()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, readerOpens);
    QFETCH(bool, writerOpens);
    QFETCH(QByteArray, afterWriter);
    QFETCH(QString, message);

    const QString path = pathOf(Week2026_01);
    writeFile(path, contents);

    MessageRecorder messages;
    {
        Blinklog::BlinklogFile reader;
        QCOMPARE(reader.open(weekTime(Week2026_01), true), readerOpens);
        QCOMPARE(reader.handle != nullptr, readerOpens);
        QCOMPARE(reader.week, readerOpens ? Week2026_01 : 0);
    }
    // A reader must leave the bytes alone even when it finds a damaged header. This is checked
    // before the writer gets its turn.
    QCOMPARE(readFile(path), contents);
    // Counted before the writer opens the file, so the one message is the reader's own.
    if (!message.isEmpty())
        QCOMPARE(messages.count(message), 1);

    Blinklog::BlinklogFile writer;
    QCOMPARE(writer.open(weekTime(Week2026_01), false), writerOpens);
    QCOMPARE(writer.handle != nullptr, writerOpens);
    writer.close();
    QCOMPARE(readFile(path), afterWriter.isEmpty() ? contents : afterWriter);

    if (writerOpens) {
        // The week goes on: a record lands right after the header and the file stays valid.
        QVERIFY(writer.open(weekTime(Week2026_01), false));
        QVERIFY(writer.append(record(Week2026_01, 1000, 7)));
        writer.close();
        const QByteArray bytes = readFile(path);
        // A file with two records grows from 88 to 100 bytes, while a 40-byte stub is first
        // repaired to 64 and then grows to 76.
        QCOMPARE(bytes.size(), qMax(contents.size(), 64) + 12);
        QCOMPARE(bytes.left(4), QByteArray("BLNK"));
    }
}

void TestBlinklogWeekfile::openSameWeekTwiceLogsOnce()
{
    MessageRecorder messages;
    Blinklog::BlinklogFile file;
    QVERIFY(file.open(weekTime(Week2026_01, 10), false));
    // W - 1 is the last microsecond of the same week, so the open file is kept and nothing is
    // logged. The next microsecond would belong to another file.
    QVERIFY(file.open(weekTime(Week2026_01, W - 1), false));
    QCOMPARE(messages.count("dbOpen: ro = "), 1);
    // Opening another week on a handle in use switches it over without an explicit close.
    QVERIFY(file.open(weekTime(Week2026_01 + 1), false));
    QCOMPARE(messages.count("dbOpen: ro = "), 2);
    QCOMPARE(file.week, Week2026_01 + 1);
}

void TestBlinklogWeekfile::tornTailIsOverwritten()
{
    const QString path = pathOf(Week2026_01);
    QByteArray contents = validHeader();
    for (int i = 0; i < 5; ++i) {
        const Blinklog::PackedEvent r = record(Week2026_01, i * 100'000, i);
        contents.append(reinterpret_cast<const char*>(r.bytes), 12);
    }
    // The file is now 64 + 5 * 12 + 7 = 131 bytes long. The last whole record ends at 124, which
    // is where the next one must go.
    contents.append("torn!!!", 7);
    writeFile(path, contents);

    MessageRecorder messages;
    Blinklog::BlinklogFile file;
    QVERIFY(file.open(weekTime(Week2026_01), false));
    const Blinklog::PackedEvent sixth = record(Week2026_01, 5'000'000, 0xCAFE);
    QVERIFY(file.append(sixth));
    file.flush();
    QVERIFY(messages.contains("Unexpected filesize, adjusting write position: 124"));
    QVERIFY(messages.contains("HeaderSize: 64  PEventSize:  12"));

    const QByteArray bytes = readFile(path);
    // 124 + 12 = 136. The new record is longer than the 7 torn bytes and covers them completely;
    // appending at the raw end would give 143 and put every later record out of step.
    QCOMPARE(bytes.size(), 136);
    QCOMPARE(bytes.mid(124), QByteArray(reinterpret_cast<const char*>(sixth.bytes), 12));

    // The next append finds whole records and says nothing.
    messages.clear();
    QVERIFY(file.append(record(Week2026_01, 6'000'000, 1)));
    QCOMPARE(messages.count("Unexpected filesize"), 0);
}

void TestBlinklogWeekfile::twoHandlesOnOneFile()
{
    Blinklog::BlinklogFile writer;
    Blinklog::BlinklogFile reader;
    QVERIFY(writer.open(weekTime(Week2026_01), false));
    QVERIFY(reader.open(weekTime(Week2026_01), true));

    Blinklog::PackedEvent buffer[8];
    // The reader could open at all because the header was already on disk. This read takes it to
    // the end of the file before any record exists.
    QCOMPARE(reader.read(buffer, 8), 0);

    // Appended but not flushed: still in the writer's buffers.
    QVERIFY(writer.append(record(Week2026_01, 100'000, 1)));
    QCOMPARE(reader.read(buffer, 8), 0);
    writer.flush();
    QCOMPARE(reader.read(buffer, 8), 1);
    QCOMPARE(buffer[0].data(), 1u);

    // The reader met the end of the file before; later records still reach it.
    QVERIFY(writer.append(record(Week2026_01, 200'000, 2)));
    QVERIFY(writer.append(record(Week2026_01, 300'000, 3)));
    writer.flush();
    QCOMPARE(reader.read(buffer, 8), 2);
    QCOMPARE(buffer[0].data(), 2u);
    QCOMPARE(buffer[1].data(), 3u);
    // Records already delivered are not given again; the handle keeps its place between reads.
    QCOMPARE(reader.read(buffer, 8), 0);
}

// A reader that has met a torn tail (the head of a record cut short by a crash) and the writer
// that overwrites it: the reader gets the new record whole, whether it stood at the end of the
// file or still had whole records before the tail.
void TestBlinklogWeekfile::readerStaysInStepAcrossTornTailRepair_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("firstRead");

    // One record and room for 8: the first read runs into the torn tail.
    QTest::newRow("reader at the end") << 1 << 8;
    // 128 of the 200 records are read first, so 72 whole ones still lie between the reader and the
    // tail when it is overwritten.
    QTest::newRow("reader mid-file") << 200 << 128;
}

void TestBlinklogWeekfile::readerStaysInStepAcrossTornTailRepair()
{
    QFETCH(int, records);
    QFETCH(int, firstRead);

    const QString path = pathOf(Week2026_01);
    QByteArray contents = validHeader();
    for (int i = 1; i <= records; ++i) {
        const Blinklog::PackedEvent r = record(Week2026_01, i * 100'000, std::uint32_t(i));
        contents.append(reinterpret_cast<const char*>(r.bytes), 12);
    }
    const Blinklog::PackedEvent lost = record(Week2026_01, 1'000'000'000, 0xDEAD);
    // Only 7 of the 12 bytes are written: the offset, the id and the first three bytes of data.
    contents.append(reinterpret_cast<const char*>(lost.bytes), 7);
    writeFile(path, contents);

    Blinklog::BlinklogFile reader;
    QVERIFY(reader.open(weekTime(Week2026_01), true));
    std::vector<Blinklog::PackedEvent> buffer(256);
    // The torn bytes must not count as a record, so with one record on file the read gives 1
    // although more bytes follow.
    QCOMPARE(reader.read(buffer.data(), firstRead), qMin(records, firstRead));

    Blinklog::BlinklogFile writer;
    QVERIFY(writer.open(weekTime(Week2026_01), false));
    const std::uint32_t repaired = std::uint32_t(records + 1);
    // Time and data both derive from the same number, so the offset in 100 ms steps equals the
    // data value and both ends of the record can be checked.
    QVERIFY(writer.append(record(Week2026_01, repaired * 100'000, repaired)));
    writer.flush();

    // With 200 records, 201 - 128 = 73 are left, the new one included; with one record, 2 - 1 = 1.
    const int rest = records + 1 - qMin(records, firstRead);
    QCOMPARE(reader.read(buffer.data(), 256), rest);
    const Blinklog::PackedEvent& last = buffer[std::size_t(rest - 1)];
    QCOMPARE(last.data(), repaired);
    // The offset lies in the bytes the torn head occupied. A reader still holding those old bytes
    // would report 10000, the offset of the lost record.
    QCOMPARE(last.offset(), repaired);
    QCOMPARE(reader.read(buffer.data(), 256), 0);
}

// Each append lands after the last whole record, whichever handle wrote that one.
void TestBlinklogWeekfile::twoWritersTakeTurns()
{
    Blinklog::BlinklogFile first;
    Blinklog::BlinklogFile second;
    QVERIFY(first.open(weekTime(Week2026_01), false));
    QVERIFY(second.open(weekTime(Week2026_01), false));
    // Covers a change of writer as well as the same writer twice in a row. After a change, the
    // position a handle reached with its own last append is out of date.
    const std::uint32_t order[] = { 1, 2, 2, 1, 1, 2 };
    std::uint32_t n = 0;
    for (std::uint32_t writer : order) {
        Blinklog::BlinklogFile& file = writer == 1 ? first : second;
        QVERIFY(file.append(record(Week2026_01, n * 100'000, n)));
        // Flushing after each append puts the record in the file, where the other handle has to
        // find it before choosing its own position.
        file.flush();
        ++n;
    }
    const QByteArray bytes = readFile(pathOf(Week2026_01));
    QCOMPARE(bytes.size(), 64 + 6 * 12);
    // Byte 4 of a record is the low byte of data. The numbers 0 to 5 fit in it, so this one byte
    // proves order and completeness.
    for (std::uint32_t i = 0; i < n; ++i)
        QCOMPARE(std::uint8_t(bytes[64 + 12 * i + 4]), std::uint8_t(i));
}

void TestBlinklogWeekfile::readOnlyFileIsStillReadable()
{
    // The super-user can write the file despite its permissions, so the writer's open would
    // succeed and the case would prove nothing.
    if (geteuid() == 0)
        QSKIP("file permissions do not bind the super-user");
    const QString path = pathOf(Week2026_01);
    const Blinklog::PackedEvent r = record(Week2026_01, 100'000, 42);
    writeFile(path, validHeader() + QByteArray(reinterpret_cast<const char*>(r.bytes), 12));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));

    Blinklog::BlinklogFile reader;
    // Reading must not ask for write access, or a write-protected week could not be shown at all.
    QVERIFY(reader.open(weekTime(Week2026_01), true));
    Blinklog::PackedEvent buffer[2];
    QCOMPARE(reader.read(buffer, 2), 1);
    QCOMPARE(buffer[0].data(), 42u);

    // The writer cannot write it, and must not wipe it trying to create it afresh.
    Blinklog::BlinklogFile writer;
    QVERIFY(!writer.open(weekTime(Week2026_01), false));
    // 64 + 12 = 76: header and record have both survived the writer's failed attempt.
    QCOMPARE(readFile(path).size(), 76);
}

PALVENTO_TEST_GUILESS_MAIN(TestBlinklogWeekfile)
#include "tst_blinklog_weekfile.moc"
