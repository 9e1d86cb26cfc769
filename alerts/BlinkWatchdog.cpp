/*
 * A repeating timer drives the work: each tick takes the steady time once, decides about breaks,
 * then judges the blink rate. When either check fires, it goes through a window or sound and then
 * logs an event through the tracker. The blink check carries its state from tick to tick in a few
 * time points, where a default value means unset. Custom reminders live in the model, which is
 * filled from the settings store at construction and written back after an edit. The two windows
 * exist from construction until shutdown() or destruction, so the code that shows them tests for
 * null.
 */
#include "alerts/BlinkWatchdog.h"

#include "alerts/SoundController.h"
#include "app/OutsideText.h"
#include "config/GlobalConfig.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace {

using std::chrono::duration_cast;
using std::chrono::minutes;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// A low rate must last this long, with a face seen at most this long ago, before it counts.
constexpr seconds kBelowTargetDelay{5};
constexpr seconds kNoFaceLimit{5};
constexpr seconds kSampleInterval{5};

// Bounds for how long the eye stays up: a sound of 1200 gives 1200, one of 100 is raised to 500,
// and one of 4000 is cut to 2500.
constexpr int kMinAlertDisplaytime = 500;  // ms
constexpr int kMaxAlertDisplaytime = 2500; // ms

const char* const kRemindersArray = "BreakRemindersV1";
const char* const kLegacyTimersKey = "BreakreminderTimers";

const char* const kBreakImage = ":/assets/icons/breakreminder.svg";
const char* const kBreakImageDark = ":/assets/icons/breakreminder_dark2.svg";

// A default-constructed time point stands for "not set"; lastTickTime and belowTargetSince rely on
// this.
bool isZero(BlinkWatchdog::TimePoint t)
{
    return t == BlinkWatchdog::TimePoint{};
}

} // namespace

BlinkWatchdog::Clocks BlinkWatchdog::Clocks::system()
{
    return { [] { return Clock::now(); }, [] { return QDateTime::currentDateTime(); } };
}

// Delegates to the other constructor, so the real tracker and clocks get exactly the same setup as
// substituted ones.
BlinkWatchdog::BlinkWatchdog(EyeTracker& eyeTracker, SoundController& soundController, QObject* parent)
    : BlinkWatchdog(TrackerReadout::of(eyeTracker), soundController, Clocks::system(), parent)
{
}

BlinkWatchdog::BlinkWatchdog(std::unique_ptr<TrackerReadout> readout, SoundController& soundController,
                             Clocks clockSource, QObject* parent)
    : QObject(parent)
    , tracker(std::move(readout))
    , sound(soundController)
    , config(GlobalConfig::instance())
    , clocks(std::move(clockSource))
{
    m_alertWindow = std::make_unique<NotificationWindow>(true);
    m_alertWindow->loadAnimation(QString::fromLatin1(kAnimationTemplate), kAnimationFrames);

    m_breakWindow = std::make_unique<NotificationWindow>(false);
    m_breakWindow->setMessageImage(QString::fromLatin1(kBreakImage), QString::fromLatin1(kBreakImageDark));

    // Generic breaks are counted from construction, so the first one needs a full timeout to pass
    // even if the tracker already reports a long session.
    lastBreakTime = clocks.steady();

    // Runs before the timer starts, so the first tick already sees the stored reminders. It needs
    // clocks, which the initializer list has set by now.
    loadSettings(*config);

    // Queued: the display texts are built again once the new translation is installed.
    connect(config, &GlobalConfig::languageChanged, &m_breakReminderModel, &BreakReminderModel::refreshDisplayText,
            Qt::QueuedConnection);

    tickTimer.setInterval(kTickInterval);
    connect(&tickTimer, &QTimer::timeout, this, &BlinkWatchdog::timerLoop);
    tickTimer.start();
}

BlinkWatchdog::~BlinkWatchdog()
{
    tickTimer.stop();
    m_alertWindow.reset();
    m_breakWindow.reset();
}

// Both checks get the same instant, so their comparisons within one tick agree with each other.
void BlinkWatchdog::timerLoop()
{
    const TimePoint now = clocks.steady();
    checkBreaktimes(now);
    // The first tick has no predecessor. Without this case the whole value of the steady clock
    // would be added to the time below target.
    const nanoseconds elapsed = isZero(lastTickTime) ? nanoseconds::zero() : now - lastTickTime;
    checkBlinkrate(now, elapsed);
    lastTickTime = now;
}

// Works as a chain of early returns: no session, rate fine or unknown, no face, stretch just
// begun, stretch too short, still in the pause. Only a tick that passes them all raises an alert.
// The order matters, because the sample is logged before the rate is judged and the low time is
// added before the two waits.
void BlinkWatchdog::checkBlinkrate(TimePoint now, nanoseconds elapsed)
{
    // Without a session both the stretch and its summed time are dropped, so nothing carries over
    // into the next session.
    if (!tracker->isSessionActive()) {
        belowTargetSince = {};
        timeBelowTarget = nanoseconds::zero();
        return;
    }

    const float rate = float(tracker->currentBlinkrate());

    // Rates of 0 and -1 are not sampled. lastSampleTime moves only when a sample is logged, so
    // after a gap the first positive rate is logged at once.
    if (now - lastSampleTime >= kSampleInterval && rate > 0) {
        Blinklog::Event sample(Blinklog::BpmSample);
        sample.setBpm(rate);
        sample.setConfidence(tracker->detectionConfidence());
        logEvent(sample);
        lastSampleTime = now;
    }

    // An unknown rate (-1) never counts as low.
    const float target = config->targetBPM();
    // A rate equal to the target is good enough. This ends the stretch but keeps timeBelowTarget,
    // so the seconds logged with the next alert can include earlier short dips.
    if (rate < 0 || rate >= target) {
        belowTargetSince = {};
        return;
    }
    // A face last seen exactly 5 s ago still counts; beyond that the low rate says nothing about
    // the user and the delay has to start over.
    if (now - tracker->lastFaceTime() > kNoFaceLimit) {
        belowTargetSince = {};
        return;
    }
    // The first low tick only marks the start and adds no time, since elapsed covers the span
    // before it.
    if (isZero(belowTargetSince)) {
        belowTargetSince = now;
        return;
    }

    // With ticks exactly 500 ms apart and nothing summed before, a stretch starting at 0 s has
    // added ten times 0.5 s at 5 s. That tick passes the delay and can log 5 seconds.
    timeBelowTarget += elapsed;
    if (now - belowTargetSince < kBelowTargetDelay)
        return;
    // Time keeps adding up during the pause. With a pause of 30 s and a rate that stays low, the
    // next alert reports about 30 seconds.
    if (now - lastAlertTime < seconds(config->blinkalertPause()))
        return;

    issueBlinkalert();
    // Set here and not in issueBlinkalert(), which the interface also calls directly as a preview.
    lastAlertTime = now;

    Blinklog::Event alert(Blinklog::Alert);
    alert.setBpm(rate);
    alert.setTargetBpm(target);
    alert.setSecondsBelowTargetBPM(duration_cast<seconds>(timeBelowTarget));
    alert.setConfidence(tracker->detectionConfidence());
    alert.setSilenModeFlag(config->isSilentMode());
    logEvent(alert);
    // The stretch below the target goes on (a further alert follows after the pause), but its
    // time is counted afresh for the next alert.
    timeBelowTarget = nanoseconds::zero();
}

// A due custom reminder takes precedence over the generic one and leaves lastBreakTime alone, so
// it does not postpone the next generic break.
void BlinkWatchdog::checkBreaktimes(TimePoint now)
{
    // This call also reschedules the reminder it returns, so call it once per tick. If two are due
    // together, the second one is found on the next tick.
    const BreakReminder* due = m_breakReminderModel.markFirstDue(clocks.wall());
    int minutesOnScreen = 0;
    if (due) {
        minutesOnScreen = sessionMinutes();
    } else {
        const minutes timeout(config->breakreminderTimeout());
        // Both spans must reach the timeout. With 20 minutes set, a 30 minute session whose last
        // break was 10 minutes ago gets nothing, and neither does a 5 minute session whose last
        // break was 40 minutes ago.
        if (now - lastBreakTime < timeout || tracker->sessionDuration() < timeout)
            return;
        lastBreakTime = now;
        // The message names the interval and not the session length: with a timeout of 20 it says
        // 20 minutes even when the session has lasted 60.
        minutesOnScreen = int(timeout.count());
    }

    // Switching break reminders off only suppresses the message. The due time or lastBreakTime has
    // already moved on, so nothing piles up to be shown when they are switched on again.
    const bool enabled = config->breakreminderEnabled();
    if (enabled)
        showBreakreminder(minutesOnScreen, due);

    Blinklog::Event event(Blinklog::Break);
    event.setSilenModeFlag(!enabled);
    logEvent(event);
}

// Rounds down to whole minutes: 119 s gives 1 and 59 s gives 0.
int BlinkWatchdog::sessionMinutes()
{
    return int(duration_cast<minutes>(tracker->sessionDuration()).count());
}

// The body depends on the reminder: its own message if it has one, else the time of day for a
// daily one, else just the screen time if that exceeds the timeout. Without a reminder it is the
// generic advice.
void BlinkWatchdog::showBreakreminder(int minutesOnScreen, const BreakReminder* reminder)
{
    if (!m_breakWindow)
        return;

    const int timeout = config->breakreminderTimeout();
    const QString onScreen = tr("You have been on screen for %1 minutes.").arg(minutesOnScreen);

    const QString heading = reminder && !reminder->title.isEmpty() ? reminder->title : tr("Time for a break!");
    // The window renders this text as HTML, so the user's title is escaped to appear literally.
    QString text = QStringLiteral("<h1>%1</h1>").arg(heading.toHtmlEscaped());
    if (reminder && !reminder->message.isEmpty()) {
        QString body = reminder->message;
        // The pair goes first; otherwise the next line would turn "\r\n" into two line breaks.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Escaping has to come before the breaks are inserted, or the <br> tags themselves would
        // show up as text.
        body = body.toHtmlEscaped();
        body.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        text += body;
    } else if (reminder && reminder->type == BreakReminder::Daily) {
        text += tr("It is %1.").arg(reminder->timeOfDayText());
        if (minutesOnScreen > 0)
            text += QLatin1String("<br><br>");
        if (minutesOnScreen > timeout)
            text += onScreen;
    } else if (reminder) {
        // A session of exactly the timeout adds nothing: with 20 set, the sentence appears from 21
        // minutes on.
        if (minutesOnScreen > timeout)
            text += onScreen;
    } else {
        text += onScreen + QLatin1Char(' ')
            + tr("Take a short break and look at something in the distance to relax your eyes.");
    }

    // The text must be set before display(), which lays it out to find the window's size.
    m_breakWindow->setMessageText(text);
    m_breakWindow->display(config->breakreminderScreen(), config->breakreminderPosition(),
                           config->breakreminderScale(), config->breakreminderDisplaytime());
    QApplication::beep();
}

void BlinkWatchdog::showBreakreminder()
{
    // The preview shows the real session length once it reaches a full minute. Before that, or
    // with no active session, it uses the timeout as a plausible number.
    const int onScreen = sessionMinutes();
    const bool sessionLongEnough = tracker->isSessionActive() && onScreen >= 1;
    showBreakreminder(sessionLongEnough ? onScreen : config->breakreminderTimeout(), nullptr);
}

// With the pointers reset, later calls that would show a window return early, so the interface may
// still call them.
void BlinkWatchdog::shutdown()
{
    tickTimer.stop();
    m_alertWindow.reset();
    m_breakWindow.reset();
}

void BlinkWatchdog::showBlinkalert()
{
    if (!m_alertWindow || !config->blinkalertsEnabled())
        return;
    // The eye lasts as long as the sound, within bounds; "BlinkalertDisplaytime" takes no part.
    const int displaytime = std::clamp(sound.currentSoundDuration(), kMinAlertDisplaytime, kMaxAlertDisplaytime);
    m_alertWindow->display(config->blinkalertScreen(), config->blinkalertPosition(), config->blinkalertScale(),
                           displaytime);
}

void BlinkWatchdog::playAudioWarning()
{
    // The window starts after the same delay, so picture and sound begin together.
    sound.playNotificationSoundDelayed(kSoundDelay);
}

void BlinkWatchdog::issueBlinkalert()
{
    // Each half is handled separately: switching blink alerts off keeps the window away, but the
    // sound is still requested.
    showBlinkalert();
    playAudioWarning();
}

QStringList BlinkWatchdog::screenList()
{
    // An empty result does not count as cached, so a call made while no screen is present does not
    // fix the list for good.
    if (!cachedScreenList.isEmpty())
        return cachedScreenList;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (!screen)
            continue;
        // The name is filled in last, so a percent sign in it cannot be mistaken for a
        // placeholder.
        QString entry = QStringLiteral("%1 - %2")
                            .arg(cachedScreenList.size() + 1)
                            .arg(OutsideText::isolated(screen->name()));
        // Relies on Qt listing the primary screen first.
        if (cachedScreenList.isEmpty())
            entry += tr(" (primary)");
        cachedScreenList << entry;
    }
    return cachedScreenList;
}

void BlinkWatchdog::logEvent(const Blinklog::Event& event)
{
    tracker->logEvent(event);
}

// The custom reminder list.

void BlinkWatchdog::loadSettings(QSettings& settings)
{
    // One reading serves the whole list, so all first due times are worked out from the same
    // moment.
    const QDateTime now = clocks.wall();
    QList<BreakReminder> list;

    // The size key marks the new form as present even when the list is empty. Someone who has
    // deleted every reminder therefore does not get the old timers back at the next start.
    if (settings.contains(QStringLiteral("%1/size").arg(QLatin1String(kRemindersArray)))) {
        const int count = settings.beginReadArray(QLatin1String(kRemindersArray));
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            bool typeOk = false;
            bool minuteOk = false;
            const int type = settings.value(QStringLiteral("type")).toInt(&typeOk);
            const int minute = settings.value(QStringLiteral("minute")).toInt(&minuteOk);
            // A damaged entry is skipped by itself and the rest of the list still loads; a missing
            // number also fails the conversion.
            if (!typeOk || !minuteOk || !BreakReminder::isValidSchedule(type, minute))
                continue;
            const QString title = BreakReminder::limitText(settings.value(QStringLiteral("title")).toString(),
                                                           BreakReminder::kMaxTitleLength);
            const QString message = BreakReminder::limitText(settings.value(QStringLiteral("message")).toString(),
                                                             BreakReminder::kMaxMessageLength);
            list.append(BreakReminder(type, minute, title, message, now));
        }
        settings.endArray();
        m_breakReminderModel.setReminders(list);
        return;
    }

    const bool legacyPresent = settings.contains(QLatin1String(kLegacyTimersKey));
    // The old form is a comma-separated list of minutes of the day. The text "480,abc,1020" gives
    // daily reminders at 08:00 and 17:00, and the middle part is dropped.
    const QStringList parts = settings.value(QLatin1String(kLegacyTimersKey)).toString().split(QLatin1Char(','));
    for (const QString& part : parts) {
        bool ok = false;
        const int minute = part.toInt(&ok);
        if (ok && BreakReminder::isValidSchedule(BreakReminder::Daily, minute))
            list.append(BreakReminder(BreakReminder::Daily, minute, QString(), QString(), now));
    }
    m_breakReminderModel.setReminders(list);
    // The list moves to the new form at once; the old key stays as it is.
    if (legacyPresent)
        storeSettings(settings);
}

void BlinkWatchdog::storeSettings(QSettings& settings) const
{
    // Clears the old array first. If five reminders shrink to three, the keys of the fourth and
    // fifth would otherwise stay in the store.
    settings.remove(QLatin1String(kRemindersArray));
    const QList<BreakReminder>& list = m_breakReminderModel.reminders();
    // Passing the size writes it even for an empty list, which loadSettings() depends on.
    settings.beginWriteArray(QLatin1String(kRemindersArray), int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("type"), list[i].type);
        settings.setValue(QStringLiteral("minute"), int(list[i].minute));
        settings.setValue(QStringLiteral("title"), list[i].title);
        settings.setValue(QStringLiteral("message"), list[i].message);
    }
    settings.endArray();
}

void BlinkWatchdog::editCustomBreakReminder(int index, int type, int minute, const QString& title,
                                            const QString& message)
{
    if (!BreakReminder::isValidSchedule(type, minute))
        return;
    // Texts are cut here as on loading, so what is stored comes back unchanged.
    const BreakReminder reminder(type, minute, BreakReminder::limitText(title, BreakReminder::kMaxTitleLength),
                                 BreakReminder::limitText(message, BreakReminder::kMaxMessageLength), clocks.wall());
    if (index == -1) {
        m_breakReminderModel.addReminder(reminder);
        storeSettings(*config);
    } else if (m_breakReminderModel.updateReminder(index, reminder)) {
        storeSettings(*config);
    }
}

void BlinkWatchdog::removeCustomBreakReminder(int index)
{
    if (m_breakReminderModel.removeReminder(index))
        storeSettings(*config);
}
