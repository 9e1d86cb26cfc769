#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

struct EyeTrackerFrame;
class BlinklogHttpclient;

// The process's one event log. Events are collected in memory, written to the week files in
// batches of eight (and at once for a session's END, on flush and on close) and handed to the
// event API client as they arrive. Blinklog::Reader reads a time range back, week by week.
//
// On disk: one file per week block (Thursday 00:00 UTC up to the next Thursday), in the "db"
// folder of the application-data folder, named after the ISO week of the block's Thursday. Each
// file is a 64-byte header ("BLNK", version) followed by 12-byte little-endian records.
class Blinklog : public QObject
{
    Q_OBJECT

public:
    // Wall-clock time in microseconds since the Unix epoch.
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    static constexpr std::int64_t WeekMicroseconds = 604'800'000'000;
    static constexpr int HeaderSize = 64;
    static constexpr int PackedEventSize = 12;
    static constexpr std::uint32_t FileTag = 0x4B4E4C42; // "BLNK" read as little-endian
    static constexpr std::uint32_t FileVersion = 10906;
    static constexpr std::uint32_t FirstUnreadableVersion = 10907;
    // Largest offset inside a week, in units of 100 ms.
    static constexpr std::uint32_t MaxWeekOffset = 6'047'999;

    // Unscoped on purpose: ids are plain ints in records and files, so the names compare and
    // convert without casts (Blinklog::EventId::Blink or Blinklog::Blink).
    enum EventId : int {
        Start = 1,
        End = 2,
        Blink = 3,
        Alert = 4,
        Bpm = 5,
        Break = 6,
        BpmSample = 7, // five-second blink-rate sample
    };

    // The 12-byte stored form of an event, kept as bytes so the layout is little-endian on any
    // host: bytes 0-3 offset in the week (100 ms units, bits 0-23) and id (bits 24-31), bytes
    // 4-7 data, 8-9 seconds below target, 10 confidence, 11 flags.
    struct PackedEvent
    {
        unsigned char bytes[PackedEventSize];

        std::uint32_t timeAndId() const { return readU32(0); }
        std::uint32_t offset() const { return timeAndId() & 0xFFFFFFu; }
        std::uint32_t data() const { return readU32(4); }
        std::uint16_t secondsBelowTargetBPM() const
        {
            return static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
        }
        std::uint8_t confidence() const { return bytes[10]; }
        std::uint8_t flags() const { return bytes[11]; }

    private:
        std::uint32_t readU32(int at) const
        {
            return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8
                | std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
        }
    };

    // One logged event. The meaning of the two 16-bit halves of data depends on the id (rates
    // are stored in hundredths of blinks per minute).
    struct Event
    {
        TimePoint time;
        std::int32_t id = 0;
        std::uint32_t data = 0;
        std::uint16_t secondsBelowTargetBPM = 0;
        std::uint8_t confidence = 0; // 0..255
        std::uint8_t flags = 0;      // bit 0: silent

        // Stamps the current wall-clock time.
        explicit Event(int eventId);
        // Rebuilds a stored record of the week that starts at base.
        Event(const PackedEvent& record, TimePoint base);

        PackedEvent pack() const;
        // "START" .. "BREAK"; a null string for the rate sample (7) and unknown ids.
        QString idName() const;

        void setData(std::uint32_t value);
        void setBpm(double bpm);       // low half
        void setTargetBpm(double bpm); // high half
        void setBlinkduration(std::chrono::milliseconds duration); // high half
        void setSessionTimeout(std::chrono::seconds timeout);      // low half
        void setSecondsBelowTargetBPM(std::chrono::seconds value);
        void setConfidence(double value);
        void setSilenModeFlag(bool silent);
    };

    // Handle to one open week file. All file operations of all handles in the process are
    // serialised by __iosync, so the writer and readers never interleave their stdio calls.
    class BlinklogFile
    {
    public:
        std::int32_t week = 0;         // week index of the open file; 0 when none is open
        QByteArray path;               // the open file's path as opened (the data folder may change)
        std::FILE* handle = nullptr;   // the open file; null when none

        static std::recursive_mutex __iosync;

        BlinklogFile() = default;
        ~BlinklogFile();
        BlinklogFile(const BlinklogFile&) = delete;
        BlinklogFile& operator=(const BlinklogFile&) = delete;

        // Makes the file of t's week the open one. A writer (readOnly false) creates a missing
        // file, header and all in one step; a reader never creates or changes anything.
        bool open(TimePoint t, bool readOnly);
        // Appends one record to the stream's buffer; false when writing failed already.
        bool append(const PackedEvent& record);
        // Reads up to count whole records from the current position; returns how many.
        int read(PackedEvent* records, int count);
        void close();
        // Writes the buffered records out and returns how many of those appended since the
        // last flush are in the file: all of them, unless a write failed (disk full, file-size
        // limit); the file is then cut back to its last whole record and writeError() says why.
        int flush();
        // Why the last failed write failed.
        QString writeError() const;

        TimePoint baseTime() const;
        static QByteArray filepathForWeek(std::int32_t weekIndex);
        static std::int32_t weekOf(TimePoint t);
        static TimePoint weekStart(std::int32_t weekIndex);

    private:
        static bool createWithHeader(const QByteArray& path);
        static bool createInPlace(const QByteArray& path);
        bool repairShortHeader(const QByteArray& path);
        // Seeks to the end of the last whole record; returns that offset, or -1.
        std::int64_t seekAppendPosition();
        // After a failed write: cuts a record that reached the file only in part and stands at
        // the new end; returns that end, or -1.
        std::int64_t cutToWholeRecords();
        void forgetEnd() { knownEnd = -1; }
        // The end of the last whole record in a file of size bytes (at least the header).
        static std::int64_t endOfWholeRecords(std::int64_t size)
        {
            return HeaderSize + ((size - HeaderSize) / PackedEventSize) * PackedEventSize;
        }

        // The records appended since the last flush, where the first of them starts, and the
        // error of a write among them that failed (0: none failed).
        int unflushed = 0;
        std::int64_t unflushedStart = -1;
        int failedWriteError = 0;
        int lastWriteError = 0;

        // Where this handle's last append ended, and the process-wide append count right
        // after it. While no other handle has appended since, the stream still stands at the
        // end of the file and the next append skips the seek (which costs the stdio stream a
        // size query and a block read).
        std::int64_t knownEnd = -1;
        std::uint64_t knownAppendCount = 0;
        static std::uint64_t appendCount; // guarded by __iosync
    };

    // Reads the events of a range back, one batch per call. Each visited week is delivered
    // whole (so the first and last batches may hold events outside the range), in file order.
    // Usage: Reader r(from, to); std::vector<Event> batch;
    //        while (r.position < r.to) { r.read(batch); ...handle batch... }
    class Reader
    {
    public:
        static constexpr int BatchSize = 128;

        TimePoint position; // where the next read continues; never decreases
        TimePoint from;
        TimePoint to;

        Reader(TimePoint rangeFrom, TimePoint rangeTo);
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // Replaces out with the next batch; an empty batch is normal (a week without a file).
        void read(std::vector<Event>& out);

    private:
        BlinklogFile weekFile;
        std::unique_ptr<PackedEvent[]> buffer;
    };

    // Absolute path of the week-file folder (UTF-8); set by the constructor.
    static QByteArray __dbdir;
    // Points every week file at folder (made absolute, not created), for readers in a process
    // that has no writer; the writer's constructor sets its own folder.
    static void setDbDir(const QString& folder);

    Blinklog();
    ~Blinklog() override;

    // Records one event. frame may be null; it is passed on to the API client, which ignores it.
    void logEvent(const Event& event, EyeTrackerFrame* frame);
    void writePendingRecords();
    void flush();
    // Stops the API thread (unsent events are dropped), then writes what is pending.
    void close();

    // Path of the request log, fixed when the log was built (beside the "db" folder).
    QString apiLogfileLocation() const { return requestLogPath; }

private:
    BlinklogFile weekFile;
    std::vector<Event> pending;
    std::recursive_mutex mutex;
    std::unique_ptr<BlinklogHttpclient> httpclient;
    QString requestLogPath;
};
