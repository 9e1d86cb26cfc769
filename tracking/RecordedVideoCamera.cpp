#include "tracking/RecordedVideoCamera.h"

#include "tracking/CameraPicture.h"

#include <QFileInfo>
#include <QVideoSink>

#include <opencv2/videoio.hpp>

#include <chrono>

using namespace std::chrono;

namespace {

// How far behind the video's clock the decoder may fall before it stops skipping pictures and
// takes up the clock from now on: a stall (a machine that was suspended, a debugger) is not
// made up.
constexpr nanoseconds LongestCatchUp = seconds(1);

} // namespace

double RecordedVideoCamera::usableFrameRate(double rate)
{
    return rate > 0 && rate <= 1000 ? rate : 30.0;
}

RecordedVideoCamera::Probe RecordedVideoCamera::probe(const QString& path)
{
    Probe p;
    p.exists = QFileInfo(path).isFile();
    if (!p.exists)
        return p;
    cv::VideoCapture video(path.toStdString());
    if (!video.isOpened())
        return p;
    p.width = int(video.get(cv::CAP_PROP_FRAME_WIDTH)) & ~1;
    p.height = int(video.get(cv::CAP_PROP_FRAME_HEIGHT)) & ~1;
    p.frameRate = usableFrameRate(video.get(cv::CAP_PROP_FPS));
    p.readable = p.width >= 2 && p.height >= 2;
    return p;
}

RecordedVideoCamera::RecordedVideoCamera(QVideoSink& videoSink, QObject* parent)
    : QObject(parent)
    , sink(videoSink)
{
}

RecordedVideoCamera::~RecordedVideoCamera()
{
    stop();
}

void RecordedVideoCamera::start(const QString& path, const CameraFormatChoice::Candidate& format)
{
    stop();
    active = true;
    decoder = std::thread(&RecordedVideoCamera::decodeLoop, this, path, format, ++runGeneration);
}

void RecordedVideoCamera::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        active = false;
        // A picture already on its way is dropped: deliverWaiting finds nothing, or the camera
        // inactive.
        waiting = QVideoFrame();
    }
    wake.notify_all();
    if (decoder.joinable())
        decoder.join();
}

void RecordedVideoCamera::decodeLoop(QString path, CameraFormatChoice::Candidate format, std::uint64_t generation)
{
    using Reason = Failure::Reason;
    const std::string file = path.toStdString();
    cv::VideoCapture video(file);
    if (!video.isOpened()) {
        reportFailure({Reason::CannotOpen, path}, generation);
        return;
    }
    const nanoseconds period = duration_cast<nanoseconds>(duration<double>(1.0 / usableFrameRate(format.maxFrameRate)));
    const cv::Rect area(0, 0, format.width, format.height);
    CameraPicture writer;
    cv::Mat bgr;
    bool pictureSinceOpen = false;
    auto due = steady_clock::now();

    while (active) {
        if (!video.read(bgr) || bgr.empty()) {
            // The end: from the beginning again, unless this pass did not decode a picture.
            if (!pictureSinceOpen) {
                reportFailure({Reason::NoDecodablePicture, path}, generation);
                return;
            }
            pictureSinceOpen = false;
            video.release();
            if (!video.open(file)) {
                reportFailure({Reason::CannotOpen, path}, generation);
                return;
            }
            continue;
        }
        if (bgr.cols < area.width || bgr.rows < area.height) {
            reportFailure({Reason::PictureSizeChanged, path}, generation);
            return;
        }
        pictureSinceOpen = true;

        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait_until(lock, due, [this] { return !active; });
        }
        if (!active)
            break;
        const auto now = steady_clock::now();
        // More than one picture behind the video's clock: this one is skipped, as a camera
        // whose reader falls behind drops pictures.
        const bool late = now - due > period;
        due += period;
        if (now - due > LongestCatchUp)
            due = now;
        if (late)
            continue;
        const QVideoFrame picture = writer.fromBgr(bgr(area), format.pixelFormat);
        if (picture.isValid())
            offer(picture);
    }
}

void RecordedVideoCamera::offer(const QVideoFrame& picture)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!active)
            return;
        waiting = picture;
        if (deliveryPosted)
            return; // the delivery on its way takes the newer picture
        deliveryPosted = true;
    }
    QMetaObject::invokeMethod(this, &RecordedVideoCamera::deliverWaiting, Qt::QueuedConnection);
}

void RecordedVideoCamera::deliverWaiting()
{
    QVideoFrame picture;
    {
        std::lock_guard<std::mutex> lock(mutex);
        deliveryPosted = false;
        picture = std::move(waiting);
        waiting = QVideoFrame();
    }
    if (active && picture.isValid())
        sink.setVideoFrame(picture);
}

void RecordedVideoCamera::reportFailure(const Failure& failure, std::uint64_t generation)
{
    QMetaObject::invokeMethod(
        this,
        [this, failure, generation] {
            // Only for the run that failed: a later start has its own decoder.
            if (active && runGeneration == generation)
                emit errorOccurred(failure);
        },
        Qt::QueuedConnection);
}
