// The main window shell with the real App, the real settings object and the interface from the
// built-in resources, on the offscreen platform, where no tray host exists.

#include "UiFixture.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWindow>

#include <memory>

namespace {

// Calls a function written in QML by name. Functions declared there without types take and return
// QVariant, so both the argument and the result travel as QVariant. An invalid argument selects
// the call without parameters, as for helpUrl, so an invalid QVariant can't itself be passed on. A
// failed call logs a warning and returns an invalid QVariant, which reads as 0 or as an empty
// string.
QVariant callQml(QObject* object, const char* method, const QVariant& argument = {})
{
    QVariant result;
    const bool ok = argument.isValid()
        ? QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument))
        : QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result));
    if (!ok)
        qWarning() << "cannot call" << method << "on" << object;
    return result;
}

// Items made by a Repeater are found through the item tree, not through QObject children.
QQuickItem* findItem(QQuickItem* root, QLatin1String name)
{
    // The root is tested before its children and the search goes depth first, so with duplicate
    // names the first one met on the way down wins.
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The texts of the buttons at or below item.
QStringList buttonTexts(QQuickItem* item)
{
    QStringList texts;
    // Without an item the list is empty, so a dialog that has no footer fails the caller's
    // contains() check and isn't dereferenced here.
    if (!item)
        return texts;
    // The class is asked for by name because QQuickAbstractButton has no public C++ header.
    // inherits() also accepts derived classes, so every kind of button counts.
    if (item->inherits("QQuickAbstractButton"))
        texts << item->property("text").toString();
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        texts << buttonTexts(child);
    return texts;
}

} // namespace

// One application, one window and one settings object serve all tests, and Qt Test runs the
// private slots in the order of their declaration. What a test changes therefore reaches the next
// one unless cleanup() or the test itself puts it back; cleanup() restores the page, the window
// state and the language, but no other setting.
class MainWindowTest : public QObject
{
    Q_OBJECT

public:
    // The fixture is kept by reference and has to outlive the test object; main() declares it
    // first for that reason.
    explicit MainWindowTest(UiFixture& fixture) : ui(fixture) {}

private slots:
    void initTestCase();
    // Runs after every test function and after each single data row, not once at the end.
    void cleanup();

    void resourcesAreBuiltIn_data();
    void resourcesAreBuiltIn();
    void publishesEveryContextObject_data();
    void publishesEveryContextObject();
    void loadsWithoutWarnings();
    void languageFollowsTheSetting_data();
    void languageFollowsTheSetting();
    void generalSettingsShowTheLanguage_data();
    void generalSettingsShowTheLanguage();
    void generalResetKeepsTheLanguage();
    void comboBoxSelectsByValue_data();
    void comboBoxSelectsByValue();
    void settingBoxesKeepTheirEntryWhenTheLanguageChanges_data();
    void settingBoxesKeepTheirEntryWhenTheLanguageChanges();
    void windowStateIsSavedAfterChanges();
    void previewFollowsPageAndWindow();
    void livePageShowsTheCameraFacade();
    void helpLinkCarriesPageAndLanguage();
    void errorMessagesOpenTheErrorDialog();
    void aboutDialogShowsVersionAndCredits();
    void aboutDialogOpensAtTheTopOfItsFirstPage();
    void applicationMenuRowsAreFullHeight();
    void apiDialogStoresOnlyOnOk();
    void closingWithoutTrayMinimizes();
    void closingWithExitBehaviourShutsDown(); // last: the application stays shutting down

private:
    // Writes the index directly, as a choice in the interface would end up doing. The tests use 0,
    // 1 and 2; the camera preview is on only at 0, and the setting boxes are tested at 2.
    void setPage(int index) { pages()->setProperty("currentIndex", index); }
    QObject* pages() { return ui.find("pages"); }
    // The caller owns the returned object, which is null when the QML can't be built; the tests
    // hold it in a unique_ptr.
    QObject* createFromResource(const QString& file, const QByteArray& extraQml = {});

    UiFixture& ui;
    // Fetched when the test object is constructed. In main() that is after
    // TestIsolation::isolate() and after the fixture is made, and that order has to stay.
    GlobalConfig* config = GlobalConfig::instance();
};

void MainWindowTest::initTestCase()
{
    // Has to come before start(), so that warnings raised while the interface loads are caught by
    // the check at the end of this function.
    UiFixture::watchWarnings();
    ui.start();
    QVERIFY(ui.window());
    // Showing a window takes effect through the event loop, hence the polling check in place of a
    // single look.
    QTRY_VERIFY(ui.window()->isVisible());
    QCOMPARE(ui.window()->visibility(), QWindow::Windowed); // first run
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

// Brings the shared window back to the state the next test expects: page 0, a normal window and
// the neutral language. The check for warnings stands last so that those raised by the reset
// itself also fail the test that has just run.
void MainWindowTest::cleanup()
{
    setPage(0);
    // closingWithoutTrayMinimizes, for one, ends with the window minimized.
    if (ui.window()->visibility() != QWindow::Windowed)
        ui.window()->showNormal();
    // Tests that compare English texts without choosing a language, such as the camera button's or
    // the menu's, depend on this.
    config->setLanguage(QStringLiteral("C"));
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

// Builds a QML object either from the file or from source text. With source text the file name
// serves only as the base for resolving types, so it need not exist, but its folder decides which
// types can be used by plain name. Resource files load synchronously, which is why create() can
// follow without waiting for the component to become ready.
QObject* MainWindowTest::createFromResource(const QString& file, const QByteArray& extraQml)
{
    QQmlComponent component(ui.app().qmlEngine());
    if (extraQml.isEmpty())
        component.loadUrl(QUrl(file));
    else
        component.setData(extraQml, QUrl(file));
    // The object doesn't depend on the local component and lives on after it. On failure create()
    // returns null, and the component's error list is the only place that says why.
    QObject* object = component.create();
    if (!object)
        qWarning() << component.errors();
    return object;
}

// Each row is named after its file, so a failure names the missing resource. The QML files, the
// icons and the licence text lie under three different resource folders.
void MainWindowTest::resourcesAreBuiltIn_data()
{
    QTest::addColumn<QString>("path");
    for (const char* file : { "main.qml", "SettingsPage.qml", "SettingsGroup.qml", "SettingsLabel.qml",
                              "SettingsGroupGeneral.qml", "SettingsGroupApi.qml", "MenuEx.qml", "ComboBoxEx.qml",
                              "NetworkRequestDialog.qml", "AboutDialog.qml", "LivePage.qml", "ReportPage.qml" })
        QTest::newRow(file) << QStringLiteral(":/qt/qml/com/palvento/gui/") + QLatin1String(file);
    for (const char* icon : { "ic_fluent_apps_list_24_regular.svg", "ic_fluent_camera_24_regular.svg",
                              "ic_fluent_data_histogram_24_regular.svg", "ic_fluent_wrench_24_regular.svg",
                              "ic_fluent_record_stop_24_regular.svg", "ic_fluent_play_circle_24_regular.svg",
                              "ic_fluent_arrow_reset_24_filled.svg", "outbound_link.svg", "trayicon.png",
                              "appicon.png", "appicon.svg" })
        QTest::newRow(icon) << QStringLiteral(":/assets/icons/") + QLatin1String(icon);
    QTest::newRow("licences") << QStringLiteral(":/assets/text/thirdpartylicenses.txt");
}

void MainWindowTest::resourcesAreBuiltIn()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // Existing is not enough for a picture: it must also decode. A null image means damaged data
    // or a missing image plugin, which for SVG comes from a separate Qt module.
    if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".svg"))) {
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        // Icons have to be square, whatever their size.
        QCOMPARE(image.width(), image.height());
    }
}

// The interface reaches the program only through these objects and reads each without a guard:
// one that is missing leaves its part of the window dead.
void MainWindowTest::publishesEveryContextObject_data()
{
    // The name is what QML code writes; the class name is what the object behind it must report.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    QTest::newRow("eyetracker") << "eyetracker" << "Producer"; // the camera facade, not the tracker
    QTest::newRow("soundControl") << "soundControl" << "SoundController";
    QTest::newRow("blinkWatchdog") << "blinkWatchdog" << "BlinkWatchdog";
    QTest::newRow("config") << "config" << "GlobalConfig";
    QTest::newRow("appcontext") << "appcontext" << "App";
    QTest::newRow("updateChecker") << "updateChecker" << "UpdateChecker";
    QTest::newRow("reportProducer") << "reportProducer" << "BlinkReportProducer";
}

void MainWindowTest::publishesEveryContextObject()
{
    QFETCH(QString, name);
    QFETCH(QString, className);

    // An unknown name gives an invalid QVariant, which converts to a null pointer, so a missing
    // object and a value that is no QObject both fail at the next check.
    QObject* object = ui.app().qmlEngine()->rootContext()->contextProperty(name).value<QObject*>();
    QVERIFY2(object, qPrintable(name + " is not published"));
    // className() gives the object's own class, so a subclass of the expected one would not match.
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
}

void MainWindowTest::loadsWithoutWarnings()
{
    QQuickWindow* window = ui.window();
    QCOMPARE(window->objectName(), QStringLiteral("mainWindow"));
    QCOMPARE(window->title(), QStringLiteral("Palvento"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.wdx.Palvento")); // the installed entry
    // The width has only a lower bound here, while the height below must match exactly.
    QVERIFY(window->minimumWidth() >= 840);
    QCOMPARE(window->minimumHeight(), 520);

    // Every page, group and dialog is built with the window; show each page once.
    for (const char* name : { "livePage", "reportPage", "settingsPage", "settingsGroupGeneral", "settingsGroupApi",
                              "mainMenu", "aboutDialog", "errorDialog", "trayIcon", "apiDialog", "updateCheckDialog",
                              "custom_toolbar_button0", "custom_menu_entry4", "custom_tray_entry4",
                              "about_dialog_custom_logo" })
        QVERIFY2(ui.find(name), name);
    // Ends on page 0, where the window began. The short wait lets the event loop run, so that
    // warnings from bindings and drawing on each page arrive before they are collected below.
    for (int page : { 1, 2, 0 }) {
        setPage(page);
        QTest::qWait(50);
    }
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

// Each row holds a language and six texts expected for it. A territory without a translation of
// its own uses that of its language, as de_AT shows with the German texts, while a language with
// none, such as it_IT, gives the English source texts.
void MainWindowTest::languageFollowsTheSetting_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("settingsText");
    QTest::addColumn<QString>("quitText");
    QTest::addColumn<QString>("launchOptionText");
    QTest::addColumn<QString>("cameraText");
    QTest::addColumn<QString>("cancelText");
    QTest::addColumn<QString>("closeText");

    QTest::newRow("German") << "de_DE" << "Einstellungen" << "Beenden" << "Minimiert starten." << "Kamera"
                            << "Abbrechen" << "Schließen";
    QTest::newRow("German in Austria") << "de_AT" << "Einstellungen" << "Beenden" << "Minimiert starten." << "Kamera"
                                       << "Abbrechen" << "Schließen";
    QTest::newRow("Spanish") << "es_ES" << "Ajustes" << "Salir" << "Iniciar minimizado." << "Cámara" << "Cancelar"
                             << "Cerrar";
    QTest::newRow("French") << "fr_FR" << "Paramètres" << "Quitter" << "Démarrer réduit." << "Caméra" << "Annuler"
                            << "Fermer";
    QTest::newRow("Japanese") << "ja_JP" << "設定" << "終了" << "最小化して起動します。" << "カメラ" << "キャンセル"
                              << "閉じる";
    QTest::newRow("Chinese") << "zh_CN" << "设置" << "退出" << "以最小化方式启动。" << "摄像头" << "取消" << "关闭";
    QTest::newRow("English") << "en_US" << "Settings" << "Quit" << "Launch minimized." << "Camera" << "Cancel"
                             << "Close";
    QTest::newRow("no translation") << "it_IT" << "Settings" << "Quit" << "Launch minimized." << "Camera" << "Cancel"
                                    << "Close";
}

void MainWindowTest::languageFollowsTheSetting()
{
    QFETCH(QString, language);
    QFETCH(QString, settingsText);
    QFETCH(QString, quitText);
    QFETCH(QString, launchOptionText);
    QFETCH(QString, cameraText);
    QFETCH(QString, cancelText);
    QFETCH(QString, closeText);

    QObject* settingsButton = ui.find("settingsButton");
    QVERIFY(settingsButton);
    // The comparisons that follow don't wait, so the translator must be exchanged and the bound
    // texts evaluated again by the time setLanguage() returns.
    config->setLanguage(language);

    // Bound texts are evaluated again at once; the C++ contexts come from the same file.
    QCOMPARE(settingsButton->property("text").toString(), settingsText);
    // The first argument is the translation context: main for the texts of main.qml, the class
    // name for C++ texts. A renamed file or class loses its translations until the translation
    // files follow.
    QCOMPARE(QCoreApplication::translate("main", "Quit"), quitText);
    QCOMPARE(QCoreApplication::translate("App", "Launch minimized."), launchOptionText);
    QCOMPARE(QCoreApplication::translate("Producer", "Camera"), cameraText);
    // English is the source language and needs no translator. The rows en_US and it_IT expect
    // "Settings", so translator() must be null; de_DE expects "Einstellungen", so it must be set.
    QCOMPARE(ui.app().translator() != nullptr, settingsText != QLatin1String("Settings"));

    // The standard buttons of dialogs made at start follow as well.
    QObject* apiDialog = ui.find("apiDialog");
    QVERIFY(apiDialog);
    // This dialog is a popup inside the window, and its standard buttons sit in the footer item.
    const QStringList apiButtons = buttonTexts(apiDialog->property("footer").value<QQuickItem*>());
    QVERIFY2(apiButtons.contains(cancelText), qPrintable(apiButtons.join(", ")));
    QWindow* about = ui.find<QWindow>("aboutDialog");
    QVERIFY(about);
    // The about dialog is a window of its own, so its buttons are searched from that window's
    // content item.
    const QStringList aboutButtons = buttonTexts(static_cast<QQuickWindow*>(about)->contentItem());
    QVERIFY2(aboutButtons.contains(closeText), qPrintable(aboutButtons.join(", ")));
}

// Pairs a stored language with the entry the box must show. Territories fall back to their
// language, so de_CH shows German, but Chinese doesn't do so throughout: zh and zh_CN show the
// simplified entry, while the rows for other territories show English.
void MainWindowTest::generalSettingsShowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");

    QTest::newRow("German (Germany)") << "de_DE" << "Deutsch";
    QTest::newRow("German (Switzerland)") << "de_CH" << "Deutsch";
    QTest::newRow("Chinese") << "zh_CN" << "简体中文";
    QTest::newRow("Chinese, no territory") << "zh" << "简体中文";
    // Chinese without a translation of its own: the interface and the box are English.
    QTest::newRow("Chinese (Taiwan)") << "zh_TW" << "English";
    QTest::newRow("Chinese (Hong Kong)") << "zh_HK" << "English";
    QTest::newRow("Chinese (Singapore)") << "zh_SG" << "English";
    QTest::newRow("Japanese") << "ja_JP" << "日本語";
    QTest::newRow("French (Canada)") << "fr_CA" << "Français";
    QTest::newRow("Spanish (Mexico)") << "es_MX" << "Español";
    QTest::newRow("English (UK)") << "en_GB" << "English";
    QTest::newRow("not offered") << "it_IT" << "English";
    QTest::newRow("neutral") << "C" << "English";
}

void MainWindowTest::generalSettingsShowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);

    config->setLanguage(language);
    // A new group is built after the language is set, rather than using the one in the window, so
    // the test sees which entry the box picks while it is being created.
    std::unique_ptr<QObject> group(createFromResource(QStringLiteral("qrc:/qt/qml/com/palvento/gui/SettingsGroupGeneral.qml")));
    QVERIFY(group);
    QObject* box = group->findChild<QObject*>("languageBox");
    QVERIFY(box);
    QCOMPARE(box->property("currentText").toString(), shown);
    // The box names the language the interface speaks.
    const QString settingsText = QCoreApplication::translate("main", "Settings");
    // Both sides must agree. For it_IT the text is "Settings" and the box shows "English", true on
    // both sides; for de_CH the text is translated and the box shows "Deutsch", false on both.
    QCOMPARE(settingsText == QLatin1String("Settings"), shown == QLatin1String("English"));
}

// The reset of the general group returns its settings to their defaults but must leave the
// language alone, otherwise the interface would change its language under the user.
void MainWindowTest::generalResetKeepsTheLanguage()
{
    QObject* group = ui.find("settingsGroupGeneral");
    QObject* launchBox = ui.find("launchAtStartupBox");
    QObject* updatesBox = ui.find("checkForUpdatesBox");
    QObject* closeBox = ui.find("closeBehaviourBox");
    QVERIFY(group && launchBox && updatesBox && closeBox);

    config->setLanguage(QStringLiteral("de_DE"));
    config->setCloseBehaviour(1);
    // Read without waiting: the box is bound to the setting and follows at once, even while its
    // page is not the current one.
    QCOMPARE(closeBox->property("currentIndex").toInt(), 1);

    // The user ticks the update check off: the box writes the setting.
    const bool updatesDefault = config->defaultCheckForUpdatesAtStartup();
    // The opposite of the default, whatever that is, so the reset below has a real change to undo.
    updatesBox->setProperty("checked", !updatesDefault);
    // Setting checked from code doesn't emit toggled, which Qt Quick Controls reserves for user
    // interaction. The signal is therefore raised by hand to run the handler that writes the
    // setting.
    QVERIFY(QMetaObject::invokeMethod(updatesBox, "toggled"));
    QCOMPARE(config->checkForUpdatesAtStartup(), !updatesDefault);

    QVERIFY(QMetaObject::invokeMethod(group, "resetConfig"));

    QCOMPARE(config->language(), QStringLiteral("de_DE"));
    QCOMPARE(config->closeBehaviour(), config->defaultCloseBehaviour());
    QCOMPARE(config->checkForUpdatesAtStartup(), updatesDefault);
    QCOMPARE(config->launchAtStartup(), config->defaultLaunchAtStartup());
    // The controls follow the reset values.
    QCOMPARE(closeBox->property("currentIndex").toInt(), config->defaultCloseBehaviour());
    QCOMPARE(updatesBox->property("checked").toBool(), updatesDefault);
    QCOMPARE(launchBox->property("checked").toBool(), config->defaultLaunchAtStartup());
}

// The setters are given by name because one test body serves both boxes through invokeMethod; they
// must stay invokable and take an int.
void MainWindowTest::settingBoxesKeepTheirEntryWhenTheLanguageChanges_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("setter");

    QTest::newRow("close behaviour") << "closeBehaviourBox" << QByteArray("setCloseBehaviour");
    QTest::newRow("face selection") << "faceselectModeBox" << QByteArray("setFaceselectMode");
}

void MainWindowTest::settingBoxesKeepTheirEntryWhenTheLanguageChanges()
{
    QFETCH(QString, box);
    QFETCH(QByteArray, setter);

    setPage(2);
    QObject* comboBox = ui.find(box);
    QVERIFY(comboBox);
    // Index 1 is chosen because it differs from the first entry, which a reset of the model would
    // select.
    QVERIFY(QMetaObject::invokeMethod(config, setter.constData(), Q_ARG(int, 1)));
    QCOMPARE(comboBox->property("currentIndex").toInt(), 1);

    // Translated entries make a new model, which on its own would select the first entry.
    config->setLanguage(QStringLiteral("de_DE"));
    QCOMPARE(comboBox->property("currentIndex").toInt(), 1);
    // And the box still follows the setting.
    QVERIFY(QMetaObject::invokeMethod(config, setter.constData(), Q_ARG(int, 0)));
    QCOMPARE(comboBox->property("currentIndex").toInt(), 0);
}

// The indices refer to the model in the test, with the values 240, 480 and 720 at 0, 1 and 2. The
// comparison has to be loose about types: the text "480" finds the number 480 and the
// floating-point 240.0 finds 240. A value not in the model gives -1.
void MainWindowTest::comboBoxSelectsByValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("index");

    QTest::newRow("number") << QVariant(720) << 2;
    QTest::newRow("text of a number") << QVariant(QStringLiteral("480")) << 1;
    QTest::newRow("first entry") << QVariant(240.0) << 0;
    QTest::newRow("absent") << QVariant(1080) << -1;
}

void MainWindowTest::comboBoxSelectsByValue()
{
    QFETCH(QVariant, value);
    QFETCH(int, index);

    // The source text is compiled as if it lay beside ComboBoxEx.qml, which lets it use that type
    // without an import. The box starts at index 1, so that the rows cover both a changed and an
    // unchanged index.
    std::unique_ptr<QObject> box(createFromResource(QStringLiteral("qrc:/qt/qml/com/palvento/gui/ComboBoxExTest.qml"), R"(
        import QtQuick
        ComboBoxEx {
            textRole: "text"
            valueRole: "value"
            model: [{ text: "low", value: 240 }, { text: "medium", value: 480 }, { text: "high", value: 720 }]
            currentIndex: 1
        }
    )"));
    QVERIFY(box);
    // Attached once the box is complete, so index changes during its creation aren't counted. The
    // signal is given as text because the box's C++ type is not known here.
    QSignalSpy indexChanges(box.get(), SIGNAL(currentIndexChanged()));
    QCOMPARE(callQml(box.get(), "selectByValue", value).toInt(), index);
    QCOMPARE(box->property("currentIndex").toInt(), index);
    // The index is only written when it changes.
    QCOMPARE(indexChanges.count(), index == 1 ? 0 : 1);
}

void MainWindowTest::windowStateIsSavedAfterChanges()
{
    QQuickWindow* window = ui.window();
    // A rectangle unlikely to arise by itself, so that finding these numbers in the settings
    // proves that they were saved from this call.
    window->setGeometry(123, 87, 900, 610);
    // Only the first value is polled, for up to 5 seconds; the rest are read once. The position,
    // size and visibility must therefore be stored together, with none trailing behind x.
    QTRY_COMPARE_WITH_TIMEOUT(config->value("mainWindowX").toInt(), 123, 5000);
    QCOMPARE(config->value("mainWindowY").toInt(), 87);
    QCOMPARE(config->value("mainWindowWidth").toInt(), 900);
    QCOMPARE(config->value("mainWindowHeight").toInt(), 610);
    QCOMPARE(config->value("mainWindowVisibility").toInt(), int(QWindow::Windowed));

    // Maximized: only the state is stored, the normal rectangle stays.
    window->showMaximized();
    QTRY_COMPARE_WITH_TIMEOUT(config->value("mainWindowVisibility").toInt(), int(QWindow::Maximized), 5000);
    // The width must still be the 900 from above. If the maximized size were stored, the window
    // would have no normal size to return to.
    QCOMPARE(config->value("mainWindowWidth").toInt(), 900);
    window->showNormal();
    // Waits for the normal state to be stored too, so that no late save falls into a later test.
    QTRY_COMPARE_WITH_TIMEOUT(config->value("mainWindowVisibility").toInt(), int(QWindow::Windowed), 5000);
}

void MainWindowTest::previewFollowsPageAndWindow()
{
    QQuickWindow* window = ui.window();
    QObject* tracker = ui.app().qmlEngine()->rootContext()->contextProperty("eyetracker").value<QObject*>();
    QVERIFY(tracker);
    // The window's disableVideoFeed and the facade's producePreview must be opposites. If both are
    // true the preview runs while hidden; if both are false it is missing while shown. The result
    // is a text, so that a failed comparison names the half that disagrees.
    auto previewOff = [&]() {
        const bool off = window->property("disableVideoFeed").toBool();
        if (tracker->property("producePreview").toBool() == off)
            return !off ? QStringLiteral("preview off while shown") : QStringLiteral("preview on while hidden");
        return off ? QStringLiteral("off") : QStringLiteral("on");
    };

    // Relies on cleanup() having left page 0 current in a normal window.
    QCOMPARE(previewOff(), QStringLiteral("on"));
    setPage(2);
    QCOMPARE(previewOff(), QStringLiteral("off"));
    setPage(1);
    QCOMPARE(previewOff(), QStringLiteral("off"));
    setPage(0);
    QCOMPARE(previewOff(), QStringLiteral("on"));
    window->showMinimized();
    // Page changes act at once, but a new window state arrives as an event, so the two checks
    // around minimizing have to poll.
    QTRY_COMPARE(previewOff(), QStringLiteral("off"));
    window->showNormal();
    QTRY_COMPARE(previewOff(), QStringLiteral("on"));
}

void MainWindowTest::livePageShowsTheCameraFacade()
{
    QObject* tracker = ui.app().qmlEngine()->rootContext()->contextProperty("eyetracker").value<QObject*>();
    QVERIFY(tracker);

    // The video output hands its sink over when it is built.
    QObject* videoOutput = ui.find("liveVideoOutput");
    QVERIFY(videoOutput);
    // Checked by itself first, since two null sinks would pass the comparison that follows.
    QVERIFY(tracker->property("videoSink").value<QObject*>());
    QCOMPARE(tracker->property("videoSink").value<QObject*>(), videoOutput->property("videoSink").value<QObject*>());

    // The status box shows the facade's text and hides without one.
    QObject* statusText = ui.find("cameraStatusText");
    QObject* statusBox = ui.find("cameraStatusBox");
    QCOMPARE(statusText->property("text").toString(), tracker->property("cameraStatus").toString());
    QCOMPARE(statusBox->property("visible").toBool(), !tracker->property("cameraStatus").toString().isEmpty());

    // The information overlay follows showVideoInfo.
    QObject* infoLabel = ui.find("videoInfoLabel");
    tracker->setProperty("showVideoInfo", true);
    QVERIFY(infoLabel->property("visible").toBool());
    tracker->setProperty("showVideoInfo", false);
    QVERIFY(!infoLabel->property("visible").toBool());

    // Start and stop through the tool bar's camera action; without a camera it can still stop.
    QObject* cameraButton = ui.find("cameraButton");
    QVERIFY(QMetaObject::invokeMethod(tracker, "start", Q_ARG(QString, QString())));
    // The request is polled, since the facade may take it up only after start() has returned.
    // requestedRunning tells what was asked for, not whether pictures arrive, so it becomes true
    // without a camera too.
    QTRY_VERIFY(tracker->property("requestedRunning").toBool());
    QCOMPARE(cameraButton->property("text").toString(), QStringLiteral("Stop Camera"));
    // Here (no camera) the facade reports a problem, which the status box shows.
    QTRY_COMPARE(statusText->property("text").toString(), tracker->property("cameraStatus").toString());
    QCOMPARE(statusBox->property("visible").toBool(), !tracker->property("cameraStatus").toString().isEmpty());
    QVERIFY(cameraButton->property("enabled").toBool());
    // Stopping is tried from another page, as the action belongs to the tool bar and must work
    // there as well.
    setPage(2);
    QObject* cameraAction = cameraButton->property("action").value<QObject*>();
    QVERIFY(cameraAction);
    // Triggers the action rather than the button, so the test covers whatever else shares that
    // action.
    QVERIFY(QMetaObject::invokeMethod(cameraAction, "trigger"));
    QTRY_VERIFY(!tracker->property("requestedRunning").toBool());
    QCOMPARE(cameraButton->property("text").toString(), QStringLiteral("Start Camera"));
}

void MainWindowTest::helpLinkCarriesPageAndLanguage()
{
    // The link carries the stored name in full, territory included: de_DE, not de. The page is the
    // index given to setPage().
    config->setLanguage(QStringLiteral("de_DE"));
    setPage(1);
    QCOMPARE(callQml(ui.window(), "helpUrl").toString(), QStringLiteral("http://127.0.0.1:9/help?page=1&lang=de_DE"));
    setPage(2);
    QCOMPARE(callQml(ui.window(), "helpUrl").toString(), QStringLiteral("http://127.0.0.1:9/help?page=2&lang=de_DE"));
}

void MainWindowTest::errorMessagesOpenTheErrorDialog()
{
    QObject* dialog = ui.find("errorDialog");
    QVERIFY(dialog);
    App::showErrorMessage(QStringLiteral("The PDF could not be printed."));
    // The text must be in place as soon as the call returns, while the dialog's visibility may
    // follow through the event loop.
    QCOMPARE(dialog->property("text").toString(), QStringLiteral("The PDF could not be printed."));
    QTRY_VERIFY(dialog->property("visible").toBool());
    // A second error while it is open replaces the text.
    App::showErrorMessage(QStringLiteral("The printer is offline."));
    QCOMPARE(dialog->property("text").toString(), QStringLiteral("The printer is offline."));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void MainWindowTest::aboutDialogShowsVersionAndCredits()
{
    QObject* versionLabel = ui.find("aboutVersionLabel");
    QObject* credits = ui.find("thirdPartyLicensesText");
    QObject* updatesButton = ui.find("checkForUpdatesButton");
    QWindow* about = ui.find<QWindow>("aboutDialog");
    QVERIFY(versionLabel && credits && updatesButton && about);

    // The version is written out here, so it has to be raised together with the program's.
    QCOMPARE(versionLabel->property("text").toString(), QCoreApplication::applicationName() + " 1.9.6");
    const QString licences = credits->property("text").toString();
    QCOMPARE(licences, ui.app().thirdPartyLicenses());
    // Samples of library and licence names guard against an empty or shortened text, which the
    // comparison above would accept if both sides were equally short.
    for (const char* part : { "Qt 6", "LGPLv3", "dlib", "Boost Software License", "OpenCV", "Apache License" })
        QVERIFY2(licences.contains(QLatin1String(part)), part);
    // Not a store package: the dialog offers the update check.
    QVERIFY(updatesButton->property("visible").toBool());

    // Opened from the menu action: a window of its own, centred over the main window.
    QVERIFY(QMetaObject::invokeMethod(about, "open"));
    QTRY_VERIFY(about->isVisible());
    QCOMPARE(about->transientParent(), ui.window());
    // Only the horizontal centre is compared; the vertical position is left open.
    QCOMPARE(about->geometry().center().x(), ui.window()->geometry().center().x());
    about->close();
    QTRY_VERIFY(!about->isVisible());
}

void MainWindowTest::aboutDialogOpensAtTheTopOfItsFirstPage()
{
    auto* about = ui.find<QQuickWindow>("aboutDialog");
    QVERIFY(about);
    QObject* tabs = ui.find("aboutTabs");
    QObject* licences = ui.find("licencesView");
    QVERIFY(tabs && licences);
    auto* licenceText = licences->property("contentItem").value<QQuickItem*>(); // the flickable
    QVERIFY(licenceText);
    QQuickItem* creditsTab = nullptr;
    // The tab item is needed for its position, as the test clicks it with the mouse. The return
    // type in Q_RETURN_ARG must match that of itemAt exactly, or the call fails.
    QVERIFY(QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem*, creditsTab), Q_ARG(int, 1)));
    QVERIFY(creditsTab);

    // The user turns to the credits, scrolls down the licences and closes the dialog there.
    QVERIFY(QMetaObject::invokeMethod(about, "open"));
    // Mouse events need a window that is exposed; being visible is not enough.
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QTest::mouseClick(about, Qt::LeftButton, {}, UiFixture::centreOf(creditsTab));
    QTRY_COMPARE(tabs->property("currentIndex").toInt(), 1);
    QTRY_VERIFY(licenceText->isVisible());
    // The text is laid out only after the page is shown. It must be more than 100 taller than the
    // view, otherwise the position set next would lie outside the scroll range and prove nothing.
    QTRY_VERIFY(licenceText->property("contentHeight").toReal() > licenceText->height() + 100);
    licenceText->setProperty("contentY", 100);
    about->close();
    QTRY_VERIFY(!about->isVisible());

    // Opened again: the first page, and the licences from their first line when the user turns
    // to them.
    QVERIFY(QMetaObject::invokeMethod(about, "open"));
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // Not polled: the first tab must be current already when the window appears, without a visible
    // jump.
    QCOMPARE(tabs->property("currentIndex").toInt(), 0);
    // Gives drawing and transitions time to settle, so the stored picture shows the final state.
    QTest::qWait(200);
    QVERIFY(UiFixture::keepArtefact(about->grabWindow(), "about-dialog"));
    QTest::mouseClick(about, Qt::LeftButton, {}, UiFixture::centreOf(creditsTab));
    QTRY_COMPARE(tabs->property("currentIndex").toInt(), 1);
    // Read right after the tab change, and must be back from 100 to the top.
    QCOMPARE(licenceText->property("contentY").toReal(), 0.0);
    QTest::qWait(200);
    QVERIFY(UiFixture::keepArtefact(about->grabWindow(), "about-dialog-credits"));
    about->close();
    QTRY_VERIFY(!about->isVisible());
}

void MainWindowTest::applicationMenuRowsAreFullHeight()
{
    QObject* menu = ui.find("mainMenu");
    auto* menuButton = ui.find<QQuickItem>("menuButton");
    QVERIFY(menu && menuButton);
    // Raises the button's signal directly, so the menu's opening doesn't depend on where the
    // button lies.
    QVERIFY(QMetaObject::invokeMethod(menuButton, "clicked"));
    // opened turns true only after the opening transition, whereas visible is true from its start;
    // the rows are measured in their final state.
    QTRY_VERIFY(menu->property("opened").toBool());

    const QList<QQuickItem*> rows = UiFixture::menuRows(menu);
    QStringList texts;
    for (QQuickItem* row : rows) {
        texts << row->property("text").toString();
        // A row squeezed by the menu's layout would be lower than 36.
        QCOMPARE(row->height(), 36.0);
    }
    // Checks the order as well as the texts, in English because cleanup() left the neutral
    // language.
    QCOMPARE(texts, QStringList({ "Help", "About", "Quit" }));
    QTest::qWait(200);
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), "main-menu"));

    QVERIFY(QMetaObject::invokeMethod(menu, "close"));
    QTRY_VERIFY(!menu->property("visible").toBool());
}

// The dialog works on a copy of the settings: opening fills the fields, accepting writes them back
// and rejecting drops them. The three rounds below check storing, dropping, and filling again
// after a drop.
void MainWindowTest::apiDialogStoresOnlyOnOk()
{
    QObject* dialog = ui.find("apiDialog");
    QVERIFY(dialog);
    QQuickItem* content = dialog->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    // Looks a field up anew at each use, through the item tree, since numbered fields such as
    // userKey0 may come from a Repeater. A missing one ends the whole run with qFatal, because
    // QVERIFY can't be used in a function that returns a value.
    auto field = [&](const char* name) {
        QQuickItem* item = findItem(content, QLatin1String(name));
        if (!item)
            qFatal("no field %s in the API dialog", name);
        return item;
    };

    // A known earlier value shows that opening the dialog reads the setting.
    config->setApiEndpointUrl(QStringLiteral("http://127.0.0.1:3000/old"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(field("urlInputField")->property("text").toString(), QStringLiteral("http://127.0.0.1:3000/old"));

    field("urlInputField")->setProperty("text", QStringLiteral("http://127.0.0.1:3000/blink"));
    field("methodSelectBox")->setProperty("currentIndex", 1);
    field("userKey0")->setProperty("text", QStringLiteral("room"));
    field("userValue0")->setProperty("text", QStringLiteral("office"));
    // Slots 0 and 4 are filled and those between are left out, to show that each pair keeps its
    // number and isn't moved up; key 1 must stay empty below.
    field("userKey4")->setProperty("text", QStringLiteral("desk"));
    field("userValue4")->setProperty("text", QStringLiteral("2"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_VERIFY(!dialog->property("visible").toBool());

    QCOMPARE(config->apiEndpointUrl(), QStringLiteral("http://127.0.0.1:3000/blink"));
    QCOMPARE(config->apiHttpMethod(), 1);
    QCOMPARE(config->userParameterKey(0), QStringLiteral("room"));
    QCOMPARE(config->userParameterValue(0), QStringLiteral("office"));
    QCOMPARE(config->userParameterKey(4), QStringLiteral("desk"));
    QCOMPARE(config->userParameterValue(4), QStringLiteral("2"));
    QCOMPARE(config->userParameterKey(1), QString());

    // Cancel stores nothing, and the next opening shows the stored values again.
    QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    field("urlInputField")->setProperty("text", QStringLiteral("http://127.0.0.1:3000/other"));
    field("userKey0")->setProperty("text", QStringLiteral("floor"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(config->apiEndpointUrl(), QStringLiteral("http://127.0.0.1:3000/blink"));
    QCOMPARE(config->userParameterKey(0), QStringLiteral("room"));

    QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(field("urlInputField")->property("text").toString(), QStringLiteral("http://127.0.0.1:3000/blink"));
    QCOMPARE(field("userKey0")->property("text").toString(), QStringLiteral("room"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // cleanup() doesn't touch the endpoint, so it is cleared here before the remaining tests.
    config->setApiEndpointUrl(QString());
}

// With close behaviour 0 closing must not end the program. As there is no tray to hide in, the
// window is minimized, so the user still has an entry to bring it back with.
void MainWindowTest::closingWithoutTrayMinimizes()
{
    QQuickWindow* window = ui.window();
    QObject* tray = ui.find("trayIcon");
    QVERIFY(tray);
    QVERIFY(!tray->property("available").toBool()); // offscreen: no tray host

    config->setCloseBehaviour(0);
    window->close();
    QTRY_COMPARE(window->visibility(), QWindow::Minimized);
    QVERIFY(!ui.app().isShuttingDown());

    // A second start or a click on the task-bar entry brings it back.
    ui.app().activateMainWindow();
    QTRY_COMPARE(window->visibility(), QWindow::Windowed);

    // Full screen: minimised first; with no tray it stays there.
    window->showFullScreen();
    // Full screen must be in effect before the close, or the test would only repeat the normal
    // case above.
    QTRY_COMPARE(window->visibility(), QWindow::FullScreen);
    window->close();
    QTRY_COMPARE(window->visibility(), QWindow::Minimized);
    QVERIFY(!ui.app().isShuttingDown());
}

void MainWindowTest::closingWithExitBehaviourShutsDown()
{
    QQuickWindow* window = ui.window();
    // Connected before the close, as the signal comes during that call.
    QSignalSpy shuttingDown(&ui.app(), &App::isShuttingDownChanged);
    config->setCloseBehaviour(1);
    window->close();
    // Not polled: shutting down must be announced before close() returns, and exactly once. Hiding
    // the window may take longer, hence the polling at the end.
    QCOMPARE(shuttingDown.count(), 1);
    QVERIFY(ui.app().isShuttingDown());
    QTRY_VERIFY(!window->isVisible());
}

// Written by hand instead of using QTEST_MAIN, because the steps have an order: isolation comes
// before anything that could open the settings, then the fixture, then the test that refers to it.
// The objects are destroyed in reverse, so the test goes before its fixture. The exit code is the
// one from qExec, which is 0 only if no test failed.
int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    UiFixture fixture;
    MainWindowTest test(fixture);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MainWindow.moc"
