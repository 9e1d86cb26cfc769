#pragma once

#include <dlib/array2d.h>
#include <dlib/geometry/rectangle.h>
#include <dlib/pixel.h>

#include <chrono>
#include <memory>
#include <vector>

namespace DetectionKernels {
class FaceFinder;
}

// dlib's HOG frontal face detector, built from dlib's built-in frontal face model. The detector
// itself runs in the detection library of the processor's variant (DetectionVariant); without
// one it finds no faces.
class FaceDetector
{
public:
    // The capture time after which the face thread runs the detector again; the frames in
    // between carry the last faces found.
    static constexpr std::chrono::nanoseconds DetectionInterval{220'000'000};

    FaceDetector();
    ~FaceDetector();
    FaceDetector(const FaceDetector&) = delete;
    FaceDetector& operator=(const FaceDetector&) = delete;

    // The face boxes found in image (adjust threshold 0), in the detector's order.
    std::vector<dlib::rectangle> detect(const dlib::array2d<dlib::bgr_pixel>& image);

    // Puts the face to follow first: with faceselectMode 1 the face whose centre is nearest the
    // centre of a columns x rows image, with any other mode the largest face. Faces with equal
    // keys have no defined order.
    static void orderFaces(std::vector<dlib::rectangle>& faces, int faceselectMode, long columns, long rows);

    // Where the landmarks of face are searched: its box widened by a tenth of its width and
    // height (rounded towards zero) on every side, kept within a columns x rows image.
    static dlib::rectangle landmarkSearchBox(const dlib::rectangle& face, long columns, long rows);

private:
    std::unique_ptr<DetectionKernels::FaceFinder> finder; // null without a detection library
};
