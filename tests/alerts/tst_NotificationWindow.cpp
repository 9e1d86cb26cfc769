// The notification window: its size, place on the 3x3 grid, animation frame, fade and message
// font as pure rules, the blink animation's frames, and real windows on an X server (Xvfb):
// shown at the asked place, never taking the focus and letting clicks through. Screenshots of
// the alert and of a break message are kept as artefacts.

#include "alerts/BlinkWatchdog.h"
#include "alerts/NotificationWindow.h"
#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using TimePoint = NotificationWindow::TimePoint;

namespace {

// A window that fills the screen, takes the focus and counts the clicks it gets.
class WorkWindow : public QRasterWindow
{
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), QColor(70, 110, 150));
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

void saveArtefact(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("PALVENTO_ARTEFACT_DIR");
    if (!folder.isEmpty())
        QVERIFY(image.save(QDir(folder).filePath(name)));
}

} // namespace

class NotificationWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void animationSize_data();
    void animationSize();
    void gridPosition_data();
    void gridPosition();
    void frameIndex_data();
    void frameIndex();
    void fade_data();
    void fade();
    void messageFont_data();
    void messageFont();

    void blinkFrames();
    void unreadableFramesKeepTheSize();
    void colourChangeRetintsTheFrames();
    // First, while no window of the program has ever had the focus.
    void breakMessageShowsAndHidesItself();
    void alertShowsAtItsCellWithoutTakingTheFocus();
};

void NotificationWindowTest::animationSize_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<QSize>("size");

    QTest::newRow("0.75 of 1055") << 0.75f << 1055 << QSize(251, 197);
    QTest::newRow("1.0 of 1024") << 1.0f << 1024 << QSize(327, 256);
    QTest::newRow("0.1 of 768") << 0.1f << 768 << QSize(24, 19);
    QTest::newRow("no screen") << 0.75f << 0 << QSize(0, 0);
}

void NotificationWindowTest::animationSize()
{
    QFETCH(float, scale);
    QFETCH(int, areaHeight);
    QFETCH(QSize, size);
    QCOMPARE(NotificationWindow::animationSize(scale, QRect(0, 0, 1920, areaHeight), QSize(460, 360)), size);
}

void NotificationWindowTest::gridPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("topLeft");

    // A 251 x 197 window on the area (0, 25) - (1919, 1079).
    QTest::newRow("0 top left") << 0 << QPoint(0, 25);
    QTest::newRow("1 top centre") << 1 << QPoint(835, 25);
    QTest::newRow("2 top right") << 2 << QPoint(1669, 25);
    QTest::newRow("3 left") << 3 << QPoint(0, 454);
    QTest::newRow("4 centre") << 4 << QPoint(835, 454);
    QTest::newRow("5 right") << 5 << QPoint(1669, 454);
    QTest::newRow("6 bottom left") << 6 << QPoint(0, 883);
    QTest::newRow("7 bottom centre") << 7 << QPoint(835, 883);
    QTest::newRow("8 bottom right") << 8 << QPoint(1669, 883);
    QTest::newRow("9 outside") << 9 << QPoint(0, 0);
    QTest::newRow("-1 outside") << -1 << QPoint(0, 0);
}

void NotificationWindowTest::gridPosition()
{
    QFETCH(int, position);
    QFETCH(QPoint, topLeft);
    const QRect area(QPoint(0, 25), QPoint(1919, 1079));
    QCOMPARE(NotificationWindow::gridPosition(area, QSize(251, 197), position), topLeft);
}

void NotificationWindowTest::frameIndex_data()
{
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<int>("frame");

    // 45 frames per second: a new frame every 22.2 ms.
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("22 ms") << 22 << 0;
    QTest::newRow("23 ms") << 23 << 1;
    QTest::newRow("533 ms") << 533 << 23;
    // Past the last frame the number runs on; drawing takes it modulo the frame count.
    QTest::newRow("534 ms") << 534 << 24;
}

void NotificationWindowTest::frameIndex()
{
    QFETCH(int, elapsedMs);
    QFETCH(int, frame);
    const TimePoint start(10s);
    QCOMPARE(NotificationWindow::frameIndexAt(start + std::chrono::milliseconds(elapsedMs) + 700us, start, 45), frame);
}

void NotificationWindowTest::fade_data()
{
    QTest::addColumn<int>("atMs");
    QTest::addColumn<double>("opacity");

    // Display time 1000 ms: full until 800 ms, then down to 0 at 1000 ms.
    QTest::newRow("start") << 0 << 1.0;
    QTest::newRow("799 ms") << 799 << 1.0;
    QTest::newRow("fade starts") << 800 << 1.0;
    QTest::newRow("half way") << 900 << 0.5;
    QTest::newRow("last ms") << 999 << 0.005;
    QTest::newRow("end") << 1000 << 0.0;
}

void NotificationWindowTest::fade()
{
    QFETCH(int, atMs);
    QFETCH(double, opacity);
    const TimePoint start(10s);
    const TimePoint now = start + std::chrono::milliseconds(atMs);
    QCOMPARE(NotificationWindow::opacityAt(now, start + 800ms, start + 1000ms), opacity);
}

void NotificationWindowTest::messageFont_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("pixels");

    QTest::newRow("1920 x 1080 at 1.0") << 1.0f << QSize(1920, 1080) << 17;
    QTest::newRow("3840 x 2160 at 2.0") << 2.0f << QSize(3840, 2160) << 51;
    QTest::newRow("no screen, small scale") << 0.1f << QSize() << 12;
    QTest::newRow("tiny screen") << 2.0f << QSize(60, 60) << 15;
    QTest::newRow("huge screen") << 2.0f << QSize(16000, 9000) << 100;
}

void NotificationWindowTest::messageFont()
{
    QFETCH(float, scale);
    QFETCH(QSize, screen);
    QFETCH(int, pixels);
    QCOMPARE(NotificationWindow::messageFontPixels(scale, screen), pixels);
}

void NotificationWindowTest::blinkFrames()
{
    // The blink: frames 0 to 11 close and open the eye, 12 to 23 are the open eye.
    QList<QImage> frames;
    for (int i = 0; i < BlinkWatchdog::kAnimationFrames; ++i) {
        const QImage frame(QString::fromLatin1(BlinkWatchdog::kAnimationTemplate).arg(i, 4, 10, QLatin1Char('0')));
        QVERIFY2(!frame.isNull(), qPrintable(QString::number(i)));
        QCOMPARE(frame.size(), QSize(460, 360));
        QVERIFY(frame.hasAlphaChannel());
        frames << frame.convertToFormat(QImage::Format_ARGB32);
    }
    for (int i = 13; i < 24; ++i)
        QCOMPARE(frames.at(i), frames.at(12));
    QCOMPARE(frames.at(0), frames.at(12));
    // Shut, the eye shows far less than open.
    auto covered = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    QVERIFY(covered(frames.at(5)) * 3 < covered(frames.at(0)));
}

void NotificationWindowTest::unreadableFramesKeepTheSize()
{
    QTemporaryDir dir;
    QImage frame(460, 360, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    QVERIFY(frame.save(dir.filePath("f0001.png")));
    QVERIFY(frame.save(dir.filePath("f0002.png")));

    // The first frame is missing: the size comes from the first one that could be read.
    NotificationWindow window(true);
    window.loadAnimation(dir.filePath("f%1.png"), 3);
    QCOMPARE(window.frameCount(), 3);
    QCOMPARE(window.size(), QSize(460, 360));
    window.display(0, 0, 1.0f, 500);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(window.size(), NotificationWindow::animationSize(1.0f, area, QSize(460, 360)));

    // No frame at all: the size stays as it was.
    NotificationWindow empty(true);
    empty.loadAnimation(dir.filePath("missing%1.png"), 2);
    QCOMPARE(empty.frameCount(), 2);
    QCOMPARE(empty.size(), QSize(200, 80));
    empty.display(0, 0, 1.0f, 500);
    QCOMPARE(empty.size(), QSize(200, 80));
}

void NotificationWindowTest::colourChangeRetintsTheFrames()
{
    GlobalConfig* config = GlobalConfig::instance();
    config->setBlinkalertColor(QColor(200, 200, 200));
    NotificationWindow window(true);
    window.loadAnimation(QString::fromLatin1(BlinkWatchdog::kAnimationTemplate), BlinkWatchdog::kAnimationFrames);
    window.display(0, 4, 0.5f, 500);
    QVERIFY(window.size() != QSize(460, 360));

    config->setBlinkalertColor(QColor(255, 0, 0));
    QCOMPARE(window.frameCount(), 24);
    QCOMPARE(window.size(), QSize(460, 360));
    const QImage image = window.frame(12).convertToFormat(QImage::Format_ARGB32);
    bool red = false;
    for (int y = 0; y < image.height() && !red; y += 4)
        for (int x = 0; x < image.width() && !red; x += 4)
            red = qAlpha(image.pixel(x, y)) == 255 && qRed(image.pixel(x, y)) == 255 && qGreen(image.pixel(x, y)) == 0;
    QVERIFY(red);
    config->setBlinkalertColor(QColor(200, 200, 200));
}

void NotificationWindowTest::alertShowsAtItsCellWithoutTakingTheFocus()
{
    WorkWindow work;
    work.setGeometry(QGuiApplication::primaryScreen()->geometry());
    work.show();
    work.requestActivate();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), &work, 10000);

    NotificationWindow alert(true);
    alert.loadAnimation(QString::fromLatin1(BlinkWatchdog::kAnimationTemplate), BlinkWatchdog::kAnimationFrames);
    alert.display(0, 4, 0.75f, 2500);
    QVERIFY(!alert.isVisible()); // it appears 200 ms later
    QTRY_VERIFY_WITH_TIMEOUT(alert.isVisible() && alert.isExposed(), 10000);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = NotificationWindow::animationSize(0.75f, area, QSize(460, 360));
    QCOMPARE(alert.geometry(), QRect(NotificationWindow::gridPosition(area, size, 4), size));
    QTRY_VERIFY(alert.currentFrameIndex() > 0);

    // Clicks go through it to the window below, and the focus stays where it was.
    const QPoint centre = alert.geometry().center();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), { "mousemove", QString::number(centre.x()), QString::number(centre.y()),
                                                "click", "1" });
    QVERIFY(xdotool.waitForFinished(20000));
    QCOMPARE(xdotool.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(work.presses, 1, 10000);
    QCOMPARE(QGuiApplication::focusWindow(), &work);

    QTest::qWait(300);
    saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("notification-alert.png"));
    QCOMPARE(QGuiApplication::focusWindow(), &work);
    QTRY_VERIFY_WITH_TIMEOUT(!alert.isVisible(), 20000);
}

void NotificationWindowTest::breakMessageShowsAndHidesItself()
{
    // Nothing of the program has the focus, and showing the message gives it none: the
    // application does not become active (which would bring its main window up).
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);
    QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);

    NotificationWindow message(false);
    message.setMessageImage(QStringLiteral(":/assets/icons/breakreminder.svg"), QString());
    message.setMessageText(QStringLiteral("<h1>Time for a break!</h1>You have been on screen for 20 minutes. Take a short "
                                          "break and look at something in the distance to relax your eyes."));
    message.display(0, 8, 1.0f, 1500);
    QTRY_VERIFY_WITH_TIMEOUT(message.isVisible() && message.isExposed(), 10000);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(message.geometry().bottomRight(), area.bottomRight());
    // Picture and text side by side: wider than high, and not more than the screen.
    QVERIFY(message.width() > message.height());
    QVERIFY(area.contains(message.geometry()));
    QCOMPARE(message.document().defaultFont().pixelSize(),
             NotificationWindow::messageFontPixels(1.0f, QGuiApplication::primaryScreen()->size()));

    QTest::qWait(300);
    saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("notification-break.png"));
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);
    QVERIFY(!message.isActive());
    QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
    QTRY_VERIFY_WITH_TIMEOUT(!message.isVisible(), 20000);
}

PALVENTO_TEST_MAIN(NotificationWindowTest)
#include "tst_NotificationWindow.moc"
