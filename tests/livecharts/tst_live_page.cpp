// The Live page and the face-detection and camera-sharing settings groups in the real window,
// with the real App and the real settings object: controls show the stored values, user actions
// write them (clamped by the settings, and the control then shows the value in use), building or
// switching pages writes nothing, and the charts sample all the time but repaint only while seen.
// Names from outside the program (another program's window class, the camera's name) show as
// plain text: markup in them is neither drawn nor followed to pictures, a right-to-left override
// in them turns none of our own words or lines, and a word longer than its line wraps or ends in
// "…" inside its box. The camera is the recorded face video under a file name that is markup
// with a right-to-left override. The camera's name and the pause message follow a change of the
// language at once.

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

// The text a closed choice box shows.
QString shownIn(QQuickItem* box)
{
    return box->property("contentItem").value<QQuickItem*>()->property("text").toString();
}

// Where an item lies in the window.
QRectF areaOf(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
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
// slash), and a right-to-left override (U+202E) that the name never ends. Made before the
// application, which takes the video's file name as the camera's name (PALVENTO_CAMERA_VIDEO).
struct MarkupCamera
{
    MarkupCamera()
    {
        if (!folder.isValid())
            qFatal("no temporary folder");
        pipe = std::make_unique<WatchedPipe>(folder.filePath(QStringLiteral("pipe")));
        fileName = pipe->pictureMarkup() + QStringLiteral(" <b>Face ") + QChar(0x202E) + QStringLiteral("camera.avi");
        const QString video = folder.filePath(fileName);
        if (!QFile::link(qEnvironmentVariable("PALVENTO_FACE_VIDEO"), video))
            qFatal("cannot link the face video as %s", qPrintable(video));
        qputenv("PALVENTO_CAMERA_VIDEO", QFile::encodeName(video));
    }

    QTemporaryDir folder;
    std::unique_ptr<WatchedPipe> pipe;
    QString fileName;
};

// A program comes to the front whose window class matches the patterns of the camera release
// (the test plays the window manager's part, and writes the class in UTF-8 as some toolkits
// do). Asked for, the camera then stays released and the status shows the pause message.
// Leaving undoes it all.
class ProgramInFront
{
public:
    ProgramInFront(QObject* cameraFacade, const QString& windowClass)
        : producer(cameraFacade)
    {
        GlobalConfig::instance()->setReleaseCameraForForegroundApplicationPatterns(QStringLiteral("*zoom*"));
        GlobalConfig::instance()->setReleaseCameraForForegroundApplicationMatchMode(1);
        window = x.createWindow("zoom", "zoom");
        x.setUtf8WindowClass(window, "zoom", windowClass.toUtf8());
        x.setActiveWindow(window);
    }
    ~ProgramInFront()
    {
        QMetaObject::invokeMethod(producer, "stop");
        GlobalConfig::instance()->setReleaseCameraForForegroundApplicationMatchMode(0);
        x.destroy(window);
        x.clearActiveWindowProperty();
    }
    ProgramInFront(const ProgramInFront&) = delete;
    ProgramInFront& operator=(const ProgramInFront&) = delete;

private:
    QObject* producer;
    XTestClient x;
    xcb_window_t window = 0;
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
    void cleanupTestCase();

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
    void windowClassInPauseMessage_data();
    void windowClassInPauseMessage();
    void cameraNameInVideoInformation();
    void cameraNameInCameraList();
    void cameraTextsFollowTheLanguage();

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
    // Runs the camera until the video information shows, with the pointer over the picture,
    // then stops it: the information keeps its last text.
    void showVideoInformation();
    // Scrolls the Settings page so that the item is in view.
    void scrollIntoView(QQuickItem* target);
    // Types into an editable control as a user would: focus, select all, type, Enter.
    void typeInto(QQuickItem* control, const QString& text);

    // The camera box's entry for the test's camera, in English.
    QString cameraEntry() const { return QStringLiteral("Recorded video: ") + isolated(camera.fileName); }
    // What a text shows: without the format characters, which draw nothing (an elided text
    // keeps those of the part cut off, so that the rest keeps its direction).
    static QString visible(QString text)
    {
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
        return text;
    }
    // Outside text as our texts hold it, between directional isolates.
    static QString isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

    UiFixture& ui;
    MarkupCamera& camera;
    QString languageAtStart;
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
    languageAtStart = config->language();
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

void LivePageTest::cleanupTestCase()
{
    config->setLanguage(languageAtStart);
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
    // A box as wide as its widest entry shows that entry whole, closed too.
    QCOMPARE(shownIn(faceBox), QStringLiteral("Select most centered face"));
    config->setFaceselectMode(0);
    QCOMPARE(faceBox->property("currentIndex").toInt(), 0);

    config->setCaptureResolution(480);
    QCOMPARE(resolutionBox->property("currentText").toString(), QStringLiteral("640x480 - medium cpu usage"));
    resolutionBox->forceActiveFocus();
    QTest::keyClick(ui.window(), Qt::Key_Down);
    QCOMPARE(config->captureResolution(), 720);
    QCOMPARE(resolutionBox->property("currentText").toString(), QStringLiteral("1280x720 - high cpu usage"));
    QCOMPARE(shownIn(resolutionBox), QStringLiteral("1280x720 - high cpu usage"));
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

void LivePageTest::windowClassInPauseMessage_data()
{
    QTest::addColumn<QString>("windowClass");

    const QString pipe = QUrl::fromLocalFile(camera.folder.filePath("pipe")).toString();
    QTest::newRow("picture from a named pipe") << "<img src=\"" + pipe + "\"><b>Zoom</b> call";
    QTest::newRow("large letters") << "<font size=\"7\">Zoom</font> Meeting";
    // An override that the class leaves open would turn the rest of our sentence.
    QTest::newRow("right-to-left override") << QStringLiteral("Zoom Meeting") + QChar(0x202E);
    QTest::newRow("900 letters without a space") << QStringLiteral("Zoom") + QString(896, QLatin1Char('x'));
}

// The pause message names the program in front by its window class: as plain text, our own
// words around it in their direction and order, and the whole message inside its box.
void LivePageTest::windowClassInPauseMessage()
{
    QFETCH(QString, windowClass);
    QQuickItem* status = item("cameraStatusText");
    QQuickItem* box = item("cameraStatusBox");
    QVERIFY(status && box);

    ProgramInFront program(producer(), windowClass);
    QTRY_VERIFY(producer()->property("cameraSuspended").toBool());
    QVERIFY(QMetaObject::invokeMethod(producer(), "start", Q_ARG(QString, QString())));
    QTRY_VERIFY(status->isVisible());
    // Laid out as the same message without the class's override characters.
    const QString withoutOverride = status->property("text").toString().remove(QChar(0x202E));
    QCOMPARE(UiFixture::shownLines(status), UiFixture::shownLines(status, withoutOverride));
    // The class between directional isolates.
    QCOMPARE(status->property("text").toString(),
             QStringLiteral("Blink tracking is paused while %1 is active.").arg(isolated(windowClass)));
    QCOMPARE(UiFixture::textLayout(status), ui.plainTextLayout(status));
    // Every line within the box's width, a word longer than a line wrapped inside it; the box
    // within the video, the text cut short with an ellipsis where it does not fit.
    QVERIFY2(status->property("contentWidth").toReal() <= status->width(),
             qPrintable(QString("%1 wide in %2").arg(status->property("contentWidth").toReal()).arg(status->width())));
    QVERIFY(status->property("contentHeight").toReal() <= status->height());
    QVERIFY(areaOf(box).contains(areaOf(status)));
    QVERIFY(areaOf(item("liveVideoOutput")).contains(areaOf(box)));
    QCOMPARE(status->property("truncated").toBool(), windowClass.size() > 800);

    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-status-" + tag));
    QVERIFY2(!camera.pipe->takeOpened(), "the window class was read as markup and its picture loaded");
}

void LivePageTest::showVideoInformation()
{
    QQuickItem* video = item("liveVideoOutput");
    QQuickItem* info = item("videoInfoLabel");
    QVERIFY(video && info);
    QVERIFY(QMetaObject::invokeMethod(producer(), "start", Q_ARG(QString, QString())));
    QTest::mouseMove(ui.window(), UiFixture::centreOf(video));
    QTRY_VERIFY(producer()->property("showVideoInfo").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(info->property("text").toString().contains(QLatin1String("\nCamera: ")), 60000);
    QVERIFY(QMetaObject::invokeMethod(producer(), "stop"));
    QTRY_VERIFY(!producer()->property("running").toBool());
    QCoreApplication::processEvents();
}

void LivePageTest::cameraNameInVideoInformation()
{
    QQuickItem* video = item("liveVideoOutput");
    QQuickItem* info = item("videoInfoLabel");
    QVERIFY(video && info);
    const auto leave = qScopeGuard([&] {
        QMetaObject::invokeMethod(producer(), "stop");
        QTest::mouseMove(ui.window(), UiFixture::centreOf(item("blinkRateChart")));
    });

    // The video information, shown while the pointer is over the picture, starts with the
    // camera's name. With the camera stopped it keeps its last text.
    showVideoInformation();
    QVERIFY(info->isVisible());
    QCOMPARE(UiFixture::textLayout(info), ui.plainTextLayout(info));
    // Its lines wrap inside the video, the long name's too.
    QVERIFY(areaOf(video).contains(areaOf(info)));
    QVERIFY(info->property("contentWidth").toReal() <= info->width());
    // The override in the name ends with the name: our lines below it (size, frame rate and
    // pixel format; the rates) are laid out as without it.
    const QStringList lines = UiFixture::shownLines(info);
    const QStringList withoutOverride = UiFixture::shownLines(info, info->property("text").toString().remove(QChar(0x202E)));
    QCOMPARE(lines.size(), withoutOverride.size());
    QCOMPARE(lines.mid(lines.size() - 2), withoutOverride.mid(withoutOverride.size() - 2));
    QVERIFY2(lines.at(lines.size() - 2).contains(QLatin1String("640x480@")), qPrintable(lines.join(" | ")));
    // The name, between directional isolates, the recorded video's file name within it too.
    QVERIFY2(info->property("text").toString().startsWith(isolated(cameraEntry()) + '\n'),
             qPrintable(info->property("text").toString()));
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-video-info-markup-name"));
    QVERIFY2(!camera.pipe->takeOpened(), "the camera's name was read as markup and its picture loaded");
}

void LivePageTest::cameraNameInCameraList()
{
    QQuickItem* box = item("cameraBox");
    QVERIFY(box);
    QCOMPARE(box->property("currentText").toString(), cameraEntry());
    // Closed, the box (at most 260 wide) shows the start of the name, ending in an ellipsis.
    auto* shown = box->property("contentItem").value<QQuickItem*>();
    QVERIFY(shown);
    QVERIFY(box->width() <= 260);
    const QString shownText = visible(shownIn(box));
    QVERIFY2(shownText.endsWith(QChar(0x2026)), qPrintable(shownText));
    QVERIFY(visible(cameraEntry()).startsWith(shownText.chopped(1)));
    QVERIFY(shown->property("contentWidth").toReal() <= box->width());

    // The user opens the camera list: its entry shows the name as it is.
    click(box);
    auto* popup = box->property("popup").value<QObject*>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    const auto leave = qScopeGuard([&] { QMetaObject::invokeMethod(popup, "close"); });
    QQuickItem* entry = textItemShowing(popup->property("contentItem").value<QQuickItem*>(), cameraEntry());
    QVERIFY(entry);
    QCOMPARE(UiFixture::textLayout(entry), ui.plainTextLayout(entry));
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-camera-list-markup-name"));
    QVERIFY2(!camera.pipe->takeOpened(), "the camera's name was read as markup and its picture loaded");
}

// Texts made in C++ follow a change of the language at once, as the interface's own texts do:
// the camera box's entry for the recorded video, the pause message and the video information.
void LivePageTest::cameraTextsFollowTheLanguage()
{
    QQuickItem* box = item("cameraBox");
    QQuickItem* status = item("cameraStatusText");
    QQuickItem* info = item("videoInfoLabel");
    QVERIFY(box && status && info);
    const auto leave = qScopeGuard([&] { config->setLanguage(languageAtStart); });
    // The video information of the camera's last run, kept while the camera is stopped.
    showVideoInformation();
    QTest::mouseMove(ui.window(), UiFixture::centreOf(item("blinkRateChart")));

    ProgramInFront program(producer(), QStringLiteral("Zoom Meeting"));
    QTRY_VERIFY(producer()->property("cameraSuspended").toBool());
    QVERIFY(QMetaObject::invokeMethod(producer(), "start", Q_ARG(QString, QString())));
    QCOMPARE(status->property("text").toString(),
             QStringLiteral("Blink tracking is paused while %1 is active.").arg(isolated("Zoom Meeting")));
    QSignalSpy statusChanges(producer(), SIGNAL(cameraStatusChanged()));
    QSignalSpy infoChanges(producer(), SIGNAL(videoInfoChanged()));

    config->setLanguage(QStringLiteral("de_DE"));
    const QString entry = QStringLiteral("Aufgezeichnetes Video: ") + isolated(camera.fileName);
    QCOMPARE(box->property("currentText").toString(), entry);
    QCOMPARE(status->property("text").toString(),
             QStringLiteral("Die Lidschlagerkennung ist pausiert, solange %1 aktiv ist.").arg(isolated("Zoom Meeting")));
    QVERIFY(statusChanges.count() >= 1);
    QVERIFY(infoChanges.count() >= 1);
    const QString videoInfo = info->property("text").toString();
    QVERIFY2(videoInfo.startsWith(isolated(entry) + '\n') && videoInfo.contains(QLatin1String("\nKamera: ")),
             qPrintable(videoInfo));

    // Closed, the box shows the German entry cut short with an ellipsis.
    const QString shownText = visible(shownIn(box));
    QVERIFY2(shownText.endsWith(QChar(0x2026)) && visible(entry).startsWith(shownText.chopped(1)), qPrintable(shownText));
    QVERIFY(keepArtefact(ui.window()->grabWindow(), "livepage-german-camera-texts"));

    // And back.
    config->setLanguage(languageAtStart);
    QCOMPARE(box->property("currentText").toString(), cameraEntry());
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
