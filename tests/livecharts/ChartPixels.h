#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

// Looking at what the live charts and the Live page paint: the charts' exact colours and
// counting pixels in a part of a picture.
namespace chart_pixels {

inline const QRgb BarGreen = qRgb(0, 255, 0);
inline const QRgb BarRed = qRgb(255, 0, 0);
inline const QRgb BarGrey = qRgb(25, 25, 25);
inline const QRgb Yellow = qRgb(255, 255, 0);
inline const QRgb Blue = qRgb(0, 0, 255);
inline const QRgb White = qRgb(255, 255, 255);

inline int countPixels(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y));
    }
    return count;
}

inline int countPixels(const QImage& image, const QRect& rect, QRgb colour)
{
    return countPixels(image, rect, [colour](QRgb pixel) { return pixel == colour; });
}

} // namespace chart_pixels
