/*
 * Loads a landmark model into a fitter made by the detection library and passes each fit on to it;
 * until a load succeeds, fits come back empty.
 */
#include "tracking/LandmarkDetector.h"

#include "tracking/DetectionVariant.h"

LandmarkDetector::LandmarkDetector() = default;

LandmarkDetector::~LandmarkDetector() = default;

bool LandmarkDetector::load(const QString& path)
{
    try {
        const DetectionKernels::Library* library = DetectionVariant::library();
        if (!library)
            return false;
        std::unique_ptr<DetectionKernels::LandmarkFitter> loaded(library->createLandmarkFitter());
        if (!loaded->load(path.toUtf8().constData()))
            return false;
        // Replaced only once the new model has loaded, so a failed load keeps the earlier fitter.
        fitter = std::move(loaded);
    } catch (...) {
        // Too little memory for the predictor: the model is not there.
        return false;
    }
    return true;
}

dlib::full_object_detection LandmarkDetector::fit(const dlib::array2d<dlib::bgr_pixel>& image,
                                                  const dlib::rectangle& box) const
{
    if (!fitter)
        return {};
    return fitter->fit(image, box);
}
