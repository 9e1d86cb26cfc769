#pragma once

#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

// A recorded video read frame by frame for the benchmark tools, each frame with its time in
// the video, so that every tool times the frames, and runs face detection on them, alike.
class ReplayVideo
{
public:
    // False when OpenCV cannot open the file.
    bool open(const QString& path);
    // The container's frame rate; 30 when it names none (as a recorded-video camera reads it).
    double frameRate() const { return fps; }

    // The next frame as 8-bit BGR, and its time in milliseconds from the first frame; false at
    // the end. Some containers report no time stamp for the last frames (position 0 or not
    // advancing): those follow their predecessor by one frame.
    bool read(cv::Mat& bgr, double& positionMs);

private:
    cv::VideoCapture video;
    double fps = 30.0;
    double firstMs = -1;
    double previousMs = -1;
};
