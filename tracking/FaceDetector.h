#pragma once

#include <dlib/array2d.h>
#include <dlib/geometry/rectangle.h>
#include <dlib/pixel.h>

#include <memory>
#include <vector>

// dlib's HOG frontal face detector, built from dlib's built-in frontal face model. The detector
// itself runs in the detection library of the processor's variant (DetectionVariant); without
// one it finds no faces.
class FaceDetector
{
public:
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
