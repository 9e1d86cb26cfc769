#include "tracking/EyeTrackerFrame.h"

#include <dlib/image_processing/full_object_detection.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

static_assert(sizeof(dlib::bgr_pixel) == 3, "dlib BGR pixels are three packed bytes");

namespace {

constexpr unsigned long firstLandmark(bool secondEye)
{
    return secondEye ? 42 : 36;
}

double distance(const cv::Point& a, const cv::Point& b)
{
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
}

} // namespace

bool EyeTrackerFrame::Eye::containsEyeCoords(const dlib::full_object_detection& detection, bool secondEye)
{
    // Strictly more than first + 6 parts, as the landmark layout has always been read here.
    return detection.num_parts() > firstLandmark(secondEye) + 6;
}

EyeTrackerFrame::Eye::Eye(const dlib::full_object_detection& detection, bool secondEye)
{
    assign(detection, secondEye);
}

void EyeTrackerFrame::Eye::assign(const dlib::full_object_detection& detection, bool secondEye)
{
    points.clear();
    box = cv::Rect();
    if (!containsEyeCoords(detection, secondEye))
        return;
    const unsigned long first = firstLandmark(secondEye);
    points.reserve(6);
    for (unsigned long i = first; i < first + 6; ++i) {
        const dlib::point& p = detection.part(i);
        points.emplace_back(int(p.x()), int(p.y()));
    }
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const cv::Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    box = cv::Rect(minX, minY, maxX - minX, maxY - minY);
}

double EyeTrackerFrame::Eye::aspectRatio() const
{
    if (points.size() < 6)
        return 0.0;
    const int dx = points[3].x - points[0].x;
    const int dy = points[3].y - points[0].y;
    const double horizontal2 = double(dx) * double(dx) + double(dy) * double(dy);
    if (horizontal2 == 0.0)
        return 0.0;
    return (distance(points[1], points[5]) + distance(points[2], points[4])) / (2.0 * std::sqrt(horizontal2));
}

void EyeTrackerFrame::assignEyes(const dlib::full_object_detection& detection)
{
    eyes[0].assign(detection, true);
    eyes[1].assign(detection, false);
}

double EyeTrackerFrame::meanEyeAspectRatio() const
{
    return (eyes[0].aspectRatio() + eyes[1].aspectRatio()) * 0.5;
}

void EyeTrackerFrame::start(TimePoint t)
{
    time = t;
    faces.clear();
}

void EyeTrackerFrame::setState(FrameState s)
{
    state = s;
}

bool EyeTrackerFrame::convertToBGR(QVideoFrameFormat::PixelFormat format, int width, int height,
                                   unsigned char* data, int size)
{
    if (width <= 0 || height <= 0 || !data || size <= 0)
        return false;

    int rows = height;
    int type = 0;
    int code = 0;
    switch (format) {
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRX8888:
        type = CV_8UC4;
        code = cv::COLOR_BGRA2BGR;
        break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        type = CV_8UC4;
        code = cv::COLOR_RGBA2BGR;
        break;
    case QVideoFrameFormat::Format_UYVY:
    case QVideoFrameFormat::Format_YUYV:
        if (qint64(size) != qint64(width) * height * 2)
            return false;
        type = CV_8UC2;
        code = format == QVideoFrameFormat::Format_UYVY ? cv::COLOR_YUV2BGR_UYVY : cv::COLOR_YUV2BGR_YUY2;
        break;
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
        rows = height * 3 / 2;
        type = CV_8UC1;
        code = format == QVideoFrameFormat::Format_NV12 ? cv::COLOR_YUV2BGR_NV12 : cv::COLOR_YUV2BGR_NV21;
        break;
    default:
        return false;
    }

    // The matrix wraps the caller's memory without copying; it must not reach past size.
    const qint64 needed = qint64(rows) * width * CV_ELEM_SIZE(type);
    if (needed > size)
        return false;
    const cv::Mat source(rows, width, type, data);
    try {
        cv::cvtColor(source, image, code);
    } catch (const cv::Exception&) {
        // Sizes the colour conversion cannot take (odd NV12 dimensions and the like).
        return false;
    }
    return true;
}

void EyeTrackerFrame::mirrorIntoDetectionImage()
{
    // bgr_pixel is three packed bytes in B, G, R order and array2d keeps its rows back to back,
    // the layout of a continuous 8-bit BGR matrix: image is made a view of dlibImage's memory,
    // so the picture is mirrored straight into the detector's image and never copied. Once it
    // is a view, the next conversion of a picture of the same size writes there directly and
    // the mirroring happens in place; array2d keeps its memory while the size stays the same.
    if (image.empty() || image.type() != CV_8UC3)
        return;
    const bool isView = dlibImage.size() > 0 && image.rows == dlibImage.nr() && image.cols == dlibImage.nc()
        && image.data == reinterpret_cast<const uchar*>(&dlibImage[0][0]) && image.isContinuous();
    if (isView) {
        cv::flip(image, image, 1);
        return;
    }
    if (dlibImage.nr() != image.rows || dlibImage.nc() != image.cols)
        dlibImage.set_size(image.rows, image.cols);
    cv::Mat view(image.rows, image.cols, CV_8UC3, &dlibImage[0][0]);
    cv::flip(image, view, 1);
    image = view;
}
