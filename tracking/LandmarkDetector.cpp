#include "tracking/LandmarkDetector.h"

#include "tracking/DetectionVariant.h"

struct LandmarkDetector::Impl
{
    std::unique_ptr<DetectionKernels::LandmarkFitter> fitter;
};

LandmarkDetector::LandmarkDetector()
    : impl(std::make_unique<Impl>())
{
}

LandmarkDetector::~LandmarkDetector() = default;

bool LandmarkDetector::load(const QString& path)
{
    try {
        const DetectionKernels::Library* library = DetectionVariant::library();
        if (!library)
            return false;
        std::unique_ptr<DetectionKernels::LandmarkFitter> fitter(library->createLandmarkFitter());
        if (!fitter->load(path.toUtf8().constData()))
            return false;
        impl->fitter = std::move(fitter);
    } catch (...) {
        // Too little memory for the predictor: the model is not there.
        return false;
    }
    return true;
}

dlib::full_object_detection LandmarkDetector::fit(const dlib::array2d<dlib::bgr_pixel>& image,
                                                  const dlib::rectangle& box) const
{
    if (!impl->fitter)
        return {};
    return impl->fitter->fit(image, box);
}
