#pragma once

#include <dlib/array2d.h>
#include <dlib/geometry/rectangle.h>
#include <dlib/image_processing/full_object_detection.h>
#include <dlib/pixel.h>

#include <vector>

// What the detection libraries offer the tracker: dlib's HOG frontal face detector and its
// shape predictor, compiled into a shared library per processor variant (see
// DetectionVariant). Only these abstract classes and plain dlib values cross from a library to
// the program; every template behind them is instantiated inside the library.
namespace DetectionKernels {

// Raised whenever the classes below change: a library built for another version is not used.
constexpr int InterfaceVersion = 1;

// The exported function of every detection library, which returns its Library.
constexpr const char* EntryPoint = "palvento_detection_kernels";

// dlib's HOG frontal face detector with its built-in model.
class FaceFinder
{
public:
    virtual ~FaceFinder() = default;
    // The face boxes found in image (adjust threshold 0), in the detector's order.
    virtual std::vector<dlib::rectangle> detect(const dlib::array2d<dlib::bgr_pixel>& image) = 0;
};

// dlib's shape predictor, loaded from a landmark model file.
class LandmarkFitter
{
public:
    virtual ~LandmarkFitter() = default;
    // Loads the model at path (a local file name); false when the file cannot be opened or
    // does not hold a serialised shape predictor. Never throws.
    virtual bool load(const char* path) = 0;
    // The landmarks of the face within box.
    virtual dlib::full_object_detection fit(const dlib::array2d<dlib::bgr_pixel>& image,
                                            const dlib::rectangle& box) const = 0;
};

// A library's makers. The objects they return are deleted through their virtual destructors,
// so they are made and freed by the same library.
struct Library
{
    int interfaceVersion;
    FaceFinder* (*createFaceFinder)();
    LandmarkFitter* (*createLandmarkFitter)();
};

using Entry = const Library* (*)();

} // namespace DetectionKernels
