/*
 * Works out when a custom reminder is due. The constructors set the first due time and
 * scheduleNext() moves it on after the reminder has fired; both start from the time passed in and
 * share the same minute arithmetic. The static helpers check and trim input before a reminder is
 * built.
 */
#include "alerts/BreakReminder.h"

#include <algorithm>

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kDayMs = 86'400'000;

QDateTime timeOfDay(const QDate& day, std::int64_t minute)
{
    return day.startOfDay().addMSecs(minute * kMinuteMs);
}

} // namespace

BreakReminder::BreakReminder(int reminderType, std::int64_t reminderMinute, const QString& reminderTitle,
                             const QString& reminderMessage)
    : BreakReminder(reminderType, reminderMinute, reminderTitle, reminderMessage, QDateTime::currentDateTime())
{
}

BreakReminder::BreakReminder(int reminderType, std::int64_t reminderMinute, const QString& reminderTitle,
                             const QString& reminderMessage, const QDateTime& now)
    : minute(reminderMinute)
    , title(reminderTitle)
    , message(reminderMessage)
{
    if (reminderType == Periodic) {
        // At least one minute, since an interval of zero would make the reminder due again at
        // once.
        minute = std::max<std::int64_t>(1, reminderMinute);
        type = Periodic;
        due = now.addMSecs(minute * kMinuteMs);
    } else {
        due = timeOfDay(now.date(), minute);
        // At 14:00 a reminder for minute 540 (09:00) moves to tomorrow, while one for exactly
        // 14:00 stays today.
        if (due < now)
            due = due.addMSecs(kDayMs);
    }
}

void BreakReminder::scheduleNext(const QDateTime& now)
{
    if (type == Periodic) {
        due = now.addMSecs(minute * kMinuteMs);
        return;
    }
    // The next occurrence after now, not simply one day after the date of now: a reminder
    // that fires late, after midnight (the machine slept, the loop was busy), is due again
    // later that same day.
    due = timeOfDay(now.date(), minute);
    // Equality moves on too, unlike in the constructor: a due time equal to now would fire again
    // on the next check.
    if (due <= now)
        due = due.addMSecs(kDayMs);
}

QString BreakReminder::timeOfDayText() const
{
    // Takes whole days off the hours: 1439 gives 23:59, and 1500 would give 01:00.
    const std::int64_t hours = minute / 60 - (minute / 1440) * 24;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

bool BreakReminder::isValidSchedule(int reminderType, std::int64_t reminderMinute)
{
    if (reminderType == Daily)
        return reminderMinute >= 0 && reminderMinute <= 1439;
    if (reminderType == Periodic)
        return reminderMinute >= 1 && reminderMinute <= 1440;
    return false;
}

QString BreakReminder::limitText(const QString& text, int length)
{
    QString result = text.left(length);
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    return result;
}
