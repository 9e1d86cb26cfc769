// The whole application on a face, on a virtual X display, in one run: the recorded face video
// is the camera, the blink rate is measured over 45 s against a target of 50 blinks per minute
// (far above what the video shows), and a periodic custom timer of one minute is set. The
// tinted eye then appears at its configured cell, the break message appears, and after Quit the
// week file holds the ALERT and the BREAK. Screenshots of both are kept.

#include "alerts/BlinkWatchdog.h"
#include "alerts/NotificationWindow.h"
#include "alerts/SoundController.h"
#include "app/App.h"
#include "config/GlobalConfig.h"
#include "support/Artefacts.h"
#include "support/TestIsolation.h"
#include "support/WeekFileEvents.h"

#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QtTest>

namespace {

const QColor kTint(255, 64, 64);
constexpr int kAlertCell = 2; // top right

// What the run saw, checked once it has ended.
struct Observed
{
    QRect alertGeometry;
    QRect screenArea;
    QImage alertShot;
    QString breakText;
    QImage breakShot;
    QStringList sounds;
    QString trackerError;
    bool timedOut = false;
};

// Pixels of the alert's region that carry the tint (the eye on the opaque background an X
// server without a compositor gives the window).
int tintedPixels(const QImage& shot, const QRect& region)
{
    int count = 0;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 200 && qGreen(p) < 110 && qBlue(p) < 110;
        }
    }
    return count;
}

} // namespace

class AlertsEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void alertAndBreakOnAFace();
};

void AlertsEndToEndTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PALVENTO_CAMERA_VIDEO")), "the face video is the camera");

    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    store.setValue("BlinkrateMeasureWindow", 45);
    store.setValue("TargetBPM", 50);
    store.setValue("BlinkalertPosition", kAlertCell);
    store.setValue("BlinkalertTint", kTint.name());
    store.setValue("BreakreminderPosition", 6);
    store.beginWriteArray("BreakRemindersV1");
    store.setArrayIndex(0);
    store.setValue("type", 1);
    store.setValue("minute", 1);
    store.setValue("title", "Stretch break");
    store.setValue("message", "Stand up and look out of the window.");
    store.endArray();
}

void AlertsEndToEndTest::alertAndBreakOnAFace()
{
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    int argc = 1;
    char program[] = "palvento";
    char* argv[] = { program, nullptr };
    Observed seen;
    int exitCode = -1;
    {
        App app(argc, argv);
        QTimer watch;
        watch.setInterval(100);
        QObject::connect(&watch, &QTimer::timeout, &app, [&] {
            seen.trackerError = app.eyeTracker()->errorMessage();
            if (!seen.trackerError.isEmpty()) {
                watch.stop();
                app.shutdown();
                return;
            }
            if (!app.qmlEngine() || app.qmlEngine()->rootObjects().isEmpty())
                return;
            QQmlContext* context = app.qmlEngine()->rootContext();
            auto* dog = qobject_cast<BlinkWatchdog*>(context->contextProperty("blinkWatchdog").value<QObject*>());
            auto* sound = qobject_cast<SoundController*>(context->contextProperty("soundControl").value<QObject*>());
            if (!dog || !sound)
                return;
            static bool observing = false;
            if (!observing) {
                // What would play, in place of a sound card.
                sound->setPlayObserver([&seen](const QUrl& source, float) { seen.sounds << source.fileName(); });
                observing = true;
            }
            QScreen* screen = QGuiApplication::primaryScreen();
            NotificationWindow* alert = dog->alertWindow();
            if (seen.alertShot.isNull() && alert && alert->isVisible() && alert->isExposed()
                && alert->currentFrameIndex() > 2) {
                seen.alertGeometry = alert->geometry();
                seen.screenArea = screen->availableGeometry();
                seen.alertShot = screen->grabWindow(0).toImage();
            }
            NotificationWindow* message = dog->breakWindow();
            if (seen.breakShot.isNull() && message && message->isVisible() && message->isExposed()) {
                seen.breakText = message->messageText();
                seen.breakShot = screen->grabWindow(0).toImage();
            }
            if (!seen.alertShot.isNull() && !seen.breakShot.isNull()) {
                watch.stop();
                app.shutdown();
            }
        });
        watch.start();
        // The rate is known once the session is longer than 45 s and a blink was counted; a
        // loaded machine may skip pictures and miss blinks.
        QTimer::singleShot(240000, &app, [&] {
            seen.timedOut = true;
            app.shutdown();
        });
        exitCode = app.run();
    }

    // Kept before the checks, so that what was seen is there to look at when one fails.
    const bool alertKept = keepArtefact(seen.alertShot, QStringLiteral("alerts-blink-alert"));
    const bool breakKept = keepArtefact(seen.breakShot, QStringLiteral("alerts-break-message"));

    QVERIFY2(seen.trackerError.isEmpty(), qPrintable(seen.trackerError));
    QVERIFY2(!seen.timedOut, qPrintable(QStringLiteral("alert seen: %1, break seen: %2")
                                            .arg(!seen.alertShot.isNull())
                                            .arg(!seen.breakShot.isNull())));
    QCOMPARE(exitCode, 0);
    QVERIFY(alertKept && breakKept);

    // The eye at the top right of the screen, tinted.
    const QSize size = NotificationWindow::animationSize(0.75f, seen.screenArea, QSize(460, 360));
    QCOMPARE(seen.alertGeometry, QRect(NotificationWindow::gridPosition(seen.screenArea, size, kAlertCell), size));
    QVERIFY(tintedPixels(seen.alertShot, seen.alertGeometry) > 200);
    // Its sound, after the silent clip: the default twelfth sound.
    QVERIFY(seen.sounds.size() >= 2);
    QCOMPARE(seen.sounds.at(0), QStringLiteral("silence.wav"));
    QCOMPARE(seen.sounds.at(1), QStringLiteral("Ripple.wav"));

    QCOMPARE(seen.breakText, QStringLiteral("<h1>Stretch break</h1>Stand up and look out of the window."));

    // Quit wrote every pending event: the ALERT (rate below the target of 50, not silent)
    // and the BREAK are in the week file.
    const std::vector<Blinklog::Event> events = eventsInWeekFiles();
    auto first = [&events](int id) {
        const auto it = std::find_if(events.begin(), events.end(), [id](const Blinklog::Event& e) { return e.id == id; });
        return it == events.end() ? nullptr : &*it;
    };
    const Blinklog::Event* alertEvent = first(Blinklog::Alert);
    QVERIFY(alertEvent);
    QCOMPARE(alertEvent->data >> 16, 5000u);
    QVERIFY((alertEvent->data & 0xFFFF) < 5000u);
    QVERIFY(alertEvent->secondsBelowTargetBPM >= 5);
    QCOMPARE(alertEvent->flags & 1, 0);
    const Blinklog::Event* breakEvent = first(Blinklog::Break);
    QVERIFY(breakEvent);
    QCOMPARE(breakEvent->flags & 1, 0);
    QVERIFY(first(Blinklog::BpmSample));
}

PALVENTO_TEST_APPLESS_MAIN(AlertsEndToEndTest)
#include "tst_AlertsEndToEnd.moc"
