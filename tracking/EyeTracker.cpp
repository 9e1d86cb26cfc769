/*
 * Turns pictures from a camera or a recorded video into blink and session events. A fixed set of
 * frames circulates through four queues: takeFrame fills a free frame, the face thread adds face
 * rectangles, the blink thread measures the eyes and steps the analysis, and the newest analysed
 * frame rests until the next one replaces it. The start methods reset the state, set running and
 * then launch both workers; stop clears running, closes the source, wakes and joins the workers
 * and returns their frames. Queues, session times, confidence and error message are guarded by
 * separate mutexes, because workers and callers touch them at the same time.
 */
#include "tracking/EyeTracker.h"

#include "app/OutsideText.h"
#include "config/GlobalConfig.h"
#include "platform/CameraPermission.h"
#include "tracking/CameraFormatChoice.h"
#include "tracking/DetectionVariant.h"
#include "tracking/FaceDetector.h"
#include "tracking/FrameReturnGuard.h"
#include "tracking/LandmarkDetector.h"

#include <QDebug>
#include <QPointer>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <exception>

using namespace std::chrono;

namespace {

// The number of frames bounds the backlog: once all eight are queued or in work, takeFrame drops
// the next picture instead of allocating memory.
constexpr int RingSize = 8;
// Bounds how long an idle worker sleeps before it looks at its queue and at running again, so a
// missed wake-up costs a short delay and not a hang.
constexpr milliseconds QueueWait(100);
// Keeps a worker from spinning at full speed when frame after frame fails.
constexpr milliseconds ErrorPause(15);
constexpr milliseconds CameraRetryInterval(5000);
// Time without a face after which an open session is closed: 30 s.
constexpr nanoseconds SessionTimeout(30'000'000'000);
constexpr nanoseconds ShortestBlink(40'000'000);
// One nanosecond below 1251 ms, so that a duration which truncates to 1250 ms still counts. A
// blink of 1250.4 ms is accepted and logged as 1250 ms; one of 1251 ms is rejected.
constexpr nanoseconds LongestBlink(1'250'999'999);
constexpr double BlinkWindowSeed = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

EyeTracker::EyeTracker(const QString& landmarkModelPath)
    : modelPath(landmarkModelPath)
    , globalConfig(GlobalConfig::instance())
{
    // OpenCV's conversions in the tracker work on one camera picture at a time, too small a
    // job to gain from its worker pool, whose threads spin after every job waiting for the next
    // and cost more processor time than they save. Every OpenCV job runs on the thread that
    // asks for it; the setting holds for the whole process, from before the first picture
    // anything converts.
    cv::setNumThreads(1);
    connect(&videoSink, &QVideoSink::videoFrameChanged, this, &EyeTracker::onCameraFrameChanged);
    connect(&camera, &QCamera::errorOccurred, this, &EyeTracker::onCameraErrorOccurred);
    connect(&m_cameraList, &CameraList::videoInputsChanged, this, &EyeTracker::onVideoInputsChanged);
    connect(GlobalConfig::instance(), &GlobalConfig::captureResolutionChanged, this,
            &EyeTracker::onDesiredCaptureResolutionChanged);
    connect(&restartTimer, &QTimer::timeout, this, &EyeTracker::onCameraRestartTimer);
    connect(&recordedVideo, &RecordedVideoCamera::errorOccurred, this, &EyeTracker::onRecordedVideoFailed);
}

// The workers use members of this object, and destroying a std::thread that is still joinable ends
// the process, so both must be joined before the members go.
EyeTracker::~EyeTracker()
{
    stop();
}

// ---------------------------------------------------------------------------------------------
// Frame ring

EyeTrackerFrame* EyeTracker::fetchFrame(FrameState s)
{
    FrameQueue& queue = frameQueues[std::size_t(s)];
    std::lock_guard<std::recursive_mutex> lock(queue.queueMutex);
    if (queue.frames.empty())
        return nullptr;
    // A fetched frame is in no queue any more. The caller alone holds it and must hand it on or
    // back, normally through a FrameReturnGuard, or the ring loses it for good.
    EyeTrackerFrame* frame = queue.frames.front();
    queue.frames.pop_front();
    return frame;
}

// Puts a frame the caller holds into the queue for state s and wakes one waiter. The state may be
// one past the last, which wraps round to the first.
void EyeTracker::moveFrameToQueue(EyeTrackerFrame* frame, int s)
{
    if (!frame)
        return;
    // The remainder of a negative number is negative in C++, hence the correction after it: 4
    // becomes 0, and -1 stays -1 and is then raised to 3.
    s %= 4;
    if (s < 0)
        s += 4;
    // The state is set before the frame is queued, because another thread may take the frame as
    // soon as the lock is released.
    frame->setState(FrameState(s));
    FrameQueue& queue = frameQueues[std::size_t(s)];
    EyeTrackerFrame* replaced = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(queue.queueMutex);
        // The analysed queue keeps only the newest frame: the older one goes back to the ring.
        if (s == EyeTrackerFrame::Analyzed && !queue.frames.empty()) {
            replaced = queue.frames.front();
            queue.frames.pop_front();
        }
        queue.frames.push_back(frame);
    }
    queue.wake.condition.notify_one();
    // Done after the lock is released, so that no two queue locks are held at once. The recursion
    // ends after one level, since the frame now goes to a queue that replaces nothing.
    if (replaced)
        moveFrameToQueue(replaced, EyeTrackerFrame::Analyzed + 1);
}

void EyeTracker::advanceFrame(EyeTrackerFrame* frame)
{
    if (!frame)
        return;
    moveFrameToQueue(frame, frame->state + 1);
}

// Returning does not promise a frame: the wait may have timed out, or stop may have woken the
// queue. Callers go back to test running and fetch again.
void EyeTracker::wait_on_framequeue(FrameState s)
{
    waitForSignal(frameQueues[std::size_t(s)].wake, QueueWait);
}

// Hands out a copy of the list taken under the lock. The frames themselves stay in the queue and
// may move on to another thread right after the return.
std::vector<EyeTrackerFrame*> EyeTracker::queuedFrames(FrameState s)
{
    FrameQueue& queue = frameQueues[std::size_t(s)];
    std::lock_guard<std::recursive_mutex> lock(queue.queueMutex);
    return {queue.frames.begin(), queue.frames.end()};
}

std::vector<EyeTrackerFrame*> EyeTracker::poolFrames() const
{
    std::vector<EyeTrackerFrame*> frames;
    for (const auto& frame : framePool)
        frames.push_back(frame.get());
    return frames;
}

// Fills the ring on the first start; later starts find the pool filled and keep it. The check and
// the filling share the free queue's lock, so two callers cannot both fill it.
void EyeTracker::createFramePool()
{
    FrameQueue& freeQueue = frameQueues[EyeTrackerFrame::Free];
    {
        std::lock_guard<std::recursive_mutex> lock(freeQueue.queueMutex);
        if (!framePool.empty())
            return;
        framePool.reserve(RingSize);
        for (int i = 0; i < RingSize; ++i) {
            auto frame = std::make_unique<EyeTrackerFrame>();
            // The queues hold plain pointers while framePool owns the frames. Moving the
            // unique_ptr afterwards does not change the frame's address.
            freeQueue.frames.push_back(frame.get());
            framePool.push_back(std::move(frame));
        }
    }
    freeQueue.wake.condition.notify_all();
}

// Returns frames left over from a run to the free queue, so that the next run does not analyse old
// pictures and has the whole ring to use. Called once the workers are joined, since they would
// otherwise go on moving frames between the queues.
void EyeTracker::drainQueues()
{
    for (FrameState s : {EyeTrackerFrame::Captured, EyeTrackerFrame::FacesDetected, EyeTrackerFrame::Analyzed}) {
        while (EyeTrackerFrame* frame = fetchFrame(s)) {
            FrameReturnGuard guard(frame, *this); // back to the free queue as it leaves scope
        }
        frameQueues[std::size_t(s)].wake.condition.notify_all();
    }
}

void EyeTracker::notifyAllQueues()
{
    for (FrameQueue& queue : frameQueues)
        queue.wake.condition.notify_all();
}

// ---------------------------------------------------------------------------------------------
// Camera control

void EyeTracker::start(QString cameraId, bool strict)
{
    // The mutex is recursive because start calls stop, which locks it again.
    std::lock_guard<std::recursive_mutex> startStopLock(startStopMutex);
    if (!startAllowed)
        return;
    if (cameraId.isEmpty())
        cameraId = globalConfig->cameraId();
    // The camera that runs already is kept (a run on pictures handed in, without a capture
    // session, is not a camera that runs). The recorded video stands in for every camera id.
    if (running && captureSession && QString::fromUtf8(camera.cameraDevice().id()) == cameraId
        && camera.error() == QCamera::NoError)
        return;
    if (running && recordedVideo.isActive())
        return;

    // Remembered before anything can fail, so that the restart timer and a newly connected camera
    // retry the same request.
    selectedCameraId = cameraId;
    strictCamera = strict && !cameraId.isEmpty();
    // Closes whatever ran before. setStartAllowed clears its flag before it waits for this mutex,
    // so the flag can change in the meantime and is tested again afterwards.
    stop();
    if (!startAllowed)
        return;

    const CameraPermission::Status permission = CameraPermission::status();
    qDebug() << "Camera Permission Status: " << permission;
    if (permission != CameraPermission::Status::Granted) {
        // The answer comes later; it is used only while no stop (and so no other start) has
        // happened in between and starting is still allowed.
        const std::int64_t generation = startGeneration;
        // The answer may arrive after the tracker is destroyed; the QPointer is then null and the
        // callback does nothing. The generation is read after the stop above, so only a later stop
        // makes it differ.
        QPointer<EyeTracker> self(this);
        CameraPermission::request(this, [self, cameraId, strict, generation](CameraPermission::Status answer) {
            if (!self || !self->startAllowed || self->startGeneration != generation)
                return;
            if (answer == CameraPermission::Status::Granted) {
                self->start(cameraId, strict);
            } else {
                self->setErrorMessage([] {
                    return EyeTracker::tr("Camera access denied. Please go to your System Settings / Privacy and allow Camera access.");
                });
                emit self->cameraStartRejected();
            }
        });
        return;
    }

    createFramePool();
    const TimePoint t0 = Clock::now();
    resetSessionState(t0);

    const QList<CameraList::Device> inputs = m_cameraList.videoInputs();
    if (inputs.isEmpty()) {
        stop();
        // Set after resetSessionState, which clears it. No retry timer is armed here:
        // onVideoInputsChanged starts the camera once the device list is no longer empty.
        noCameraDetected = true;
        setErrorMessage([] { return tr("No camera detected. Please connect a camera or check the current connection."); });
        return;
    }

    resetRateState();

    // The default device is the fallback when no listed device has the wanted id. A strict start
    // refuses that fallback below and retries later.
    CameraList::Device device = m_cameraList.defaultVideoInput();
    for (const CameraList::Device& input : inputs) {
        if (input.id == cameraId) {
            device = input;
            break;
        }
    }
    // The recorded video stands in for whatever camera was asked for.
    if (strict && device.id != cameraId && !device.isRecordedVideo()) {
        setErrorMessage([] { return tr("The selected camera is not available."); });
        armRestartTimer();
        return;
    }

    // From now on the retries insist on the device actually opened.
    selectedCameraId = device.id;
    // A first start may fall back to another camera; a retry after an error then waits for that
    // same camera instead of switching to a different one.
    strictCamera = !selectedCameraId.isEmpty();
    if (device.isRecordedVideo()) {
        startRecordedVideo(device, t0);
        return;
    }
    // Must be true before the workers start, as their loops leave as soon as they find it false.
    running = true;

    cameraDevice = device.camera;
    camera.setCameraDevice(cameraDevice);
    // Stores the device really opened, so a fallback to the default camera also becomes the
    // configured one.
    globalConfig->setCameraId(device.id);
    qInfo() << "Opening camera... device = " << device.description << " id = " << cameraDevice.id();

    const int chosen = chooseFormat(m_cameraList.formats(device));
    // The index was chosen from m_cameraList.formats() but is applied to videoFormats(), so both
    // must list the formats in the same order. With no usable format a default-constructed one is
    // passed on and the camera is opened all the same.
    const QCameraFormat format = chosen < 0 ? QCameraFormat() : cameraDevice.videoFormats().at(chosen);
    cameraFormat = CameraFormatChoice::describe(format);
    camera.setCameraFormat(format);
    qInfo() << "Selected format: " << format.pixelFormat() << format.resolution() << format.minFrameRate()
            << format.maxFrameRate();
    emit cameraSetup(device.description, device.id, cameraFormat);

    captureSession = std::make_unique<QMediaCaptureSession>();
    captureSession->setCamera(&camera);
    captureSession->setVideoOutput(&videoSink);

    // The meter starts at half the highest rate the format offers, for instance at 15 for a 30 fps
    // format, and replaces the provisional value from resetRateState.
    m_cameraFrameRate.start(double(cameraFormat.maxFrameRate * 0.5f), t0);
    // The status is cleared before the workers start, so that an error they report at once
    // (a landmark model that does not load) stays visible.
    setErrorMessage(nullptr);
    // The workers run before the camera is activated, so the first picture already finds them
    // waiting.
    startWorkers();
    restartTimer.stop();
    camera.setActive(true);
    emit cameraStatusChanged();
}

// For pictures handed straight to takeFrame. There is no permission request and no device, and
// cameraSourceActive stays false, so late pictures from a camera's sink are refused during such a
// run.
void EyeTracker::startWithoutCamera(double frameRate)
{
    std::lock_guard<std::recursive_mutex> startStopLock(startStopMutex);
    stop();
    createFramePool();
    const TimePoint t0 = Clock::now();
    resetSessionState(t0);
    resetRateState();
    running = true;
    m_cameraFrameRate.start(double(float(frameRate) * 0.5f), t0);
    setErrorMessage(nullptr);
    startWorkers();
    emit cameraStatusChanged();
}

void EyeTracker::startRecordedVideo(const CameraList::Device& device, TimePoint t0)
{
    // The "Camera" setting is left as it is: the recorded video only stands in for this run.
    qInfo() << "Opening camera... device = " << device.description << " id = " << device.id;
    const std::vector<CameraFormatChoice::Candidate> formats = m_cameraList.formats(device);
    const int chosen = chooseFormat(formats);
    if (chosen < 0) {
        using Reason = RecordedVideoCamera::Failure::Reason;
        // An empty format list does not tell why the video is unusable; the probe separates a
        // missing file from one that cannot be read.
        const bool exists = RecordedVideoCamera::probe(device.videoPath).exists;
        onRecordedVideoFailed({exists ? Reason::Unreadable : Reason::Missing, device.videoPath});
        return;
    }
    cameraFormat = formats[std::size_t(chosen)];
    qInfo() << "Selected format: " << cameraFormat.pixelFormat << QSize(cameraFormat.width, cameraFormat.height)
            << cameraFormat.minFrameRate << cameraFormat.maxFrameRate;
    emit cameraSetup(device.description, device.id, cameraFormat);

    running = true;
    m_cameraFrameRate.start(double(cameraFormat.maxFrameRate * 0.5f), t0);
    setErrorMessage(nullptr);
    startWorkers();
    restartTimer.stop();
    // Started last, when running is set and both workers wait for pictures.
    recordedVideo.start(device.videoPath, cameraFormat);
    emit cameraStatusChanged();
}

// Returns an index into the given list, or -1 when the list is empty. The candidates go to the log
// first, so that a poor choice can be traced there.
int EyeTracker::chooseFormat(const std::vector<CameraFormatChoice::Candidate>& formats)
{
    for (const CameraFormatChoice::Candidate& format : formats) {
        qInfo() << "Supported Videoformats:";
        qInfo() << format.pixelFormat << QSize(format.width, format.height) << format.minFrameRate << format.maxFrameRate;
    }
    if (formats.empty()) {
        qInfo() << "Error: Unable to read supported formats.";
        return -1;
    }
    const QSize target = CameraFormatChoice::targetSize(globalConfig->captureResolution());
    return CameraFormatChoice::chooseCameraFormat(formats, target);
}

void EyeTracker::armRestartTimer()
{
    restartTimer.setInterval(CameraRetryInterval);
    restartTimer.start();
}

// False after stop and during a run without a camera, which is how onCameraFrameChanged recognises
// a picture that belongs to an earlier run.
bool EyeTracker::cameraSourceActive() const
{
    return captureSession != nullptr || recordedVideo.isActive();
}

void EyeTracker::resetSessionState(TimePoint t0)
{
    {
        std::lock_guard<std::recursive_mutex> lock(sessionMutex);
        lastFace = t0;
        sessionStart = t0;
        // A session counts as open while sessionEnd is earlier than sessionStart. Equal times
        // therefore mean that none is open.
        sessionEnd = t0;
        cameraStart = t0;
    }
    m_blinkCount = 0;
    noCameraDetected = false;
}

void EyeTracker::resetRateState()
{
    blinkWindow.init(BlinkWindowSeed);
    {
        std::lock_guard<std::recursive_mutex> lock(confidenceMutex);
        confidence.reset();
    }
    // A provisional rate; each way of starting sets its own before the workers run.
    m_cameraFrameRate.start(30.0, Clock::now());
}

// Needs running to be true and the previous workers to be joined: assigning to a std::thread that
// is still joinable ends the process. The counters are reset first, so that nothing the new
// threads count is lost.
void EyeTracker::startWorkers()
{
    stats.reset();
    blinkThread = std::thread(&EyeTracker::blinkdetectThread, this);
    faceThread = std::thread(&EyeTracker::facedetectThread, this);
}

void EyeTracker::joinWorkers()
{
    for (std::thread* worker : {&blinkThread, &faceThread}) {
        // A thread cannot join itself, so a worker that gets here skips its own handle.
        if (worker->joinable() && worker->get_id() != std::this_thread::get_id())
            worker->join();
    }
}

// May be called at any time, also twice. Even when nothing runs it cancels a pending retry and
// voids a pending permission answer. It holds startStopMutex while it joins the workers, so code
// running on them must not wait for that mutex.
void EyeTracker::stop()
{
    std::lock_guard<std::recursive_mutex> startStopLock(startStopMutex);
    restartTimer.stop();
    ++startGeneration; // voids a pending permission answer
    if (!running)
        return;
    // Cleared before the queues are notified, so that a worker woken by the notification sees it
    // and leaves its loop.
    running = false;
    if (captureSession) {
        camera.setActive(false);
        captureSession->setCamera(nullptr);
        captureSession->setRecorder(nullptr);
        captureSession->setVideoOutput(nullptr);
        captureSession->setVideoSink(nullptr);
        captureSession.reset();
    }
    recordedVideo.stop();
    notifyAllQueues();
    joinWorkers(); // the blink thread logs END for an open session as it leaves
    drainQueues();
    emit cameraStatusChanged();
}

void EyeTracker::setStartAllowed(bool allowed)
{
    // The flag changes before stop waits for the mutex. A start already in progress on another
    // thread is thus either cut short by its own check or undone by the stop that follows it.
    startAllowed.exchange(allowed);
    if (!allowed)
        stop();
}

// Keeps a function instead of finished text, so that retranslate can build the message again in
// another language. A null function clears the message.
void EyeTracker::setErrorMessage(std::function<QString()> makeMessage)
{
    std::lock_guard<std::recursive_mutex> lock(errorMutex);
    m_makeErrorMessage = std::move(makeMessage);
    remakeErrorMessage(); // still under the lock: no other function is stored in between
}

void EyeTracker::retranslate()
{
    // Made from the function stored at this moment, under the lock that storing a new one takes
    // too: a status that the blink thread sets meanwhile is never replaced by the one before it.
    remakeErrorMessage();
}

// Text equal to the current one sends no signal. The signal is sent with errorMutex held; the
// mutex is recursive, so a slot called directly may still read errorMessage().
void EyeTracker::remakeErrorMessage()
{
    std::lock_guard<std::recursive_mutex> lock(errorMutex);
    const QString message = m_makeErrorMessage ? m_makeErrorMessage() : QString();
    if (message == m_errorMessage)
        return;
    qDebug() << "setCameraStatus: " << message;
    m_errorMessage = message;
    emit cameraStatusChanged();
}

void EyeTracker::onCameraErrorOccurred(QCamera::Error error)
{
    const QString code = QStringLiteral("%1").arg(int(error), 1, 16, QChar(' '));
    // The camera's own text is copied now, because the function may run again much later, when the
    // camera reports something else or nothing.
    setErrorMessage([cameraError = OutsideText::isolated(camera.errorString()), code] {
        return tr("%1 %2 #%3").arg(cameraError, tr("Make sure that the camera is not locked by another application."), code);
    });
    // stop also halts the restart timer, so the retry has to be armed after it.
    stop();
    if (startAllowed)
        armRestartTimer();
}

void EyeTracker::onRecordedVideoFailed(RecordedVideoCamera::Failure failure)
{
    qWarning() << "Recorded video camera:" << recordedVideoFailureText(failure);
    setErrorMessage([failure] { return recordedVideoFailureText(failure); });
    stop();
    if (startAllowed)
        armRestartTimer();
}

QString EyeTracker::recordedVideoFailureText(const RecordedVideoCamera::Failure& failure)
{
    using Reason = RecordedVideoCamera::Failure::Reason;
    // The path comes from outside the program.
    const QString path = OutsideText::isolated(failure.path);
    switch (failure.reason) {
    case Reason::Missing:
        return tr("The recorded video %1 does not exist.").arg(path);
    case Reason::Unreadable:
        return tr("The recorded video %1 cannot be read.").arg(path);
    case Reason::CannotOpen:
        return tr("The recorded video %1 cannot be opened.").arg(path);
    case Reason::NoDecodablePicture:
        return tr("The recorded video %1 holds no picture that can be decoded.").arg(path);
    case Reason::PictureSizeChanged:
        return tr("The recorded video %1 changes its picture size.").arg(path);
    }
    // Not reached: every reason has its text above.
    return tr("The recorded video %1 cannot be read.").arg(path);
}

void EyeTracker::onCameraRestartTimer()
{
    if (!startAllowed) {
        restartTimer.stop();
        return;
    }
    if (camera.isActive() || recordedVideo.isActive())
        return;
    // start calls stop, which halts this timer. The timer therefore needs the new start below
    // whenever the attempt did not lead to a running tracker.
    start(selectedCameraId, strictCamera);
    if (startAllowed && !running)
        restartTimer.start(); // the next attempt follows one interval later
}

// Acts only when the last start found no camera at all. Other failures are retried by the restart
// timer, and a running camera is not disturbed by a newly connected one.
void EyeTracker::onVideoInputsChanged()
{
    if (startAllowed && noCameraDetected && !m_cameraList.videoInputs().isEmpty()) {
        setErrorMessage(nullptr);
        noCameraDetected = false;
        start(selectedCameraId, strictCamera);
    }
}

void EyeTracker::onDesiredCaptureResolutionChanged()
{
    if (running) {
        // start keeps a camera that already runs with the wanted id, so without this stop the
        // format would not be chosen again.
        stop();
        start(globalConfig->cameraId(), false);
    }
}

// ---------------------------------------------------------------------------------------------
// Frame intake

void EyeTracker::onCameraFrameChanged(const QVideoFrame&)
{
    // The camera's sink announces pictures from its own thread, so the slot may run after stop
    // (or after a start without a camera) for a picture announced before it: such a picture
    // would wait in the captured queue and be analysed, stale, by the next start.
    if (!running || !cameraSourceActive())
        return;
    // An exception must not leave a slot of the event loop; the frame guard has already put the
    // ring frame back, so the picture is merely lost.
    try {
        // The picture is read from the sink and not from the argument, and its capture time is the
        // moment this slot runs.
        takeFrame(videoSink.videoFrame(), Clock::now());
    } catch (const std::exception& e) {
        qWarning() << "camera frame dropped:" << e.what();
    }
}

// Copies one picture into a free frame and queues it for the face thread. Until guard.advance()
// each way out, an exception included, lets the guard put the frame back into the free queue.
EyeTracker::IntakeResult EyeTracker::takeFrame(const QVideoFrame& picture, TimePoint captureTime)
{
    EyeTrackerFrame* frame = fetchFrame(EyeTrackerFrame::Free);
    if (!frame)
        return IntakeResult::NoFreeFrame;
    FrameReturnGuard guard(frame, *this);

    // Zero or less means no limit. Refused pictures are not added to the meter, so it measures the
    // accepted rate: at a limit of 15, pictures are dropped while the meter reads above 15 and
    // taken again once it has fallen to 15.
    const int limit = globalConfig->framerateLimit();
    if (limit > 0 && m_cameraFrameRate.get(captureTime) > double(limit))
        return IntakeResult::OverRateLimit;
    m_cameraFrameRate.integrate(captureTime, 1.0);
    frame->start(captureTime);

    const std::int64_t cpuBefore = PipelineStats::threadCpuNs();
    // Mapping needs an object that is not const, hence the copy of the handle.
    QVideoFrame vf(picture);
    if (!vf.map(QVideoFrame::ReadOnly))
        return IntakeResult::MappingFailed;
    const PicturePacker::Packed packed = intakePacker.pack(vf);
    const QVideoFrameFormat::PixelFormat format = vf.pixelFormat();
    // Has to finish before unmap, because the packed data is prepared from the mapped picture.
    const bool converted = frame->convertToBGR(format, vf.width(), vf.height(), packed.data, packed.size);
    vf.unmap();

    if (!converted) {
        setErrorMessage([format] {
            return tr("The camera records in an unsupported pixel format 0x%1").arg(int(format), 2, 16, QChar(' '));
        });
        return IntakeResult::UnsupportedFormat;
    }
    // The detector and the landmark fit read dlibImage and not the BGR image, so it must be filled
    // before the frame is queued.
    frame->mirrorIntoDetectionImage();
    stats.conversionNs += PipelineStats::threadCpuNs() - cpuBefore;
    ++stats.framesTaken;
    guard.advance();
    return IntakeResult::Accepted;
}

// ---------------------------------------------------------------------------------------------
// Face thread

void EyeTracker::facedetectThread()
{
    FaceDetector detector;
    stats.faceThreadNs = PipelineStats::threadCpuNs();
    TimePoint lastDetection{};
    // Makes the first frame run the detector whatever its capture time is, since lastDetection
    // holds no real time yet.
    bool detectedOnce = false;
    std::vector<dlib::rectangle> lastFaces;

    while (running) {
        EyeTrackerFrame* frame = fetchFrame(EyeTrackerFrame::Captured);
        if (!frame) {
            wait_on_framequeue(EyeTrackerFrame::Captured);
            continue;
        }
        try {
            FrameReturnGuard guard(frame, *this);
            // The detector runs on capture times, so a backlog of frames does not cause extra
            // detections; the frames in between carry the last result.
            if (!detectedOnce || frame->time - lastDetection > FaceDetector::DetectionInterval) {
                const std::int64_t cpuBefore = PipelineStats::threadCpuNs();
                std::vector<dlib::rectangle> found = detector.detect(frame->dlibImage);
                // Set after detect has returned, so a detection that throws is tried again with
                // the next frame instead of after a whole interval.
                lastDetection = frame->time;
                detectedOnce = true;
                if (!found.empty())
                    FaceDetector::orderFaces(found, globalConfig->faceselectMode(), frame->image.cols, frame->image.rows);
                // An empty result replaces the old one too, so a face that has left is not carried
                // on. The order set above matters: measureFrame uses only the first face.
                lastFaces = std::move(found);
                stats.faceDetectionNs += PipelineStats::threadCpuNs() - cpuBefore;
                ++stats.faceDetections;
            }
            frame->faces = lastFaces;
            guard.advance();
        } catch (...) {
            // The guard has put the frame back in the free queue; the thread goes on.
            ++stats.framesFailed;
            std::this_thread::sleep_for(ErrorPause);
        }
        stats.faceThreadNs = PipelineStats::threadCpuNs();
    }
    stats.faceThreadNs = PipelineStats::threadCpuNs();
}

// ---------------------------------------------------------------------------------------------
// Blink thread

void EyeTracker::blinkdetectThread()
{
    // Checked before the model, as the landmark predictor's code lives in this library. The
    // message is built when it is needed, so it follows the language.
    if (!DetectionVariant::library()) {
        setErrorMessage([] { return tr("Fatal error: Unable to load file %1").arg(DetectionVariant::wantedLibraryFileName()); });
        stats.blinkThreadNs = PipelineStats::threadCpuNs();
        return;
    }
    LandmarkDetector landmarks;
    if (!landmarks.load(modelPath)) {
        setErrorMessage([path = OutsideText::isolated(modelPath)] { return tr("Fatal error: Unable to load file %1").arg(path); });
        stats.blinkThreadNs = PipelineStats::threadCpuNs();
        return;
    }
    // The thread has done nothing but load so far, so its total processor time is the cost of
    // loading.
    stats.modelLoadNs = PipelineStats::threadCpuNs();
    stats.blinkThreadNs = stats.modelLoadNs.load();

    // Lives as long as the thread, so each run begins without blink state from the run before.
    BlinkAnalysis analysis(Clock::now());
    while (running) {
        EyeTrackerFrame* frame = fetchFrame(EyeTrackerFrame::FacesDetected);
        if (!frame) {
            wait_on_framequeue(EyeTrackerFrame::FacesDetected);
            continue;
        }
        try {
            FrameReturnGuard guard(frame, *this);
            const BlinkAnalysis::FrameMeasurement measurement = measureFrame(landmarks, *frame);
            // Read after measureFrame, so the landmark fit, which has its own counter, is not
            // counted as blink logic.
            const std::int64_t cpuBefore = PipelineStats::threadCpuNs();
            analyseFrame(analysis, *frame, measurement);
            stats.blinkLogicNs += PipelineStats::threadCpuNs() - cpuBefore;
            ++stats.framesAnalysed;
            if (measurement.faceFound)
                ++stats.framesWithFace;
            guard.advance();
        } catch (...) {
            // An error in one frame's analysis (landmark fit, event log) costs that frame only:
            // the guard has returned it to the free queue, and the thread goes on.
            ++stats.framesFailed;
            std::this_thread::sleep_for(ErrorPause);
        }
        stats.blinkThreadNs = PipelineStats::threadCpuNs();
    }
    // A session still open closes as the thread leaves. Replayed capture times may run ahead of
    // the clock; the session never ends before the last frame it saw. An error in logging it
    // must not escape the thread, which would end the process.
    try {
        // If a replayed frame was stamped 2 s ahead of the clock, the session ends at that frame's
        // time and not 2 s before it. Does nothing when no session is open.
        endSession(std::max(Clock::now(), analysis.lastFrameTime()));
    } catch (...) {
        qWarning() << "closing the session at the end of tracking failed";
    }
    stats.blinkThreadNs = PipelineStats::threadCpuNs();
}

// Without a face the default measurement is returned and no landmarks are fitted. Otherwise the
// first face is fitted, its eyes are stored in the frame, and the mean eye aspect ratio is taken
// from there.
BlinkAnalysis::FrameMeasurement EyeTracker::measureFrame(const LandmarkDetector& landmarks, EyeTrackerFrame& frame)
{
    BlinkAnalysis::FrameMeasurement m;
    if (frame.faces.empty())
        return m;
    m.faceFound = true;

    const std::int64_t cpuBefore = PipelineStats::threadCpuNs();
    const dlib::full_object_detection detection = landmarks.fit(
        frame.dlibImage, FaceDetector::landmarkSearchBox(frame.faces.front(), frame.image.cols, frame.image.rows));
    stats.landmarkNs += PipelineStats::threadCpuNs() - cpuBefore;
    ++stats.landmarkFits;

    frame.assignEyes(detection);
    m.eyeAspectRatio = frame.meanEyeAspectRatio();
    // Both eyes must be complete; with one missing, analyseFrame sets the confidence target to 0
    // although a face was found.
    m.eyesComplete = EyeTrackerFrame::Eye::containsEyeCoords(detection, true)
        && EyeTrackerFrame::Eye::containsEyeCoords(detection, false);
    return m;
}

void EyeTracker::updateConfidence(double target, TimePoint t)
{
    std::lock_guard<std::recursive_mutex> lock(confidenceMutex);
    confidence.update(target, t);
}

void EyeTracker::analyseFrame(BlinkAnalysis& analysis, EyeTrackerFrame& frame,
                              const BlinkAnalysis::FrameMeasurement& measurement)
{
    // Everything below reckons in capture time, so delays in the queues do not lengthen a blink or
    // shift a session.
    const TimePoint t = frame.time;
    const BlinkAnalysis::BlinkState raw =
        BlinkAnalysis::classify(measurement, BlinkAnalysis::blinkThreshold(double(globalConfig->blinkdetectionSensitivity())));
    if (!measurement.faceFound) {
        m_eyeOpenness = 0.0;
        updateConfidence(0.0, t);
    } else {
        m_eyeOpenness = measurement.eyeAspectRatio;
        // The frame rate is read under the meter's own lock, released before the confidence lock.
        const double target =
            measurement.eyesComplete ? ConfidenceFilter::targetForFrameRate(m_cameraFrameRate.stored()) : 0.0;
        updateConfidence(target, t);
        {
            std::lock_guard<std::recursive_mutex> lock(sessionMutex);
            lastFace = t;
        }
    }

    // The analysis turns the single-frame state into a confirmed one and reports at most one
    // action for the frame.
    const BlinkAnalysis::Action action = analysis.step(raw, t);
    if (action.kind == BlinkAnalysis::Action::StartSession)
        startSession(t, &frame);
    else if (action.kind == BlinkAnalysis::Action::RecordBlink)
        recordBlink(action.blinkStart, t, &frame);
    // Needs both the confirmed state and the elapsed time. With the last face at 60 s, the first
    // frame at 90 s or later closes the session. Frames after that call endSession again, which
    // then returns at once. sessionMutex is recursive, as endSession locks it too.
    if (analysis.confirmed() == BlinkAnalysis::NoFace) {
        std::lock_guard<std::recursive_mutex> lock(sessionMutex);
        if (t - lastFace >= SessionTimeout)
            endSession(t);
    }

    // The blink window is recounted at most every 250 ms of capture time, only in a session.
    if (analysis.windowUpdateDue(t) && isSessionActive())
        blinkWindow.update(t, seconds(std::int64_t(globalConfig->blinkrateMeasurewindow())));

    // Covers the whole way from capture to here, waiting in the queues included. It can be
    // negative when replayed capture times run ahead of the clock.
    const nanoseconds latency = Clock::now() - t;
    frame.latency = latency;
    // Below one millisecond the truncated count would be 0 and the division would fail; negative
    // latencies are left out as well.
    if (latency >= milliseconds(1)) {
        const auto ms = duration_cast<milliseconds>(latency).count();
        // A moving average: with 20 stored and a latency of 40 ms, which is 25 per second, the new
        // value is 20 * 0.95 + 25 * 0.05 = 20.25.
        m_processingRate = m_processingRate.load() * 0.95 + (1000.0 / double(ms)) * 0.05;
    }
}

// ---------------------------------------------------------------------------------------------
// Sessions and blinks

void EyeTracker::startSession(TimePoint time, EyeTrackerFrame* frame)
{
    std::lock_guard<std::recursive_mutex> lock(sessionMutex);
    if (sessionEnd < sessionStart)
        return;
    // This opens the session by lifting the start above the last end, so time must be later than
    // that end.
    sessionStart = time;
    m_blinkCount = 0;
    blinkWindow.init(BlinkWindowSeed);
    const Blinklog::Event event(Blinklog::EventId::Start);
    m_blinklog.logEvent(event, frame);
    notifyObserver(event, time, time);
}

void EyeTracker::endSession(TimePoint time)
{
    std::lock_guard<std::recursive_mutex> lock(sessionMutex);
    if (!(sessionEnd < sessionStart))
        return;
    sessionEnd = time;
    Blinklog::Event event(Blinklog::EventId::End);
    // Each END event carries the fixed 30 s limit, also when the session closes because tracking
    // stops.
    event.setSessionTimeout(duration_cast<seconds>(SessionTimeout));
    m_blinklog.logEvent(event, nullptr);
    notifyObserver(event, time, time);
}

void EyeTracker::recordBlink(TimePoint start, TimePoint end, EyeTrackerFrame* frame)
{
    const nanoseconds d = end - start;
    if (d < ShortestBlink || d > LongestBlink)
        return;
    // The blink is counted before the event is logged and the observer is told, so an observer
    // that asks for blinkCount() finds this one included.
    blinkWindow.addEvent(end);
    ++m_blinkCount;

    Blinklog::Event event(Blinklog::EventId::Blink);
    event.setBlinkduration(duration_cast<milliseconds>(d));
    double eventConfidence = 0.0;
    // isSessionActive releases sessionMutex before the confidence lock is taken, so the two are
    // not held together here.
    if (isSessionActive()) {
        std::lock_guard<std::recursive_mutex> lock(confidenceMutex);
        eventConfidence = confidence.value;
    }
    event.setConfidence(eventConfidence);
    const double bpm = currentBlinkrate();
    // currentBlinkrate gives -1 while no rate is known; the event then goes out without one.
    if (bpm > 0)
        event.setBpm(bpm);
    m_blinklog.logEvent(event, frame);
    notifyObserver(event, start, end);
}

// The blink thread reads the observer without a lock, so it must be set while no worker runs.
void EyeTracker::setEventObserver(EventObserver observer)
{
    eventObserver = std::move(observer);
}

// Runs on the thread that logs the event. For START and END sessionMutex is still held, so a slow
// observer delays everyone who asks for session times.
void EyeTracker::notifyObserver(const Blinklog::Event& event, TimePoint begin, TimePoint end)
{
    if (eventObserver)
        eventObserver(event, begin, end);
}

// ---------------------------------------------------------------------------------------------
// Accessors

bool EyeTracker::isRunning() const
{
    return running;
}

QString EyeTracker::errorMessage() const
{
    std::lock_guard<std::recursive_mutex> lock(errorMutex);
    return m_errorMessage;
}

double EyeTracker::cameraFrameRate() const
{
    return m_cameraFrameRate.stored();
}

Blinklog& EyeTracker::blinklog()
{
    return m_blinklog;
}

CameraList& EyeTracker::cameraList()
{
    return m_cameraList;
}

// Returns -1 while there is no meaningful rate: without a session, until the session has outlasted
// the measuring window, and with no blink in it. With a window of 60 s, a session of exactly 60 s
// still gives -1.
double EyeTracker::currentBlinkrate()
{
    if (!isSessionActive())
        return -1;
    if (sessionDuration() <= seconds(std::int64_t(globalConfig->blinkrateMeasurewindow())))
        return -1;
    if (blinkWindow.count() <= 0)
        return -1;
    return blinkWindow.rate();
}

// The filter is updated outside sessions too, but its value is reported as 0 unless a session is
// open.
double EyeTracker::detectionConfidence()
{
    if (!isSessionActive())
        return 0.0;
    std::lock_guard<std::recursive_mutex> lock(confidenceMutex);
    return confidence.value;
}

bool EyeTracker::isSessionActive()
{
    std::lock_guard<std::recursive_mutex> lock(sessionMutex);
    return sessionEnd < sessionStart;
}

nanoseconds EyeTracker::sessionDuration()
{
    std::lock_guard<std::recursive_mutex> lock(sessionMutex);
    if (!(sessionEnd < sessionStart))
        return nanoseconds::zero();
    // Measured up to the last face and not up to now: a session begun at 10 s with the last face
    // at 25 s lasts 15 s, even if it is asked for at 40 s.
    return lastFace - sessionStart;
}

EyeTracker::TimePoint EyeTracker::lastFaceTime()
{
    std::lock_guard<std::recursive_mutex> lock(sessionMutex);
    return lastFace;
}

EyeTracker::TimePoint EyeTracker::cameraStartTime()
{
    std::lock_guard<std::recursive_mutex> lock(sessionMutex);
    return cameraStart;
}

// Keeps the count of the last session after it has ended, until the next session or start sets it
// to 0.
int EyeTracker::blinkCount() const
{
    return m_blinkCount;
}

// The mean eye aspect ratio of the last analysed frame, not a percentage; 0 when that frame had no
// face.
double EyeTracker::eyeOpenness() const
{
    return m_eyeOpenness;
}

// Derived from the delay of a frame, not from a count of frames. A steady delay of 100 ms tends
// towards 10, even if 30 frames pass each second.
double EyeTracker::processingRate() const
{
    return m_processingRate;
}

PipelineStats::Snapshot EyeTracker::pipelineStats() const
{
    return stats.snapshot();
}
