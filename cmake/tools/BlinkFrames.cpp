// Build-time helper: draws the frames of the blink alert's animated eye.
// Usage: palvento-blinkframes <output folder>
//
// Writes frame0000.png .. frame0023.png, 460 x 360 with alpha. Frames 0 to 11 are one blink
// (the lids close and open again); frames 12 to 23 show the open eye. The application tints
// every frame with one colour and keeps only its alpha, so the drawing is told by alpha alone:
// solid outlines and lashes, a translucent eyeball, a denser iris with a see-through pupil and a
// solid highlight.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 360;
constexpr int kFrames = 24;
// How far the lids are open in the frames of the blink; the rest stay open.
constexpr std::array<double, 12> kBlink = { 1.0, 0.82, 0.52, 0.22, 0.04, 0.0, 0.08, 0.28, 0.52, 0.74, 0.9, 1.0 };

const QPointF kLeftCorner(50, 180);
const QPointF kRightCorner(410, 180);

// The control points of the two lids for an openness of 0 (shut) to 1 (open). Shut, both lids
// lie on one curve that sags below the corners.
QPointF upperControl(double openness)
{
    return QPointF(230, 240 - 250 * openness);
}

QPointF lowerControl(double openness)
{
    return QPointF(230, 240 + 90 * openness);
}

QPointF quadPoint(const QPointF& p0, const QPointF& c, const QPointF& p2, double t)
{
    const double u = 1 - t;
    return u * u * p0 + 2 * u * t * c + t * t * p2;
}

QPointF quadTangent(const QPointF& p0, const QPointF& c, const QPointF& p2, double t)
{
    return 2 * (1 - t) * (c - p0) + 2 * t * (p2 - c);
}

QColor withAlpha(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

QImage drawEye(double openness)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF upper = upperControl(openness);
    const QPointF lower = lowerControl(openness);

    QPainterPath eye(kLeftCorner);
    eye.quadTo(upper, kRightCorner);
    eye.quadTo(lower, kLeftCorner);
    eye.closeSubpath();

    // Eyeball, iris, pupil and highlight, all inside the lids.
    p.save();
    p.setClipPath(eye);
    p.fillPath(eye, withAlpha(70));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(215));
    p.drawEllipse(QPointF(230, 182), 72, 72);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setBrush(withAlpha(45));
    p.drawEllipse(QPointF(230, 182), 31, 31);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(withAlpha(255));
    p.drawEllipse(QPointF(252, 158), 13, 13);
    p.restore();

    // Lids.
    QPen lidPen(withAlpha(255), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(lidPen);
    p.setBrush(Qt::NoBrush);
    QPainterPath upperLid(kLeftCorner);
    upperLid.quadTo(upper, kRightCorner);
    p.drawPath(upperLid);
    QPainterPath lowerLid(kLeftCorner);
    lowerLid.quadTo(lower, kRightCorner);
    lidPen.setWidthF(7);
    p.setPen(lidPen);
    p.drawPath(lowerLid);

    // Lashes stand out from the upper lid, square to it, on the side away from the eye.
    lidPen.setWidthF(8);
    p.setPen(lidPen);
    for (double t : { 0.2, 0.32, 0.44, 0.56, 0.68, 0.8 }) {
        const QPointF base = quadPoint(kLeftCorner, upper, kRightCorner, t);
        const QPointF tangent = quadTangent(kLeftCorner, upper, kRightCorner, t);
        const double length = std::hypot(tangent.x(), tangent.y());
        const QPointF outward(tangent.y() / length, -tangent.x() / length);
        const double lash = 26 + 10 * std::sin(t * 3.14159265);
        p.drawLine(base + outward * 6, base + outward * lash);
    }
    p.end();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: palvento-blinkframes <output folder>\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (int i = 0; i < kFrames; ++i) {
        const double openness = i < int(kBlink.size()) ? kBlink[i] : 1.0;
        const QString path = folder.filePath(QStringLiteral("frame%1.png").arg(i, 4, 10, QLatin1Char('0')));
        if (!drawEye(openness).convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
