#pragma once

#include "app/imagedecoder/ImageDecoderBounds.h"

#include <QByteArray>
#include <QImage>

// Decodes the images that the branding names, which come from the network, as raster images
// only and each at a small, known cost. It runs in the image decoder program
// (palvento-image-decoder), a short-lived process of its own for each image, never in the
// application: the application bounds that process's processor time, memory and duration, so
// what these checks do not foresee costs a failed decode and no more.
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
// - a picture larger than ImageDecoderBounds::kMaximumSide pixels on either side is refused (a
//   BMP stored top-down counts by its height's size);
// - a PNG is handed over rebuilt from the chunks that make the picture (header, palette,
//   transparency, image data, end): text chunks are inflated and kept by Qt's reader (8 MB of
//   text each), so they go, and with them colour-profile, gamma and every other ancillary
//   chunk. Its image data must inflate to exactly what the header's picture needs: more is
//   inflated to the end by the reader, up to a thousand times the file's size. A PNG inside an
//   ICO is taken out and handled the same way; an ICO that lists no picture is refused;
// - a JPEG may have one frame, at most kMaximumJpegScans scans and at most
//   kMaximumJpegMarkerSegments application and comment segments: the reader decodes every scan
//   over the whole picture, and keeps some segments in a list that it walks for each new one,
//   and tens of thousands of either fit in a megabyte;
// - a GIF's logical screen and its first picture (the one Qt reads) must lie inside the size
//   bound: the reader draws the picture into an image of the screen's size. Its blocks are read
//   as the reader reads them (a graphic control or application extension whose first block has
//   not its fixed length is refused), and the picture's compressed data may make no more pixels
//   than the picture has: one code can stand for thousands of pixels, and the reader unpacks
//   them all.
//
// With these checks no image seen so far costs much more than its pixels take: decode() needs
// about 10 MiB beyond its input while it runs, and well under a second of a processor, for the
// dearest images within the bounds; the hostile ones are refused or stripped in a few
// milliseconds.
//
// Safe to call from any thread.
class BrandingImageDecoder
{
public:
    // An encoder's progressive JPEG has about ten scans.
    static constexpr int kMaximumJpegScans = 50;
    // Encoders write a few application segments (JFIF, Exif, XMP) and comments; an ICC colour
    // profile takes at most a few dozen, even in a file of a megabyte.
    static constexpr int kMaximumJpegMarkerSegments = 256;

    // bytes as a picture within the bounds above, or a null image.
    static QImage decode(const QByteArray& bytes);
};
