#pragma once

#include <QVideoFrameFormat>
#include <QtGlobal>

#include <memory>

class QVideoFrame;

// Turns the mapped memory of a camera picture into the one packed block the pixel conversion
// reads: rows back to back, planes back to back (EyeTrackerFrame::convertToBGR).
//
// The usual case, planes of packed rows lying back to back, is used in place without a copy.
// Planes whose rows carry padding, that lie apart from each other or with a gap between them
// are copied row by row into a buffer of the packer's own, so the conversion never reads a
// shifted picture. A picture whose layout is not one the conversion knows, or whose mapped
// planes are too small for its rows, is passed on as mapped (planes joined when they lie
// apart): the conversion refuses it by format or size, and nothing reads beyond the mapped
// bytes.
//
// The buffer only grows; one packer serves one thread.
class PicturePacker
{
public:
    // One mapped plane.
    struct Plane
    {
        const unsigned char* bits = nullptr;
        qsizetype bytesPerLine = 0;
        qsizetype mappedBytes = 0;
    };

    // The block to convert: data and its size in bytes. data points into the picture or into
    // the packer's buffer, valid until the next call or until the picture is unmapped.
    struct Packed
    {
        unsigned char* data = nullptr;
        int size = 0;
        bool copied = false; // packed into the buffer
    };

    static constexpr int MaxPlanes = 4;

    // planes holds planeCount (at most MaxPlanes) mapped planes of a width x height picture.
    Packed pack(QVideoFrameFormat::PixelFormat format, int width, int height, const Plane* planes, int planeCount);
    // The same for a video frame that is mapped.
    Packed pack(const QVideoFrame& mapped);

private:
    // Room for needed bytes; writes the debug line of a non-contiguous picture when it grows.
    unsigned char* reserve(qsizetype needed, int planeCount);
    Packed joinPlanesIfApart(const Plane* planes, int planeCount, Packed asMapped, qsizetype total);

    std::unique_ptr<unsigned char[]> buffer;
    qsizetype bufferSize = 0;
};
