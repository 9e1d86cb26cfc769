/*
 * Turns an image into face boxes through a finder that the detection library creates once, in the
 * constructor. The boxes can then be sorted so that the face to follow comes first, and a box can
 * be widened into the area searched for landmarks. Those two steps are static and use no detector
 * state; they share the helpers below, which treat right and bottom as the last pixel inside a
 * box.
 */
#include "tracking/FaceDetector.h"

#include "tracking/DetectionVariant.h"

#include <algorithm>
#include <cmath>

FaceDetector::FaceDetector()
{
    if (const DetectionKernels::Library* library = DetectionVariant::library())
        finder.reset(library->createFaceFinder());
}

// Defaulted here and not in the header, which only forward-declares FaceFinder: unique_ptr needs
// the complete type to delete it.
FaceDetector::~FaceDetector() = default;

std::vector<dlib::rectangle> FaceDetector::detect(const dlib::array2d<dlib::bgr_pixel>& image)
{
    if (!finder)
        return {};
    return finder->detect(image);
}

namespace {

// Box arithmetic as the face ordering and the landmark search box have always used it: inclusive
// edges, an empty box has width and height 0, the centre is the left/top edge plus half the
// extent (integer division).
long long boxWidth(const dlib::rectangle& r)
{
    return r.right() < r.left() ? 0 : r.right() - r.left() + 1;
}

long long boxHeight(const dlib::rectangle& r)
{
    return r.bottom() < r.top() ? 0 : r.bottom() - r.top() + 1;
}

unsigned long long boxArea(const dlib::rectangle& r)
{
    return static_cast<unsigned long long>(boxWidth(r)) * static_cast<unsigned long long>(boxHeight(r));
}

double distanceToCentre(const dlib::rectangle& r, long long centreX, long long centreY)
{
    const long long x = r.left() + boxWidth(r) / 2;
    const long long y = r.top() + boxHeight(r) / 2;
    const double dx = double(x - centreX);
    const double dy = double(y - centreY);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void FaceDetector::orderFaces(std::vector<dlib::rectangle>& faces, int faceselectMode, long columns, long rows)
{
    if (faceselectMode == 1) {
        const long long centreX = columns / 2;
        const long long centreY = rows / 2;
        std::sort(faces.begin(), faces.end(), [&](const dlib::rectangle& a, const dlib::rectangle& b) {
            return distanceToCentre(a, centreX, centreY) < distanceToCentre(b, centreX, centreY);
        });
    } else {
        std::sort(faces.begin(), faces.end(),
                  [](const dlib::rectangle& a, const dlib::rectangle& b) { return boxArea(a) > boxArea(b); });
    }
}

dlib::rectangle FaceDetector::landmarkSearchBox(const dlib::rectangle& face, long columns, long rows)
{
    // A face from 100 to 199 is 100 wide, so dx is 10 and the box runs from 90 to 209; with 200
    // columns the right edge stops at 199, the last column.
    const long long dx = static_cast<long long>(0.1 * double(boxWidth(face)));
    const long long dy = static_cast<long long>(0.1 * double(boxHeight(face)));
    const long long left = std::max(0LL, face.left() - dx);
    const long long top = std::max(0LL, face.top() - dy);
    const long long right = std::min<long long>(face.right() + dx, columns - 1);
    const long long bottom = std::min<long long>(face.bottom() + dy, rows - 1);
    return dlib::rectangle(long(left), long(top), long(right), long(bottom));
}
