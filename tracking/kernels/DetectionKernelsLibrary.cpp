// The detection library: dlib's face detector and shape predictor behind the tracker's
// DetectionKernels interface. This file is compiled once for every processor variant, each
// time into a shared library of its own with hidden symbols bound inside it, so the
// instantiations of one variant never stand in for those of another.

#include "tracking/DetectionKernels.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_processing/shape_predictor.h>

#include <fstream>

namespace {

// Unpacking dlib's built-in model takes a few hundred milliseconds; it is unpacked once per
// process and every detector starts as a copy of that one, which is the same detector.
const dlib::frontal_face_detector& builtInDetector()
{
    static const dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    return detector;
}

class HogFaceFinder final : public DetectionKernels::FaceFinder
{
public:
    std::vector<dlib::rectangle> detect(const dlib::array2d<dlib::bgr_pixel>& image) override
    {
        return detector(image, 0.0);
    }

private:
    dlib::frontal_face_detector detector = builtInDetector();
};

class ShapeLandmarkFitter final : public DetectionKernels::LandmarkFitter
{
public:
    bool load(const char* path) override
    {
        try {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                return false;
            dlib::shape_predictor loaded;
            dlib::deserialize(loaded, in);
            predictor = std::move(loaded);
        } catch (...) {
            // Not a serialised shape predictor (dlib throws serialization_error), a read error
            // or too little memory: the model is simply not there.
            return false;
        }
        return true;
    }

    dlib::full_object_detection fit(const dlib::array2d<dlib::bgr_pixel>& image,
                                    const dlib::rectangle& box) const override
    {
        return predictor(image, box);
    }

private:
    dlib::shape_predictor predictor;
};

DetectionKernels::FaceFinder* createFaceFinder()
{
    return new HogFaceFinder;
}

DetectionKernels::LandmarkFitter* createLandmarkFitter()
{
    return new ShapeLandmarkFitter;
}

const DetectionKernels::Library library{DetectionKernels::InterfaceVersion, &createFaceFinder, &createLandmarkFitter};

} // namespace

// The one symbol the library exports (its name is DetectionKernels::EntryPoint).
extern "C" __attribute__((visibility("default"))) const DetectionKernels::Library* palvento_detection_kernels()
{
    return &library;
}
