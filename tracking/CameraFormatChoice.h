#pragma once

#include <QMetaType>
#include <QSize>
#include <QVideoFrameFormat>

#include <array>
#include <vector>

class QCameraFormat;

// Chooses the capture format of a camera from the formats the device lists. Kept apart from
// the device as a pure function over plain descriptions, so that the ordering can be checked
// without a camera.
//
// Preferences, most important first: a pixel format the frame conversion reads; a maximum
// frame rate of at least 20 fps (below that, the higher rate); the earlier pixel format of the
// preferred list; the height nearest the target; the width nearest the target; the higher
// maximum frame rate. Formats that tie on all of these keep their order in the device's list,
// so the choice is the same on every run.
class CameraFormatChoice
{
public:
    struct Candidate
    {
        QVideoFrameFormat::PixelFormat pixelFormat = QVideoFrameFormat::Format_Invalid;
        int width = 0;
        int height = 0;
        float minFrameRate = 0.0f;
        float maxFrameRate = 0.0f;
    };

    // The pixel formats the frame conversion reads, most preferred first.
    static constexpr std::array<QVideoFrameFormat::PixelFormat, 8> preferredPixelFormats{
        QVideoFrameFormat::Format_NV12,     QVideoFrameFormat::Format_NV21,
        QVideoFrameFormat::Format_YUYV,     QVideoFrameFormat::Format_UYVY,
        QVideoFrameFormat::Format_RGBX8888, QVideoFrameFormat::Format_RGBA8888,
        QVideoFrameFormat::Format_BGRX8888, QVideoFrameFormat::Format_BGRA8888,
    };
    static constexpr float minPreferredFrameRate = 20.0f;

    // Target size for the "CaptureResolution" setting: 240 -> 320 x 240, 720 -> 1280 x 720,
    // anything else -> 640 x 480.
    static QSize targetSize(int captureResolution);
    // Position in preferredPixelFormats, -1 when not listed.
    static int preferenceIndex(QVideoFrameFormat::PixelFormat format);

    // True when a comes before b. A strict weak ordering: formats that tie on every preference
    // are equivalent.
    static bool compareCameraFormats(const Candidate& a, const Candidate& b, QSize target);
    // Index of the best format (the first of equivalent ones), -1 for an empty list.
    static int chooseCameraFormat(const std::vector<Candidate>& formats, QSize target);

    static Candidate describe(const QCameraFormat& format);
};

Q_DECLARE_METATYPE(CameraFormatChoice::Candidate)
