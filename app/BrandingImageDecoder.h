#pragma once

#include <QByteArray>
#include <QImage>

// Decodes the images that the branding names, which come from the network, as raster images
// only and each at a small, known cost.
//
// Only PNG, JPEG, GIF, BMP and ICO are read (and WebP where this Qt has a reader for it). The
// format is recognised from the image's first bytes and given to Qt's reader, which is told not
// to guess: Qt's SVG reader never sees these bytes (an SVG's <image> element makes it read
// whatever local file it names, and a named pipe blocks it for good).
//
// A bound on the picture's size is not a bound on what decoding it costs: a file of a few
// hundred kilobytes can make Qt's readers work for many seconds or hold gigabytes. So the
// structure of each image is checked, cheaply, before a reader sees it, and what no picture
// needs is refused or left out:
// - a picture larger than kMaximumSide pixels on either side is refused;
// - a PNG is handed over rebuilt from the chunks that make the picture (header, palette,
//   transparency, image data, end): text chunks are inflated and kept by Qt's reader (8 MB of
//   text each), so they go, and with them colour-profile, gamma and every other ancillary
//   chunk. Its image data must inflate to exactly what the header's picture needs: more is
//   inflated to the end by the reader, up to a thousand times the file's size. A PNG inside an
//   ICO is taken out and handled the same way;
// - a JPEG may have one frame and at most kMaximumJpegScans scans: the reader decodes every
//   scan over the whole picture, and tens of thousands of empty scans fit in a megabyte;
// - the first picture of a GIF (the one Qt reads) must lie inside the size bound and its
//   compressed data may make no more pixels than the picture has: one code can stand for
//   thousands of pixels, and the reader unpacks them all.
//
// So no image costs much more than its pixels take: decode() needs about 10 MiB beyond its
// input while it runs, and under 100 ms of a processor, for the dearest image within the bounds
// (1024 x 1024 pixels of 16-bit channels, which it returns as an 8 MiB image); the hostile ones
// are refused or stripped in a few milliseconds.
//
// Safe to call from any thread.
class BrandingImageDecoder
{
public:
    // No branded image is shown larger than a few hundred pixels (icons of 14 to 20 pixels, a
    // logo scaled into a dialog 520 pixels wide): a longer side has no use. The bound is per
    // side, so an image is never a strip thousands of pixels long either.
    static constexpr int kMaximumSide = 1024;
    // An encoder's progressive JPEG has about ten scans.
    static constexpr int kMaximumJpegScans = 50;

    // bytes as a picture within the bounds above, or a null image.
    static QImage decode(const QByteArray& bytes);
};
