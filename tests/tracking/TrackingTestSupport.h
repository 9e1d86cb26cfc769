#pragma once

// Shared helpers of the tracking tests: paths of the landmark model and the face video,
// pictures in the camera's pixel formats, a scriptable camera permission and a recorder of
// the events the tracker logs.

#include "blinklog/Blinklog.h"
#include "platform/CameraPermission.h"
#include "support/WeekFileEvents.h"
#include "tracking/CameraPicture.h"
#include "tracking/EyeTracker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <mutex>
#include <vector>

namespace tracking_test {

using namespace std::chrono_literals;
using TimePoint = EyeTracker::TimePoint;

inline QString modelPath()
{
    return qEnvironmentVariable("PALVENTO_BIN_DIR") + "/../Resources/model/main.dat";
}

// Debian's opencv-doc sample with a (cartoon) face, installed by scripts/install-deps.sh.
inline QString faceVideoPath()
{
    return QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
}

// A path that holds no landmark model: the blink thread ends at once, which makes starting and
// stopping a tracker quick where only the frame ring or the camera side is under test.
inline QString missingModelPath()
{
    return QDir::temp().filePath("palvento-no-such-model.dat");
}

// A smooth reference picture with distinct colours in every corner, so that conversions,
// channel order and mirroring all show.
inline cv::Mat referencePicture(int width = 64, int height = 48)
{
    cv::Mat bgr(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int fx = x * 255 / (width - 1);
            const int fy = y * 255 / (height - 1);
            bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(40 + fx * 3 / 5), uchar(40 + fy * 3 / 5),
                                                uchar(200 - (fx + fy) * 3 / 10));
        }
    }
    return bgr;
}

// The picture as a video frame of the given camera pixel format, in Qt's own frame memory (whose
// rows are padded to 16 bytes), written as a camera would deliver it.
inline QVideoFrame videoFrameOf(const cv::Mat& bgr, QVideoFrameFormat::PixelFormat format)
{
    return CameraPicture().fromBgr(bgr, format);
}

// Mean absolute difference per channel value of two BGR pictures of one size.
inline double meanDifference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return 1e9;
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    const cv::Scalar sum = cv::sum(diff);
    return (sum[0] + sum[1] + sum[2]) / (double(a.total()) * 3.0);
}

// Camera permission whose answers the test gives: requests wait until answer() is called.
class ScriptedPermission : public CameraPermission::Backend
{
public:
    ScriptedPermission() { CameraPermission::setBackend(this); }
    ~ScriptedPermission() override { CameraPermission::setBackend(nullptr); }

    CameraPermission::Status current = CameraPermission::Status::Undetermined;
    std::vector<CameraPermission::Answer> pending;

    CameraPermission::Status status() override { return current; }
    void request(CameraPermission::Answer answer) override { pending.push_back(std::move(answer)); }

    // Answers every outstanding request; a Granted answer also becomes the status.
    void answer(CameraPermission::Status status)
    {
        if (status == CameraPermission::Status::Granted)
            current = status;
        auto answers = std::move(pending);
        pending.clear();
        for (auto& a : answers)
            a(status);
    }
};

// The events a tracker reports to its observer, with the capture times they stand for.
struct RecordedEvent
{
    int id = 0;
    TimePoint begin;
    TimePoint end;
    std::uint32_t data = 0;
    int confidence = 0;
};

class EventRecorder
{
public:
    explicit EventRecorder(EyeTracker& tracker)
        : tracker(tracker)
    {
        tracker.setEventObserver([this](const Blinklog::Event& e, TimePoint begin, TimePoint end) {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back({e.id, begin, end, e.data, e.confidence});
        });
    }

    // A recorder may go before its tracker (a failed check leaves the scope early). The observer
    // can only be changed while the tracker is stopped, and stopping it ends the session, which
    // the blink thread still reports to this recorder: stop first, then let go.
    ~EventRecorder()
    {
        tracker.stop();
        tracker.setEventObserver(nullptr);
    }

    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<RecordedEvent> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    std::vector<RecordedEvent> ofId(int id)
    {
        std::vector<RecordedEvent> out;
        for (const RecordedEvent& e : all())
            if (e.id == id)
                out.push_back(e);
        return out;
    }

private:
    EyeTracker& tracker;
    std::mutex mutex;
    std::vector<RecordedEvent> events;
};

// Every event in the week files around now, once the log has written what it holds.
inline std::vector<Blinklog::Event> eventsOnDisk(Blinklog& log)
{
    log.flush();
    return eventsInWeekFiles();
}

} // namespace tracking_test
