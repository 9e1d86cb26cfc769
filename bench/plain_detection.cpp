// palvento-plain-detection: the tracker's detection algorithm as one plain loop on one thread,
// the point of comparison for the pipeline's speed. Per frame: decode, mirror into dlib's image,
// face detection when more than the tracker's detection interval of video time has passed
// since the last run, the landmark fit on the followed face every frame, and the eyes' mean
// aspect ratio. No queues, no blink state machine, no event log.
//
// It uses the tracker's own detector classes, search box and eye measure, so it runs the
// detection code the application runs, and prints frames per CPU-second as palvento-replay does.
//
//   palvento-plain-detection [--realtime] VIDEO
//
// --realtime  handles each frame at its time stamp, as it would arrive from a camera, and adds
//             the CPU share of one core over the run

#include "ReplayVideo.h"
#include "app/Util.h"
#include "platform/ProcessCpuClock.h"
#include "platform/ThreadCpuClock.h"
#include "tracking/EyeTrackerFrame.h"
#include "tracking/FaceDetector.h"
#include "tracking/LandmarkDetector.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <dlib/image_processing/full_object_detection.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace std::chrono;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Runs the detection algorithm on a video in one plain single-threaded loop.");
    parser.addHelpOption();
    QCommandLineOption realtimeOption("realtime", "Handle each frame at its time stamp, as a camera delivers it.");
    parser.addOption(realtimeOption);
    parser.addPositionalArgument("video", "The video file to run.");
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const bool realtime = parser.isSet(realtimeOption);

    const QString videoPath = parser.positionalArguments().constFirst();
    ReplayVideo video;
    if (!video.open(videoPath)) {
        std::fprintf(stderr, "palvento-plain-detection: cannot open the video %s\n", qPrintable(videoPath));
        return 1;
    }

    FaceDetector detector;
    LandmarkDetector landmarks;
    const QString modelPath = Util::diskResourcesPath() + "/model/main.dat";
    if (!landmarks.load(modelPath)) {
        std::fprintf(stderr, "palvento-plain-detection: cannot load the landmark model %s\n", qPrintable(modelPath));
        return 1;
    }

    // Timing starts after the start-up (model, detector), as the replay's does.
    const std::int64_t cpuBefore = ProcessCpuClock::nowNs();
    const auto start = steady_clock::now();

    EyeTrackerFrame frame;
    std::vector<dlib::rectangle> faces;
    long long frames = 0;
    long long framesWithFace = 0;
    long long detections = 0;
    double sumOfRatios = 0;
    double lastDetectionMs = 0;
    std::int64_t decodeNs = 0;
    double positionMs = 0;
    for (;;) {
        const std::int64_t decodeBefore = ThreadCpuClock::nowNs();
        if (!video.read(frame.image, positionMs))
            break;
        decodeNs += ThreadCpuClock::nowNs() - decodeBefore;
        if (realtime)
            std::this_thread::sleep_until(start + duration_cast<nanoseconds>(duration<double, std::milli>(positionMs)));

        frame.mirrorIntoDetectionImage();
        if (frames == 0 || duration<double, std::milli>(positionMs - lastDetectionMs) > FaceDetector::DetectionInterval) {
            faces = detector.detect(frame.dlibImage);
            FaceDetector::orderFaces(faces, 0, frame.image.cols, frame.image.rows);
            lastDetectionMs = positionMs;
            ++detections;
        }
        ++frames;
        if (faces.empty())
            continue;
        const dlib::full_object_detection detection = landmarks.fit(
            frame.dlibImage, FaceDetector::landmarkSearchBox(faces.front(), frame.image.cols, frame.image.rows));
        frame.assignEyes(detection);
        sumOfRatios += frame.meanEyeAspectRatio();
        ++framesWithFace;
    }

    const double cpu = double(ProcessCpuClock::nowNs() - cpuBefore) / 1e9;
    const double wall = duration<double>(steady_clock::now() - start).count();
    std::printf("frames: %lld\n", frames);
    std::printf("frames with a face: %lld\n", framesWithFace);
    std::printf("detector runs: %lld\n", detections);
    std::printf("mean eye aspect ratio: %.4f\n", framesWithFace > 0 ? sumOfRatios / double(framesWithFace) : 0.0);
    std::printf("wall time: %.3f s\n", wall);
    std::printf("CPU time: %.3f s\n", cpu);
    std::printf("frames per CPU-second: %.1f\n", cpu > 0 ? double(frames) / cpu : 0.0);
    if (realtime && wall > 0) {
        std::printf("CPU share of one core: %.1f %%\n", 100.0 * cpu / wall);
        std::printf("CPU share of one core without decoding: %.1f %%\n", 100.0 * (cpu - double(decodeNs) / 1e9) / wall);
    }
    return 0;
}
