#include "blinklog/Blinklog.h"

#include "app/Util.h"
#include "blinklog/BlinklogHttpclient.h"
#include "platform/ExclusiveMove.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <utility>

QByteArray Blinklog::__dbdir;
std::recursive_mutex Blinklog::BlinklogFile::__iosync;
std::uint64_t Blinklog::BlinklogFile::appendCount = 0;

namespace {

using std::uint16_t;
using std::uint32_t;
using std::uint8_t;

void writeU32(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

uint32_t readU32(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Rate in hundredths, capped at 100 per minute. Negative and NaN rates store 0 (converting a
// negative double to an unsigned type would be undefined).
uint16_t rateHundredths(double bpm)
{
    if (std::isnan(bpm) || bpm <= 0.0)
        return 0;
    return static_cast<uint16_t>(std::min(bpm, 100.0) * 100.0);
}

uint16_t clampTo16(std::int64_t value)
{
    return static_cast<uint16_t>(std::clamp<std::int64_t>(value, 0, 0xFFFF));
}

void setLowHalf(uint32_t& data, uint16_t value)
{
    data = (data & 0xFFFF0000u) | value;
}

void setHighHalf(uint32_t& data, uint16_t value)
{
    data = (data & 0x0000FFFFu) | (uint32_t(value) << 16);
}

std::int64_t microsOf(Blinklog::TimePoint t)
{
    return t.time_since_epoch().count();
}

// Floor division, so times before the epoch land in the week that contains them.
std::int64_t floorWeek(std::int64_t micros)
{
    std::int64_t week = micros / Blinklog::WeekMicroseconds;
    if (micros % Blinklog::WeekMicroseconds < 0)
        --week;
    return week;
}

QByteArray fileHeader()
{
    QByteArray header(Blinklog::HeaderSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(header.data());
    writeU32(bytes, Blinklog::FileTag);
    writeU32(bytes + 4, Blinklog::FileVersion);
    return header;
}

// A header cut short while the file was being created (crash, full disk): every byte that is
// there agrees with a header this log could have written. Anything else is somebody's file.
bool isTornHeader(const unsigned char* bytes, std::size_t size)
{
    unsigned char tag[4];
    writeU32(tag, Blinklog::FileTag);
    if (std::memcmp(bytes, tag, std::min<std::size_t>(size, 4)) != 0)
        return false;
    if (size >= 8 && readU32(bytes + 4) >= Blinklog::FirstUnreadableVersion)
        return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Event

Blinklog::Event::Event(int eventId)
    : time(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()))
    , id(eventId)
{
}

Blinklog::Event::Event(const PackedEvent& record, TimePoint base)
    : time(base + std::chrono::microseconds(std::int64_t(record.offset()) * 100'000))
    , id(static_cast<std::int32_t>(record.timeAndId() >> 24))
    , data(record.data())
    , secondsBelowTargetBPM(record.secondsBelowTargetBPM())
    , confidence(record.confidence())
    , flags(record.flags())
{
}

Blinklog::PackedEvent Blinklog::Event::pack() const
{
    const std::int64_t micros = microsOf(time);
    const std::int64_t inWeek = micros - floorWeek(micros) * WeekMicroseconds;
    const auto offset = static_cast<uint32_t>(inWeek / 100'000);

    PackedEvent record {};
    writeU32(record.bytes, offset | (uint32_t(id) & 0xFFu) << 24);
    writeU32(record.bytes + 4, data);
    record.bytes[8] = static_cast<unsigned char>(secondsBelowTargetBPM);
    record.bytes[9] = static_cast<unsigned char>(secondsBelowTargetBPM >> 8);
    record.bytes[10] = confidence;
    record.bytes[11] = flags;
    return record;
}

QString Blinklog::Event::idName() const
{
    switch (id) {
    case Start: return QStringLiteral("START");
    case End: return QStringLiteral("END");
    case Blink: return QStringLiteral("BLINK");
    case Alert: return QStringLiteral("ALERT");
    case Bpm: return QStringLiteral("BPM");
    case Break: return QStringLiteral("BREAK");
    default: return QString();
    }
}

void Blinklog::Event::setData(uint32_t value)
{
    data = value;
}

void Blinklog::Event::setBpm(double bpm)
{
    setLowHalf(data, rateHundredths(bpm));
}

void Blinklog::Event::setTargetBpm(double bpm)
{
    setHighHalf(data, rateHundredths(bpm));
}

void Blinklog::Event::setBlinkduration(std::chrono::milliseconds duration)
{
    setHighHalf(data, clampTo16(duration.count()));
}

void Blinklog::Event::setSessionTimeout(std::chrono::seconds timeout)
{
    setLowHalf(data, clampTo16(timeout.count()));
}

void Blinklog::Event::setSecondsBelowTargetBPM(std::chrono::seconds value)
{
    secondsBelowTargetBPM = clampTo16(value.count());
}

void Blinklog::Event::setConfidence(double value)
{
    if (std::isnan(value) || value < 0.0) {
        confidence = 0;
        return;
    }
    confidence = static_cast<uint8_t>(std::min(value, 1.0) * 255.0 + 0.5);
}

void Blinklog::Event::setSilenModeFlag(bool silent)
{
    flags = static_cast<uint8_t>(silent ? (flags | 1u) : (flags & ~1u));
}

// ---------------------------------------------------------------------------------------------
// BlinklogFile

Blinklog::BlinklogFile::~BlinklogFile()
{
    close();
}

std::int32_t Blinklog::BlinklogFile::weekOf(TimePoint t)
{
    return static_cast<std::int32_t>(floorWeek(microsOf(t)));
}

Blinklog::TimePoint Blinklog::BlinklogFile::weekStart(std::int32_t weekIndex)
{
    return TimePoint(std::chrono::microseconds(std::int64_t(weekIndex) * WeekMicroseconds));
}

Blinklog::TimePoint Blinklog::BlinklogFile::baseTime() const
{
    return weekStart(week);
}

QByteArray Blinklog::BlinklogFile::filepathForWeek(std::int32_t weekIndex)
{
    // The block's first instant as a local date: the Thursday at or east of UTC, the Wednesday
    // before it west of UTC. Both lie in the same ISO week, so every zone gets the same name.
    const QDate date = QDateTime::fromSecsSinceEpoch(std::int64_t(weekIndex) * 604'800).date();
    int isoYear = 0;
    const int isoWeek = date.weekNumber(&isoYear);
    // One multi-argument pass, so a '%' in the folder's path is never taken for a placeholder.
    return QStringLiteral("%1/%2-%3.db")
        .arg(QString::fromUtf8(Blinklog::__dbdir), QString::number(isoYear),
             QStringLiteral("%1").arg(isoWeek, 2, 10, QLatin1Char('0')))
        .toUtf8();
}

bool Blinklog::BlinklogFile::open(TimePoint t, bool readOnly)
{
    std::lock_guard lock(__iosync);
    const std::int32_t w = weekOf(t);
    if (handle && week == w)
        return true;

    close();
    const QByteArray path = filepathForWeek(w);
    qDebug() << "dbOpen: ro = " << readOnly << " file = " << path;

    // A reader opens read-only, so a week file it may read but not write is still reported.
    handle = std::fopen(path.constData(), readOnly ? "rb" : "rb+");
    if (handle && readOnly) {
        // No read-ahead for readers: bytes buffered past the last whole record (a torn tail)
        // would go stale once the writer overwrites them, and a later read would deliver a
        // record made of old and new bytes. Each read takes 128 records in one call anyway.
        std::setvbuf(handle, nullptr, _IONBF, 0);
    }
    if (!handle) {
        if (readOnly)
            return false;
        qInfo() << "createDB file = \"" << path << "\"";
        if (!createWithHeader(path))
            return false;
        handle = std::fopen(path.constData(), "rb+");
        if (!handle) {
            qInfo() << "createDB failed. file = \"" << path << "\"";
            return false;
        }
    }

    week = w;
    this->path = path;
    unsigned char header[HeaderSize];
    std::fseek(handle, 0, SEEK_SET);
    const std::size_t got = std::fread(header, 1, HeaderSize, handle);
    if (got < std::size_t(HeaderSize)) {
        // A header cut short during creation would otherwise block this week for good.
        if (!readOnly && isTornHeader(header, got) && repairShortHeader(path))
            return true;
        close();
        qInfo() << "openDB failed reading header. file = \"" << path << "\"";
        return false;
    }

    const uint32_t tag = readU32(header);
    const uint32_t version = readU32(header + 4);
    if (tag != FileTag || version >= FirstUnreadableVersion) {
        close();
        qInfo() << "openDB failed due to invalid header. tag = " << tag << " version = " << version
                << " file = \"" << path << "\"";
        return false;
    }
    return true;
}

bool Blinklog::BlinklogFile::createWithHeader(const QByteArray& path)
{
    // The header is written under a temporary name beside the week file and the finished file
    // is moved into place: a kill or a full disk can never leave an empty or half-made week
    // file, and a week file that appeared in the meantime is kept, never replaced.
    const qsizetype slash = path.lastIndexOf('/');
    QTemporaryFile temporary(QString::fromUtf8(path.left(slash + 1) + '.' + path.mid(slash + 1) + ".XXXXXX"));
    if (!temporary.open()) {
        qInfo() << "createDB failed. file = \"" << path << "\"";
        return false;
    }
    const QByteArray header = fileHeader();
    if (temporary.write(header) != HeaderSize || !temporary.flush()) {
        qInfo() << "createDB failed writing header. file = \"" << path << "\"";
        return false;
    }
    temporary.close();

    QString error;
    switch (ExclusiveMove::move(QFile::encodeName(temporary.fileName()), path, &error)) {
    case ExclusiveMove::Result::Moved:
        temporary.setAutoRemove(false);
        return true;
    case ExclusiveMove::Result::TargetExists:
        return true; // another writer made the week's file first; it is the week's file
    case ExclusiveMove::Result::NotSupported:
        return createInPlace(path);
    case ExclusiveMove::Result::Failed:
        break;
    }
    qInfo() << "createDB failed. file = \"" << path << "\"" << error;
    return false;
}

bool Blinklog::BlinklogFile::createInPlace(const QByteArray& path)
{
    // A file system that can neither rename without replacing nor link: the file is made
    // under its own name. "x": create only, so an existing week is never truncated.
    std::FILE* file = std::fopen(path.constData(), "wbx");
    if (!file) {
        qInfo() << "createDB failed. file = \"" << path << "\"";
        return false;
    }
    const QByteArray header = fileHeader();
    const bool written = std::fwrite(header.constData(), 1, HeaderSize, file) == std::size_t(HeaderSize);
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.constData());
        qInfo() << "createDB failed writing header. file = \"" << path << "\"";
        return false;
    }
    return true;
}

bool Blinklog::BlinklogFile::repairShortHeader(const QByteArray& path)
{
    qInfo() << "openDB writing a fresh header over an incomplete one. file = \"" << path << "\"";
    const QByteArray header = fileHeader();
    std::clearerr(handle);
    if (std::fseek(handle, 0, SEEK_SET) != 0
        || std::fwrite(header.constData(), 1, HeaderSize, handle) != std::size_t(HeaderSize)
        || std::fflush(handle) != 0) {
        qInfo() << "createDB failed writing header. file = \"" << path << "\"";
        return false;
    }
    ++appendCount; // the file changed under any other handle on it
    return true;
}

bool Blinklog::BlinklogFile::append(const PackedEvent& record)
{
    std::lock_guard lock(__iosync);
    if (!handle)
        return false;
    std::int64_t at = knownEnd;
    if (at < 0 || knownAppendCount != appendCount) {
        at = seekAppendPosition();
        if (at < 0)
            return false;
    }
    if (unflushed == 0)
        unflushedStart = at;
    forgetEnd();
    errno = 0;
    if (std::fwrite(record.bytes, 1, PackedEventSize, handle) != std::size_t(PackedEventSize)) {
        // The stream wrote out its buffer to make room and that failed: records appended
        // before this one may be lost too. flush() finds out what reached the file.
        failedWriteError = errno ? errno : EIO;
        lastWriteError = failedWriteError;
        return false;
    }
    ++unflushed;
    knownEnd = at + PackedEventSize;
    knownAppendCount = ++appendCount;
    return true;
}

std::int64_t Blinklog::BlinklogFile::cutToWholeRecords()
{
    std::clearerr(handle);
    forgetEnd();
    ++appendCount; // the file changed under any other handle on it
    if (std::fseek(handle, 0, SEEK_END) != 0)
        return -1;
    const std::int64_t size = ftello(handle);
    if (size <= HeaderSize)
        return size;
    const std::int64_t whole = endOfWholeRecords(size);
    if (whole != size) {
        // Shrinking a file needs no room and passes any size limit.
        std::error_code error;
        std::filesystem::resize_file(std::filesystem::path(path.toStdString()), std::uintmax_t(whole), error);
        if (error || fseeko(handle, whole, SEEK_SET) != 0)
            return -1;
    }
    return whole;
}

std::int64_t Blinklog::BlinklogFile::seekAppendPosition()
{
    if (std::fseek(handle, 0, SEEK_END) != 0) {
        qInfo() << "openDB failed on seek";
        return -1;
    }
    const std::int64_t size = ftello(handle);
    const std::int64_t aligned = size < HeaderSize ? HeaderSize : endOfWholeRecords(size);
    if (aligned != size) {
        // A record was cut short (the process died mid-write): overwrite the torn tail.
        qDebug() << "Unexpected filesize, adjusting write position:" << aligned;
        qDebug() << "HeaderSize:" << HeaderSize << " PEventSize: " << PackedEventSize;
        if (fseeko(handle, aligned, SEEK_SET) != 0) {
            qInfo() << "openDB failed on seek";
            return -1;
        }
    }
    return aligned;
}

int Blinklog::BlinklogFile::read(PackedEvent* records, int count)
{
    std::lock_guard lock(__iosync);
    if (!handle || count <= 0)
        return 0;
    forgetEnd();
    // Another handle may have appended since this one last met the end of the file.
    std::clearerr(handle);
    const std::int64_t start = ftello(handle);
    const std::size_t got = std::fread(records, PackedEventSize, std::size_t(count), handle);
    if (got < std::size_t(count) && start >= 0) {
        // fread consumed the bytes of a torn last record too; step back to the end of the last
        // whole one, so the record that later overwrites the torn tail is read in step.
        fseeko(handle, start + std::int64_t(got) * PackedEventSize, SEEK_SET);
    }
    return static_cast<int>(got);
}

void Blinklog::BlinklogFile::close()
{
    std::lock_guard lock(__iosync);
    if (handle) {
        // Written out first, so a failed write still leaves the file cut to whole records.
        flush();
        std::fclose(handle);
    }
    handle = nullptr;
    week = 0;
    path.clear();
    forgetEnd();
}

int Blinklog::BlinklogFile::flush()
{
    std::lock_guard lock(__iosync);
    const int appended = std::exchange(unflushed, 0);
    if (!handle)
        return 0;
    int error = std::exchange(failedWriteError, 0);
    errno = 0;
    if (error == 0 && std::fflush(handle) == 0)
        return appended;
    if (error == 0)
        error = errno ? errno : EIO;
    lastWriteError = error;
    // What the stream could not write is gone from its buffer; what reached the file is there
    // up to its real end, a record cut short at that end is cut off.
    const std::int64_t end = cutToWholeRecords();
    if (end < 0 || appended == 0 || unflushedStart < 0)
        return 0;
    return int(std::clamp<std::int64_t>((end - unflushedStart) / PackedEventSize, 0, appended));
}

QString Blinklog::BlinklogFile::writeError() const
{
    return QString::fromLocal8Bit(std::strerror(lastWriteError ? lastWriteError : EIO));
}

// ---------------------------------------------------------------------------------------------
// Reader

Blinklog::Reader::Reader(TimePoint rangeFrom, TimePoint rangeTo)
    : position(rangeFrom)
    , from(rangeFrom)
    , to(rangeTo)
    , buffer(std::make_unique<PackedEvent[]>(BatchSize))
{
}

void Blinklog::Reader::read(std::vector<Event>& out)
{
    out.clear();
    if (!weekFile.open(position, true)) {
        position = BlinklogFile::weekStart(BlinklogFile::weekOf(position) + 1);
        return;
    }
    const TimePoint base = weekFile.baseTime();
    const TimePoint nextWeek = base + std::chrono::microseconds(WeekMicroseconds);
    const int got = weekFile.read(buffer.get(), BatchSize);
    if (got == 0) {
        position = nextWeek;
        return;
    }
    out.reserve(std::size_t(got));
    for (int i = 0; i < got; ++i) {
        const PackedEvent& record = buffer[i];
        if (record.offset() > MaxWeekOffset)
            continue; // damaged record
        out.emplace_back(record, base);
        position = std::max(position, out.back().time);
    }
    if (got < BatchSize)
        position = nextWeek;
}

// ---------------------------------------------------------------------------------------------
// Blinklog

Blinklog::Blinklog()
{
    // The week files and the request log are placed from one lookup of the application-data
    // folder, made here on the constructing thread once the application's name is set, so they
    // always share one folder (the API thread never looks the folder up itself).
    const QString appdata = Util::appdataPath();
    const QString folder = appdata + "/db";
    QDir().mkpath(folder);
    setDbDir(folder);
    qDebug() << "dbdir = " << __dbdir;
    requestLogPath = appdata + "/apirequests.log";

    pending.reserve(8);
    httpclient = std::make_unique<BlinklogHttpclient>(requestLogPath);
    httpclient->start(QThread::InheritPriority);
}

void Blinklog::setDbDir(const QString& folder)
{
    const QByteArray path = QDir(folder).absolutePath().toUtf8();
    std::lock_guard lock(BlinklogFile::__iosync);
    __dbdir = path;
}

Blinklog::~Blinklog()
{
    close();
    weekFile.close();
}

void Blinklog::logEvent(const Event& event, EyeTrackerFrame* frame)
{
    std::lock_guard lock(mutex);
    pending.push_back(event);
    // A session's END is written at once: the next seven events may be hours away.
    if (pending.size() >= 8 || event.id == End)
        writePendingRecords();
    if (httpclient)
        httpclient->enqueueEvent(event, frame);
}

void Blinklog::writePendingRecords()
{
    std::lock_guard lock(mutex);
    if (pending.empty())
        return;
    Util::setSuddenTermination(false);
    const int total = int(pending.size());
    int written = 0;
    // Only what reached a file counts as written; one reason is kept for the batch's report.
    QString failure;
    int appended = 0; // to the open week file since its last flush
    const auto flushWeekFile = [&] {
        const int kept = weekFile.flush();
        if (kept < appended)
            failure = weekFile.writeError();
        written += kept;
        appended = 0;
    };
    std::vector<std::int32_t> unopenedWeeks;
    for (const Event& event : pending) {
        const std::int32_t eventWeek = BlinklogFile::weekOf(event.time);
        if (weekFile.handle && weekFile.week != eventWeek)
            flushWeekFile();
        // A week file that cannot be opened is tried once per batch.
        if (std::find(unopenedWeeks.begin(), unopenedWeeks.end(), eventWeek) != unopenedWeeks.end())
            continue;
        if (!weekFile.open(event.time, false)) {
            unopenedWeeks.push_back(eventWeek);
            failure = QStringLiteral("the week file cannot be opened or created");
            continue;
        }
        if (weekFile.append(event.pack()))
            ++appended;
        else
            failure = weekFile.writeError();
    }
    {
        std::lock_guard fileLock(BlinklogFile::__iosync);
        flushWeekFile();
    }
    qDebug() << "write: " << written << " of " << total;
    if (written < total)
        qWarning() << "Event log: could not write" << total - written << "of" << total << "events:" << failure;
    pending.clear();
    Util::setSuddenTermination(true);
}

void Blinklog::flush()
{
    writePendingRecords();
}

void Blinklog::close()
{
    std::lock_guard lock(mutex);
    if (httpclient) {
        httpclient->quit();
        httpclient->wait();
        httpclient.reset();
    }
    writePendingRecords();
}
