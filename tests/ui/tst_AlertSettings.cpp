// The "Blink Reminder" and "Break Reminder" settings groups in the real window on a virtual X
// display, with the real App and settings: opening the page writes nothing, the controls follow
// their settings, previews show without being logged, and the custom timers are added and
// edited in the dialog. Sounds go to the sound controller's observer. Screenshots of the groups
// with two timers and of the timer dialog are kept.

#include "UiFixture.h"
#include "support/TestIsolation.h"

#include "alerts/BlinkWatchdog.h"
#include "alerts/SoundController.h"
#include "config/GlobalConfig.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// What an earlier run left: values a control could not show as they are (a sound number beyond
// the list of 14 shipped sounds, a screen that does not exist, an odd size) and two custom
// timers. Written before the application exists, as a user's settings are.
void seedSettings()
{
    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    store.setValue("BlinkalertSound", 20);
    store.setValue("BreakreminderScreen", 3);
    store.setValue("BlinkalertScale", 0.33);
    store.beginWriteArray("BreakRemindersV1");
    store.setArrayIndex(0);
    store.setValue("type", 0);
    store.setValue("minute", 7 * 60 + 5);
    store.setValue("title", "Morning stretch");
    store.setValue("message", "Stand up\nand stretch");
    store.setArrayIndex(1);
    store.setValue("type", 1);
    store.setValue("minute", 90);
    store.setValue("title", "");
    store.setValue("message", "");
    store.endArray();
}

} // namespace

class AlertSettingsTest : public QObject
{
    Q_OBJECT

public:
    explicit AlertSettingsTest(UiFixture& fixture) : ui(fixture) {}

private slots:
    void initTestCase();
    void cleanup();

    void openingThePageWritesNothing();
    void controlsFollowTheirSettings();
    void positionCellsWriteOnlyAChange();
    void timerDialogAddsAndEdits();
    void screenshots();

private:
    void setPage(int index)
    {
        ui.find("pages")->setProperty("currentIndex", index);
        QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name)
    {
        auto* found = ui.find<QQuickItem>(QLatin1String(name));
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }
    // The item of that name at or below root in the item tree, which also holds the items a
    // Repeater made (names repeat between the two groups).
    static QQuickItem* itemIn(QQuickItem* root, const char* name)
    {
        if (root->objectName() == QLatin1String(name))
            return root;
        const QList<QQuickItem*> children = root->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* found = itemIn(child, name))
                return found;
        }
        return nullptr;
    }
    void click(QQuickItem* target) { QTest::mouseClick(ui.window(), Qt::LeftButton, {}, UiFixture::centreOf(target)); }
    void scrollIntoView(QQuickItem* target);

    UiFixture& ui;
    GlobalConfig* config = GlobalConfig::instance();
    BlinkWatchdog* watchdog = nullptr;
    QStringList plays;
    QVariantMap settingsBeforeInterface;
};

void AlertSettingsTest::initTestCase()
{
    UiFixture::watchWarnings();

    ui.app().startup({ QStringLiteral("palvento") }, false);
    settingsBeforeInterface = UiFixture::storedSettings();

    ui.app().initQML();
    QQmlContext* context = ui.app().qmlEngine()->rootContext();
    watchdog = qobject_cast<BlinkWatchdog*>(context->contextProperty("blinkWatchdog").value<QObject*>());
    auto* sound = qobject_cast<SoundController*>(context->contextProperty("soundControl").value<QObject*>());
    QVERIFY(watchdog && sound);
    sound->setPlayObserver([this](const QUrl& source, float) { plays << source.fileName(); });

    QVERIFY(ui.window());
    ui.window()->resize(1000, 900);
    QTRY_VERIFY(ui.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(static_cast<QWindow*>(ui.window())));
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void AlertSettingsTest::cleanup()
{
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void AlertSettingsTest::scrollIntoView(QQuickItem* target)
{
    setPage(2);
    auto* flickable = item("settingsPage")->property("contentItem").value<QQuickItem*>();
    QVERIFY(flickable && flickable->inherits("QQuickFlickable"));
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const qreal y = target->mapToItem(content, QPointF()).y();
    flickable->setProperty("contentY", qMax(0.0, y - 60));
    QTRY_VERIFY(target->mapToScene(QPointF()).y() > 40);
}

void AlertSettingsTest::openingThePageWritesNothing()
{
    for (int page : { 2, 0, 2 }) {
        setPage(page);
        QTest::qWait(100);
    }
    scrollIntoView(item("settingsGroupBreakreminder"));
    QTest::qWait(100);
    QCOMPARE(UiFixture::storedSettings(), settingsBeforeInterface);
    QCOMPARE(config->blinkalertSound(), 20);
    QVERIFY(plays.isEmpty());
}

void AlertSettingsTest::controlsFollowTheirSettings()
{
    QQuickItem* group = item("settingsGroupBlinkalert");
    scrollIntoView(group);
    QQuickItem* soundBox = itemIn(group, "soundBox");
    QCOMPARE(soundBox->property("count").toInt(), 15);

    // "<deactivated>": nothing to play, no volume, no pause unit; the pause still counts for the eye.
    config->setBlinkalertSound(0);
    config->setBlinkalertsEnabled(true);
    QCOMPARE(soundBox->property("currentIndex").toInt(), 0);
    QVERIFY(!itemIn(group, "playSoundButton")->isEnabled());
    QVERIFY(!itemIn(group, "volumeSlider")->isEnabled());
    QVERIFY(!itemIn(group, "pauseUnitLabel")->isEnabled());
    QVERIFY(itemIn(group, "pauseBox")->isEnabled());
    config->setBlinkalertsEnabled(false);
    QVERIFY(!itemIn(group, "pauseBox")->isEnabled());
    QVERIFY(!itemIn(group, "blinkalertSizeSlider")->isEnabled());
    QVERIFY(!itemIn(group, "blinkalertTestButton")->isEnabled());

    // Choosing a sound stores it and plays it at once.
    config->setBlinkalertsEnabled(true);
    QVERIFY(QMetaObject::invokeMethod(soundBox, "activated", Q_ARG(int, 3)));
    QCOMPARE(config->blinkalertSound(), 3);
    QCOMPARE(plays, QStringList({ "Bubble.wav" }));
    QVERIFY(itemIn(group, "playSoundButton")->isEnabled());

    // The test button shows the eye and plays the sound (after the silent clip), and logs nothing.
    plays.clear();
    click(itemIn(group, "blinkalertTestButton"));
    QVERIFY(watchdog->alertWindow()->isScheduled());
    QTRY_COMPARE(plays, QStringList({ "silence.wav", "Bubble.wav" }));

    // The break group's rows follow its switch.
    QQuickItem* breaks = item("settingsGroupBreakreminder");
    config->setBreakreminderEnabled(false);
    QVERIFY(!itemIn(breaks, "timestampList")->isEnabled());
    QVERIFY(!itemIn(breaks, "breakreminderTestButton")->isEnabled());
    config->setBreakreminderEnabled(true);
    QVERIFY(itemIn(breaks, "breakreminderTestButton")->isEnabled());
}

void AlertSettingsTest::positionCellsWriteOnlyAChange()
{
    QQuickItem* group = item("settingsGroupBlinkalert");
    QQuickItem* picker = itemIn(group, "blinkalertPositionPicker");
    scrollIntoView(picker);
    config->setBlinkalertPosition(1);
    watchdog->alertWindow()->hide();
    QTRY_VERIFY(!watchdog->alertWindow()->isScheduled());

    // The cell in use again: no write, no preview.
    QSignalSpy writes(config, &GlobalConfig::blinkalertPositionChanged);
    click(itemIn(picker, "positionCell1"));
    QTest::qWait(50);
    QCOMPARE(writes.size(), 0);
    QVERIFY(!watchdog->alertWindow()->isScheduled());
    QCOMPARE(itemIn(picker, "positionCell1")->property("checked").toBool(), true);

    // Another cell: stored and previewed.
    click(itemIn(picker, "positionCell8"));
    QCOMPARE(config->blinkalertPosition(), 8);
    QVERIFY(watchdog->alertWindow()->isScheduled());
    QCOMPARE(itemIn(picker, "positionCell8")->property("checked").toBool(), true);
    QCOMPARE(itemIn(picker, "positionCell1")->property("checked").toBool(), false);

    // The break group's picker writes its own setting.
    QQuickItem* breakPicker = itemIn(item("settingsGroupBreakreminder"), "breakreminderPositionPicker");
    scrollIntoView(breakPicker);
    click(itemIn(breakPicker, "positionCell0"));
    QCOMPARE(config->breakreminderPosition(), 0);
    QCOMPARE(config->blinkalertPosition(), 8);
    QVERIFY(watchdog->breakWindow()->isScheduled());
}

void AlertSettingsTest::timerDialogAddsAndEdits()
{
    QQuickItem* list = itemIn(item("settingsGroupBreakreminder"), "timestampList");
    scrollIntoView(list);
    auto* dialog = list->findChild<QObject*>(QStringLiteral("timerDialog"));
    QVERIFY(dialog);
    auto* dialogContent = dialog->property("contentItem").value<QQuickItem*>();
    QVERIFY(dialogContent);
    auto field = [dialogContent](const char* name) {
        QQuickItem* found = itemIn(dialogContent, name);
        if (!found)
            qFatal("no field %s", name);
        return found;
    };
    QVERIFY(itemIn(list, "timerButton0") && itemIn(list, "timerButton1") && itemIn(list, "addTimerButton"));

    // The daily timer opens as "Once per Day" at 07:05 with its texts.
    QQuickItem* first = itemIn(list, "timerButton0");
    QCOMPARE(first->property("text").toString(), QStringLiteral("Daily at 07:05"));
    QCOMPARE(itemIn(list, "timerButton1")->property("text").toString(), QStringLiteral("Every 90 minutes"));
    click(first);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Edit Timer"));
    QCOMPARE(field("timerScheduleBox")->property("currentValue").toInt(), 0);
    QCOMPARE(field("timerHourBox")->property("value").toInt(), 7);
    QCOMPARE(field("timerMinuteBox")->property("value").toInt(), 5);
    QCOMPARE(field("timerTitleField")->property("text").toString(), QStringLiteral("Morning stretch"));
    QCOMPARE(field("timerTextArea")->property("text").toString(), QStringLiteral("Stand up\nand stretch"));
    QVERIFY(field("timerDeleteButton")->isVisible());
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), "settings-timer-dialog"));

    // Midnight is minute 0.
    field("timerHourBox")->setProperty("value", 0);
    field("timerMinuteBox")->setProperty("value", 0);
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(watchdog->reminders().reminders().at(0).minute, 0);
    QCOMPARE(watchdog->reminders().reminders().at(0).title, QStringLiteral("Morning stretch"));

    // The periodic timer opens as "Periodic" with its period.
    click(itemIn(list, "timerButton1"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(field("timerScheduleBox")->property("currentValue").toInt(), 1);
    QCOMPARE(field("timerPeriodBox")->property("value").toInt(), 90);
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(!dialog->property("visible").toBool());

    // A new timer: "Periodic" every 60 minutes, the hour after this one, no texts.
    const QTime now = QTime::currentTime();
    click(itemIn(list, "addTimerButton"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Add Timer"));
    QCOMPARE(field("timerScheduleBox")->property("currentValue").toInt(), 1);
    QCOMPARE(field("timerPeriodBox")->property("value").toInt(), 60);
    const int hour = field("timerHourBox")->property("value").toInt();
    QVERIFY(hour == (now.hour() + 1) % 24 || hour == (now.hour() + 2) % 24);
    QVERIFY(!field("timerDeleteButton")->isVisible());
    QCOMPARE(field("timerTitleField")->property("text").toString(), QString());
    field("timerPeriodBox")->setProperty("value", 1440);
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_COMPARE(watchdog->reminders().rowCount(), 3);
    QCOMPARE(watchdog->reminders().reminders().at(2).minute, 1440);
    QTRY_COMPARE(itemIn(list, "timerButton2")->property("text").toString(), QStringLiteral("Every 1440 minutes"));

    // Deleting from the dialog.
    click(itemIn(list, "timerButton2"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    click(field("timerDeleteButton"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(watchdog->reminders().rowCount(), 2);

    // Reset leaves the timers alone.
    QVERIFY(QMetaObject::invokeMethod(item("settingsGroupBreakreminder"), "resetConfig"));
    QCOMPARE(watchdog->reminders().rowCount(), 2);
}

void AlertSettingsTest::screenshots()
{
    config->setBlinkalertSound(12);
    scrollIntoView(item("settingsGroupBlinkalert"));
    QTest::qWait(200);
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), "settings-blink-reminder"));
    scrollIntoView(item("settingsGroupBreakreminder"));
    QTest::qWait(200);
    QVERIFY(UiFixture::keepArtefact(ui.window()->grabWindow(), "settings-break-reminder"));
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    seedSettings();
    UiFixture fixture;
    AlertSettingsTest test(fixture);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AlertSettings.moc"
