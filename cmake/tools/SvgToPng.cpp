// Build-time helper: renders an SVG drawing into a PNG of the given size, square ("64") or
// not ("24x15").
// Usage: palvento-svgtopng <input.svg> <output.png> <size | width>x<height>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Text in a drawing needs the fonts, and so a GUI application; the build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList dimensions = args.size() == 4 ? args.at(3).split(QLatin1Char('x')) : QStringList();
    bool widthOk = false;
    bool heightOk = false;
    const int width = dimensions.isEmpty() ? 0 : dimensions.first().toInt(&widthOk);
    const int height = dimensions.isEmpty() ? 0 : dimensions.last().toInt(&heightOk);
    if (dimensions.size() > 2 || !widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: palvento-svgtopng <input.svg> <output.png> <size | width>x<height>\n");
        return 2;
    }

    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read SVG drawing %s\n", qPrintable(args.at(1)));
        return 1;
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();

    if (!image.convertToFormat(QImage::Format_ARGB32).save(args.at(2), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
