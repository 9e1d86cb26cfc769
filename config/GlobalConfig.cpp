/*
 * Keeps the application's settings in memory and in a QSettings store, normalising each value on
 * its way in. The constructor fills the fields with defaults; loadSettings then reads the store
 * and passes what it finds through the public setters, so loaded and user-made values obey the
 * same ranges. A setter typically corrects its argument, compares it with the held value, updates
 * the field, writes the key and emits a change signal, in that order. Numbers and flags are
 * atomics and texts sit behind two mutexes, so getters for these can be called from other threads,
 * while setters belong to the GUI thread.
 */
#include "config/GlobalConfig.h"

#include "BuildInfo.h"
#include "app/Util.h"
#include "platform/LoginItemService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Store keys, shared by the setters and by loading.
namespace Key {
// These texts are the format of stores already on users' machines. Changing one makes the old
// entry invisible, and loading then falls back to the default for that setting.
constexpr char BlinkalertEnabled[] = "BlinkalertEnabled";
constexpr char BlinkalertSound[] = "BlinkalertSound";
constexpr char BlinkalertVolume[] = "BlinkalertVolume";
constexpr char BlinkalertPosition[] = "BlinkalertPosition";
constexpr char BlinkalertScreen[] = "BlinkalertScreen";
constexpr char BlinkalertPause[] = "BlinkalertPause";
constexpr char BlinkalertDisplaytime[] = "BlinkalertDisplaytime";
constexpr char BlinkalertScale[] = "BlinkalertScale";
constexpr char BlinkalertTint[] = "BlinkalertTint";
constexpr char TargetBPM[] = "TargetBPM";
constexpr char BlinkrateMeasureWindow[] = "BlinkrateMeasureWindow";
constexpr char FaceselectMode[] = "FaceselectMode";
constexpr char BlinkdetectionSensitivity[] = "BlinkdetectionSensitivity";
constexpr char FramerateLimit[] = "FramerateLimit";
constexpr char CaptureResolution[] = "CaptureResolution";
constexpr char DisableExposureCorrection[] = "DisableExposureCorrection";
constexpr char LaunchAtStartup[] = "LaunchAtStartup";
constexpr char CloseBehaviour[] = "CloseBehaviour";
constexpr char Language[] = "Language";
constexpr char ExecutionCounter[] = "ExecutionCounter";
constexpr char CheckForUpdates[] = "CheckForUpdates";
constexpr char Camera[] = "Camera";
constexpr char MatchMode[] = "ReleaseCameraForForegroundApplicationMatchMode";
// Older on/off form of the match mode. It is read only when MatchMode is missing, yet written
// together with it.
constexpr char LegacyMatchEnabled[] = "ReleaseCameraForForegroundAppsEnabled";
constexpr char Patterns[] = "ReleaseCameraForForegroundApplicationPatterns";
// Read only to convert an older list into patterns; nothing writes it here.
constexpr char LegacyApplicationIds[] = "ReleaseCameraForForegroundApplicationIds";
constexpr char BreakreminderEnabled[] = "BreakreminderEnabled";
constexpr char BreakreminderTimeout[] = "BreakreminderTimeout";
constexpr char BreakreminderPosition[] = "BreakreminderPosition";
constexpr char BreakreminderScreen[] = "BreakreminderScreen";
constexpr char BreakreminderScale[] = "BreakreminderScale";
constexpr char BreakreminderDisplaytime[] = "BreakreminderDisplaytime";
constexpr char APIEndpointUrl[] = "APIEndpointUrl";
constexpr char APIHttpMethod[] = "APIHttpMethod";
constexpr char APIFrameEncoding[] = "APIFrameEncoding";
constexpr char APIUserAgent[] = "APIUserAgent";
// The %1 is replaced by the slot index, so slot 0 is stored as APIUserParameterKey0.
constexpr char APIUserParameterKey[] = "APIUserParameterKey%1";
constexpr char APIUserParameterValue[] = "APIUserParameterValue%1";
// The window keys begin with a small letter, unlike the others. Keep that spelling, since
// QSettings keys are case sensitive on some platforms.
constexpr char MainWindowX[] = "mainWindowX";
constexpr char MainWindowY[] = "mainWindowY";
constexpr char MainWindowWidth[] = "mainWindowWidth";
constexpr char MainWindowHeight[] = "mainWindowHeight";
constexpr char MainWindowVisibility[] = "mainWindowVisibility";
constexpr char MainWindowScreen[] = "mainWindowScreen";
} // namespace Key

// Fixed length of both parameter lists, giving slots 0 to 4. Lowering it leaves the entries of the
// removed slots in the store unread.
constexpr int userParameterCount = 5;
// Visibility code of a normal window, used when the store has none.
constexpr int windowedVisibility = 2;

// A non-finite number (from a damaged store or from QML) would pass std::clamp unchanged,
// so it falls back to the default instead.
float clampFinite(float value, float low, float high, float fallback)
{
    // Infinity takes the fallback as well, not the nearer bound: for the volume, 1.7 gives 1.0 but
    // +infinity gives the default 0.5.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// Folds a whole number into a two-way choice: -3 and 0 give 0, while 1 and 7 give 1.
int zeroOrOne(int value)
{
    return value > 0 ? 1 : 0;
}

// Reads a whole number. A stored number beyond the int range saturates instead of being cut
// to its low 32 bits (which can turn it into any value, negative ones included); text that is
// not a number reads as 0, like any value of the wrong type.
int readInt(const QSettings& store, const char* key, int fallback)
{
    // The fallback serves only a missing key. An entry that exists but holds text such as "abc"
    // leaves ok false and yields 0, which the setter then corrects: a pause of "abc" ends up as 3,
    // the lower bound, not as the default 45.
    bool ok = false;
    const qlonglong value = store.value(key, fallback).toLongLong(&ok);
    if (!ok)
        return 0;
    // The clamp must come before the cast: 3000000000 becomes 2147483647, whereas casting first
    // would give a negative number.
    return int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX));
}

} // namespace

// Builds the one object on the first call; C++ makes that step safe when several threads arrive
// together. The object holds only defaults until loadSettings has run, and it belongs to this
// function, so callers must not delete the pointer.
GlobalConfig* GlobalConfig::instance()
{
    static GlobalConfig config;
    return &config;
}

// The two names decide where QSettings keeps the store, so changing either starts every user with
// an empty one. The default functions can be called while members are still being built because
// they read no member. Nothing is read from the store or written to it here.
GlobalConfig::GlobalConfig(QObject* parent)
    : QSettings(QStringLiteral("WDX"), QStringLiteral("Palvento"), parent)
    , m_blinkalertsEnabled(defaultBlinkalertsEnabled())
    , m_blinkalertSound(defaultBlinkalertSound())
    , m_blinkalertVolume(defaultBlinkalertVolume())
    , m_blinkalertPosition(defaultBlinkalertPosition())
    , m_blinkalertScreen(defaultBlinkalertScreen())
    , m_blinkalertPause(defaultBlinkalertPause())
    , m_blinkalertDisplaytime(defaultBlinkalertDisplaytime())
    , m_blinkalertScale(defaultBlinkalertScale())
    , m_blinkalertColor(defaultBlinkalertColor())
    , m_targetBPM(defaultTargetBPM())
    , m_blinkrateMeasurewindow(defaultBlinkrateMeasurewindow())
    , m_faceselectMode(defaultFaceselectMode())
    , m_blinkdetectionSensitivity(defaultBlinkdetectionSensitivity())
    , m_framerateLimit(defaultFramerateLimit())
    , m_captureResolution(defaultCaptureResolution())
    , m_disableExposureCorrection(defaultDisableExposureCorrection())
    , m_breakreminderEnabled(defaultBreakreminderEnabled())
    , m_breakreminderTimeout(defaultBreakreminderTimeout())
    , m_breakreminderPosition(defaultBreakreminderPosition())
    , m_breakreminderScreen(defaultBreakreminderScreen())
    , m_breakreminderScale(defaultBreakreminderScale())
    , m_breakreminderDisplaytime(defaultBreakreminderDisplaytime())
    , m_launchAtStartup(defaultLaunchAtStartup())
    , m_closeBehaviour(defaultCloseBehaviour())
    // The language starts empty so that loading always stores and announces it.
    , m_releaseCameraForForegroundApplicationMatchMode(defaultReleaseCameraForForegroundApplicationMatchMode())
    , m_releaseCameraForForegroundApplicationPatterns(defaultReleaseCameraForForegroundApplicationPatterns())
    , m_executionCounter(0)
    , m_checkForUpdatesAtStartup(defaultCheckForUpdatesAtStartup())
    , m_apiHttpMethod(defaultApiHttpMethod())
    , m_apiFrameEncoding(defaultApiFrameEncoding())
    , m_apiEndpointUrl(defaultApiEndpointUrl())
    , m_apiUserAgent(defaultApiUserAgent())
    , m_mainWindowX(0)
    , m_mainWindowY(0)
    , m_mainWindowWidth(0)
    , m_mainWindowHeight(0)
    , m_mainWindowVisibility(0) // loading applies the windowed default
    , m_mainWindowScreen(0)
{
    // Gives both lists their five empty slots. Without this the lists would have length 0, and
    // setUserParameter would reject every index.
    clearUserParameters();
}

// ---- Loading ------------------------------------------------------------------------------

void GlobalConfig::loadSettings()
{
    qDebug() << "loading: " << fileName();
    // Picks up changes that other processes have made to the store before the values are read.
    sync();

    // Each value passes through its setter, so it is normalised and written back only when the
    // normalised value differs from the one held before loading.
    setBlinkalertsEnabled(value(Key::BlinkalertEnabled, defaultBlinkalertsEnabled()).toBool());
    setBlinkalertSound(readInt(*this, Key::BlinkalertSound, defaultBlinkalertSound()));
    // Text that is no number reads as 0 here too. The volume keeps that 0, which is in range,
    // while a scale would be raised to 0.1.
    setBlinkalertVolume(value(Key::BlinkalertVolume, defaultBlinkalertVolume()).toFloat());
    setBlinkalertPosition(readInt(*this, Key::BlinkalertPosition, defaultBlinkalertPosition()));
    setBlinkalertScreen(readInt(*this, Key::BlinkalertScreen, defaultBlinkalertScreen()));
    setBlinkalertScale(value(Key::BlinkalertScale, defaultBlinkalertScale()).toFloat());
    setBlinkalertPause(readInt(*this, Key::BlinkalertPause, defaultBlinkalertPause()));
    setBlinkalertDisplaytime(readInt(*this, Key::BlinkalertDisplaytime, defaultBlinkalertDisplaytime()));
    // The default goes through its text form, "#c8c8c8" for 200, 200, 200, so a missing key and a
    // stored colour take the same path. The parsed colour equals the held default, so a missing
    // key causes no write.
    setBlinkalertColor(QColor::fromString(value(Key::BlinkalertTint, defaultBlinkalertColor().name()).toString()));

    setBreakreminderEnabled(value(Key::BreakreminderEnabled, defaultBreakreminderEnabled()).toBool());
    setBreakreminderTimeout(readInt(*this, Key::BreakreminderTimeout, defaultBreakreminderTimeout()));
    setBreakreminderPosition(readInt(*this, Key::BreakreminderPosition, defaultBreakreminderPosition()));
    setBreakreminderScreen(readInt(*this, Key::BreakreminderScreen, defaultBreakreminderScreen()));
    setBreakreminderScale(value(Key::BreakreminderScale, defaultBreakreminderScale()).toFloat());
    setBreakreminderDisplaytime(readInt(*this, Key::BreakreminderDisplaytime, defaultBreakreminderDisplaytime()));

    setTargetBPM(value(Key::TargetBPM, defaultTargetBPM()).toFloat());
    setBlinkrateMeasurewindow(readInt(*this, Key::BlinkrateMeasureWindow, defaultBlinkrateMeasurewindow()));
    setFaceselectMode(readInt(*this, Key::FaceselectMode, defaultFaceselectMode()));
    setBlinkdetectionSensitivity(value(Key::BlinkdetectionSensitivity, defaultBlinkdetectionSensitivity()).toFloat());

    // There is no default camera. A missing key gives an empty text, equal to the id held at
    // first, so nothing is written or announced.
    setCameraId(value(Key::Camera).toString());
    // A stored 1080 is not an accepted height and becomes 480. On the first load 480 is already
    // held, so the setter returns early and the store keeps its 1080.
    setCaptureResolution(readInt(*this, Key::CaptureResolution, defaultCaptureResolution()));
    setFramerateLimit(readInt(*this, Key::FramerateLimit, defaultFramerateLimit()));
    setDisableExposureCorrection(value(Key::DisableExposureCorrection, defaultDisableExposureCorrection()).toBool());

    // Patterns: the current key, else the older list of application ids, else the default.
    QString patterns;
    // Tests for the key, not for its content. A user who has emptied the pattern list keeps it
    // empty and does not get the default back.
    if (contains(Key::Patterns)) {
        patterns = value(Key::Patterns).toString();
    } else if (contains(Key::LegacyApplicationIds)) {
        QStringList wrapped;
        for (const QString& id : value(Key::LegacyApplicationIds).toStringList()) {
            // Entries are trimmed and blank ones dropped, because a blank entry would turn into
            // the pattern "**". The list "us.zoom", " " therefore becomes "*us.zoom*".
            const QString trimmed = id.trimmed();
            if (!trimmed.isEmpty())
                wrapped << QStringLiteral("*%1*").arg(trimmed);
        }
        // Gives the same comma-separated form as the default patterns. An older list that is empty
        // yields an empty text, not the default.
        patterns = wrapped.join(QLatin1Char(','));
    } else {
        patterns = defaultReleaseCameraForForegroundApplicationPatterns();
    }
    // The patterns key exists once this step and the next are done, so the following start takes
    // the first branch and the older list is converted only once.
    setReleaseCameraForForegroundApplicationPatterns(patterns);
    // The setter writes only a change; the key must exist after every start.
    if (!contains(Key::Patterns))
        setValue(Key::Patterns, patterns.trimmed());

    // Match mode: the current key, else the older on/off flag. The setter writes both keys.
    const int matchMode = contains(Key::MatchMode) ? readInt(*this, Key::MatchMode, 0)
                                                   : (value(Key::LegacyMatchEnabled, false).toBool() ? 1 : 0);
    // The mode is 1 when only the older flag exists and is true, and 0 when neither key exists.
    // Calling the setter even then makes sure that both keys are in the store afterwards.
    setReleaseCameraForForegroundApplicationMatchMode(matchMode);

    // Goes through the setter so the login item is registered again at every start.
    setLaunchAtStartup(value(Key::LaunchAtStartup, defaultLaunchAtStartup()).toBool());
    setCloseBehaviour(readInt(*this, Key::CloseBehaviour, defaultCloseBehaviour()));
    // The held language is still empty on the first load, so this writes the key even if it was
    // missing. From then on the stored language is used and a later change of the system's locale
    // is not followed.
    setLanguage(value(Key::Language, defaultLanguage()).toString());
    setCheckForUpdatesAtStartup(value(Key::CheckForUpdates, defaultCheckForUpdatesAtStartup()).toBool());

    // The counter holds the number of earlier starts; the store counts this one too. It stops
    // at INT_MAX instead of wrapping to a negative count.
    const int counter = readInt(*this, Key::ExecutionCounter, 0);
    // On the first start the key is missing, so 0 is held and 1 is stored; the second start holds
    // 1 and stores 2. Every call of loadSettings adds one, so it should run once per start.
    m_executionCounter.store(counter);
    setValue(Key::ExecutionCounter, counter < INT_MAX ? counter + 1 : counter);

    setApiFrameEncoding(readInt(*this, Key::APIFrameEncoding, defaultApiFrameEncoding()));
    setApiHttpMethod(readInt(*this, Key::APIHttpMethod, defaultApiHttpMethod()));
    // A missing key gives the default, which is already held, so it is not written. The agent text
    // therefore follows the program's version until another one is set.
    setApiUserAgent(value(Key::APIUserAgent, defaultApiUserAgent()).toString());
    setApiEndpointUrl(value(Key::APIEndpointUrl, defaultApiEndpointUrl()).toString());

    // Empties the held slots only; the stored entries are left alone and read back by the loop
    // below.
    clearUserParameters();
    for (int i = countUserParameters() - 1; i >= 0; --i) {
        // setUserParameter writes without comparing, so each slot is written back as it was read,
        // and all five pairs exist in the store after loading, empty or not.
        setUserParameterKey(i, value(QString::fromLatin1(Key::APIUserParameterKey).arg(i), QString()).toString());
        setUserParameterValue(i, value(QString::fromLatin1(Key::APIUserParameterValue).arg(i), QString()).toString());
    }

    setMainWindowX(readInt(*this, Key::MainWindowX, 0));
    setMainWindowY(readInt(*this, Key::MainWindowY, 0));
    setMainWindowWidth(readInt(*this, Key::MainWindowWidth, 0));
    setMainWindowHeight(readInt(*this, Key::MainWindowHeight, 0));
    // The constructor leaves 0 in this field, so the fallback of 2 takes effect only here. Reading
    // the visibility before loadSettings gives 0.
    setMainWindowVisibility(readInt(*this, Key::MainWindowVisibility, windowedVisibility));
    setMainWindowScreen(readInt(*this, Key::MainWindowScreen, 0));

    // Pushes the values written back above, the start counter among them, to permanent storage
    // now, so that they survive if the program ends abnormally later.
    sync();
}

// ---- Common setter steps ------------------------------------------------------------------

template <typename T>
void GlobalConfig::applyValue(std::atomic<T>& held, T value, const char* key, ChangeSignal changed)
{
    // The load and the store below are two separate steps, so two threads setting the same value
    // could both pass this test; setters must stay on one thread. A NaN would never equal itself
    // and would be written on every call, which is one more reason for the float setters to go
    // through clampFinite.
    if (held.load() == value)
        return;
    held.store(value);
    setValue(key, value);
    // Comes last, so a slot that calls the getter or reads the store already finds the new value.
    emit(this->*changed)();
}

// Text counterpart of applyValue: the caller passes the mutex that guards the field and a value
// that is already normalised.
void GlobalConfig::applyText(QString& held, std::mutex& mutex, const QString& value, const char* key,
                             ChangeSignal changed)
{
    {
        // The lock covers just the comparison and the assignment. It must be gone before the
        // signal is emitted, because a directly connected slot that calls the getter would lock
        // the same non-recursive mutex and hang.
        std::lock_guard lock(mutex);
        if (held == value)
            return;
        held = value;
    }
    setValue(key, value);
    emit(this->*changed)();
}

// Shorter path for the window geometry: no range check, no comparison and no signal. Every call
// reaches the store, also with an unchanged number.
void GlobalConfig::storeWindowValue(std::atomic<int>& held, int value, const char* key)
{
    held.store(value);
    setValue(key, value);
}

// ---- Getters ------------------------------------------------------------------------------

bool GlobalConfig::blinkalertsEnabled() const { return m_blinkalertsEnabled.load(); }
// The atomic getters need no lock, but each one is a separate read. Two calls in a row can return
// one value from before a change and another from after it.
int GlobalConfig::blinkalertSound() const { return m_blinkalertSound.load(); }
float GlobalConfig::blinkalertVolume() const { return m_blinkalertVolume.load(); }
int GlobalConfig::blinkalertPosition() const { return m_blinkalertPosition.load(); }
int GlobalConfig::blinkalertScreen() const { return m_blinkalertScreen.load(); }
int GlobalConfig::blinkalertPause() const { return m_blinkalertPause.load(); }
int GlobalConfig::blinkalertDisplaytime() const { return m_blinkalertDisplaytime.load(); }
float GlobalConfig::blinkalertScale() const { return m_blinkalertScale.load(); }
// The colour is neither atomic nor guarded by a mutex, so call this only on the thread that runs
// the setters.
QColor GlobalConfig::blinkalertColor() const { return m_blinkalertColor; }
float GlobalConfig::targetBPM() const { return m_targetBPM.load(); }
int GlobalConfig::blinkrateMeasurewindow() const { return m_blinkrateMeasurewindow.load(); }
int GlobalConfig::faceselectMode() const { return m_faceselectMode.load(); }
float GlobalConfig::blinkdetectionSensitivity() const { return m_blinkdetectionSensitivity.load(); }
int GlobalConfig::framerateLimit() const { return m_framerateLimit.load(); }
int GlobalConfig::captureResolution() const { return m_captureResolution.load(); }
bool GlobalConfig::disableExposureCorrection() const { return m_disableExposureCorrection.load(); }
// A fixed answer with no field or store key behind it.
bool GlobalConfig::cameraFrameRatePriorityAvailable() const { return false; }
bool GlobalConfig::launchAtStartup() const { return m_launchAtStartup.load(); }
int GlobalConfig::closeBehaviour() const { return m_closeBehaviour.load(); }
// The held counter leaves out the current start, so this stays false during the whole first run
// and is true from the second one on.
bool GlobalConfig::initialSetupFinished() const { return m_executionCounter.load() > 0; }
int GlobalConfig::executionCounter() const { return m_executionCounter.load(); }
bool GlobalConfig::checkForUpdatesAtStartup() const { return m_checkForUpdatesAtStartup.load(); }
int GlobalConfig::releaseCameraForForegroundApplicationMatchMode() const
{
    return m_releaseCameraForForegroundApplicationMatchMode.load();
}
bool GlobalConfig::breakreminderEnabled() const { return m_breakreminderEnabled.load(); }
int GlobalConfig::breakreminderTimeout() const { return m_breakreminderTimeout.load(); }
int GlobalConfig::breakreminderPosition() const { return m_breakreminderPosition.load(); }
int GlobalConfig::breakreminderScreen() const { return m_breakreminderScreen.load(); }
float GlobalConfig::breakreminderScale() const { return m_breakreminderScale.load(); }
int GlobalConfig::breakreminderDisplaytime() const { return m_breakreminderDisplaytime.load(); }
int GlobalConfig::apiHttpMethod() const { return m_apiHttpMethod.load(); }
int GlobalConfig::apiFrameEncoding() const { return m_apiFrameEncoding.load(); }
int GlobalConfig::mainWindowX() const { return m_mainWindowX.load(); }
int GlobalConfig::mainWindowY() const { return m_mainWindowY.load(); }
int GlobalConfig::mainWindowWidth() const { return m_mainWindowWidth.load(); }
int GlobalConfig::mainWindowHeight() const { return m_mainWindowHeight.load(); }
int GlobalConfig::mainWindowVisibility() const { return m_mainWindowVisibility.load(); }
int GlobalConfig::mainWindowScreen() const { return m_mainWindowScreen.load(); }

// Returns a copy made under the lock. Handing out a reference would let the caller read the text
// while setLanguage replaces it.
QString GlobalConfig::language() const
{
    std::lock_guard lock(m_stringMutex);
    return m_language;
}

QString GlobalConfig::cameraId() const
{
    std::lock_guard lock(m_stringMutex);
    return m_cameraId;
}

QString GlobalConfig::releaseCameraForForegroundApplicationPatterns() const
{
    std::lock_guard lock(m_stringMutex);
    return m_releaseCameraForForegroundApplicationPatterns;
}

// Uses the mutex of the API settings, which also guards the user parameters, so readers of these
// do not compete with readers of the language, camera or patterns. The address and the user agent
// are locked separately, so a pair read in two calls may straddle a change.
QString GlobalConfig::apiEndpointUrl() const
{
    std::lock_guard lock(m_apiMutex);
    return m_apiEndpointUrl;
}

QString GlobalConfig::apiUserAgent() const
{
    std::lock_guard lock(m_apiMutex);
    return m_apiUserAgent;
}

// ---- Defaults -----------------------------------------------------------------------------

bool GlobalConfig::defaultBlinkalertsEnabled() const { return true; }
// A default serves as the starting value of its field and as the fallback for a missing key. It
// has to lie inside the range of its setter, as 45 does in 3 to 600 for the pause; otherwise the
// first load would alter it, write it and announce a change.
int GlobalConfig::defaultBlinkalertSound() const { return 12; }
float GlobalConfig::defaultBlinkalertVolume() const { return 0.5f; }
int GlobalConfig::defaultBlinkalertPosition() const { return 1; }
int GlobalConfig::defaultBlinkalertScreen() const { return 0; }
int GlobalConfig::defaultBlinkalertPause() const { return 45; }
int GlobalConfig::defaultBlinkalertDisplaytime() const { return 900; }
float GlobalConfig::defaultBlinkalertScale() const { return 0.75f; }
QColor GlobalConfig::defaultBlinkalertColor() const { return QColor(200, 200, 200); }
float GlobalConfig::defaultTargetBPM() const { return 10.0f; }
int GlobalConfig::defaultBlinkrateMeasurewindow() const { return 90; }
int GlobalConfig::defaultFaceselectMode() const { return 0; }
float GlobalConfig::defaultBlinkdetectionSensitivity() const { return 0.0f; }
int GlobalConfig::defaultFramerateLimit() const { return 30; }
// Must be one of the three heights that setCaptureResolution accepts, because that setter returns
// this value for anything else.
int GlobalConfig::defaultCaptureResolution() const { return 480; }
bool GlobalConfig::defaultDisableExposureCorrection() const { return true; }
bool GlobalConfig::defaultLaunchAtStartup() const { return true; }
int GlobalConfig::defaultCloseBehaviour() const { return 0; }
bool GlobalConfig::defaultCheckForUpdatesAtStartup() const { return true; }
int GlobalConfig::defaultReleaseCameraForForegroundApplicationMatchMode() const { return 0; }
QString GlobalConfig::defaultReleaseCameraForForegroundApplicationPatterns() const
{
    return QStringLiteral("*zoom*,*skype*,*ms-teams*,*teams*");
}
bool GlobalConfig::defaultBreakreminderEnabled() const { return true; }
int GlobalConfig::defaultBreakreminderTimeout() const { return 20; }
int GlobalConfig::defaultBreakreminderPosition() const { return 8; }
int GlobalConfig::defaultBreakreminderScreen() const { return 0; }
float GlobalConfig::defaultBreakreminderScale() const { return 1.0f; }
int GlobalConfig::defaultBreakreminderDisplaytime() const { return 5000; }
QString GlobalConfig::defaultApiEndpointUrl() const { return QString(); }
int GlobalConfig::defaultApiHttpMethod() const { return 0; }
int GlobalConfig::defaultApiFrameEncoding() const { return 0; }
QString GlobalConfig::defaultApiUserAgent() const { return QStringLiteral("palvento/" PALVENTO_VERSION); }
// Depends on the machine: it is the name of the application's default locale, such as "de_DE",
// which follows the system unless the program has set another.
QString GlobalConfig::defaultLanguage() const { return QLocale().name(); }

// ---- Setters ------------------------------------------------------------------------------

void GlobalConfig::setBlinkalertsEnabled(bool enable)
{
    applyValue(m_blinkalertsEnabled, enable, Key::BlinkalertEnabled, &GlobalConfig::blinkalertsEnabledChanged);
}

void GlobalConfig::setBlinkalertSound(int id)
{
    // No comparison: every call is written and announced, also with the sound already held.
    const int sound = std::max(0, id);
    // Negative ids become 0, the id that isSilentMode counts as no sound. There is no upper limit.
    m_blinkalertSound.store(sound);
    setValue(Key::BlinkalertSound, sound);
    // Since nothing is compared, a directly connected slot that calls this setter again would
    // recurse without end.
    emit blinkalertSoundChanged();
}

void GlobalConfig::setBlinkalertVolume(float value)
{
    applyValue(m_blinkalertVolume, clampFinite(value, 0.0f, 1.0f, defaultBlinkalertVolume()), Key::BlinkalertVolume,
               &GlobalConfig::blinkalertVolumeChanged);
}

void GlobalConfig::setBlinkalertPosition(int position)
{
    // Nine positions, 0 to 8. A number outside them moves to the nearer end, so 9 becomes 8 and -1
    // becomes 0.
    applyValue(m_blinkalertPosition, std::clamp(position, 0, 8), Key::BlinkalertPosition,
               &GlobalConfig::blinkalertPositionChanged);
}

void GlobalConfig::setBlinkalertScreen(int screen)
{
    // The number is kept as given, negative or too large included, so whoever uses it has to check
    // it against the screens present.
    applyValue(m_blinkalertScreen, screen, Key::BlinkalertScreen, &GlobalConfig::blinkalertScreenChanged);
}

void GlobalConfig::setBlinkalertPause(int pause)
{
    applyValue(m_blinkalertPause, std::clamp(pause, 3, 600), Key::BlinkalertPause, &GlobalConfig::blinkalertPauseChanged);
}

void GlobalConfig::setBlinkalertDisplaytime(int millis)
{
    applyValue(m_blinkalertDisplaytime, std::clamp(millis, 250, 10000), Key::BlinkalertDisplaytime,
               &GlobalConfig::blinkalertDisplaytimeChanged);
}

void GlobalConfig::setBlinkalertScale(float scale)
{
    applyValue(m_blinkalertScale, clampFinite(scale, 0.1f, 2.0f, defaultBlinkalertScale()), Key::BlinkalertScale,
               &GlobalConfig::blinkalertScaleChanged);
}

void GlobalConfig::setBlinkalertColor(const QColor& color)
{
    // QColor compares alpha too, so a change of alpha alone is held and announced although the
    // text written stays the same. A half-transparent colour is thus opaque again after the next
    // start.
    if (m_blinkalertColor == color)
        return;
    m_blinkalertColor = color;
    setValue(Key::BlinkalertTint, color.name()); // "#rrggbb", alpha dropped
    emit blinkalertColorChanged();
}

void GlobalConfig::setTargetBPM(float bpm)
{
    applyValue(m_targetBPM, clampFinite(bpm, 5.0f, 50.0f, defaultTargetBPM()), Key::TargetBPM,
               &GlobalConfig::targetBPMChanged);
}

void GlobalConfig::setBlinkrateMeasurewindow(int seconds)
{
    applyValue(m_blinkrateMeasurewindow, std::clamp(seconds, 45, 180), Key::BlinkrateMeasureWindow,
               &GlobalConfig::blinkrateMeasurewindowChanged);
}

void GlobalConfig::setFaceselectMode(int mode)
{
    applyValue(m_faceselectMode, zeroOrOne(mode), Key::FaceselectMode, &GlobalConfig::faceselectModeChanged);
}

void GlobalConfig::setBlinkdetectionSensitivity(float value)
{
    applyValue(m_blinkdetectionSensitivity, clampFinite(value, -1.0f, 1.0f, defaultBlinkdetectionSensitivity()),
               Key::BlinkdetectionSensitivity, &GlobalConfig::blinkdetectionSensitivityChanged);
}

void GlobalConfig::setFramerateLimit(int framerate)
{
    applyValue(m_framerateLimit, std::clamp(framerate, 0, 1000), Key::FramerateLimit,
               &GlobalConfig::framerateLimitChanged);
}

void GlobalConfig::setCaptureResolution(int value)
{
    // Not rounded to the nearest height: 700 gives 480, not 720.
    const int lines = (value == 240 || value == 480 || value == 720) ? value : defaultCaptureResolution();
    applyValue(m_captureResolution, lines, Key::CaptureResolution, &GlobalConfig::captureResolutionChanged);
}

void GlobalConfig::setDisableExposureCorrection(bool disable)
{
    applyValue(m_disableExposureCorrection, disable, Key::DisableExposureCorrection,
               &GlobalConfig::disableExposureCorrectionChanged);
}

void GlobalConfig::setLaunchAtStartup(bool enable)
{
    // Registered on every call (loading included), so a moved program is registered again.
    // A program that is only mounted for this run would leave an entry pointing nowhere.
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    // Stands ahead of applyValue, which returns early when the flag is unchanged and would
    // otherwise skip the registration at most starts.
    if (!LoginItemService::isMountedOnlyLocation(program)) {
        Util::registerStartupTask(QStringLiteral("PalventyAutostart"), program,
                                  QStringLiteral("com.wdx.PalventoAutostart"), enable, QString());
    }
    // The choice is stored even when the registration was left out, so a later start from a
    // permanent place registers the program through loadSettings.
    applyValue(m_launchAtStartup, enable, Key::LaunchAtStartup, &GlobalConfig::launchAtStartupChanged);
}

void GlobalConfig::setCloseBehaviour(int behaviour)
{
    applyValue(m_closeBehaviour, zeroOrOne(behaviour), Key::CloseBehaviour, &GlobalConfig::closeBehaviourChanged);
}

void GlobalConfig::setLanguage(const QString& lang)
{
    // The locale's own name makes different spellings equal: "de" and "de_DE" both become "de_DE",
    // so switching between them is no change.
    const QString name = QLocale(lang).name(); // unknown texts give the neutral "C" locale
    {
        std::lock_guard lock(m_stringMutex);
        if (m_language == name)
            return;
        m_language = name;
    }
    setValue(Key::Language, name);
    // This signal carries the new name, which the argument-less signal type of applyText cannot
    // do; that is why the steps are spelled out here. As there, the lock is already released.
    emit languageChanged(name);
}

void GlobalConfig::setCheckForUpdatesAtStartup(bool enable)
{
    applyValue(m_checkForUpdatesAtStartup, enable, Key::CheckForUpdates, &GlobalConfig::checkForUpdatesAtStartupChanged);
}

void GlobalConfig::setCameraId(const QString& value)
{
    applyText(m_cameraId, m_stringMutex, value, Key::Camera, &GlobalConfig::cameraIdChanged);
}

void GlobalConfig::setReleaseCameraForForegroundApplicationMatchMode(int mode)
{
    // Both keys are written on every call so that older versions reading the on/off key agree.
    const int normalised = std::max(0, mode);
    // Mode 2 is written as 2 and true, mode -1 as 0 and false. There is no upper limit, so readers
    // of the mode must cope with numbers above 1.
    setValue(Key::MatchMode, normalised);
    setValue(Key::LegacyMatchEnabled, mode > 0);
    // Only the field and the signal depend on a change; the two writes above have already
    // happened.
    if (m_releaseCameraForForegroundApplicationMatchMode.load() == normalised)
        return;
    m_releaseCameraForForegroundApplicationMatchMode.store(normalised);
    emit releaseCameraForForegroundApplicationMatchModeChanged();
}

void GlobalConfig::setReleaseCameraForForegroundApplicationPatterns(const QString& patterns)
{
    // Trims only the two ends of the whole text. Spaces around the commas inside it stay and are
    // left to the code that splits the list.
    applyText(m_releaseCameraForForegroundApplicationPatterns, m_stringMutex, patterns.trimmed(), Key::Patterns,
              &GlobalConfig::releaseCameraForForegroundApplicationPatternsChanged);
}

void GlobalConfig::setBreakreminderEnabled(bool enable)
{
    applyValue(m_breakreminderEnabled, enable, Key::BreakreminderEnabled, &GlobalConfig::breakreminderEnabledChanged);
}

void GlobalConfig::setBreakreminderTimeout(int minutes)
{
    applyValue(m_breakreminderTimeout, std::clamp(minutes, 1, 600), Key::BreakreminderTimeout,
               &GlobalConfig::breakreminderTimeoutChanged);
}

void GlobalConfig::setBreakreminderPosition(int position)
{
    applyValue(m_breakreminderPosition, std::clamp(position, 0, 8), Key::BreakreminderPosition,
               &GlobalConfig::breakreminderPositionChanged);
}

void GlobalConfig::setBreakreminderScreen(int screen)
{
    applyValue(m_breakreminderScreen, screen, Key::BreakreminderScreen, &GlobalConfig::breakreminderScreenChanged);
}

void GlobalConfig::setBreakreminderScale(float scale)
{
    applyValue(m_breakreminderScale, clampFinite(scale, 0.1f, 2.0f, defaultBreakreminderScale()),
               Key::BreakreminderScale, &GlobalConfig::breakreminderScaleChanged);
}

void GlobalConfig::setBreakreminderDisplaytime(int ms)
{
    applyValue(m_breakreminderDisplaytime, std::clamp(ms, 500, 20000), Key::BreakreminderDisplaytime,
               &GlobalConfig::breakreminderDisplaytimeChanged);
}

void GlobalConfig::setApiEndpointUrl(const QString& url)
{
    applyText(m_apiEndpointUrl, m_apiMutex, url.trimmed(), Key::APIEndpointUrl, &GlobalConfig::apiEndpointUrlChanged);
}

void GlobalConfig::setApiHttpMethod(int method)
{
    applyValue(m_apiHttpMethod, zeroOrOne(method), Key::APIHttpMethod, &GlobalConfig::apiHttpMethodChanged);
}

void GlobalConfig::setApiFrameEncoding(int value)
{
    applyValue(m_apiFrameEncoding, zeroOrOne(value), Key::APIFrameEncoding, &GlobalConfig::apiFrameEncodingChanged);
}

void GlobalConfig::setApiUserAgent(const QString& useragent)
{
    // An agent that is empty or only spaces is replaced by the default, so the held text is never
    // blank.
    const QString trimmed = useragent.trimmed();
    applyText(m_apiUserAgent, m_apiMutex, trimmed.isEmpty() ? defaultApiUserAgent() : trimmed, Key::APIUserAgent,
              &GlobalConfig::apiUserAgentChanged);
}

void GlobalConfig::setMainWindowX(int value) { storeWindowValue(m_mainWindowX, value, Key::MainWindowX); }
void GlobalConfig::setMainWindowY(int value) { storeWindowValue(m_mainWindowY, value, Key::MainWindowY); }
void GlobalConfig::setMainWindowWidth(int value) { storeWindowValue(m_mainWindowWidth, value, Key::MainWindowWidth); }
void GlobalConfig::setMainWindowHeight(int value) { storeWindowValue(m_mainWindowHeight, value, Key::MainWindowHeight); }
void GlobalConfig::setMainWindowVisibility(int value)
{
    storeWindowValue(m_mainWindowVisibility, value, Key::MainWindowVisibility);
}
void GlobalConfig::setMainWindowScreen(int value) { storeWindowValue(m_mainWindowScreen, value, Key::MainWindowScreen); }

// ---- Derived values -----------------------------------------------------------------------

QString GlobalConfig::languageShort() const
{
    // Turns "de_DE" into "de". Before loading, the language is empty and so is the result.
    return language().left(2).toLower();
}

bool GlobalConfig::isSilentMode() const
{
    // Silent means that the user gets neither the visual alert nor a sound, so an enabled alert
    // settles the answer whatever the sound settings are.
    if (m_blinkalertsEnabled.load())
        return false;
    // The comparison is made in double precision, where a held 0.1f is about 0.1000000015 and so
    // just above the limit. A volume set to exactly 0.1 is therefore not silent, while 0.09 is.
    return m_blinkalertSound.load() == 0 || double(m_blinkalertVolume.load()) <= 0.1;
}

// ---- API user parameters ------------------------------------------------------------------

int GlobalConfig::countUserParameters() const
{
    std::lock_guard lock(m_apiMutex);
    return int(m_userParameterKeys.size());
}

QString GlobalConfig::userParameterKey(int i) const
{
    // Passing the list by reference without the lock is fine, because its content is first touched
    // inside userParameter, under the lock.
    return userParameter(m_userParameterKeys, i);
}

QString GlobalConfig::userParameterValue(int i) const
{
    return userParameter(m_userParameterValues, i);
}

void GlobalConfig::setUserParameterKey(int index, const QString& key)
{
    // Held trimmed, written as typed.
    setUserParameter(m_userParameterKeys, index, key.trimmed(), key, Key::APIUserParameterKey);
}

void GlobalConfig::setUserParameterValue(int index, const QString& value)
{
    // Unlike a key, a value keeps its leading and trailing spaces in memory too.
    setUserParameter(m_userParameterValues, index, value, value, Key::APIUserParameterValue);
}

void GlobalConfig::clearUserParameters()
{
    // One lock spans both assignments, so no reader finds one list cleared and the other still
    // filled.
    std::lock_guard lock(m_apiMutex);
    m_userParameterKeys = QStringList(userParameterCount, QString());
    m_userParameterValues = QStringList(userParameterCount, QString());
}

QString GlobalConfig::userParameter(const QStringList& list, int i) const
{
    std::lock_guard lock(m_apiMutex);
    // An index outside the list gives an empty text, the same as an unused slot, so callers cannot
    // tell the two apart.
    return (i >= 0 && i < list.size()) ? list.at(i) : QString();
}

void GlobalConfig::setUserParameter(QStringList& list, int index, const QString& stored, const QString& written,
                                    const char* keyPattern)
{
    {
        // The index is checked under the lock. A bad one returns before the write, so no stray
        // entry such as APIUserParameterKey7 reaches the store. A valid one is written even when
        // unchanged, and no signal tells others about it.
        std::lock_guard lock(m_apiMutex);
        if (index < 0 || index >= list.size())
            return;
        list[index] = stored;
    }
    // Written after the lock is released so that apiMutex stays a leaf lock; setters run on
    // the GUI thread only, so writes keep their order.
    setValue(QString::fromLatin1(keyPattern).arg(index), written);
}
