/*
 * Steps through a video and times each frame from the first; open() resets the clock that read()
 * advances.
 */
#include "ReplayVideo.h"

#include "tracking/RecordedVideoCamera.h"

bool ReplayVideo::open(const QString& path)
{
    if (!video.open(path.toStdString()))
        return false;
    fps = RecordedVideoCamera::usableFrameRate(video.get(cv::CAP_PROP_FPS));
    firstMs = previousMs = -1;
    return true;
}

bool ReplayVideo::read(cv::Mat& bgr, double& positionMs)
{
    if (!video.read(bgr) || bgr.empty())
        return false;
    positionMs = video.get(cv::CAP_PROP_POS_MSEC);
    if (firstMs < 0)
        firstMs = positionMs;
    positionMs -= firstMs;
    // The negation also catches NaN; at 25 fps a frame stuck at 400 ms becomes 440.
    if (previousMs >= 0 && !(positionMs > previousMs))
        positionMs = previousMs + 1000.0 / fps;
    previousMs = positionMs;
    return true;
}
