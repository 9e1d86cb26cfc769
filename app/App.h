#pragma once

#include "alerts/BlinkWatchdog.h"
#include "alerts/DeviceChangeWatcher.h"
#include "alerts/SoundController.h"
#include "app/BrandingImageFetcher.h"
#include "app/UpdateChecker.h"
#include "report/BlinkReportProducer.h"
#include "tracking/EyeTracker.h"
#include "tracking/ForegroundWindowWatcher.h"
#include "tracking/Producer.h"

#include <QApplication>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <memory>

class BrandingImageProvider;
class GlobalConfig;
class QQmlApplicationEngine;
class QQmlContext;
class QQuickWindow;

// The application object. It owns every long-lived component as a member, builds and wires
// them, chooses how the main window starts, loads the Qt Quick interface and runs the event
// loop; it is also the interface's context object "appcontext".
//
// It is a QApplication (and so still a QGuiApplication) because the tray icon's fallback and
// the system beep need the widgets module.
//
// Everything here runs on the GUI thread; only apiLogfileLocation() is also called from the
// event API thread.
class App : public QApplication
{
    Q_OBJECT

    Q_PROPERTY(bool isShuttingDown READ isShuttingDown NOTIFY isShuttingDownChanged)
    Q_PROPERTY(QString thirdPartyLicenses READ thirdPartyLicenses CONSTANT)
    Q_PROPERTY(int version READ version CONSTANT)
    Q_PROPERTY(QString apiLogfileLocation READ apiLogfileLocation CONSTANT)
    Q_PROPERTY(QString mainWindowTitle READ mainWindowTitle NOTIFY mainWindowTitleChanged)
    Q_PROPERTY(bool isStorePackage READ isStorePackage CONSTANT)
    // Base URL of the maker's web service, e.g. "https://palvento.app" (no trailing slash); the
    // interface builds its help, downloads and API documentation links from it.
    Q_PROPERTY(QString webServiceUrl READ webServiceUrl CONSTANT)
    // The language of the translation in use ("de_DE", "zh_CN", ...); empty while the interface
    // shows its own English texts, also for a language that has no translation.
    Q_PROPERTY(QString translationLanguage READ translationLanguage NOTIFY translationLanguageChanged)

public:
    // The product version as an integer: major * 10000 + minor * 100 + patch.
    static constexpr int kVersion = 10906;

    App(int& argc, char** argv);
    ~App() override;

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running application object; null when there is none (or it is not an App).
    static App* instance();
    // Emits errorMessageIssued on the running application object, if there is one.
    static void showErrorMessage(QString msg);

    // Start-up, interface, camera, event loop; returns the event loop's result.
    int run();

    // Steps of run(), public so tests can drive them. startup() reads the real command line
    // and the session manager's restore flag; the second form takes both from the caller.
    void startup();
    void startup(const QStringList& arguments, bool restoredAfterLogin);
    void initQML();

    // The tracker, for the components that are not members (live charts, report producer).
    EyeTracker* eyeTracker() { return &m_tracker; }
    ForegroundWindowWatcher* foregroundWatcher() { return &m_foregroundWatcher; }
    UpdateChecker* updateChecker() { return &m_updateChecker; }
    BrandingImageFetcher* brandingImageFetcher() { return &m_brandingImageFetcher; }
    BlinkReportProducer* reportProducer() { return &m_reportProducer; }

    // The interface engine; its first root object is the main window.
    QQmlApplicationEngine* qmlEngine() const { return m_engine.get(); }
    // The engine's first root object as a window; null when there is none.
    QQuickWindow* mainWindow() const;

    Q_INVOKABLE void shutdown();
    Q_INVOKABLE void showHelp();
    Q_INVOKABLE void openAppdataFolder();
    Q_INVOKABLE void activateMainWindow();
    Q_INVOKABLE QRect initialMainWindowGeometry() const;
    Q_INVOKABLE int initialMainWindowVisibility() const;
    Q_INVOKABLE void saveMainWindowState();
    // Widens the main window to width (its own pixels, without the window manager's frame),
    // keeping it with its frame on the available area of its screen: the right edge stays where
    // the area leaves room, else the window moves right as far as needed, and it never grows
    // wider than the area. A window as wide or wider stays as it is.
    Q_INVOKABLE void widenMainWindow(int width);
    // An update check with this installation's issuer and the branding version in use.
    Q_INVOKABLE void checkForUpdates();
    // Opens the link of a branded entry; the argument is the entry's object name.
    Q_INVOKABLE void onCustomMenuClicked(QString url);

    bool isShuttingDown() const { return m_isShuttingDown.load(); }
    QString thirdPartyLicenses() const;
    int version() const { return kVersion; }
    QString apiLogfileLocation() const;
    QString mainWindowTitle() const { return m_mainWindowTitle; }
    // Also a constant property; the interface reads the property.
    Q_INVOKABLE bool isStorePackage() const { return false; }
    QString webServiceUrl() const;

    // The installed translation; null while none is installed.
    QTranslator* translator() const { return m_translator.data(); }
    QString translationLanguage() const;

signals:
    void isShuttingDownChanged();
    void errorMessageIssued(QString msg);
    void mainWindowActivationRequested();
    void mainWindowTitleChanged();
    void translationLanguageChanged();

public slots:
    void onConfiguredLanguageChanged(QString lang);
    void onAboutToQuit();
    void onApplicationStateChnaged(Qt::ApplicationState state);
    void onMessageFromSecondaryInstance(QString msg);
    void onBrandingUpdated();
    // A branded image downloaded from the web: stored and, when it is one, the branding is
    // applied again so that it shows.
    void onBrandingImageFetched(const QUrl& address, const QByteArray& bytes);
    void onForegroundApplicationChanged();

protected:
    bool event(QEvent* e) override;

private:
    void registerQMLTypes(QQmlContext* context);
    void setMainWindowTitle(QString title);
    void setApplicationLanguageToSystemLanguage();
    // Each answer of the update service read: the branding last read is applied again, with its
    // failed web images fetched once more.
    void onUpdateAnswerRead();
    // Reads the branding file and applies it to the interface.
    void brandUI();
    // Applies the branding last read again, as a branded image arrives or the service answers:
    // the file is read again only when it changes.
    void applyBranding();
    void configureForegroundWatcher();
    int chooseInitialVisibility(const QStringList& arguments, bool restoredAfterLogin) const;
    void logLaunchParameters(const QStringList& arguments, bool restoredAfterLogin) const;

    // Members in construction order; they are destroyed in reverse.
    GlobalConfig* m_config;
    QPointer<QTranslator> m_translator;
    // Report settings, the report job thread and PDF export; the job thread starts here.
    BlinkReportProducer m_reportProducer;
    SoundController m_soundController;
    DeviceChangeWatcher m_deviceChangeWatcher;
    // The tracker; its event log starts the event API thread.
    EyeTracker m_tracker;
    BlinkWatchdog m_watchdog;
    // The camera facade ("eyetracker" in the interface); its preview thread starts here.
    Producer m_producer;
    ForegroundWindowWatcher m_foregroundWatcher;
    UpdateChecker m_updateChecker;
    // Downloads the branding's images from the web; BrandingImageProvider serves them.
    BrandingImageFetcher m_brandingImageFetcher;
    QString m_mainWindowTitle;
    // The branding last read from the branding file.
    QJsonObject m_branding;
    // Version of the branding in use, sent with every update check.
    int m_brandingVersion = 0;
    // Branded object name to the link it opens.
    QMap<QString, QString> m_customLinks;
    // Owned by the engine.
    BrandingImageProvider* m_brandingProvider = nullptr;
    std::atomic<bool> m_isShuttingDown { false };
    int m_initialVisibility = 1; // QWindow::AutomaticVisibility until startup() decides
    bool m_activationSeen = false;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
