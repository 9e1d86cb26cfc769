#include "tracking/Producer.h"

#include "app/OutsideText.h"
#include "config/GlobalConfig.h"
#include "tracking/EyeTracker.h"
#include "tracking/FrameReturnGuard.h"

#include <QDebug>
#include <QVideoFrameFormat>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Display names of the video pixel formats in the video information.
std::map<int, QString> makePixelFormatNames()
{
    using F = QVideoFrameFormat;
    return {
        {F::Format_Invalid, QStringLiteral("Unknown")},
        {F::Format_ARGB8888, QStringLiteral("ARGB")},
        {F::Format_ARGB8888_Premultiplied, QStringLiteral("ARGB Premultiplied")},
        {F::Format_XRGB8888, QStringLiteral("XRGB")},
        {F::Format_BGRA8888, QStringLiteral("BGRA")},
        {F::Format_BGRA8888_Premultiplied, QStringLiteral("BGRA Premultiplied")},
        {F::Format_BGRX8888, QStringLiteral("BGRX")},
        {F::Format_ABGR8888, QStringLiteral("ABGR")},
        {F::Format_XBGR8888, QStringLiteral("XBGR")},
        {F::Format_RGBA8888, QStringLiteral("RGBA")},
        {F::Format_RGBX8888, QStringLiteral("RGBX")},
        {F::Format_AYUV, QStringLiteral("AYUV")},
        {F::Format_AYUV_Premultiplied, QStringLiteral("AYUV Premultiplied")},
        {F::Format_YUV420P, QStringLiteral("YUV420P")},
        {F::Format_YUV422P, QStringLiteral("YUV422P")},
        {F::Format_YV12, QStringLiteral("YV12")},
        {F::Format_UYVY, QStringLiteral("UYVY")},
        {F::Format_YUYV, QStringLiteral("YUYV")},
        {F::Format_NV12, QStringLiteral("NV12")},
        {F::Format_NV21, QStringLiteral("NV21")},
        {F::Format_IMC1, QStringLiteral("IMC1")},
        {F::Format_IMC2, QStringLiteral("IMC2")},
        {F::Format_IMC3, QStringLiteral("IMC3")},
        {F::Format_IMC4, QStringLiteral("IMC4")},
        {F::Format_Y8, QStringLiteral("Y8")},
        {F::Format_Y16, QStringLiteral("Y16")},
        {F::Format_P010, QStringLiteral("P010")},
        {F::Format_P016, QStringLiteral("P016")},
        {F::Format_SamplerExternalOES, QStringLiteral("SamplerExternalOES")},
        {F::Format_Jpeg, QStringLiteral("Jpeg")},
        {F::Format_SamplerRect, QStringLiteral("SamplerRect")},
        {F::Format_YUV420P10, QStringLiteral("YUV420P10")},
    };
}

// Annotation colours (B, G, R).
const cv::Scalar FaceColour(255, 40, 40);
const cv::Scalar FirstEyeColour(0, 255, 0);
const cv::Scalar SecondEyeColour(0, 255, 255);

// The video information is refreshed at most once per this many previewed frames.
constexpr std::uint64_t VideoInfoInterval = 16;

// One eye's outline and its aspect ratio below it; an eye without all six points gets neither.
void drawEye(cv::Mat& image, const EyeTrackerFrame::Eye& eye, const cv::Scalar& colour, int thickness, float scale)
{
    if (eye.points.size() < 6)
        return;
    cv::polylines(image, eye.points, true, colour, thickness, cv::LINE_8);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", eye.aspectRatio());
    // The number's baseline sits 30 x scale pixels below the eye box.
    const cv::Point origin(eye.box.x, int(float(eye.box.y + eye.box.height) + 30.0f * scale));
    cv::putText(image, text, origin, cv::FONT_HERSHEY_SIMPLEX, double(scale), colour, 1, cv::LINE_8, false);
}

} // namespace

Producer::Producer(EyeTracker& eyeTracker, QObject* parent)
    : QObject(parent)
    , tracker(eyeTracker)
    , pixelFormatNames(makePixelFormatNames())
{
    connect(&tracker, &EyeTracker::cameraStatusChanged, this, &Producer::onEyetrackerCameraStatusChanged);
    connect(&tracker, &EyeTracker::cameraStartRejected, this, &Producer::onEyetrackerCameraStartRejected);
    connect(&tracker, &EyeTracker::cameraSetup, this, &Producer::onEyetrackerCameraSetup);
    connect(&tracker.cameraList(), &CameraList::videoInputsChanged, this, &Producer::videoInputsChanged);
    previewRunning = true;
    previewThread = std::thread(&Producer::frameUpdateThread, this);
}

Producer::~Producer()
{
    previewRunning = false;
    if (previewThread.joinable())
        previewThread.join();
    // A video frame still on its way to the GUI thread is a posted event of this object and is
    // discarded with it.
}

// ---------------------------------------------------------------------------------------------
// Properties

QVideoSink* Producer::videoSink() const
{
    return m_videoSink.data();
}

void Producer::setVideoSink(QVideoSink* sink)
{
    if (sink == m_videoSink.data())
        return;
    disconnect(sinkDestroyedConnection);
    m_videoSink = sink;
    if (sink) {
        // The guarded pointer is already null when destroyed() arrives.
        sinkDestroyedConnection = connect(sink, &QObject::destroyed, this, [this] { sinkAttached = !m_videoSink.isNull(); });
    }
    sinkAttached = sink != nullptr;
    emit videoSinkChanged();
}

QString Producer::cameraStatus() const
{
    if (m_cameraSuspended && m_requestedRunning)
        return tr("Blink tracking is paused while %1 is active.")
            .arg(OutsideText::isolated(m_cameraSuspendingApplication));
    return statusText;
}

bool Producer::running() const
{
    return tracker.isRunning();
}

void Producer::setProducePreview(bool produce)
{
    if (m_producePreview == produce)
        return;
    m_producePreview = produce;
    emit producePreviewChanged();
}

void Producer::setShowVideoInfo(bool show)
{
    if (m_showVideoInfo == show)
        return;
    m_showVideoInfo = show;
    emit showVideoInfoChanged();
}

QVariantList Producer::videoInputs() const
{
    return tracker.cameraList().videoInputList();
}

QString Producer::videoInfo() const
{
    std::lock_guard<std::mutex> lock(infoMutex);
    return m_videoInfo;
}

// ---------------------------------------------------------------------------------------------
// Camera wish and camera release

void Producer::start(QString camera)
{
    if (camera.isEmpty())
        camera = GlobalConfig::instance()->cameraId();
    const bool wasRequested = m_requestedRunning;
    m_requestedRunning = true;
    if (!camera.isEmpty() && camera != requestedCameraId) {
        requestedCameraId = camera;
        m_cameraId = camera;
        // A recorded video standing in for the camera does not become the "Camera" setting.
        if (!tracker.cameraList().hasRecordedVideo())
            GlobalConfig::instance()->setCameraId(camera);
        emit cameraIdChanged();
    }
    reconcileCameraState(false);
    if (!wasRequested)
        emit requestedRunningChanged();
    emit cameraStatusChanged();
    emit runningChanged();
}

void Producer::stop()
{
    const bool wasRequested = m_requestedRunning;
    m_requestedRunning = false;
    reconcileCameraState(false);
    if (wasRequested)
        emit requestedRunningChanged();
    emit cameraStatusChanged();
    emit runningChanged();
}

void Producer::reconcileCameraState(bool force)
{
    if (!m_requestedRunning || m_cameraSuspended) {
        tracker.setStartAllowed(false);
        return;
    }
    tracker.setStartAllowed(true);
    // Starting a tracker that already runs on that camera without an error returns at once.
    tracker.start(requestedCameraId, force && !requestedCameraId.isEmpty());
}

void Producer::setCameraSuspended(bool suspended, QString application)
{
    const QString name = suspended ? application.trimmed() : QString();
    if (suspended == m_cameraSuspended) {
        if (name == m_cameraSuspendingApplication)
            return;
        m_cameraSuspendingApplication = name;
        emit cameraSuspendedChanged();
        emit cameraStatusChanged();
        emit runningChanged();
        return;
    }
    m_cameraSuspended = suspended;
    m_cameraSuspendingApplication = name;
    // Resuming insists on the camera asked for (or last opened), as the user chose it.
    reconcileCameraState(!suspended);
    emit cameraSuspendedChanged();
    emit cameraStatusChanged();
    emit runningChanged();
}

// ---------------------------------------------------------------------------------------------
// Tracker slots

void Producer::onEyetrackerCameraStatusChanged()
{
    qDebug() << "camerastatus changed";
    statusText = tracker.errorMessage();
    emit cameraStatusChanged();
    emit runningChanged();
}

void Producer::onEyetrackerCameraStartRejected()
{
    const bool wasRequested = m_requestedRunning;
    m_requestedRunning = false;
    tracker.setStartAllowed(false);
    if (wasRequested)
        emit requestedRunningChanged();
    emit cameraStatusChanged();
    emit runningChanged();
}

void Producer::onEyetrackerCameraSetup(QString name, QString id, CameraFormatChoice::Candidate format)
{
    qDebug() << "onEyetrackerCameraSetup";
    {
        std::lock_guard<std::mutex> lock(infoMutex);
        cameraName = name;
        cameraFormat = format;
    }
    // Later strict restarts use the camera actually opened.
    m_cameraId = id;
    requestedCameraId = id;
    emit cameraIdChanged();
}

void Producer::onCaptureDevicesChanged()
{
}

void Producer::retranslate()
{
    tracker.cameraList().retranslate();
    tracker.retranslate();
    refreshCameraName();
    // A video information already shown is made again at once, also while the camera is
    // stopped and no frame would refresh it.
    if (!videoInfo().isEmpty())
        updateVideoInfo(nullptr);
    // The pause message is made on reading.
    emit cameraStatusChanged();
}

void Producer::refreshCameraName()
{
    const QList<CameraList::Device> devices = tracker.cameraList().videoInputs();
    for (const CameraList::Device& device : devices) {
        if (device.id == m_cameraId) {
            std::lock_guard<std::mutex> lock(infoMutex);
            cameraName = device.description;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Preview thread

void Producer::frameUpdateThread()
{
    while (previewRunning) {
        handleTimeout();
        tracker.wait_on_framequeue(EyeTrackerFrame::Analyzed);
    }
}

void Producer::handleTimeout()
{
    // While a video frame is on its way to the GUI thread the analysed frame stays in the ring,
    // where a newer one replaces it; nothing piles up.
    if (!sinkAttached || !m_producePreview || frameInFlight)
        return;
    EyeTrackerFrame* frame = tracker.fetchFrame(EyeTrackerFrame::Analyzed);
    if (!frame)
        return;
    try {
        // Back to the free queue as the guard leaves its scope, on every path.
        FrameReturnGuard guard(frame, tracker);
        drawAnnotations(frame);
        ++previewedFrames;
        if (m_showVideoInfo && previewedFrames - framesAtLastInfo >= VideoInfoInterval) {
            updateVideoInfo(frame);
            framesAtLastInfo = previewedFrames;
        }
        const QVideoFrame videoFrame = toVideoFrame(frame->image);
        if (videoFrame.isValid())
            postPreviewFrame(videoFrame);
    } catch (...) {
        qWarning() << "Failed to to convert video frame.";
    }
}

QVideoFrame Producer::toVideoFrame(const cv::Mat& image)
{
    const QVideoFrameFormat format(QSize(image.cols, image.rows), QVideoFrameFormat::Format_RGBX8888);
    QVideoFrame videoFrame(format);
    if (!videoFrame.isValid() || !videoFrame.map(QVideoFrame::WriteOnly))
        return {};
    // One conversion straight into the video frame's memory.
    cv::Mat target(image.rows, image.cols, CV_8UC4, videoFrame.bits(0), std::size_t(videoFrame.bytesPerLine(0)));
    try {
        // Anything but 8-bit BGR would make OpenCV convert into a buffer of its own and leave
        // the video frame unwritten.
        CV_Assert(image.type() == CV_8UC3);
        // Runs on this thread: the tracker keeps OpenCV off its worker pool for the whole
        // process (EyeTracker's constructor), so no pool thread spins after each picture.
        cv::cvtColor(image, target, cv::COLOR_BGR2RGBA);
        CV_Assert(target.data == videoFrame.bits(0));
    } catch (...) {
        videoFrame.unmap();
        throw;
    }
    videoFrame.unmap();
    return videoFrame;
}

void Producer::postPreviewFrame(const QVideoFrame& videoFrame)
{
    // Set before posting: the GUI thread may deliver before invokeMethod returns.
    frameInFlight = true;
    bool posted = false;
    try {
        posted = QMetaObject::invokeMethod(
            this, [this, videoFrame] { deliverPreviewFrame(videoFrame); }, Qt::QueuedConnection);
    } catch (...) {
        frameInFlight = false;
        throw;
    }
    if (!posted)
        frameInFlight = false;
}

void Producer::deliverPreviewFrame(const QVideoFrame& videoFrame)
{
    frameInFlight = false;
    if (QVideoSink* sink = m_videoSink.data()) {
        sink->setVideoFrame(videoFrame);
        emit previewFrameDelivered();
    }
}

void Producer::drawAnnotations(EyeTrackerFrame* frame)
{
    cv::Mat& image = frame->image;
    const int thickness = std::max(1, image.rows / 360);
    if (frame->faces.empty())
        return;
    for (const dlib::rectangle& face : frame->faces) {
        cv::rectangle(image, cv::Point(int(face.left()), int(face.top())), cv::Point(int(face.right()), int(face.bottom())),
                      FaceColour, thickness, cv::LINE_8);
    }
    const float scale = float(thickness) * 0.3f;
    drawEye(image, frame->eyes[0], FirstEyeColour, thickness, scale);
    drawEye(image, frame->eyes[1], SecondEyeColour, thickness, scale);
}

QString Producer::pixelFormatName(QVideoFrameFormat::PixelFormat format) const
{
    const auto it = pixelFormatNames.find(int(format));
    return it == pixelFormatNames.end() ? QString() : it->second;
}

void Producer::updateVideoInfo(EyeTrackerFrame*)
{
    // The tracker's rates and the settings are read before infoMutex is taken: it is never held
    // while calling into the tracker.
    const double processing = tracker.processingRate();
    const double camera = tracker.cameraFrameRate();
    const QString endpoint = GlobalConfig::instance()->apiEndpointUrl();
    {
        // Made and stored under one hold of the lock, by the preview thread and by the GUI thread
        // after a language change alike: the text stored last was made last, so one made in the
        // language before the change cannot replace one made after it.
        std::lock_guard<std::mutex> lock(infoMutex);
        // All markers are filled in one pass, so a '%' in the camera's name stays as it is.
        QString info = QStringLiteral("%2\n%3x%4 @ %9fps - %5\n%6: %7fps %8: %1fps")
                           .arg(QString::number(processing, 'f', 2), OutsideText::isolated(cameraName),
                                QString::number(cameraFormat.width), QString::number(cameraFormat.height),
                                pixelFormatName(cameraFormat.pixelFormat), tr("Camera"),
                                QString::number(camera, 'f', 2), tr("CPU"), QString::number(double(cameraFormat.maxFrameRate)));
        if (!endpoint.isEmpty())
            info += QLatin1Char('\n') + tr("API endpoint: ") + OutsideText::isolated(endpoint);
        m_videoInfo = info;
    }
    emit videoInfoChanged();
}
