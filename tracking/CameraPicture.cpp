/*
 * Converts a BGR picture into the memory of a mapped video frame. fromBgr creates and maps a frame
 * and leaves the pixels to write, which can also be called on a frame the caller has mapped. write
 * takes one of three paths: a direct OpenCV conversion for 32-bit RGB, or a detour through the
 * shared i420 buffer that ends in packed 4:2:2 rows or in a luma plane plus interleaved chroma.
 */
#include "tracking/CameraPicture.h"

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {

using PF = QVideoFrameFormat;

bool isRgb32(PF::PixelFormat format)
{
    return format == PF::Format_BGRA8888 || format == PF::Format_BGRX8888 || format == PF::Format_RGBA8888
        || format == PF::Format_RGBX8888;
}

// One row of packed 4:2:2 from a luma row and the chroma rows of its 4:2:0 pair of rows.
void packRow422(uchar* out, const uchar* y, const uchar* u, const uchar* v, int width, bool yuyv)
{
    // Each pass writes two pixels in four bytes, sharing one U and one V. An odd width would run
    // past the row's end; canWrite rules that out.
    for (int x = 0; x < width; x += 2, out += 4, y += 2, ++u, ++v) {
        if (yuyv) {
            out[0] = y[0];
            out[1] = *u;
            out[2] = y[1];
            out[3] = *v;
        } else {
            out[0] = *u;
            out[1] = y[0];
            out[2] = *v;
            out[3] = y[1];
        }
    }
}

} // namespace

bool CameraPicture::canWrite(QVideoFrameFormat::PixelFormat format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // These formats store full colour for each pixel, so odd sizes are fine.
    if (isRgb32(format))
        return true;
    switch (format) {
    case PF::Format_YUYV:
    case PF::Format_UYVY: // chroma comes from the 4:2:0 conversion, which needs even sizes
    case PF::Format_NV12:
    case PF::Format_NV21:
        return width % 2 == 0 && height % 2 == 0;
    default:
        return false;
    }
}

QVideoFrame CameraPicture::fromBgr(const cv::Mat& bgr, QVideoFrameFormat::PixelFormat format)
{
    if (bgr.type() != CV_8UC3 || !canWrite(format, bgr.cols, bgr.rows))
        return {};
    QVideoFrame frame(QVideoFrameFormat(QSize(bgr.cols, bgr.rows), format));
    if (!frame.isValid() || !frame.map(QVideoFrame::WriteOnly))
        return {};
    const bool written = write(bgr, frame);
    // Unmapped before the result is checked, so a failed write does not leave the frame mapped.
    frame.unmap();
    return written ? frame : QVideoFrame();
}

bool CameraPicture::write(const cv::Mat& bgr, QVideoFrame& mapped)
{
    const PF::PixelFormat format = mapped.pixelFormat();
    const int w = bgr.cols;
    const int h = bgr.rows;
    if (bgr.type() != CV_8UC3 || mapped.width() != w || mapped.height() != h || !canWrite(format, w, h)
        || mapped.mapMode() == QVideoFrame::NotMapped || mapped.mapMode() == QVideoFrame::ReadOnly)
        return false;

    if (isRgb32(format)) {
        const bool rgb = format == PF::Format_RGBA8888 || format == PF::Format_RGBX8888;
        // Wraps the frame's own memory, with its row stride. Size and type already match what
        // cvtColor produces, so it writes in place instead of allocating a new buffer.
        cv::Mat target(h, w, CV_8UC4, mapped.bits(0), std::size_t(mapped.bytesPerLine(0)));
        cv::cvtColor(bgr, target, rgb ? cv::COLOR_BGR2RGBA : cv::COLOR_BGR2BGRA);
        return true;
    }

    // I420: the Y plane, then the U and V planes of (w / 2) x (h / 2), back to back.
    cv::cvtColor(bgr, i420, cv::COLOR_BGR2YUV_I420);
    const uchar* yPlane = i420.ptr(0);
    // For 640 x 480, Y takes 307200 bytes and U 76800, so V starts at byte 384000.
    const uchar* uPlane = yPlane + std::size_t(w) * std::size_t(h);
    const uchar* vPlane = uPlane + std::size_t(w / 2) * std::size_t(h / 2);
    const int chromaWidth = w / 2;

    if (format == PF::Format_YUYV || format == PF::Format_UYVY) {
        for (int y = 0; y < h; ++y) {
            // Two picture rows share a chroma row: rows 6 and 7 both read chroma row 3.
            const std::size_t chromaRow = std::size_t(y / 2) * std::size_t(chromaWidth);
            packRow422(mapped.bits(0) + qsizetype(y) * mapped.bytesPerLine(0), yPlane + std::size_t(y) * std::size_t(w),
                       uPlane + chromaRow, vPlane + chromaRow, w, format == PF::Format_YUYV);
        }
        return true;
    }

    // NV12 and NV21: the Y plane, then one plane of interleaved chroma pairs.
    for (int y = 0; y < h; ++y)
        std::memcpy(mapped.bits(0) + qsizetype(y) * mapped.bytesPerLine(0), yPlane + std::size_t(y) * std::size_t(w),
                    std::size_t(w));
    const bool nv12 = format == PF::Format_NV12;
    for (int y = 0; y < h / 2; ++y) {
        // Rows are addressed through bytesPerLine because a frame's rows may be padded beyond the
        // picture width.
        uchar* out = mapped.bits(1) + qsizetype(y) * mapped.bytesPerLine(1);
        const uchar* u = uPlane + std::size_t(y) * std::size_t(chromaWidth);
        const uchar* v = vPlane + std::size_t(y) * std::size_t(chromaWidth);
        for (int x = 0; x < chromaWidth; ++x) {
            out[2 * x] = nv12 ? u[x] : v[x];
            out[2 * x + 1] = nv12 ? v[x] : u[x];
        }
    }
    return true;
}
