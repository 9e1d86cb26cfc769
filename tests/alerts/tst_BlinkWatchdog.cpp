// The watchdog's tick, driven by hand with clocks that stand still until the test moves them
// and a scripted tracker read-out: rate samples, blink alerts, breaks and what each logs.
// Sounds go to the sound controller's observer in place of a sound card; the two windows are
// real (offscreen).

#include "ScriptedTracker.h"
#include "support/TestIsolation.h"

#include "alerts/BlinkWatchdog.h"
#include "alerts/SoundController.h"
#include "config/GlobalConfig.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A WAV file of the given length (mono, 8 kHz, 8 bit).
void writeSound(const QString& path, int milliseconds)
{
    const quint32 dataSize = quint32(milliseconds * 8);
    QByteArray bytes(44, '\0');
    bytes.replace(0, 4, "RIFF");
    bytes.replace(8, 8, "WAVEfmt ");
    qToLittleEndian<quint32>(16, bytes.data() + 16);
    qToLittleEndian<quint16>(1, bytes.data() + 20);
    qToLittleEndian<quint16>(1, bytes.data() + 22);
    qToLittleEndian<quint32>(8000, bytes.data() + 24);
    qToLittleEndian<quint16>(8, bytes.data() + 34);
    bytes.replace(36, 4, "data");
    qToLittleEndian<quint32>(dataSize, bytes.data() + 40);
    bytes.append(QByteArray(int(dataSize), '\x80'));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString kGenericText = QStringLiteral(
    "<h1>Time for a break!</h1>You have been on screen for %1 minutes. Take a short break and look at something "
    "in the distance to relax your eyes.");

} // namespace

class BlinkWatchdogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void samplesEveryFiveSecondsWhileTheRateIsKnown();
    void alertsAfterFiveSecondsBelowTargetThenAfterEachPause();
    void lowStretchesAddUpUntilTheNextAlert();
    void noLowStretchWithoutAFaceOrARate();
    void alertsAreLoggedWhenSilent_data();
    void alertsAreLoggedWhenSilent();
    void animationFollowsTheSoundLength_data();
    void animationFollowsTheSoundLength();
    void genericBreakAfterScreenTime();
    void customBreakMessages_data();
    void customBreakMessages();
    void breaksAreLoggedWhenRemindersAreOff();
    void previewsLogNothingAndDelayNothing();
    void afterShutdownOnlySoundsPlay();
    void screenList();

private:
    // Ticks every 500 ms until (and including) the tick at now + span.
    void tickFor(std::chrono::milliseconds span);
    void tick();
    int soundPlays() const;

    QTemporaryDir dir;
    ManualClocks clocks;
    SoundController sound;
    ScriptedTracker* tracker = nullptr;
    std::unique_ptr<BlinkWatchdog> watchdog;
    QStringList plays;
};

void BlinkWatchdogTest::initTestCase()
{
    QVERIFY(dir.isValid());
    for (const auto& [name, ms] : { std::pair("a-300.wav", 300), std::pair("b-1200.wav", 1200), std::pair("c-3000.wav", 3000) })
        writeSound(dir.filePath(name), ms);
    sound.loadSoundDirectory(dir.path());
    sound.setPlayObserver([this](const QUrl& source, float) { plays << source.fileName(); });
}

void BlinkWatchdogTest::init()
{
    GlobalConfig* config = GlobalConfig::instance();
    config->setTargetBPM(10);
    config->setBlinkalertPause(45);
    config->setBlinkalertsEnabled(true);
    config->setBlinkalertSound(2);
    config->setBlinkalertVolume(0.5f);
    config->setBreakreminderEnabled(true);
    config->setBreakreminderTimeout(20);
    config->remove("BreakRemindersV1");

    plays.clear();
    clocks = ManualClocks();
    auto readout = std::make_unique<ScriptedTracker>();
    tracker = readout.get();
    tracker->sessionActive = true;
    tracker->confidence = 0.8;
    tracker->lastFace = clocks.steady;
    watchdog = std::make_unique<BlinkWatchdog>(std::move(readout), sound, clocks.clocks());
}

void BlinkWatchdogTest::cleanup()
{
    watchdog.reset();
}

void BlinkWatchdogTest::tick()
{
    // The face is in view unless the test says otherwise.
    watchdog->timerLoop();
}

void BlinkWatchdogTest::tickFor(std::chrono::milliseconds span)
{
    for (auto done = 0ms; done < span; done += 500ms) {
        clocks.advance(500ms);
        if (tracker->lastFace != BlinkWatchdog::TimePoint{})
            tracker->lastFace = clocks.steady;
        tick();
    }
}

int BlinkWatchdogTest::soundPlays() const
{
    return int(plays.count(QStringLiteral("silence.wav")));
}

void BlinkWatchdogTest::samplesEveryFiveSecondsWhileTheRateIsKnown()
{
    tracker->rate = 12;
    tick();
    tickFor(12s);
    auto samples = tracker->eventsOf(Blinklog::BpmSample);
    QCOMPARE(samples.size(), size_t(3)); // at 0, 5 and 10 s
    QCOMPARE(samples[0].data & 0xFFFF, 1200u);
    QCOMPARE(int(samples[0].confidence), 204);

    // No rate (unknown, or no blink yet): no sample, and the 5 s count stays where it was.
    tracker->rate = -1;
    tickFor(2s);
    tracker->rate = 0;
    tickFor(2s);
    QCOMPARE(tracker->eventsOf(Blinklog::BpmSample).size(), size_t(3));
    tracker->rate = 11;
    tickFor(500ms);
    samples = tracker->eventsOf(Blinklog::BpmSample);
    QCOMPARE(samples.size(), size_t(4));
    QCOMPARE(samples[3].data & 0xFFFF, 1100u);

    // The confidence belongs to the session: without one there is no sample at all.
    tracker->sessionActive = false;
    tickFor(10s);
    QCOMPARE(tracker->eventsOf(Blinklog::BpmSample).size(), size_t(4));
    QVERIFY(tracker->eventsOf(Blinklog::Alert).empty());
}

void BlinkWatchdogTest::alertsAfterFiveSecondsBelowTargetThenAfterEachPause()
{
    tracker->rate = 7;
    tick(); // the low stretch starts
    tickFor(4500ms);
    QVERIFY(tracker->eventsOf(Blinklog::Alert).empty());
    QVERIFY(!watchdog->alertWindow()->isScheduled());

    tickFor(500ms);
    auto alerts = tracker->eventsOf(Blinklog::Alert);
    QCOMPARE(alerts.size(), size_t(1));
    QCOMPARE(alerts[0].data & 0xFFFF, 700u);
    QCOMPARE(alerts[0].data >> 16, 1000u);
    QCOMPARE(int(alerts[0].secondsBelowTargetBPM), 5);
    QCOMPARE(int(alerts[0].confidence), 204);
    QCOMPARE(int(alerts[0].flags), 0);
    QVERIFY(watchdog->alertWindow()->isScheduled());
    QCOMPARE(soundPlays(), 1);
    // The sound follows 200 ms after the silent clip.
    QTRY_COMPARE(plays.count(QStringLiteral("b-1200.wav")), 1);

    // Still low: the next alert comes one pause (45 s) later, counting the time since the last.
    tickFor(44500ms);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(1));
    tickFor(500ms);
    alerts = tracker->eventsOf(Blinklog::Alert);
    QCOMPARE(alerts.size(), size_t(2));
    QCOMPARE(int(alerts[1].secondsBelowTargetBPM), 45);

    // At the target the rate is not low.
    tracker->rate = 10;
    tickFor(60s);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(2));
}

void BlinkWatchdogTest::lowStretchesAddUpUntilTheNextAlert()
{
    tracker->rate = 7;
    tick();
    tickFor(3s);
    tracker->rate = 12; // one tick back at a good rate: the 5 s wait starts again
    tickFor(500ms);
    tracker->rate = 7;
    tickFor(500ms);
    tickFor(4500ms);
    QVERIFY(tracker->eventsOf(Blinklog::Alert).empty());
    tickFor(500ms);
    const auto alerts = tracker->eventsOf(Blinklog::Alert);
    QCOMPARE(alerts.size(), size_t(1));
    // 3 s of the first stretch and 5 s of the second.
    QCOMPARE(int(alerts[0].secondsBelowTargetBPM), 8);

    // A closed session starts the count afresh.
    tracker->rate = 12;
    tickFor(60s);
    tracker->rate = 7;
    tickFor(3s);
    tracker->sessionActive = false;
    tickFor(500ms);
    tracker->sessionActive = true;
    tickFor(500ms);
    tickFor(5s);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(2));
    QCOMPARE(int(tracker->eventsOf(Blinklog::Alert)[1].secondsBelowTargetBPM), 5);
}

void BlinkWatchdogTest::noLowStretchWithoutAFaceOrARate()
{
    // A face seen 5 s ago still counts; more than 5 s ago it does not.
    tracker->rate = 7;
    const BlinkWatchdog::TimePoint seen = clocks.steady;
    tick();
    for (int i = 0; i < 10; ++i) {
        clocks.advance(500ms);
        tracker->lastFace = seen;
        tick();
    }
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(1)); // at exactly 5 s
    tickFor(0ms);
    clocks.advance(500ms);
    tick(); // 5.5 s without a face: the stretch ends
    clocks.advance(60s);
    tick();
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(1));

    // An unknown rate is never low.
    tracker->lastFace = clocks.steady;
    tracker->rate = -1;
    tickFor(60s);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(1));
    // A rate of 0 (no blink in the window) is low.
    tracker->rate = 0;
    tick();
    tickFor(5s);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(2));
}

void BlinkWatchdogTest::alertsAreLoggedWhenSilent_data()
{
    QTest::addColumn<bool>("visual");
    QTest::addColumn<int>("soundNumber");
    QTest::addColumn<float>("volume");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("heard");

    QTest::newRow("nothing on") << false << 0 << 0.5f << true << QString();
    QTest::newRow("sound at 5 %") << false << 1 << 0.05f << true << "a-300.wav";
    QTest::newRow("sound at 20 %") << false << 1 << 0.2f << false << "a-300.wav";
    QTest::newRow("window only") << true << 0 << 0.5f << false << QString();
}

void BlinkWatchdogTest::alertsAreLoggedWhenSilent()
{
    QFETCH(bool, visual);
    QFETCH(int, soundNumber);
    QFETCH(float, volume);
    QFETCH(bool, silent);
    QFETCH(QString, heard);
    GlobalConfig* config = GlobalConfig::instance();
    config->setBlinkalertsEnabled(visual);
    config->setBlinkalertSound(soundNumber);
    config->setBlinkalertVolume(volume);

    tracker->rate = 3;
    tick();
    tickFor(5s);
    const auto alerts = tracker->eventsOf(Blinklog::Alert);
    QCOMPARE(alerts.size(), size_t(1));
    QCOMPARE(bool(alerts[0].flags & 1), silent);
    QCOMPARE(watchdog->alertWindow()->isScheduled(), visual);
    QTest::qWait(400);
    QCOMPARE(plays.filter(QStringLiteral("-")), heard.isEmpty() ? QStringList() : QStringList { heard });

    // The alert counted: the next one waits for the pause.
    tickFor(40s);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(1));
}

void BlinkWatchdogTest::animationFollowsTheSoundLength_data()
{
    QTest::addColumn<int>("soundNumber");
    QTest::addColumn<int>("displayTime");

    QTest::newRow("300 ms sound") << 1 << 500;
    QTest::newRow("1200 ms sound") << 2 << 1200;
    QTest::newRow("3000 ms sound") << 3 << 2500;
    QTest::newRow("no sound") << 0 << 1500;
}

void BlinkWatchdogTest::animationFollowsTheSoundLength()
{
    QFETCH(int, soundNumber);
    QFETCH(int, displayTime);
    GlobalConfig::instance()->setBlinkalertSound(soundNumber);
    GlobalConfig::instance()->setBlinkalertDisplaytime(5000); // takes no part
    watchdog->showBlinkalert();
    QCOMPARE(watchdog->alertWindow()->displayTime(), displayTime);
    QVERIFY(plays.isEmpty());
}

void BlinkWatchdogTest::genericBreakAfterScreenTime()
{
    GlobalConfig::instance()->setBreakreminderDisplaytime(7000);
    tracker->rate = 15;
    // 20 minutes since start, but the session has only 19:59 of screen time.
    clocks.advance(20min);
    tracker->duration = 19min + 59s;
    tick();
    QVERIFY(tracker->eventsOf(Blinklog::Break).empty());
    QVERIFY(!watchdog->breakWindow()->isScheduled());

    tracker->duration = 20min;
    tickFor(500ms);
    auto breaks = tracker->eventsOf(Blinklog::Break);
    QCOMPARE(breaks.size(), size_t(1));
    QCOMPARE(int(breaks[0].flags), 0);
    QCOMPARE(breaks[0].data, 0u);
    QVERIFY(watchdog->breakWindow()->isScheduled());
    QCOMPARE(watchdog->breakWindow()->displayTime(), 7000);
    QCOMPARE(watchdog->breakWindow()->messageText(), kGenericText.arg(20));

    // The next generic reminder needs another 20 minutes.
    tracker->duration = 39min;
    tickFor(19min + 59s);
    QCOMPARE(tracker->eventsOf(Blinklog::Break).size(), size_t(1));
    tickFor(1s);
    QCOMPARE(tracker->eventsOf(Blinklog::Break).size(), size_t(2));

    // Without a session there is no screen time, so no generic reminder.
    tracker->sessionActive = false;
    tickFor(40min);
    QCOMPARE(tracker->eventsOf(Blinklog::Break).size(), size_t(2));
}

void BlinkWatchdogTest::customBreakMessages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("session");
    QTest::addColumn<int>("screenMinutes");
    QTest::addColumn<QString>("text");

    const int daily = 14 * 60 + 30;
    QTest::newRow("daily, long session") << 0 << daily << "" << "" << true << 35
                                         << "<h1>Time for a break!</h1>It is 14:30.<br><br>You have been on screen for 35 minutes.";
    QTest::newRow("daily, short session") << 0 << daily << "" << "" << true << 10
                                          << "<h1>Time for a break!</h1>It is 14:30.<br><br>";
    QTest::newRow("daily, no session") << 0 << daily << "" << "" << false << 0
                                       << "<h1>Time for a break!</h1>It is 14:30.";
    QTest::newRow("periodic, long session") << 1 << 40 << "" << "" << true << 41
                                            << "<h1>Time for a break!</h1>You have been on screen for 41 minutes.";
    QTest::newRow("periodic, short session") << 1 << 40 << "" << "" << true << 20 << "<h1>Time for a break!</h1>";
    QTest::newRow("own title and lines") << 0 << daily << "Tea <now>" << "Kettle on\r\nCups & \"mugs\"\rout" << true << 35
                                         << "<h1>Tea &lt;now&gt;</h1>Kettle on<br>Cups &amp; &quot;mugs&quot;<br>out";
}

void BlinkWatchdogTest::customBreakMessages()
{
    QFETCH(int, type);
    QFETCH(int, minute);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, session);
    QFETCH(int, screenMinutes);
    QFETCH(QString, text);

    watchdog->editCustomBreakReminder(-1, type, minute, title, message);
    tracker->sessionActive = session;
    tracker->duration = std::chrono::minutes(screenMinutes) + 20s;
    // Due half an hour (daily 14:30) or forty minutes (periodic) after 14:00. Only the wall
    // clock moves, so the generic reminder stays out of it.
    clocks.wall = clocks.wall.addSecs(type == 0 ? 30 * 60 : 40 * 60);
    tick();
    QVERIFY(tracker->eventsOf(Blinklog::Break).empty());
    tickFor(500ms);
    QCOMPARE(tracker->eventsOf(Blinklog::Break).size(), size_t(1));
    QCOMPARE(watchdog->breakWindow()->messageText(), text);
    // Rescheduled: it does not fire again at once.
    tickFor(5s);
    QCOMPARE(tracker->eventsOf(Blinklog::Break).size(), size_t(1));
}

void BlinkWatchdogTest::breaksAreLoggedWhenRemindersAreOff()
{
    GlobalConfig::instance()->setBreakreminderEnabled(false);
    watchdog->editCustomBreakReminder(-1, 1, 1);
    tracker->duration = 25min;
    clocks.advance(19min);
    tick();
    tickFor(1min + 500ms);
    // The periodic reminder fired at 14:19 (late) and again a minute later, and the generic one
    // came after 20 minutes: all logged silently, none shown.
    const auto breaks = tracker->eventsOf(Blinklog::Break);
    QCOMPARE(breaks.size(), size_t(3));
    for (const auto& event : breaks)
        QCOMPARE(int(event.flags), 1);
    QVERIFY(!watchdog->breakWindow()->isScheduled());
    QVERIFY(watchdog->breakWindow()->messageText().isEmpty());
    QCOMPARE(watchdog->reminders().reminders().at(0).due, clocks.wall.addSecs(60));
}

void BlinkWatchdogTest::previewsLogNothingAndDelayNothing()
{
    tracker->rate = 5;
    tracker->duration = 3min;
    QMetaObject::invokeMethod(watchdog.get(), "issueBlinkalert");
    QVERIFY(watchdog->alertWindow()->isScheduled());
    QCOMPARE(soundPlays(), 1);
    QMetaObject::invokeMethod(watchdog.get(), "showBreakreminder");
    QCOMPARE(watchdog->breakWindow()->messageText(), kGenericText.arg(3));
    QMetaObject::invokeMethod(watchdog.get(), "playAudioWarning");
    QCOMPARE(soundPlays(), 2);
    QVERIFY(tracker->events.empty());

    // Without a session the preview speaks of the configured screen time.
    tracker->sessionActive = false;
    watchdog->showBreakreminder();
    QCOMPARE(watchdog->breakWindow()->messageText(), kGenericText.arg(20));
    tracker->sessionActive = true;

    // The first real alert still comes after 5 s below the target.
    tick();
    tickFor(5s);
    QCOMPARE(tracker->eventsOf(Blinklog::Alert).size(), size_t(1));
}

void BlinkWatchdogTest::afterShutdownOnlySoundsPlay()
{
    watchdog->shutdown();
    QVERIFY(!watchdog->alertWindow());
    QVERIFY(!watchdog->breakWindow());
    watchdog->issueBlinkalert();
    watchdog->showBlinkalert();
    watchdog->showBreakreminder();
    watchdog->showBreakreminder(30, nullptr);
    QCOMPARE(soundPlays(), 1);
    watchdog->shutdown();
}

void BlinkWatchdogTest::screenList()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QVERIFY(!screens.isEmpty());
    const QStringList list = watchdog->property("screenList").toStringList();
    QCOMPARE(list.size(), screens.size());
    QCOMPARE(list.at(0), QString::fromUtf8("1 - \u2068%1\u2069 (primary)").arg(screens.at(0)->name()));
}

PALVENTO_TEST_MAIN(BlinkWatchdogTest)
#include "tst_BlinkWatchdog.moc"
