#pragma once

#include <QColor>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

// The process-wide settings object. Every user setting is held in memory as a normalised,
// typed value, written to the persistent store under a fixed key when it changes and
// announced through its change signal.
//
// Threads: setters and loadSettings() run on the GUI thread. Getters may be called from any
// thread: numbers and flags are atomics, texts are copied under stringMutex / apiMutex. Both
// mutexes are leaf locks and no signal is emitted while either is held. The alert colour is
// read and written on the GUI thread only.
//
// Application code uses instance(). Separate objects (public constructor) open the same store
// and serve tests that need a fresh, unloaded settings object.
class GlobalConfig : public QSettings
{
    Q_OBJECT

    Q_PROPERTY(bool blinkalertsEnabled READ blinkalertsEnabled WRITE setBlinkalertsEnabled NOTIFY blinkalertsEnabledChanged)
    Q_PROPERTY(int blinkalertSound READ blinkalertSound WRITE setBlinkalertSound NOTIFY blinkalertSoundChanged)
    Q_PROPERTY(float blinkalertVolume READ blinkalertVolume WRITE setBlinkalertVolume NOTIFY blinkalertVolumeChanged)
    Q_PROPERTY(int blinkalertPosition READ blinkalertPosition WRITE setBlinkalertPosition NOTIFY blinkalertPositionChanged)
    Q_PROPERTY(int blinkalertScreen READ blinkalertScreen WRITE setBlinkalertScreen NOTIFY blinkalertScreenChanged)
    Q_PROPERTY(int blinkalertPause READ blinkalertPause WRITE setBlinkalertPause NOTIFY blinkalertPauseChanged)
    Q_PROPERTY(int blinkalertDisplaytime READ blinkalertDisplaytime WRITE setBlinkalertDisplaytime NOTIFY blinkalertDisplaytimeChanged)
    Q_PROPERTY(float blinkalertScale READ blinkalertScale WRITE setBlinkalertScale NOTIFY blinkalertScaleChanged)
    Q_PROPERTY(QColor blinkalertColor READ blinkalertColor WRITE setBlinkalertColor NOTIFY blinkalertColorChanged)
    Q_PROPERTY(float targetBPM READ targetBPM WRITE setTargetBPM NOTIFY targetBPMChanged)
    Q_PROPERTY(int blinkrateMeasurewindow READ blinkrateMeasurewindow WRITE setBlinkrateMeasurewindow NOTIFY blinkrateMeasurewindowChanged)
    Q_PROPERTY(int faceselectMode READ faceselectMode WRITE setFaceselectMode NOTIFY faceselectModeChanged)
    Q_PROPERTY(float blinkdetectionSensitivity READ blinkdetectionSensitivity WRITE setBlinkdetectionSensitivity NOTIFY blinkdetectionSensitivityChanged)
    Q_PROPERTY(int framerateLimit READ framerateLimit WRITE setFramerateLimit NOTIFY framerateLimitChanged)
    Q_PROPERTY(int captureResolution READ captureResolution WRITE setCaptureResolution NOTIFY captureResolutionChanged)
    Q_PROPERTY(bool disableExposureCorrection READ disableExposureCorrection WRITE setDisableExposureCorrection NOTIFY disableExposureCorrectionChanged)
    Q_PROPERTY(bool cameraFrameRatePriorityAvailable READ cameraFrameRatePriorityAvailable CONSTANT)
    Q_PROPERTY(bool launchAtStartup READ launchAtStartup WRITE setLaunchAtStartup NOTIFY launchAtStartupChanged)
    Q_PROPERTY(int closeBehaviour READ closeBehaviour WRITE setCloseBehaviour NOTIFY closeBehaviourChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool initialSetupFinished READ initialSetupFinished CONSTANT)
    Q_PROPERTY(int executionCounter READ executionCounter CONSTANT)
    Q_PROPERTY(bool checkForUpdatesAtStartup READ checkForUpdatesAtStartup WRITE setCheckForUpdatesAtStartup NOTIFY checkForUpdatesAtStartupChanged)
    Q_PROPERTY(QString cameraId READ cameraId WRITE setCameraId NOTIFY cameraIdChanged)
    Q_PROPERTY(int releaseCameraForForegroundApplicationMatchMode READ releaseCameraForForegroundApplicationMatchMode
                   WRITE setReleaseCameraForForegroundApplicationMatchMode
                   NOTIFY releaseCameraForForegroundApplicationMatchModeChanged)
    Q_PROPERTY(QString releaseCameraForForegroundApplicationPatterns READ releaseCameraForForegroundApplicationPatterns
                   WRITE setReleaseCameraForForegroundApplicationPatterns
                   NOTIFY releaseCameraForForegroundApplicationPatternsChanged)
    Q_PROPERTY(bool breakreminderEnabled READ breakreminderEnabled WRITE setBreakreminderEnabled NOTIFY breakreminderEnabledChanged)
    Q_PROPERTY(int breakreminderTimeout READ breakreminderTimeout WRITE setBreakreminderTimeout NOTIFY breakreminderTimeoutChanged)
    Q_PROPERTY(int breakreminderPosition READ breakreminderPosition WRITE setBreakreminderPosition NOTIFY breakreminderPositionChanged)
    Q_PROPERTY(int breakreminderScreen READ breakreminderScreen WRITE setBreakreminderScreen NOTIFY breakreminderScreenChanged)
    Q_PROPERTY(float breakreminderScale READ breakreminderScale WRITE setBreakreminderScale NOTIFY breakreminderScaleChanged)
    Q_PROPERTY(int breakreminderDisplaytime READ breakreminderDisplaytime WRITE setBreakreminderDisplaytime NOTIFY breakreminderDisplaytimeChanged)
    Q_PROPERTY(QString apiEndpointUrl READ apiEndpointUrl WRITE setApiEndpointUrl NOTIFY apiEndpointUrlChanged)
    Q_PROPERTY(int apiHttpMethod READ apiHttpMethod WRITE setApiHttpMethod NOTIFY apiHttpMethodChanged)
    Q_PROPERTY(int apiFrameEncoding READ apiFrameEncoding WRITE setApiFrameEncoding NOTIFY apiFrameEncodingChanged)
    Q_PROPERTY(QString apiUserAgent READ apiUserAgent WRITE setApiUserAgent NOTIFY apiUserAgentChanged)
    Q_PROPERTY(int mainWindowX READ mainWindowX WRITE setMainWindowX NOTIFY mainWindowXChanged)
    Q_PROPERTY(int mainWindowY READ mainWindowY WRITE setMainWindowY NOTIFY mainWindowYChanged)
    Q_PROPERTY(int mainWindowWidth READ mainWindowWidth WRITE setMainWindowWidth NOTIFY mainWindowWidthChanged)
    Q_PROPERTY(int mainWindowHeight READ mainWindowHeight WRITE setMainWindowHeight NOTIFY mainWindowHeightChanged)
    Q_PROPERTY(int mainWindowVisibility READ mainWindowVisibility WRITE setMainWindowVisibility NOTIFY mainWindowVisibilityChanged)
    Q_PROPERTY(int mainWindowScreen READ mainWindowScreen WRITE setMainWindowScreen NOTIFY mainWindowScreenChanged)

public:
    // Values of releaseCameraForForegroundApplicationMatchMode (held as a plain int).
    enum class ForegroundApplicationMatchMode {
        Disabled = 0,            // the camera is never released for a foreground application
        ApplicationIdentity = 1, // released while the frontmost application matches a pattern
    };
    Q_ENUM(ForegroundApplicationMatchMode)

    static GlobalConfig* instance();

    // Opens the store (organisation "WDX", application "Palvento") and holds the defaults;
    // nothing is read until loadSettings().
    explicit GlobalConfig(QObject* parent = nullptr);

    // Fills the object from the store once at start-up, normalising and writing values back
    // and migrating older keys. GUI thread.
    void loadSettings();

    // Getters (any thread).
    Q_INVOKABLE bool blinkalertsEnabled() const;
    Q_INVOKABLE int blinkalertSound() const;
    Q_INVOKABLE float blinkalertVolume() const;
    Q_INVOKABLE int blinkalertPosition() const;
    Q_INVOKABLE int blinkalertScreen() const;
    Q_INVOKABLE int blinkalertPause() const;
    Q_INVOKABLE int blinkalertDisplaytime() const;
    Q_INVOKABLE float blinkalertScale() const;
    Q_INVOKABLE QColor blinkalertColor() const; // GUI thread only
    Q_INVOKABLE float targetBPM() const;
    Q_INVOKABLE int blinkrateMeasurewindow() const;
    Q_INVOKABLE int faceselectMode() const;
    Q_INVOKABLE float blinkdetectionSensitivity() const;
    Q_INVOKABLE int framerateLimit() const;
    Q_INVOKABLE int captureResolution() const;
    Q_INVOKABLE bool disableExposureCorrection() const;
    Q_INVOKABLE bool cameraFrameRatePriorityAvailable() const;
    Q_INVOKABLE bool launchAtStartup() const;
    Q_INVOKABLE int closeBehaviour() const;
    Q_INVOKABLE QString language() const;
    Q_INVOKABLE bool initialSetupFinished() const;
    Q_INVOKABLE int executionCounter() const;
    Q_INVOKABLE bool checkForUpdatesAtStartup() const;
    Q_INVOKABLE QString cameraId() const;
    Q_INVOKABLE int releaseCameraForForegroundApplicationMatchMode() const;
    Q_INVOKABLE QString releaseCameraForForegroundApplicationPatterns() const;
    Q_INVOKABLE bool breakreminderEnabled() const;
    Q_INVOKABLE int breakreminderTimeout() const;
    Q_INVOKABLE int breakreminderPosition() const;
    Q_INVOKABLE int breakreminderScreen() const;
    Q_INVOKABLE float breakreminderScale() const;
    Q_INVOKABLE int breakreminderDisplaytime() const;
    Q_INVOKABLE QString apiEndpointUrl() const;
    Q_INVOKABLE int apiHttpMethod() const;
    Q_INVOKABLE int apiFrameEncoding() const;
    Q_INVOKABLE QString apiUserAgent() const;
    int mainWindowX() const;
    int mainWindowY() const;
    int mainWindowWidth() const;
    int mainWindowHeight() const;
    int mainWindowVisibility() const;
    int mainWindowScreen() const;

    // Defaults, also used by loadSettings() for a missing key.
    Q_INVOKABLE bool defaultBlinkalertsEnabled() const;
    Q_INVOKABLE int defaultBlinkalertSound() const;
    Q_INVOKABLE float defaultBlinkalertVolume() const;
    Q_INVOKABLE int defaultBlinkalertPosition() const;
    Q_INVOKABLE int defaultBlinkalertScreen() const;
    Q_INVOKABLE int defaultBlinkalertPause() const;
    Q_INVOKABLE int defaultBlinkalertDisplaytime() const;
    Q_INVOKABLE float defaultBlinkalertScale() const;
    Q_INVOKABLE QColor defaultBlinkalertColor() const;
    Q_INVOKABLE float defaultTargetBPM() const;
    Q_INVOKABLE int defaultBlinkrateMeasurewindow() const;
    Q_INVOKABLE int defaultFaceselectMode() const;
    Q_INVOKABLE float defaultBlinkdetectionSensitivity() const;
    Q_INVOKABLE int defaultFramerateLimit() const;
    Q_INVOKABLE int defaultCaptureResolution() const;
    Q_INVOKABLE bool defaultDisableExposureCorrection() const;
    Q_INVOKABLE bool defaultLaunchAtStartup() const;
    Q_INVOKABLE int defaultCloseBehaviour() const;
    Q_INVOKABLE bool defaultCheckForUpdatesAtStartup() const;
    Q_INVOKABLE int defaultReleaseCameraForForegroundApplicationMatchMode() const;
    Q_INVOKABLE QString defaultReleaseCameraForForegroundApplicationPatterns() const;
    Q_INVOKABLE bool defaultBreakreminderEnabled() const;
    Q_INVOKABLE int defaultBreakreminderTimeout() const;
    Q_INVOKABLE int defaultBreakreminderPosition() const;
    Q_INVOKABLE int defaultBreakreminderScreen() const;
    Q_INVOKABLE float defaultBreakreminderScale() const;
    Q_INVOKABLE int defaultBreakreminderDisplaytime() const;
    Q_INVOKABLE QString defaultApiEndpointUrl() const;
    Q_INVOKABLE int defaultApiHttpMethod() const;
    Q_INVOKABLE int defaultApiFrameEncoding() const;
    Q_INVOKABLE QString defaultApiUserAgent() const;
    // Name of the toolkit's default locale, language and territory joined by "_".
    Q_INVOKABLE QString defaultLanguage() const;

    // Setters (GUI thread): normalise, and only on a change store, write and announce, except
    // where noted.
    Q_INVOKABLE void setBlinkalertsEnabled(bool enable);
    Q_INVOKABLE void setBlinkalertSound(int id); // writes and announces on every call
    Q_INVOKABLE void setBlinkalertVolume(float value);
    Q_INVOKABLE void setBlinkalertPosition(int position);
    Q_INVOKABLE void setBlinkalertScreen(int screen);
    Q_INVOKABLE void setBlinkalertPause(int pause);
    Q_INVOKABLE void setBlinkalertDisplaytime(int millis);
    Q_INVOKABLE void setBlinkalertScale(float scale);
    Q_INVOKABLE void setBlinkalertColor(const QColor& color);
    Q_INVOKABLE void setTargetBPM(float bpm);
    Q_INVOKABLE void setBlinkrateMeasurewindow(int seconds);
    Q_INVOKABLE void setFaceselectMode(int mode);
    Q_INVOKABLE void setBlinkdetectionSensitivity(float value);
    Q_INVOKABLE void setFramerateLimit(int framerate);
    Q_INVOKABLE void setCaptureResolution(int value);
    Q_INVOKABLE void setDisableExposureCorrection(bool disable);
    // Registers or removes the login item on every call, then stores the flag.
    Q_INVOKABLE void setLaunchAtStartup(bool enable);
    Q_INVOKABLE void setCloseBehaviour(int behaviour);
    Q_INVOKABLE void setLanguage(const QString& lang);
    Q_INVOKABLE void setCheckForUpdatesAtStartup(bool enable);
    Q_INVOKABLE void setCameraId(const QString& value);
    // Writes the mode and the older on/off key on every call; announces only a change.
    Q_INVOKABLE void setReleaseCameraForForegroundApplicationMatchMode(int mode);
    Q_INVOKABLE void setReleaseCameraForForegroundApplicationPatterns(const QString& patterns);
    Q_INVOKABLE void setBreakreminderEnabled(bool enable);
    Q_INVOKABLE void setBreakreminderTimeout(int minutes);
    Q_INVOKABLE void setBreakreminderPosition(int position);
    Q_INVOKABLE void setBreakreminderScreen(int screen);
    Q_INVOKABLE void setBreakreminderScale(float scale);
    Q_INVOKABLE void setBreakreminderDisplaytime(int ms);
    Q_INVOKABLE void setApiEndpointUrl(const QString& url);
    Q_INVOKABLE void setApiHttpMethod(int method);
    Q_INVOKABLE void setApiFrameEncoding(int value);
    Q_INVOKABLE void setApiUserAgent(const QString& useragent);
    // Window state: stored and written on every call, never announced.
    void setMainWindowX(int value);
    void setMainWindowY(int value);
    void setMainWindowWidth(int value);
    void setMainWindowHeight(int value);
    void setMainWindowVisibility(int value);
    void setMainWindowScreen(int value);

    // First two characters of the language, lower-cased.
    Q_INVOKABLE QString languageShort() const;
    // Alerts off and, at the same time, no sound or a volume of at most 0.1.
    Q_INVOKABLE bool isSilentMode() const;

    // The five key/value pairs sent with every API request. No change signals.
    Q_INVOKABLE int countUserParameters() const;
    Q_INVOKABLE QString userParameterKey(int i) const;
    Q_INVOKABLE QString userParameterValue(int i) const;
    Q_INVOKABLE void setUserParameterKey(int index, const QString& key);
    Q_INVOKABLE void setUserParameterValue(int index, const QString& value);
    // Empties the pairs in memory only; the store keeps its entries.
    Q_INVOKABLE void clearUserParameters();

signals:
    void blinkalertsEnabledChanged();
    void blinkalertSoundChanged();
    void blinkalertVolumeChanged();
    void blinkalertPositionChanged();
    void blinkalertScreenChanged();
    void blinkalertPauseChanged();
    void blinkalertDisplaytimeChanged();
    void blinkalertScaleChanged();
    void blinkalertColorChanged();
    void targetBPMChanged();
    void blinkrateMeasurewindowChanged();
    void faceselectModeChanged();
    void blinkdetectionSensitivityChanged();
    void framerateLimitChanged();
    void captureResolutionChanged();
    void disableExposureCorrectionChanged();
    void launchAtStartupChanged();
    void closeBehaviourChanged();
    void languageChanged(QString lang);
    void checkForUpdatesAtStartupChanged();
    void cameraIdChanged();
    void releaseCameraForForegroundApplicationMatchModeChanged();
    void releaseCameraForForegroundApplicationPatternsChanged();
    void breakreminderEnabledChanged();
    void breakreminderTimeoutChanged();
    void breakreminderPositionChanged();
    void breakreminderScreenChanged();
    void breakreminderScaleChanged();
    void breakreminderDisplaytimeChanged();
    void apiEndpointUrlChanged();
    void apiHttpMethodChanged();
    void apiFrameEncodingChanged();
    void apiUserAgentChanged();
    // Declared for the window properties; never emitted.
    void mainWindowXChanged();
    void mainWindowYChanged();
    void mainWindowWidthChanged();
    void mainWindowHeightChanged();
    void mainWindowVisibilityChanged();
    void mainWindowScreenChanged();

private:
    using ChangeSignal = void (GlobalConfig::*)();

    // The common setter steps for a number or flag: compare, store, write, announce.
    template <typename T>
    void applyValue(std::atomic<T>& held, T value, const char* key, ChangeSignal changed);
    // The same for a text under its mutex; the mutex is released before writing and emitting.
    void applyText(QString& held, std::mutex& mutex, const QString& value, const char* key, ChangeSignal changed);
    // Window values: store and write, no comparison, no signal.
    void storeWindowValue(std::atomic<int>& held, int value, const char* key);
    QString userParameter(const QStringList& list, int i) const;
    void setUserParameter(QStringList& list, int index, const QString& stored, const QString& written,
                          const char* keyPattern);

    std::atomic<bool> m_blinkalertsEnabled;
    std::atomic<int> m_blinkalertSound;
    std::atomic<float> m_blinkalertVolume;
    std::atomic<int> m_blinkalertPosition, m_blinkalertScreen, m_blinkalertPause, m_blinkalertDisplaytime;
    std::atomic<float> m_blinkalertScale;
    QColor m_blinkalertColor;
    std::atomic<float> m_targetBPM;
    std::atomic<int> m_blinkrateMeasurewindow, m_faceselectMode;
    std::atomic<float> m_blinkdetectionSensitivity;
    std::atomic<int> m_framerateLimit, m_captureResolution;
    std::atomic<bool> m_disableExposureCorrection, m_breakreminderEnabled;
    std::atomic<int> m_breakreminderTimeout, m_breakreminderPosition, m_breakreminderScreen;
    std::atomic<float> m_breakreminderScale;
    std::atomic<int> m_breakreminderDisplaytime;
    std::atomic<bool> m_launchAtStartup;
    std::atomic<int> m_closeBehaviour;
    QString m_language, m_cameraId;                                   // stringMutex
    std::atomic<int> m_releaseCameraForForegroundApplicationMatchMode;
    QString m_releaseCameraForForegroundApplicationPatterns;          // stringMutex
    std::atomic<int> m_executionCounter;
    std::atomic<bool> m_checkForUpdatesAtStartup;
    std::atomic<int> m_apiHttpMethod, m_apiFrameEncoding;
    QString m_apiEndpointUrl, m_apiUserAgent;                         // apiMutex
    QStringList m_userParameterKeys, m_userParameterValues;           // apiMutex
    std::atomic<int> m_mainWindowX, m_mainWindowY, m_mainWindowWidth, m_mainWindowHeight;
    std::atomic<int> m_mainWindowVisibility, m_mainWindowScreen;
    mutable std::mutex m_stringMutex, m_apiMutex;
};
