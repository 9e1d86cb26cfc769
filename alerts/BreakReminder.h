#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// One custom break reminder: daily at a time of day (type 0, minute of the day 0..1439) or
// periodic (type 1, every minute minutes, 1..1440), with an optional title and message. Two
// reminders with the same type and minute are the same reminder, whatever their texts.
//
// Times are built as the start of a local day plus milliseconds, so on a day on which the clock
// is put forward or back a daily reminder comes that many minutes after midnight.
struct BreakReminder
{
    static constexpr int Daily = 0;
    static constexpr int Periodic = 1;

    static constexpr int kMaxTitleLength = 250;   // UTF-16 units
    static constexpr int kMaxMessageLength = 512; // UTF-16 units

    // Any type other than Periodic makes a daily reminder. The first due time is the next
    // occurrence of the time of day (today when it is now or later), or one interval from now.
    BreakReminder(int type, std::int64_t minute, const QString& title, const QString& message);
    BreakReminder(int type, std::int64_t minute, const QString& title, const QString& message, const QDateTime& now);

    // The reminder fired at now: its next occurrence after now.
    void scheduleNext(const QDateTime& now);

    // "hh:mm" of a daily reminder's minute.
    QString timeOfDayText() const;

    bool sameSchedule(const BreakReminder& other) const { return type == other.type && minute == other.minute; }

    // Whether (type, minute) is a reminder the list can hold.
    static bool isValidSchedule(int type, std::int64_t minute);
    // Cuts a text to length UTF-16 units and never leaves half a surrogate pair at its end.
    static QString limitText(const QString& text, int length);

    QDateTime due;
    std::int64_t minute = 0;
    QString title;
    QString message;
    int type = Daily;
};
