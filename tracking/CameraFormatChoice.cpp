#include "tracking/CameraFormatChoice.h"

#include <QCameraFormat>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace {

// The preferences as one lexicographic key; smaller comes first. Rates are negated so that
// the higher rate sorts first. Every format at or above the rate floor shares one floor key,
// so the floor only orders formats of which at least one is below it, by their rate.
auto preferenceKey(const CameraFormatChoice::Candidate& c, QSize target)
{
    const int index = CameraFormatChoice::preferenceIndex(c.pixelFormat);
    const bool listed = index >= 0;
    // A rate that is not a number would break the ordering; it counts as no rate at all.
    const float rate = std::isnan(c.maxFrameRate) ? 0.0f : c.maxFrameRate;
    const float floorKey = rate >= CameraFormatChoice::minPreferredFrameRate
        ? -std::numeric_limits<float>::infinity()
        : -rate;
    return std::make_tuple(listed ? 0 : 1, floorKey, index, std::abs(c.height - target.height()),
                           std::abs(c.width - target.width()), -rate);
}

} // namespace

QSize CameraFormatChoice::targetSize(int captureResolution)
{
    switch (captureResolution) {
    case 240:
        return QSize(320, 240);
    case 720:
        return QSize(1280, 720);
    default:
        return QSize(640, 480);
    }
}

int CameraFormatChoice::preferenceIndex(QVideoFrameFormat::PixelFormat format)
{
    for (std::size_t i = 0; i < preferredPixelFormats.size(); ++i) {
        if (preferredPixelFormats[i] == format)
            return int(i);
    }
    return -1;
}

bool CameraFormatChoice::compareCameraFormats(const Candidate& a, const Candidate& b, QSize target)
{
    return preferenceKey(a, target) < preferenceKey(b, target);
}

int CameraFormatChoice::chooseCameraFormat(const std::vector<Candidate>& formats, QSize target)
{
    int best = -1;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (best < 0 || compareCameraFormats(formats[i], formats[std::size_t(best)], target))
            best = int(i);
    }
    return best;
}

CameraFormatChoice::Candidate CameraFormatChoice::describe(const QCameraFormat& format)
{
    Candidate c;
    c.pixelFormat = format.pixelFormat();
    c.width = format.resolution().width();
    c.height = format.resolution().height();
    c.minFrameRate = format.minFrameRate();
    c.maxFrameRate = format.maxFrameRate();
    return c;
}
