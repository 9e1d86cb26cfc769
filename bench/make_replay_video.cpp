// palvento-make-replay-video: makes the test video for palvento-replay from a video with a face
// (for example Megamind.avi of Debian's opencv-doc): cropped to the target aspect ratio, scaled
// to the target size, resampled in time to the target frame rate (each output frame shows the
// source frame of its instant) and played forwards and backwards until it lasts the asked
// duration, so it has no cut.
//
//   palvento-make-replay-video SOURCE OUTPUT [--size 640x480] [--fps 30] [--seconds 60]
//                              [--codec MJPG]
//
// The codec is a four-character code that OpenCV's video writer knows (MJPG, mp4v, XVID); MJPEG is
// what many webcams deliver and decodes on the calling thread alone.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes a replay test video from a video with a face.");
    parser.addHelpOption();
    QCommandLineOption sizeOption("size", "Output size WxH.", "size", "640x480");
    QCommandLineOption fpsOption("fps", "Output frame rate.", "fps", "30");
    QCommandLineOption secondsOption("seconds", "Output duration in seconds.", "seconds", "60");
    QCommandLineOption codecOption("codec", "Four-character codec code.", "codec", "MJPG");
    parser.addOptions({sizeOption, fpsOption, secondsOption, codecOption});
    parser.addPositionalArgument("source", "Video with a face.");
    parser.addPositionalArgument("output", "Video file to write.");
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const auto size = QRegularExpression("^(\\d+)x(\\d+)$").match(parser.value(sizeOption));
    const double fps = parser.value(fpsOption).toDouble();
    const double seconds = parser.value(secondsOption).toDouble();
    const QByteArray codec = parser.value(codecOption).toLatin1();
    if (args.size() != 2 || !size.hasMatch() || !(fps > 0) || !(seconds > 0) || codec.size() != 4)
        parser.showHelp(2);
    const int width = size.captured(1).toInt();
    const int height = size.captured(2).toInt();

    cv::VideoCapture source(args.at(0).toStdString());
    if (!source.isOpened()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args.at(0)));
        return 1;
    }
    double sourceFps = source.get(cv::CAP_PROP_FPS);
    if (!(sourceFps > 0))
        sourceFps = fps;

    // The source frames, cropped to the output's aspect ratio around the centre and scaled.
    std::vector<cv::Mat> frames;
    cv::Mat frame;
    while (source.read(frame) && !frame.empty()) {
        const double aspect = double(width) / double(height);
        cv::Rect crop(0, 0, frame.cols, frame.rows);
        if (double(frame.cols) / frame.rows > aspect) {
            crop.width = int(std::lround(frame.rows * aspect));
            crop.x = (frame.cols - crop.width) / 2;
        } else {
            crop.height = int(std::lround(frame.cols / aspect));
            crop.y = (frame.rows - crop.height) / 2;
        }
        cv::Mat scaled;
        cv::resize(frame(crop), scaled, cv::Size(width, height), 0, 0, cv::INTER_AREA);
        frames.push_back(scaled);
    }
    if (frames.empty()) {
        std::fprintf(stderr, "no frames in %s\n", qPrintable(args.at(0)));
        return 1;
    }

    cv::VideoWriter writer(args.at(1).toStdString(), cv::VideoWriter::fourcc(codec[0], codec[1], codec[2], codec[3]),
                           fps, cv::Size(width, height));
    if (!writer.isOpened()) {
        std::fprintf(stderr, "cannot write %s with codec %s\n", qPrintable(args.at(1)), codec.constData());
        return 1;
    }
    const long long count = std::llround(seconds * fps);
    const long long period = frames.size() > 1 ? 2 * (static_cast<long long>(frames.size()) - 1) : 1;
    for (long long i = 0; i < count; ++i) {
        // Source frame of this instant, walking forwards and backwards through the source.
        const long long k = (long long)std::floor(double(i) / fps * sourceFps) % period;
        const long long index = k < static_cast<long long>(frames.size()) ? k : period - k;
        writer.write(frames[std::size_t(index)]);
    }
    std::printf("%s: %lld frames, %dx%d, %.3f fps\n", qPrintable(args.at(1)), count, width, height, fps);
    return 0;
}
