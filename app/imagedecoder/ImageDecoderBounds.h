#pragma once

#include <QtGlobal>

// The bounds that the image decoder program keeps and that the application, which starts it and
// reads back what it writes, relies on: what the program takes in, and the largest picture it
// writes. The application needs nothing else of the decoder's.
class ImageDecoderBounds
{
public:
    // No branded image is shown larger than a few hundred pixels (icons of 14 to 20 pixels, a
    // logo scaled into a dialog 520 pixels wide): a longer side has no use. The bound is per
    // side, so an image is never a strip thousands of pixels long either.
    static constexpr int kMaximumSide = 1024;

    // The update service's whole answer, which carries the branding's data URLs, is at most
    // this long; a downloaded image is at most 1 MiB.
    static constexpr qint64 kMaximumInputBytes = 4 * 1024 * 1024;
};
