// The Live page and the face-detection and camera-sharing settings groups in the real window,
// with the real App and the real settings object: controls show the stored values, user actions
// write them (clamped by the settings, and the control then shows the value in use), building or
// switching pages writes nothing, and the charts sample all the time but repaint only while seen.
// Names from outside the program (another program's window class, the camera's name) show as
// plain text: markup in them is neither drawn nor followed to pictures. The camera is the
// recorded face video under a file name that is markup.

#include "support/Artefacts.h"
#include "support/TestIsolation.h"
#include "support/WatchedPipe.h"
#include "support/XTestClient.h"
#include "ui/UiFixture.h"

#include "ChartPixels.h"
#include "config/ConfigTestSupport.h"

#include "config/GlobalConfig.h"
#include "tracking/BPMChart.h"

#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {

// The item of a control's grouped property such as a spin box's "up.indicator".
QQuickItem* indicatorOf(QObject* control, const char* group)
{
    QObject* button = control->property(group).value<QObject*>();
    return button ? button->property("indicator").value<QQuickItem*>() : nullptr;
}

// The first item at or below root, in the item tree, of the class and with exactly this text.
QQuickItem* itemShowing(QQuickItem* root, const char* className, const QString& text)
{
    if (!root)
        return nullptr;
    if (root->inherits(className) && root->property("text").toString() == text)
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = itemShowing(child, className, text))
            return found;
    }
    return nullptr;
}

QQuickItem* textItemShowing(QQuickItem* root, const QString& text)
{
    return itemShowing(root, "QQuickText", text);
}

QQuickItem* buttonWithText(QQuickItem* root, const QString& text)
{
    return itemShowing(root, "QQuickAbstractButton", text);
}

// Counts the frames a window renders while it exists, where the scene is rendered (which may be
// a thread of its own). Disconnects also when a failed check leaves the test early.
class RenderedFrames
{
public:
    explicit RenderedFrames(QQuickWindow* window)
        : connection(QObject::connect(window, &QQuickWindow::afterRendering, window, [this] { ++count; },
                                      Qt::DirectConnection))
    {
    }
    ~RenderedFrames() { QObject::disconnect(connection); }
    RenderedFrames(const RenderedFrames&) = delete;
    RenderedFrames& operator=(const RenderedFrames&) = delete;

    std::atomic<int> count { 0 };

private:
    QMetaObject::Connection connection;
};

// The test's camera: the recorded face video (PALVENTO_FACE_VIDEO) under a file name of markup,
// a picture from a watched pipe and bold letters (a tag left open: a closing tag would hold a
// slash). Made before the application, which takes the video's file name as the camera's name
// (PALVENTO_CAMERA_VIDEO).
struct MarkupCamera
{
    MarkupCamera()
    {
        if (!folder.isValid())
            qFatal("no temporary folder");
        pipe = std::make_unique<WatchedPipe>(folder.filePath(QStringLiteral("pipe")));
        fileName = pipe->pictureMarkup() + QStringLiteral(" <b>Face camera.avi");
        const QString video = folder.filePath(fileName);
        if (!QFile::link(qEnvironmentVariable("PALVENTO_FACE_VIDEO"), video))
            qFatal("cannot link the face video as %s", qPrintable(video));
        qputenv("PALVENTO_CAMERA_VIDEO", QFile::encodeName(video));
    }

    QTemporaryDir folder;
    std::unique_ptr<WatchedPipe> pipe;
    QString fileName;
};

} // namespace

class LivePageTest : public QObject
{
    Q_OBJECT

public:
    LivePageTest(UiFixture& fixture, MarkupCamera& markupCamera) : ui(fixture), camera(markupCamera) {}

private slots:
    void initTestCase();
    void cleanup();

    void buildingAndOpeningPagesWritesNoSetting();
    void chartsOnTheLivePage();
    void hiddenChartsSampleButDoNotRepaint();
    void chartSharesFramesWithTheCamera();
    void targetBoxShowsTheTargetInUse();
    void sensitivitySliderAndReset();
    void typedNumbersAreStoredClamped_data();
    void typedNumbersAreStoredClamped();
    void faceSelectionAndResolutionBoxes();
    void lowLightControlsHidden();
    void cameraSharingSettings();
    void resetButtons();
    void windowClassShowsAsPlainText_data();
    void windowClassShowsAsPlainText();
    void cameraNameInVideoInformation();
    void cameraNameInCameraList();

private:
    QObject* producer() { return ui.app().qmlEngine()->rootContext()->contextProperty("eyetracker").value<QObject*>(); }
    void setPage(int index)
    {
        ui.find("pages")->setProperty("currentIndex", index);
        QCoreApplication::processEvents();
    }
    template <typename T = QQuickItem>
    T* item(const char* name)
    {
        T* found = ui.find<T>(QLatin1String(name));
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }
    void click(QQuickItem* target) { QTest::mouseClick(ui.window(), Qt::LeftButton, {}, UiFixture::centreOf(target)); }
    // Scrolls the Settings page so that the item is in view.
    void scrollIntoView(QQuickItem* target);
    // Types into an editable control as a user would: focus, select all, type, Enter.
    void typeInto(QQuickItem* control, const QString& text);

    UiFixture& ui;
    MarkupCamera& camera;
    GlobalConfig* config = GlobalConfig::instance();
    QVariantMap settingsBeforeInterface;
    std::unique_ptr<ConfigTest::SignalCounter> changesSinceInterface;
};

void LivePageTest::initTestCase()
{
    UiFixture::watchWarnings();
    // Settings as loading leaves them, with values that a control could not show as they are
    // (outside its range, or no entry selected at first); from here on only a user may change one.
    ui.app().startup({ QStringLiteral("palvento") }, false);
    config->setTargetBPM(50.0f);
    config->setBlinkrateMeasurewindow(45);
    config->setFramerateLimit(1000);
    config->setCaptureResolution(720);
    config->setFaceselectMode(1);
    config->setBlinkdetectionSensitivity(-1.0f);
    config->setReleaseCameraForForegroundApplicationMatchMode(3);
    config->setReleaseCameraForForegroundApplicationPatterns(QStringLiteral("*meet*"));
    settingsBeforeInterface = UiFixture::storedSettings();
    changesSinceInterface = std::make_unique<ConfigTest::SignalCounter>(config);
    ui.app().initQML();
    QVERIFY(ui.window());
    QTRY_VERIFY(ui.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(static_cast<QWindow*>(ui.window())));
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void LivePageTest::cleanup()
{
    setPage(0);
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void LivePageTest::typeInto(QQuickItem* control, const QString& text)
{
    // A spin box edits in its content item; a text field is its own input.
    QQuickItem* input = control->inherits("QQuickTextInput") ? control : control->property("contentItem").value<QQuickItem*>();
    QVERIFY(input);
    input->forceActiveFocus();
    QVERIFY(QMetaObject::invokeMethod(input, "selectAll"));
    for (const QChar ch : text)
        QTest::keyClick(ui.window(), ch.toLatin1());
    QTest::keyClick(ui.window(), Qt::Key_Return);
}

void LivePageTest::scrollIntoView(QQuickItem* target)
{
    setPage(2);
    auto* flickable = item("settingsPage")->property("contentItem").value<QQuickItem*>();
    QVERIFY(flickable && flickable->inherits("QQuickFlickable"));
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const qreal y = target->mapToItem(content, QPointF()).y();
    flickable->setProperty("contentY", qMax(0.0, y - 100));
    QTRY_VERIFY(target->mapToScene(QPointF()).y() > 40);
}

void LivePageTest::buildingAndOpeningPagesWritesNoSetting()
{
    // Every page is built with the window; each is shown once, the settings page scrolled
    // through, and the Live page again. No control may write its setting on its own (a written
    // resolution would restart the camera).
    for (int page : { 1, 2, 0, 2, 0 }) {
        setPage(page);
        QTest::qWait(100);
    }
    QCOMPARE(changesSinceInterface->emitted(), (QMap<QByteArray, int>()));
    QCOMPARE(UiFixture::storedSettings(), settingsBeforeInterface);
}

void LivePageTest::chartsOnTheLivePage()
{
    auto* eyeChart = item<BPMChart>("eyeOpennessChart");
    auto* rateChart = item<BPMChart>("blinkRateChart");
    QVERIFY(eyeChart && rateChart);
    QCOMPARE(eyeChart->displayMode(), int(BPMChart::EyeOpenness));
    QCOMPARE(rateChart->displayMode(), int(BPMChart::BlinkRate));
    QVERIFY(eyeChart->width() > 200 && eyeChart->height() > 100);
    QVERIFY(rateChart->height() >= 180);

    // Without a session there is no rate: the label above the chart says what it shows.
    QObject* label = item("blinkrateLabel");
    QTRY_COMPARE(label->property("text").toString(), QStringLiteral("Blinks Per Minute (BPM)"));
    const std::size_t before = eyeChart->samples().size();
    QTRY_VERIFY(eyeChart->samples().size() >= before + 5);

    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-window-no-camera"));
}

void LivePageTest::hiddenChartsSampleButDoNotRepaint()
{
    auto* eyeChart = item<BPMChart>("eyeOpennessChart");
    QVERIFY(eyeChart);
    RenderedFrames frames(ui.window());

    // Shown, the eye-openness chart repaints with its samples.
    std::size_t start = eyeChart->samples().size();
    QTRY_VERIFY(eyeChart->samples().size() >= start + 10);
    QTRY_VERIFY(frames.count >= 5);

    // Behind the Settings page it goes on sampling, but nothing is rendered for it.
    setPage(2);
    QTest::qWait(200); // the page switch itself renders
    frames.count = 0;
    start = eyeChart->samples().size();
    QTRY_VERIFY(eyeChart->samples().size() >= start + 25);
    QVERIFY2(frames.count <= 2, qPrintable(QString("%1 frames rendered").arg(frames.count.load())));
}

void LivePageTest::chartSharesFramesWithTheCamera()
{
    // While the page repaints the chart with every camera picture, the chart asks for no frames
    // of its own: the window renders one frame per picture, not one more per sample. The pictures
    // are announced as the tracker announces them, so the page's own handler does the repainting.
    auto* eyeChart = item<BPMChart>("eyeOpennessChart");
    QObject* tracker = ui.app().qmlEngine()->rootContext()->contextProperty("eyetracker").value<QObject*>();
    QVERIFY(eyeChart && tracker);
    RenderedFrames frames(ui.window());
    int pictures = 0;
    bool announced = true;
    QTimer camera;
    camera.setInterval(33);
    connect(&camera, &QTimer::timeout, tracker, [&] {
        ++pictures;
        announced = announced && QMetaObject::invokeMethod(tracker, "previewFrameDelivered");
    });
    camera.start();
    QTest::qWait(200);
    frames.count = 0;
    pictures = 0;
    const std::size_t start = eyeChart->samples().size();
    QTRY_VERIFY(eyeChart->samples().size() >= start + 25);
    camera.stop();
    QVERIFY(announced);
    QVERIFY2(frames.count <= pictures + 3,
             qPrintable(QString("%1 frames for %2 pictures").arg(frames.count.load()).arg(pictures)));
}

void LivePageTest::targetBoxShowsTheTargetInUse()
{
    QQuickItem* box = item("targetBpmBox");
    QVERIFY(box);
    QQuickItem* up = indicatorOf(box, "up");
    QQuickItem* down = indicatorOf(box, "down");
    QVERIFY(up && down);
    const auto shown = [box] { return box->property("displayText").toString(); };

    // Every stored target can be shown, the highest too.
    config->setTargetBPM(50.0f);
    QCOMPARE(shown(), QStringLiteral("50.00"));

    config->setTargetBPM(10.0f);
    QCOMPARE(shown(), QStringLiteral("10.00"));
    click(up);
    QCOMPARE(config->targetBPM(), 10.5f);
    QCOMPARE(shown(), QStringLiteral("10.50"));

    // At the lowest target a step down changes nothing, and the box keeps showing it.
    config->setTargetBPM(5.0f);
    click(down);
    QCOMPARE(config->targetBPM(), 5.0f);
    QCOMPARE(shown(), QStringLiteral("5.00"));

    // A value set elsewhere shows as the settings stored it.
    config->setTargetBPM(2.5f);
    QCOMPARE(shown(), QStringLiteral("5.00"));
    config->setTargetBPM(10.0f);
}

void LivePageTest::sensitivitySliderAndReset()
{
    QQuickItem* slider = item("sensitivitySlider");
    QQuickItem* reset = item("resetSensitivityButton");
    auto* eyeChart = item<BPMChart>("eyeOpennessChart");
    QVERIFY(slider && reset && eyeChart);
    QVERIFY(reset->width() <= 24 && reset->height() <= 32);

    config->setBlinkdetectionSensitivity(0.0f);
    QCOMPARE(slider->property("value").toDouble(), 0.0);

    // Dragging the handle down raises the sensitivity.
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    QVERIFY(handle);
    const QPoint from = UiFixture::centreOf(handle);
    QTest::mousePress(ui.window(), Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 80; dy += 10)
        QTest::mouseMove(ui.window(), from + QPoint(0, dy));
    QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, from + QPoint(0, 80));
    QVERIFY2(config->blinkdetectionSensitivity() > 0.1f, qPrintable(QString::number(config->blinkdetectionSensitivity())));
    QCOMPARE(float(slider->property("value").toDouble()), config->blinkdetectionSensitivity());

    // The reset button puts it back to the middle at once.
    click(reset);
    QCOMPARE(config->blinkdetectionSensitivity(), 0.0f);
    QCOMPARE(slider->property("value").toDouble(), 0.0);

    // A change made elsewhere moves the handle.
    config->setBlinkdetectionSensitivity(-0.5f);
    QCOMPARE(slider->property("value").toDouble(), -0.5);
    config->setBlinkdetectionSensitivity(0.0f);
}

void LivePageTest::typedNumbersAreStoredClamped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");

    QTest::newRow("window above the range") << "measureWindowBox" << "200" << 180;
    QTest::newRow("window at the lowest") << "measureWindowBox" << "45" << 45;
    QTest::newRow("window below the range") << "measureWindowBox" << "30" << 45;
    QTest::newRow("window inside") << "measureWindowBox" << "120" << 120;
    QTest::newRow("frame rate below the range") << "framerateLimitBox" << "5" << 20;
    QTest::newRow("frame rate inside") << "framerateLimitBox" << "120" << 120;
}

void LivePageTest::typedNumbersAreStoredClamped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, stored);

    setPage(2);
    QQuickItem* spinBox = ui.find<QQuickItem>(box);
    QVERIFY(spinBox);
    config->setBlinkrateMeasurewindow(90);
    config->setFramerateLimit(30);

    typeInto(spinBox, typed);
    const int inUse = box == QLatin1String("measureWindowBox") ? config->blinkrateMeasurewindow() : config->framerateLimit();
    QCOMPARE(inUse, stored);
    QCOMPARE(spinBox->property("value").toInt(), stored);
    QCOMPARE(spinBox->property("displayText").toString(), QString::number(stored));

    // Reset to a value set elsewhere: the box follows.
    config->setBlinkrateMeasurewindow(90);
    config->setFramerateLimit(30);
    QCOMPARE(spinBox->property("value").toInt(), box == QLatin1String("measureWindowBox") ? 90 : 30);
}

void LivePageTest::faceSelectionAndResolutionBoxes()
{
    setPage(2);
    QQuickItem* faceBox = item("faceselectModeBox");
    QQuickItem* resolutionBox = item("captureResolutionBox");
    QVERIFY(faceBox && resolutionBox);

    config->setFaceselectMode(0);
    faceBox->forceActiveFocus();
    QTest::keyClick(ui.window(), Qt::Key_Down);
    QCOMPARE(config->faceselectMode(), 1);
    QCOMPARE(faceBox->property("currentIndex").toInt(), 1);
    config->setFaceselectMode(0);
    QCOMPARE(faceBox->property("currentIndex").toInt(), 0);

    config->setCaptureResolution(480);
    QCOMPARE(resolutionBox->property("currentText").toString(), QStringLiteral("640x480 - medium cpu usage"));
    resolutionBox->forceActiveFocus();
    QTest::keyClick(ui.window(), Qt::Key_Down);
    QCOMPARE(config->captureResolution(), 720);
    QCOMPARE(resolutionBox->property("currentText").toString(), QStringLiteral("1280x720 - high cpu usage"));
    // A change made elsewhere is selected here.
    config->setCaptureResolution(240);
    QCOMPARE(resolutionBox->property("currentText").toString(), QStringLiteral("320x240 - low cpu usage"));
    config->setCaptureResolution(480);
    scrollIntoView(faceBox);
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "settings-face-detection"));
}

void LivePageTest::lowLightControlsHidden()
{
    // This platform gives the camera driver no frame-rate priority: the low-light row stays hidden.
    setPage(2);
    QVERIFY(!config->cameraFrameRatePriorityAvailable());
    QQuickItem* box = item("disableExposureCorrectionBox");
    QVERIFY(box);
    QVERIFY(!box->isVisible());
}

void LivePageTest::cameraSharingSettings()
{
    setPage(2);
    QQuickItem* enabled = item("cameraReleaseBox");
    QQuickItem* patterns = item("cameraReleasePatternsField");
    QVERIFY(enabled && patterns);
    scrollIntoView(enabled);

    config->setReleaseCameraForForegroundApplicationMatchMode(0);
    QVERIFY(!enabled->property("checked").toBool());
    click(enabled);
    QCOMPARE(config->releaseCameraForForegroundApplicationMatchMode(), 1);
    QVERIFY(enabled->property("checked").toBool());
    click(enabled);
    QCOMPARE(config->releaseCameraForForegroundApplicationMatchMode(), 0);
    QVERIFY(!enabled->property("checked").toBool());

    // The patterns are stored trimmed when editing ends, and the field shows what is stored.
    typeInto(patterns, QStringLiteral("  *zoom*, *meet*  "));
    QCOMPARE(config->releaseCameraForForegroundApplicationPatterns(), QStringLiteral("*zoom*, *meet*"));
    QCOMPARE(patterns->property("text").toString(), QStringLiteral("*zoom*, *meet*"));

    // With nothing stored the field is empty and shows the default patterns as a hint.
    config->setReleaseCameraForForegroundApplicationPatterns(QString());
    QCOMPARE(patterns->property("text").toString(), QString());
    QCOMPARE(patterns->property("placeholderText").toString(),
             config->defaultReleaseCameraForForegroundApplicationPatterns());
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "settings-camera-sharing"));
}

void LivePageTest::resetButtons()
{
    setPage(2);
    QQuickItem* faceGroup = item("settingsGroupFacedetection");
    QQuickItem* sharingGroup = item("settingsGroupCameraSharing");
    QVERIFY(faceGroup && sharingGroup);

    config->setFaceselectMode(1);
    config->setBlinkrateMeasurewindow(150);
    config->setFramerateLimit(200);
    config->setCaptureResolution(720);
    config->setDisableExposureCorrection(false);
    config->setTargetBPM(17.5f);
    config->setReleaseCameraForForegroundApplicationMatchMode(1);
    config->setReleaseCameraForForegroundApplicationPatterns(QStringLiteral("*meet*"));

    QQuickItem* faceReset = buttonWithText(faceGroup, QStringLiteral(" Reset"));
    QQuickItem* sharingReset = buttonWithText(sharingGroup, QStringLiteral(" Reset"));
    QVERIFY(faceReset && sharingReset);
    scrollIntoView(faceReset);
    click(faceReset);
    QCOMPARE(config->faceselectMode(), config->defaultFaceselectMode());
    QCOMPARE(config->blinkrateMeasurewindow(), config->defaultBlinkrateMeasurewindow());
    QCOMPARE(config->framerateLimit(), config->defaultFramerateLimit());
    QCOMPARE(config->captureResolution(), config->defaultCaptureResolution());
    QCOMPARE(config->disableExposureCorrection(), config->defaultDisableExposureCorrection());
    // The target lives on the Live page and stays.
    QCOMPARE(config->targetBPM(), 17.5f);
    QCOMPARE(item("captureResolutionBox")->property("currentText").toString(), QStringLiteral("640x480 - medium cpu usage"));

    scrollIntoView(sharingReset);
    click(sharingReset);
    QCOMPARE(config->releaseCameraForForegroundApplicationPatterns(),
             config->defaultReleaseCameraForForegroundApplicationPatterns());
    QCOMPARE(config->releaseCameraForForegroundApplicationMatchMode(),
             config->defaultReleaseCameraForForegroundApplicationMatchMode());
    QCOMPARE(item("cameraReleasePatternsField")->property("text").toString(),
             config->defaultReleaseCameraForForegroundApplicationPatterns());
    config->setTargetBPM(10.0f);
}

void LivePageTest::windowClassShowsAsPlainText_data()
{
    QTest::addColumn<QString>("windowClass");

    const QString pipe = QUrl::fromLocalFile(camera.folder.filePath("pipe")).toString();
    QTest::newRow("picture from a named pipe") << "<img src=\"" + pipe + "\"><b>Zoom</b> call";
    QTest::newRow("large letters") << "<font size=\"7\">Zoom</font> Meeting";
}

void LivePageTest::windowClassShowsAsPlainText()
{
    QFETCH(QString, windowClass);
    QQuickItem* status = item("cameraStatusText");
    QVERIFY(status);
    config->setReleaseCameraForForegroundApplicationPatterns(QStringLiteral("*zoom*"));
    config->setReleaseCameraForForegroundApplicationMatchMode(1);

    // A program whose window class is markup comes to the front (the test plays the window
    // manager's part); the camera, asked for, stays released and the page names the program.
    XTestClient x;
    const xcb_window_t call = x.createWindow("zoom", windowClass.toLatin1());
    const auto leave = qScopeGuard([&] {
        QMetaObject::invokeMethod(producer(), "stop");
        config->setReleaseCameraForForegroundApplicationMatchMode(0);
        x.destroy(call);
        x.clearActiveWindowProperty();
    });
    x.setActiveWindow(call);
    QTRY_VERIFY(producer()->property("cameraSuspended").toBool());
    QVERIFY(QMetaObject::invokeMethod(producer(), "start", Q_ARG(QString, QString())));
    QCOMPARE(status->property("text").toString(),
             QStringLiteral("Blink tracking is paused while %1 is active.").arg(windowClass));
    QVERIFY(status->isVisible());
    QCOMPARE(UiFixture::textLayout(status), ui.plainTextLayout(status));
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-status-" + tag));
    QVERIFY2(!camera.pipe->takeOpened(), "the window class was read as markup and its picture loaded");
}

void LivePageTest::cameraNameInVideoInformation()
{
    const QString name = QStringLiteral("Recorded video: ") + camera.fileName;
    QQuickItem* video = item("liveVideoOutput");
    QQuickItem* info = item("videoInfoLabel");
    QVERIFY(video && info);
    const auto leave = qScopeGuard([&] {
        QMetaObject::invokeMethod(producer(), "stop");
        QTest::mouseMove(ui.window(), UiFixture::centreOf(item("blinkRateChart")));
    });

    // The video information, shown while the pointer is over the picture, starts with the
    // camera's name. With the camera stopped it keeps its last text.
    QVERIFY(QMetaObject::invokeMethod(producer(), "start", Q_ARG(QString, QString())));
    QTest::mouseMove(ui.window(), UiFixture::centreOf(video));
    QTRY_VERIFY(producer()->property("showVideoInfo").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(info->property("text").toString().startsWith(name + '\n'), 60000);
    QVERIFY(QMetaObject::invokeMethod(producer(), "stop"));
    QTRY_VERIFY(!producer()->property("running").toBool());
    QCoreApplication::processEvents();
    QVERIFY(info->isVisible());
    QCOMPARE(UiFixture::textLayout(info), ui.plainTextLayout(info));
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-video-info-markup-name"));
    QVERIFY2(!camera.pipe->takeOpened(), "the camera's name was read as markup and its picture loaded");
}

void LivePageTest::cameraNameInCameraList()
{
    const QString name = QStringLiteral("Recorded video: ") + camera.fileName;
    QQuickItem* box = item("cameraBox");
    QVERIFY(box);
    QCOMPARE(box->property("currentText").toString(), name);

    // The user opens the camera list: its entry shows the name as it is.
    click(box);
    auto* popup = box->property("popup").value<QObject*>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    const auto leave = qScopeGuard([&] { QMetaObject::invokeMethod(popup, "close"); });
    QQuickItem* entry = textItemShowing(popup->property("contentItem").value<QQuickItem*>(), name);
    QVERIFY(entry);
    QCOMPARE(UiFixture::textLayout(entry), ui.plainTextLayout(entry));
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-camera-list-markup-name"));
    QVERIFY2(!camera.pipe->takeOpened(), "the camera's name was read as markup and its picture loaded");
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    MarkupCamera camera;
    UiFixture fixture;
    LivePageTest test(fixture, camera);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_page.moc"
