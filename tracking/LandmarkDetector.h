#pragma once

#include <QString>

#include <dlib/array2d.h>
#include <dlib/geometry/rectangle.h>
#include <dlib/image_processing/full_object_detection.h>
#include <dlib/pixel.h>

#include <memory>

namespace DetectionKernels {
class LandmarkFitter;
}

// dlib's shape predictor loaded from a landmark model file (68-point layout: points 36-41 and
// 42-47 outline the eyes). The predictor itself runs in the detection library of the
// processor's variant (DetectionVariant).
class LandmarkDetector
{
public:
    LandmarkDetector();
    ~LandmarkDetector();
    LandmarkDetector(const LandmarkDetector&) = delete;
    LandmarkDetector& operator=(const LandmarkDetector&) = delete;

    // Loads the model; false when the file cannot be opened or does not hold a serialised shape
    // predictor, or when no detection library loads. Never throws.
    bool load(const QString& path);

    // The landmarks of the face within box; only after a successful load.
    dlib::full_object_detection fit(const dlib::array2d<dlib::bgr_pixel>& image, const dlib::rectangle& box) const;

private:
    std::unique_ptr<DetectionKernels::LandmarkFitter> fitter; // set by a successful load
};
