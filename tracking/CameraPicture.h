#pragma once

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <opencv2/core.hpp>

// Writes 8-bit BGR pictures in the pixel formats webcams deliver (NV12, NV21, YUYV, UYVY and
// the 32-bit RGB orders), so that pictures that do not come from a camera (a recorded video
// standing in for one, the replay tool, tests) reach the tracker as a camera's would and take
// the same conversion. OpenCV has no conversion from BGR to NV12 or to packed 4:2:2: the YUV
// formats are packed from its BT.601 4:2:0 conversion, so chroma is subsampled as a camera's
// would be and the tracker's conversion back to BGR is its exact counterpart.
//
// The object keeps its working buffer between pictures; one object serves one thread.
class CameraPicture
{
public:
    // Whether pictures of this format and size can be written: one of the formats above, with
    // an even width and height for the YUV formats.
    static bool canWrite(QVideoFrameFormat::PixelFormat format, int width, int height);

    // A new video frame of bgr's size holding bgr in the given format; an invalid frame when
    // the format or size cannot be written or bgr is not 8-bit BGR.
    QVideoFrame fromBgr(const cv::Mat& bgr, QVideoFrameFormat::PixelFormat format);

    // Writes bgr into a frame of its size that is mapped for writing; false (nothing written)
    // when the frame's format or size cannot be written or bgr is not 8-bit BGR.
    bool write(const cv::Mat& bgr, QVideoFrame& mapped);

private:
    cv::Mat i420; // the 4:2:0 conversion of the current picture
};
