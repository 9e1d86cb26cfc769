#pragma once

#include "alerts/BreakReminderModel.h"
#include "alerts/NotificationWindow.h"
#include "alerts/TrackerReadout.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class EyeTracker;
class GlobalConfig;
class QSettings;
class SoundController;

// Turns what the blink detection measures into reminders. Twice a second it reads the tracker,
// logs a blink-rate sample every 5 s, raises the blink alert (the animated eye and the chosen
// sound) when the rate has stayed below "TargetBPM" for 5 s with a face in view, at most once
// per "BlinkalertPause", and decides break reminders: the first due custom reminder, otherwise
// a generic one after every "BreakreminderTimeout" minutes of screen time. Every alert and
// break is logged, also when the user has switched what is seen or heard off (the event then
// carries the silent flag).
//
// Published to the interface as "blinkWatchdog": previews for the settings page (which log
// nothing and do not delay the next real alert or break) and the custom reminder list.
//
// GUI thread only.
class BlinkWatchdog : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList screenList READ screenList NOTIFY screenListChanged)
    Q_PROPERTY(QAbstractItemModel* breakReminderModel READ breakReminderModel CONSTANT)

public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // Where the watchdog takes the time from: the steady clock for the tick's timing, the
    // local wall clock for the custom reminders' due times.
    struct Clocks
    {
        std::function<TimePoint()> steady;
        std::function<QDateTime()> wall;

        static Clocks system();
    };

    static constexpr int kTickInterval = 500; // ms
    static constexpr int kSoundDelay = 200;   // ms; the window starts after the same delay
    static constexpr const char* kAnimationTemplate = ":/animations/blink/assets/icons/blinkanimation/frame%1.png";
    static constexpr int kAnimationFrames = 24;

    BlinkWatchdog(EyeTracker& tracker, SoundController& sound, QObject* parent = nullptr);
    // Reads tracker and takes the time from clocks instead of the real tracker and clocks.
    BlinkWatchdog(std::unique_ptr<TrackerReadout> tracker, SoundController& sound, Clocks clocks,
                  QObject* parent = nullptr);
    ~BlinkWatchdog() override;

    // One tick: breaks first, then the blink rate.
    void timerLoop();
    void checkBreaktimes(TimePoint now);
    void checkBlinkrate(TimePoint now, std::chrono::nanoseconds elapsed);
    // Builds and shows the break message for minutes on screen; reminder may be null (generic).
    void showBreakreminder(int minutes, const BreakReminder* reminder);

    // The custom reminder list in the settings store ("BreakRemindersV1"; the older
    // "BreakreminderTimers" is migrated).
    void loadSettings(QSettings& settings);
    void storeSettings(QSettings& settings) const;

    // Stops the ticks and closes both windows; afterwards only sounds still play.
    Q_INVOKABLE void shutdown();
    // The window half of an alert.
    Q_INVOKABLE void showBlinkalert();
    // The sound half of an alert.
    Q_INVOKABLE void playAudioWarning();
    // Window and sound, as an alert shows them.
    Q_INVOKABLE void issueBlinkalert();
    // Preview of the generic break message.
    Q_INVOKABLE void showBreakreminder();
    Q_INVOKABLE void removeCustomBreakReminder(int index);
    // Adds (index -1) or replaces a custom reminder; an invalid type or minute is ignored.
    Q_INVOKABLE void editCustomBreakReminder(int index, int type, int minute, const QString& title = QString(),
                                             const QString& message = QString());

    // "1 - <name> (primary)", "2 - <name>", ...: built once, at the first read.
    QStringList screenList();
    QAbstractItemModel* breakReminderModel() { return &m_breakReminderModel; }

    BreakReminderModel& reminders() { return m_breakReminderModel; }
    NotificationWindow* alertWindow() const { return m_alertWindow.get(); }
    NotificationWindow* breakWindow() const { return m_breakWindow.get(); }

signals:
    void screenListChanged();

private:
    void logEvent(const Blinklog::Event& event);
    int sessionMinutes();

    std::unique_ptr<TrackerReadout> tracker;
    QStringList cachedScreenList;
    std::unique_ptr<NotificationWindow> m_alertWindow;
    std::unique_ptr<NotificationWindow> m_breakWindow;
    TimePoint lastAlertTime{};
    TimePoint lastBreakTime{};
    TimePoint lastTickTime{};
    TimePoint lastSampleTime{};
    TimePoint belowTargetSince{};
    std::chrono::nanoseconds timeBelowTarget{0};
    QTimer tickTimer;
    SoundController& sound;
    GlobalConfig* config;
    Clocks clocks;
    BreakReminderModel m_breakReminderModel;
};
