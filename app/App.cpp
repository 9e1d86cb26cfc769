#include "app/App.h"

#include "BuildInfo.h"
#include "app/BrandingApplier.h"
#include "app/BrandingImageProvider.h"
#include "app/MessageHandler.h"
#include "app/Util.h"
#include "app/WebService.h"
#include "config/GlobalConfig.h"

#include <QCommandLineParser>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml/qqml.h>
#include <QQuickWindow>
#include <QSaveFile>
#include <QScreen>
#include <QSysInfo>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdio>

// Generated with the QML module "com.palvento.gui": registers the module's C++ types.
void qml_register_types_com_palvento_gui();

namespace {

// Default and smallest restored size of the main window.
constexpr int kDefaultWidth = 840;
constexpr int kDefaultHeight = 520;
// Corner of the default rectangle when there is no primary screen to centre it on.
constexpr int kFallbackCorner = 200;

// The interface is the QML module "com.palvento.gui", built into the program under this folder.
const char* const kQmlImportRoot = "qrc:/qt/qml";
const char* const kMainQml = "qrc:/qt/qml/com/palvento/gui/main.qml";
const char* const kWindowIcon = ":/assets/icons/appicon.png";

// Product number of this application at the maker's web service.
constexpr int kProductId = 5;

QString brandingFilePath()
{
    return Util::appdataPath() + "/.branding.json";
}

// The texts of the standard dialog buttons (OK, Cancel, Close, Yes, No) come from Qt itself, in
// the contexts of its platform themes ("QGnomeTheme" on GNOME). Qt's own translation files are
// not part of the application, so these texts are translated with the interface's texts; listing
// them here puts them into the translation sources.
[[maybe_unused]] const char* const kStandardButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&OK"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Cancel"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Close"),
};

// The window's rectangle (without its frame) after widening it to width, frame included, inside
// area: as wide as asked but no wider than the area, never narrower than it is; its right edge
// stays where the area leaves room, else it moves right just as far as needed (or left, for a
// window that already reached beyond the area's right side).
QRect widenedWithin(const QRect& window, const QMargins& frame, const QRect& area, int width)
{
    const int widest = area.width() - frame.left() - frame.right();
    const int newWidth = std::max(window.width(), std::min(width, widest));
    if (newWidth == window.width())
        return window;
    const int keptRightEdge = window.x() + window.width() - newWidth;
    const int leftmost = area.left() + frame.left();
    const int rightmost = area.left() + area.width() - frame.right() - newWidth;
    return QRect(std::clamp(keptRightEdge, leftmost, std::max(leftmost, rightmost)), window.y(), newWidth,
                 window.height());
}

const char* visibilityName(int visibility)
{
    const char* name = QMetaEnum::fromType<QWindow::Visibility>().valueToKey(visibility);
    return name ? name : "unknown";
}

// Whether the application has just become active because one of its own popup windows took the
// focus, such as the tray icon's menu. Qt makes the new focus window current before it reports
// the change of state, so the window that caused the activation is known here, whichever popup
// it is and in whatever order the popup's own signals (about to show) arrive; a popup only ever
// opens because the user asked for that popup. A platform that tracks the application's state
// itself may report it with no focus window yet: that counts as a real activation.
bool activatedThroughOwnPopup()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus->type() == Qt::Popup;
}

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_config(GlobalConfig::instance())
    , m_tracker(Util::diskResourcesPath() + "/model/main.dat")
    , m_watchdog(m_tracker, m_soundController)
    , m_producer(m_tracker)
    , m_updateChecker(WebService::updateCheckUrl().toString(), kVersion, kProductId)
{
    // Every component's files live under the application name; main() sets it before any
    // component exists, and it is set again here now that all of them are built.
    setApplicationName(QStringLiteral("Palvento"));
    setMainWindowTitle(QString());
    setWindowIcon(QIcon(QString::fromLatin1(kWindowIcon)));
    // The installed desktop entry (com.wdx.Palvento.desktop), from which desktops take the
    // application's name and Wayland compositors its window icon.
    setDesktopFileName(QStringLiteral("com.wdx.Palvento"));
    // Closing the main window keeps the application in the tray; only shutdown() ends it.
    setQuitOnLastWindowClosed(false);

    QDir().mkpath(Util::appdataPath());
    installMessageHandler();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_brandingProvider = new BrandingImageProvider;
    m_engine->addImageProvider(QStringLiteral("branding"), m_brandingProvider);
    // Branded images are decoded in the background; each that comes out is shown by applying
    // the branding again.
    connect(m_brandingProvider, &BrandingImageProvider::imageDecoded, this, &App::applyBranding);

    connect(&m_deviceChangeWatcher, &DeviceChangeWatcher::devicesChanged, &m_soundController,
            &SoundController::onDevicesChanged);
    connect(m_config, &GlobalConfig::languageChanged, this, &App::onConfiguredLanguageChanged);
    // Texts made in C++ follow the language as the interface's bindings do.
    connect(this, &App::translationLanguageChanged, &m_producer, &Producer::retranslate);
    connect(this, &QCoreApplication::aboutToQuit, this, &App::onAboutToQuit);
    connect(this, &QGuiApplication::applicationStateChanged, this, &App::onApplicationStateChnaged);
    connect(&m_updateChecker, &UpdateChecker::brandingUpdated, this, &App::onBrandingUpdated);
    connect(&m_updateChecker, &UpdateChecker::answerRead, this, &App::onUpdateAnswerRead);
    connect(&m_brandingImageFetcher, &BrandingImageFetcher::fetched, this, &App::onBrandingImageFetched);
    connect(m_config, &GlobalConfig::releaseCameraForForegroundApplicationMatchModeChanged, this, [this] {
        m_foregroundWatcher.setEnabled(m_config->releaseCameraForForegroundApplicationMatchMode() != 0);
    });
    connect(m_config, &GlobalConfig::releaseCameraForForegroundApplicationPatternsChanged, this, [this] {
        m_foregroundWatcher.setApplicationPatterns(m_config->releaseCameraForForegroundApplicationPatterns());
    });
    connect(&m_foregroundWatcher, &ForegroundWindowWatcher::activeApplicationChanged, this,
            &App::onForegroundApplicationChanged);
}

App::~App()
{
    // Already stopped at quit; this covers an App that never ran its event loop.
    m_producer.stop();
    m_foregroundWatcher.setEnabled(false);
    // The interface goes first, while every object it binds to still exists; the branding
    // image provider goes with it.
    m_engine.reset();
    m_brandingProvider = nullptr;
    // From here on nothing reaches "info.log".
    removeMessageHandler();
    // Members go in reverse order of construction; the translation is the last of them.
    delete m_translator.data();
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

void App::showErrorMessage(QString msg)
{
    if (App* app = instance())
        emit app->errorMessageIssued(msg);
}

int App::run()
{
    startup();
    initQML();
    // The update check and the camera start once per run, after the interface is loaded.
    if (m_config->checkForUpdatesAtStartup())
        checkForUpdates();
    m_producer.start(m_config->cameraId());
    return exec();
}

void App::startup()
{
    startup(QCoreApplication::arguments(), Util::wasRestoredAfterLogin());
}

void App::startup(const QStringList& arguments, bool restoredAfterLogin)
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    qInfo() << "Startup";
    qInfo() << "  build: " << PALVENTO_VERSION << QSysInfo::buildCpuArchitecture() << QSysInfo::buildAbi();
    qInfo() << "  kernel:" << QSysInfo::kernelType() << QSysInfo::kernelVersion();

    m_config->loadSettings();

    configureForegroundWatcher();

    m_initialVisibility = chooseInitialVisibility(arguments, restoredAfterLogin);

    logLaunchParameters(arguments, restoredAfterLogin);
    Util::dumpInfoPlist();
    qInfo() << "Environment:";
    qInfo() << "  OS: " << QSysInfo::productType() << QSysInfo::productVersion()
            << QSysInfo::currentCpuArchitecture();

    m_soundController.loadSoundDirectory(Util::diskResourcesPath() + "/sounds");

    if (m_config->executionCounter() < 1)
        setApplicationLanguageToSystemLanguage();
}

int App::chooseInitialVisibility(const QStringList& arguments, bool restoredAfterLogin) const
{
    int visibility = restoredAfterLogin ? QWindow::Hidden : QWindow::AutomaticVisibility;

    const QCommandLineOption minimized(QStringLiteral("minimized"), tr("Launch minimized."));
    const QCommandLineOption windowed(QStringLiteral("windowed"), tr("Launch with the main window visible."));
    const QCommandLineOption maximized(QStringLiteral("maximized"), tr("Launch maximized."));
    QCommandLineParser parser;
    parser.addOptions({ minimized, windowed, maximized });
    if (!parser.parse(arguments)) {
        // Start-up goes on with the options that were recognised.
        std::fputs(parser.errorText().toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }

    const bool anyOption = parser.isSet(maximized) || parser.isSet(windowed) || parser.isSet(minimized);
    if (parser.isSet(maximized))
        visibility = QWindow::Maximized;
    if (parser.isSet(windowed))
        visibility = QWindow::Windowed;
    if (parser.isSet(minimized))
        visibility = QWindow::Hidden;

    const bool firstRun = m_config->executionCounter() <= 0;
    // A run that ended maximized starts maximized again, unless the user or the login asked
    // for something else.
    if (!anyOption && !restoredAfterLogin && !firstRun && m_config->mainWindowVisibility() == QWindow::Maximized)
        visibility = QWindow::Maximized;
    // The first run always shows the window, so a new user sees what started.
    if (firstRun)
        visibility = QWindow::Windowed;
    return visibility;
}

void App::logLaunchParameters(const QStringList& arguments, bool restoredAfterLogin) const
{
    const int counter = m_config->executionCounter();
    qInfo() << "Launch parameters:";
    qInfo() << "  args: " << arguments;
    qInfo() << "  restored: " << restoredAfterLogin;
    qInfo() << "  visibility:" << visibilityName(m_initialVisibility);
    qInfo() << "  ecc: " << counter;
    qInfo() << "  initial setup finished: " << (counter > 0);
}

void App::initQML()
{
    m_engine->addImportPath(Util::diskResourcesPath() + "/qml");
    m_engine->addImportPath(QString::fromLatin1(kQmlImportRoot));
    registerQMLTypes(m_engine->rootContext());
    m_engine->load(QUrl(QString::fromLatin1(kMainQml)));
    brandUI();
}

void App::registerQMLTypes(QQmlContext* context)
{
    // The module's C++ types (those marked QML_ELEMENT) are registered by the module alone.
    qml_register_types_com_palvento_gui();
    context->setContextProperty(QStringLiteral("eyetracker"), &m_producer);
    context->setContextProperty(QStringLiteral("reportProducer"), &m_reportProducer);
    context->setContextProperty(QStringLiteral("soundControl"), &m_soundController);
    context->setContextProperty(QStringLiteral("blinkWatchdog"), &m_watchdog);
    context->setContextProperty(QStringLiteral("config"), m_config);
    context->setContextProperty(QStringLiteral("appcontext"), this);
    context->setContextProperty(QStringLiteral("updateChecker"), &m_updateChecker);
}

QQuickWindow* App::mainWindow() const
{
    if (!m_engine)
        return nullptr;
    const QList<QObject*> roots = m_engine->rootObjects();
    if (roots.isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(roots.first());
}

void App::shutdown()
{
    if (m_isShuttingDown.exchange(true))
        return;
    emit isShuttingDownChanged();
    qDebug() << "shutdown initiated...";
    // Queued: exit() does nothing while no event loop runs, and a request made before the loop
    // starts (while the interface loads) would otherwise be lost with the flag already set,
    // leaving nothing that could end the application.
    QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool App::event(QEvent* e)
{
    if (e->type() == QEvent::Quit) {
        e->accept();
        shutdown();
        return true;
    }
    return QApplication::event(e);
}

void App::onAboutToQuit()
{
    qDebug() << "App::onAboutToQuit";
    saveMainWindowState();
    Util::setSuddenTermination(false);
    m_config->sync();
    Util::setSuddenTermination(true);
    m_watchdog.shutdown();
    // Releases the camera and joins the tracker's worker threads; the blink thread logs the end
    // of an open session as it leaves.
    m_producer.stop();
    m_foregroundWatcher.setEnabled(false);
}

void App::onApplicationStateChnaged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // A menu opened on the tray icon while the window is hidden or minimised makes the
    // application active, as the first window of the program to take the focus. The user asked
    // for the menu, not the window: only the menu's "Show" or a click on the icon bring it back.
    // Neither is it the platform's own first activation of a hidden start, which must still be
    // passed over when it comes.
    if (activatedThroughOwnPopup())
        return;
    if (!m_activationSeen) {
        m_activationSeen = true;
        // The platform activates a freshly started application on its own; after a start with
        // the window hidden (login) that must not bring the window up.
        if (m_initialVisibility == QWindow::Hidden || m_initialVisibility == QWindow::Minimized)
            return;
    }
    emit mainWindowActivationRequested();
}

void App::onMessageFromSecondaryInstance(QString msg)
{
    qDebug() << "Message from secondary instance: " << msg;
    emit mainWindowActivationRequested();
}

void App::showHelp()
{
    QDesktopServices::openUrl(WebService::helpUrl(m_config->language()));
}

void App::openAppdataFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(Util::appdataPath()));
}

void App::activateMainWindow()
{
    emit mainWindowActivationRequested();
}

QString App::thirdPartyLicenses() const
{
    return Util::loadResourceFile(QStringLiteral(":/assets/text/thirdpartylicenses.txt"));
}

QString App::apiLogfileLocation() const
{
    return Util::appdataPath() + "/apirequests.log";
}

QString App::webServiceUrl() const
{
    return WebService::baseUrl();
}

// Window title, state and language.

void App::setMainWindowTitle(QString title)
{
    const QString product = QStringLiteral("Palvento");
    m_mainWindowTitle = title.isEmpty() ? product : QStringLiteral("%1 - %2").arg(product, title);
    emit mainWindowTitleChanged();
}

void App::saveMainWindowState()
{
    QQuickWindow* window = mainWindow();
    if (!window)
        return;
    const int visibility = window->visibility();
    m_config->setMainWindowVisibility(visibility);
    // Maximized and full screen keep the last normal rectangle, so leaving them restores it.
    if (visibility <= QWindow::Minimized) {
        const QRect geometry = window->geometry();
        m_config->setMainWindowWidth(geometry.width());
        m_config->setMainWindowHeight(geometry.height());
        m_config->setMainWindowX(geometry.x());
        m_config->setMainWindowY(geometry.y());
    }
}

void App::widenMainWindow(int width)
{
    QQuickWindow* window = mainWindow();
    if (!window || !window->screen())
        return;
    const QRect widened =
        widenedWithin(window->geometry(), window->frameMargins(), window->screen()->availableGeometry(), width);
    // One request for place and size: the window manager sees no step between them.
    if (widened != window->geometry())
        window->setGeometry(widened);
}

int App::initialMainWindowVisibility() const
{
    return m_initialVisibility == QWindow::AutomaticVisibility ? int(QWindow::Windowed) : m_initialVisibility;
}

QRect App::initialMainWindowGeometry() const
{
    QRect result(kFallbackCorner, kFallbackCorner, kDefaultWidth, kDefaultHeight);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QSize size = primary->size();
        const int x = static_cast<int>(size.width() / 2.0 - kDefaultWidth / 2.0);
        const int y = static_cast<int>(size.height() / 2.0 - kDefaultHeight / 2.0);
        result.moveTopLeft(QPoint(qMax(x, 0), qMax(y, 0)));
    }

    if (m_config->executionCounter() >= 1 && m_config->mainWindowVisibility() != QWindow::Maximized) {
        const QRect stored(m_config->mainWindowX(), m_config->mainWindowY(),
                           qMax(m_config->mainWindowWidth(), kDefaultWidth),
                           qMax(m_config->mainWindowHeight(), kDefaultHeight));
        // Only a rectangle wholly inside one screen (not touching its border) is trusted; one
        // left on a removed display or half off-screen falls back to the centred default.
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (const QScreen* screen : screens) {
            if (screen->geometry().contains(stored, true))
                return stored;
        }
    }
    return result;
}

void App::onConfiguredLanguageChanged(QString lang)
{
    const QLocale locale(lang);
    if (m_translator) {
        removeTranslator(m_translator);
        delete m_translator;
        m_translator.clear();
    }
    if (!lang.isEmpty()) {
        qDebug() << "Set language: " << lang << " lc: " << locale;
        auto* translator = new QTranslator;
        if (translator->load(locale, QStringLiteral("Palvento"), QStringLiteral("_"),
                             Util::diskResourcesPath() + "/translations")) {
            installTranslator(translator);
            m_translator = translator;
        } else {
            delete translator;
        }
    }
    emit translationLanguageChanged();
    if (m_engine)
        m_engine->retranslate();
}

QString App::translationLanguage() const
{
    return m_translator ? m_translator->language() : QString();
}

void App::setApplicationLanguageToSystemLanguage()
{
    m_config->setLanguage(QLocale::system().name());
}

// Foreground application.

void App::configureForegroundWatcher()
{
    m_foregroundWatcher.setApplicationPatterns(m_config->releaseCameraForForegroundApplicationPatterns());
    m_foregroundWatcher.setEnabled(m_config->releaseCameraForForegroundApplicationMatchMode() != 0);
    onForegroundApplicationChanged();
}

void App::onForegroundApplicationChanged()
{
    m_producer.setCameraSuspended(m_foregroundWatcher.matchingApplicationActive(),
                                  m_foregroundWatcher.activeApplicationName());
}

// Update check and branding.

void App::checkForUpdates()
{
    m_updateChecker.checkForUpdates(PALVENTO_ISSUER_ID, m_brandingVersion);
}

void App::onBrandingUpdated()
{
    // Written as a whole or not at all: a failed write (a full disk) keeps the branding file
    // and the interface as they were.
    Util::setSuddenTermination(false);
    QSaveFile file(brandingFilePath());
    bool written = false;
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QByteArray json = QJsonDocument(m_updateChecker.branding()).toJson(QJsonDocument::Indented);
        // A short write (the disk filled up) is no error to the file, but the rest is missing:
        // such a file is never committed.
        if (file.write(json) == json.size())
            written = file.commit();
        else
            file.cancelWriting();
    }
    if (written)
        Util::setFileHiddenFlag(brandingFilePath());
    else
        qWarning() << "Branding: cannot write" << brandingFilePath() << file.errorString();
    Util::setSuddenTermination(true);
    if (written)
        brandUI();
}

void App::onUpdateAnswerRead()
{
    // The service answered, so the network is up: the images whose download failed (at a start
    // before it was up) or gave no image, and those whose decoding was stopped or could not
    // start, are tried once more, whether or not the answer brought a branding. A new branding
    // has been applied already; its downloads still under way are not started twice. Applying
    // the branding again after a downloaded image is no answer, so a failing address is never
    // fetched in a loop.
    m_brandingImageFetcher.forgetEndedDownloads();
    m_brandingProvider->forgetPassingFailures();
    if (!m_branding.isEmpty())
        applyBranding();
}

void App::brandUI()
{
    QFile file(brandingFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isNull() || !document.isObject())
        return;
    m_branding = document.object();
    applyBranding();
}

void App::applyBranding()
{
    m_brandingVersion = m_branding.value(QLatin1String("version")).toInt(0);
    const QString title = m_branding.value(QLatin1String("title")).toString();
    if (!title.isEmpty())
        setMainWindowTitle(title);

    const QList<QObject*> roots = m_engine ? m_engine->rootObjects() : QList<QObject*>();
    if (roots.isEmpty()) {
        qDebug() << "brandUI: no qml root objects";
        return;
    }
    m_customLinks = BrandingApplier(roots.first(), *m_brandingProvider, m_brandingImageFetcher).apply(m_branding);
}

void App::onBrandingImageFetched(const QUrl& address, const QByteArray& bytes)
{
    // An empty answer is a download that failed, which the fetcher has logged.
    if (!m_brandingProvider || bytes.isEmpty())
        return;
    // Until now the image's places showed none (the toolbar button its own icon). Bytes that
    // were decoded before show at once; others once they are decoded (imageDecoded).
    if (m_brandingProvider->storeWebImage(address, bytes))
        applyBranding();
}

void App::onCustomMenuClicked(QString url)
{
    const QString link = m_customLinks.value(url);
    if (!link.isEmpty())
        QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}
