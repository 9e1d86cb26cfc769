#pragma once

#include <QVideoFrameFormat>

#include <dlib/array2d.h>
#include <dlib/geometry/rectangle.h>
#include <dlib/pixel.h>
#include <opencv2/core.hpp>

#include <array>
#include <chrono>
#include <vector>

namespace dlib {
class full_object_detection;
}

// One slot of the tracker's ring of eight frames. A frame is only ever handled through a
// pointer into the tracker's pool and belongs to exactly one pipeline stage at a time (the one
// that took it from its queue), so its fields need no lock: handing it on through a queue
// publishes them to the next stage.
struct EyeTrackerFrame
{
    using TimePoint = std::chrono::steady_clock::time_point;

    // The outline of one eye: six landmark points (p0 and p3 the corners, p1 and p2 on the upper
    // lid above p5 and p4 on the lower lid) and their bounding box.
    struct Eye
    {
        cv::Rect box;                  // x, y = smallest coordinates; width, height = extent (no +1)
        std::vector<cv::Point> points; // p0..p5 in landmark order, or none (empty record)

        Eye() = default;
        // Landmarks 42-47 when secondEye is set, else 36-41; an empty record when the detection
        // has too few parts (see containsEyeCoords).
        Eye(const dlib::full_object_detection& detection, bool secondEye);
        // The same in place, keeping the memory of the points: the tracker refills a ring
        // frame's eyes with every picture.
        void assign(const dlib::full_object_detection& detection, bool secondEye);

        // True when the detection holds more than 48 (secondEye) or 42 parts.
        static bool containsEyeCoords(const dlib::full_object_detection& detection, bool secondEye);
        // Mean of the two lid-to-lid distances over the corner-to-corner distance; 0 when the
        // corners coincide or the record has fewer than six points.
        double aspectRatio() const;
    };

    // The queue that holds the frame; the value is the queue's index in the tracker.
    enum FrameState : int {
        Free = 0,          // waiting for camera data
        Captured = 1,      // converted, waiting for face detection
        FacesDetected = 2, // face list set, waiting for landmarks and blink analysis
        Analyzed = 3,      // analysed, waiting for display (at most one frame)
    };

    cv::Mat image;                            // 8-bit BGR, mirrored left to right
    dlib::array2d<dlib::bgr_pixel> dlibImage; // image for dlib; image is a view of it once mirrored
    std::array<Eye, 2> eyes;                  // [0] landmarks 42-47, [1] landmarks 36-41
    std::vector<dlib::rectangle> faces;       // ordered by the face thread; [0] is followed
    TimePoint time{};                         // capture time
    std::chrono::nanoseconds latency{0};      // capture to end of analysis
    FrameState state = Free;

    // Begins a new picture: capture time t, no faces. The later stages overwrite the rest.
    void start(TimePoint t);
    void setState(FrameState s);

    // Converts a packed picture (rows back to back, planes back to back) of the given camera
    // pixel format into image. size is the number of bytes at data. False, with image left as it
    // was, for a format the table does not know, packed YUV whose size is not width x height x 2,
    // too few bytes for the picture, or a size OpenCV cannot convert.
    bool convertToBGR(QVideoFrameFormat::PixelFormat format, int width, int height, unsigned char* data, int size);

    // Mirrors image left to right into dlibImage (same size, same B, G, R order) and makes image
    // a view of dlibImage's memory, so both hold the same pixels without a copy.
    void mirrorIntoDetectionImage();

    // Refills eyes from a landmark fit: eyes[0] from landmarks 42-47, eyes[1] from 36-41.
    void assignEyes(const dlib::full_object_detection& detection);
    // The eye aspect ratio the blink detection reads: the mean of both eyes'.
    double meanEyeAspectRatio() const;
};
