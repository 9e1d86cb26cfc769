#include "tracking/LandmarkDetector.h"

#include <dlib/image_processing/shape_predictor.h>

#include <exception>
#include <fstream>

struct LandmarkDetector::Impl
{
    dlib::shape_predictor predictor;
};

LandmarkDetector::LandmarkDetector()
    : impl(std::make_unique<Impl>())
{
}

LandmarkDetector::~LandmarkDetector() = default;

bool LandmarkDetector::load(const QString& path)
{
    try {
        std::ifstream in(path.toUtf8().toStdString(), std::ios::binary);
        if (!in)
            return false;
        dlib::shape_predictor predictor;
        dlib::deserialize(predictor, in);
        impl->predictor = std::move(predictor);
    } catch (...) {
        // Not a serialised shape predictor (dlib throws serialization_error), a read error or
        // too little memory: the model is simply not there.
        return false;
    }
    return true;
}

dlib::full_object_detection LandmarkDetector::fit(const dlib::array2d<dlib::bgr_pixel>& image,
                                                  const dlib::rectangle& box) const
{
    return impl->predictor(image, box);
}
