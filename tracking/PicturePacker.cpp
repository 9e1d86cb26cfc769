/*
 * Checks the mapped planes of a picture against the packed layout of its pixel format, then either
 * hands out the mapped memory itself or copies it. Planes that fit the layout but carry padding or
 * gaps are copied row by row; planes that do not fit it are at most joined whole. Both copies go
 * into the same buffer, so each one overwrites the last.
 */
#include "tracking/PicturePacker.h"

#include <QDebug>
#include <QVideoFrame>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// The picture memory as the conversion reads it: one packed run of rows per plane.
struct PlaneRows
{
    int rowBytes = 0;
    int rows = 0;
};

// Packed layout of the formats the conversion reads (no planes for the others). A plain value,
// so that looking it up costs no allocation per picture.
struct PackedLayout
{
    int planes = 0;
    std::array<PlaneRows, 2> plane{};
};

PackedLayout packedLayout(QVideoFrameFormat::PixelFormat format, int width, int height)
{
    switch (format) {
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRX8888:
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return {1, {{{width * 4, height}, {}}}};
    case QVideoFrameFormat::Format_UYVY:
    case QVideoFrameFormat::Format_YUYV:
        return {1, {{{width * 2, height}, {}}}};
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
        // The second plane gets what height * 3 / 2 leaves after the first, rounded down: a height
        // of 5 gives 7 - 5 = 2 rows.
        return {2, {{{width, height}, {width, height * 3 / 2 - height}}}};
    default:
        return {};
    }
}

} // namespace

unsigned char* PicturePacker::reserve(qsizetype needed, int planeCount)
{
    if (bufferSize < needed) {
        qDebug() << "non continous frame mapped. plane count = " << planeCount;
        buffer.reset();
        buffer.reset(new unsigned char[std::size_t(needed)]);
        bufferSize = needed;
    }
    return buffer.get();
}

PicturePacker::Packed PicturePacker::joinPlanesIfApart(const Plane* planes, int planeCount, Packed asMapped,
                                                       qsizetype total)
{
    for (int p = 1; p < planeCount; ++p) {
        // One plane out of line is enough to copy them all. Whole planes are copied, row padding
        // included, since no row length is known to fit here.
        if (planes[p].bits != planes[p - 1].bits + planes[p - 1].mappedBytes) {
            unsigned char* out = reserve(total, planeCount);
            for (int q = 0; q < planeCount; ++q) {
                std::memcpy(out, planes[q].bits, std::size_t(planes[q].mappedBytes));
                out += planes[q].mappedBytes;
            }
            return {buffer.get(), asMapped.size, true};
        }
    }
    return asMapped;
}

PicturePacker::Packed PicturePacker::pack(QVideoFrameFormat::PixelFormat format, int width, int height,
                                          const Plane* planes, int planeCount)
{
    planeCount = std::clamp(planeCount, 0, MaxPlanes);
    if (planeCount == 0)
        return {};
    qsizetype total = 0;
    for (int p = 0; p < planeCount; ++p)
        total += planes[p].mappedBytes;
    // Packed::size is an int, so a larger total is capped instead of wrapping to a negative size.
    const Packed asMapped{const_cast<unsigned char*>(planes[0].bits),
                          int(std::min<qsizetype>(total, std::numeric_limits<int>::max())), false};

    const PackedLayout layout = packedLayout(format, width, height);
    bool readable = layout.planes > 0 && layout.planes == planeCount;
    bool inPlace = true;
    qsizetype packedSize = 0;
    for (int p = 0; readable && p < planeCount; ++p) {
        const PlaneRows& l = layout.plane[std::size_t(p)];
        const qsizetype stride = planes[p].bytesPerLine;
        // The last row needs no padding behind it: rows of 640 bytes at a stride of 704 need 704 *
        // 479 + 640 = 337856 bytes for 480 rows.
        if (l.rows <= 0 || stride < l.rowBytes || planes[p].mappedBytes < stride * (l.rows - 1) + l.rowBytes)
            readable = false;
        else if (stride != l.rowBytes || planes[p].bits != planes[0].bits + packedSize)
            inPlace = false;
        packedSize += qsizetype(l.rowBytes) * l.rows;
    }
    if (!readable)
        return joinPlanesIfApart(planes, planeCount, asMapped, total);
    if (inPlace)
        return asMapped;

    unsigned char* out = reserve(packedSize, planeCount);
    for (int p = 0; p < planeCount; ++p) {
        const PlaneRows& l = layout.plane[std::size_t(p)];
        const unsigned char* in = planes[p].bits;
        // The source advances by its stride and the target by rowBytes, which drops the padding.
        for (int r = 0; r < l.rows; ++r) {
            std::memcpy(out, in + qsizetype(r) * planes[p].bytesPerLine, std::size_t(l.rowBytes));
            out += l.rowBytes;
        }
    }
    return {buffer.get(), int(packedSize), true};
}

PicturePacker::Packed PicturePacker::pack(const QVideoFrame& mapped)
{
    std::array<Plane, MaxPlanes> planes{};
    // Limits the loop to the size of the planes array.
    const int count = std::min(mapped.planeCount(), MaxPlanes);
    for (int p = 0; p < count; ++p)
        planes[std::size_t(p)] = {mapped.bits(p), mapped.bytesPerLine(p), mapped.mappedBytes(p)};
    return pack(mapped.pixelFormat(), mapped.width(), mapped.height(), planes.data(), count);
}
