// palvento-replay: runs a recorded video through the blink detection pipeline, frame by frame,
// as camera pictures go through it (same intake, face and blink threads, same event log): each
// picture is handed in as NV12, the format the recorded-video camera delivers, with its capture
// time taken from its time stamp in the video.
//
// By default the video floods the pipeline: every frame is processed, and when the ring has no
// free frame the tool waits for one instead of dropping the picture. With --realtime the frames
// are handed in at their time stamps, as a camera delivers them: a picture that finds the ring
// full is dropped as a camera's would be, and the summary adds the CPU share of one core over
// the run, the load a user feels.
//
// Prints one line per blink (when the eyes closed, in seconds from the start of the video, and
// the duration in ms), then a summary with the processor time per pipeline stage.
//
//   palvento-replay [--sensitivity S] [--csv] [--data DIR] [--realtime] VIDEO
//
// --sensitivity S  the blink detection sensitivity setting (-1 .. 1), for this run only
// --csv            standard output holds exactly one "<seconds>,<milliseconds>" line per blink;
//                  the summary goes to standard error
// --data DIR       keeps the run's events: DIR is the data home, as XDG_DATA_HOME is the
//                  application's, so the week files go to DIR/Palvento/db
// --realtime       hands the frames in at the video's own pace instead of as fast as possible
//
// Nothing of the user's is read or changed: the run uses the default settings (with the
// sensitivity given) from a settings store of its own, and writes its events (week files,
// request log) into a temporary folder removed at exit unless --data names one. Replayed events
// carry today's clock times and would otherwise mix with the user's own history, and a replay
// while the application runs would put two writers on one week file.

#include "ReplayVideo.h"
#include "app/Util.h"
#include "config/GlobalConfig.h"
#include "platform/ProcessCpuClock.h"
#include "tracking/CameraList.h"
#include "tracking/CameraPicture.h"
#include "tracking/EyeTracker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>


#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace std::chrono;

namespace {

double seconds(std::int64_t ns)
{
    return double(ns) / 1e9;
}

struct Summary
{
    std::int64_t frames = 0;
    std::int64_t overRateLimit = 0;
    std::int64_t ringFull = 0; // real time only: the picture found no free frame, as a camera's may
    std::int64_t rejected = 0;
    int blinks = 0;
    int sessions = 0;
};

// Writes the summary and the per-stage breakdown.
void printSummary(std::FILE* out, const Summary& summary, const PipelineStats::Snapshot& stats,
                  double confidence, std::int64_t wallNs, std::int64_t cpuNs, std::int64_t decodeNs,
                  std::int64_t mainThreadNs, std::int64_t startupCpuNs, bool realtime)
{
    const double perFrame = summary.frames > 0 ? 1.0 / double(summary.frames) : 0.0;
    std::fprintf(out, "frames: %lld\n", (long long)summary.frames);
    if (summary.overRateLimit > 0)
        std::fprintf(out, "frames dropped by the frame-rate limit: %lld\n", (long long)summary.overRateLimit);
    if (summary.ringFull > 0)
        std::fprintf(out, "frames dropped, no free frame in the ring: %lld\n", (long long)summary.ringFull);
    if (summary.rejected > 0)
        std::fprintf(out, "frames rejected: %lld\n", (long long)summary.rejected);
    if (stats.framesFailed > 0)
        std::fprintf(out, "frames lost to an error in the analysis: %lld\n", (long long)stats.framesFailed);
    std::fprintf(out, "frames with a face: %lld\n", (long long)stats.framesWithFace);
    std::fprintf(out, "blinks: %d\n", summary.blinks);
    std::fprintf(out, "sessions: %d\n", summary.sessions);
    std::fprintf(out, "detection confidence: %.3f\n", confidence);
    std::fprintf(out, "wall time: %.3f s\n", seconds(wallNs));
    std::fprintf(out, "CPU time: %.3f s\n", seconds(cpuNs));
    std::fprintf(out, "frames per CPU-second: %.1f\n", cpuNs > 0 ? double(summary.frames) / seconds(cpuNs) : 0.0);
    // In real time the run lasts as long as the video: CPU time over wall time is the share of
    // one core that watching costs. Decoding the video and packing its pictures stand in for
    // the camera, whose pictures need no decoding where it delivers them uncompressed: the share
    // without it too.
    if (realtime && wallNs > 0) {
        std::fprintf(out, "CPU share of one core: %.1f %%\n", 100.0 * double(cpuNs) / double(wallNs));
        std::fprintf(out, "CPU share of one core without decoding: %.1f %%\n",
                     100.0 * double(cpuNs - decodeNs) / double(wallNs));
    }
    std::fprintf(out, "start-up CPU time (landmark model, detector), not included above: %.3f s\n",
                 seconds(startupCpuNs));

    const std::int64_t faceHandoff = stats.faceThreadNs - stats.faceDetectionNs;
    const std::int64_t blinkHandoff = stats.blinkThreadNs - stats.landmarkNs - stats.blinkLogicNs;
    const std::int64_t intakeHandoff = mainThreadNs - decodeNs - stats.conversionNs;
    const std::int64_t handoffs = faceHandoff + blinkHandoff + intakeHandoff;
    const std::int64_t accounted = decodeNs + stats.conversionNs + stats.faceDetectionNs + stats.landmarkNs
        + stats.blinkLogicNs + handoffs;
    const std::int64_t other = cpuNs - accounted;

    std::fprintf(out, "per-stage CPU time (ms per frame, share of CPU time):\n");
    auto line = [&](const char* name, std::int64_t ns, const char* note) {
        std::fprintf(out, "  %-16s %7.3f ms  %5.1f %%  %s\n", name, double(ns) / 1e6 * perFrame,
                     cpuNs > 0 ? 100.0 * double(ns) / double(cpuNs) : 0.0, note);
    };
    char detections[96];
    std::snprintf(detections, sizeof detections, "(%lld detector runs, %.2f ms each)",
                  (long long)stats.faceDetections,
                  stats.faceDetections > 0 ? double(stats.faceDetectionNs) / 1e6 / double(stats.faceDetections) : 0.0);
    char fits[96];
    std::snprintf(fits, sizeof fits, "(%lld fits, %.2f ms each)", (long long)stats.landmarkFits,
                  stats.landmarkFits > 0 ? double(stats.landmarkNs) / 1e6 / double(stats.landmarkFits) : 0.0);
    line("decoding", decodeNs, "(main thread: demuxing, decoder, BGR to NV12 picture)");
    line("conversion", stats.conversionNs, "(map, NV12 to BGR, mirror into the detector's image)");
    line("face detection", stats.faceDetectionNs, detections);
    line("landmarks", stats.landmarkNs, fits);
    line("blink logic", stats.blinkLogicNs, "(eye aspect ratio, state machine, events)");
    line("hand-offs", handoffs, "(queues, wake-ups, waits)");
    line("other threads", other, "(decoder threads of some codecs, event log, Qt)");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName("Palvento");
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription("Runs a video through the blink detection pipeline.");
    parser.addHelpOption();
    QCommandLineOption sensitivityOption("sensitivity", "Blink detection sensitivity (-1 .. 1).", "S", "0");
    QCommandLineOption csvOption("csv", "One \"<seconds>,<milliseconds>\" line per blink on standard output.");
    QCommandLineOption dataOption("data", "Keep the events in DIR (week files in DIR/Palvento/db).", "DIR");
    parser.addOption(sensitivityOption);
    parser.addOption(csvOption);
    QCommandLineOption realtimeOption("realtime", "Hand the frames in at their time stamps, as a camera delivers them.");
    parser.addOption(dataOption);
    parser.addOption(realtimeOption);
    parser.addPositionalArgument("video", "The video file to replay.");
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    bool sensitivityOk = false;
    const double sensitivity = parser.value(sensitivityOption).toDouble(&sensitivityOk);
    if (!sensitivityOk || sensitivity < -1.0 || sensitivity > 1.0) {
        std::fprintf(stderr, "palvento-replay: the sensitivity must be a number from -1 to 1\n");
        return 2;
    }
    const bool csv = parser.isSet(csvOption);
    const bool realtime = parser.isSet(realtimeOption);
    std::FILE* report = csv ? stderr : stdout;

    // A settings store and a data home of this run's own: defaults only, and nothing written to
    // the user's. Both are set before anything looks them up.
    QTemporaryDir runDir;
    if (!runDir.isValid()) {
        std::fprintf(stderr, "palvento-replay: cannot make a temporary folder\n");
        return 1;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, runDir.filePath("settings"));
    QString dataHome = runDir.filePath("data");
    if (parser.isSet(dataOption)) {
        dataHome = QDir(parser.value(dataOption)).absolutePath();
        if (!QDir().mkpath(dataHome)) {
            std::fprintf(stderr, "palvento-replay: cannot make the folder %s\n", qPrintable(dataHome));
            return 1;
        }
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    GlobalConfig::instance()->setBlinkdetectionSensitivity(float(sensitivity));

    const QString videoPath = parser.positionalArguments().constFirst();
    ReplayVideo video;
    if (!video.open(videoPath)) {
        std::fprintf(stderr, "palvento-replay: cannot open the video %s\n", qPrintable(videoPath));
        return 1;
    }

    const QString modelPath = Util::diskResourcesPath() + "/model/main.dat";
    EyeTracker tracker(modelPath);

    Summary summary;
    EyeTracker::TimePoint videoStart{};
    std::mutex printMutex;
    tracker.setEventObserver([&](const Blinklog::Event& event, EyeTracker::TimePoint begin, EyeTracker::TimePoint end) {
        std::lock_guard<std::mutex> lock(printMutex);
        if (event.id == Blinklog::EventId::Start) {
            ++summary.sessions;
        } else if (event.id == Blinklog::EventId::Blink) {
            ++summary.blinks;
            const double at = duration<double>(begin - videoStart).count();
            const auto ms = duration_cast<milliseconds>(end - begin).count();
            if (csv)
                std::fprintf(stdout, "%.3f,%lld\n", at, (long long)ms);
            else
                std::fprintf(stdout, "blink at %.3f s, %lld ms\n", at, (long long)ms);
            std::fflush(stdout);
        }
    });

    tracker.startWithoutCamera(video.frameRate());
    // Loading the landmark model (blink thread) and making the face detector (face thread) are
    // one-time start-up costs: timing begins once both threads are ready. Each thread records
    // its first CPU time when it is.
    auto ready = [&] {
        const PipelineStats::Snapshot now = tracker.pipelineStats();
        return now.modelLoadNs != 0 && now.faceThreadNs != 0;
    };
    while (!ready() && tracker.errorMessage().isEmpty())
        std::this_thread::sleep_for(milliseconds(5));
    if (!tracker.errorMessage().isEmpty()) {
        std::fprintf(stderr, "palvento-replay: %s\n", qPrintable(tracker.errorMessage()));
        tracker.stop();
        return 1;
    }

    const PipelineStats::Snapshot statsBefore = tracker.pipelineStats();
    const std::int64_t startupCpu = ProcessCpuClock::nowNs();
    const std::int64_t mainCpuBefore = PipelineStats::threadCpuNs();
    const auto wallBefore = steady_clock::now();
    // Capture times run from now on with the video's own time stamps.
    videoStart = steady_clock::now();

    std::int64_t decodeNs = 0;
    cv::Mat bgr;
    // Pictures are handed in as the recorded-video camera delivers them. The tracker has
    // converted a picture into its own frame when takeFrame returns, so one frame serves all.
    constexpr QVideoFrameFormat::PixelFormat pictureFormat = CameraList::RecordedVideoPixelFormat;
    CameraPicture writer;
    QVideoFrame picture;
    for (;;) {
        const std::int64_t decodeBefore = PipelineStats::threadCpuNs();
        double positionMs = 0;
        if (!video.read(bgr, positionMs))
            break;
        if (!picture.isValid() || picture.width() != bgr.cols || picture.height() != bgr.rows) {
            if (!CameraPicture::canWrite(pictureFormat, bgr.cols, bgr.rows)) {
                std::fprintf(stderr, "palvento-replay: the video's pictures (%d x %d) have no NV12 form: width and height must be even\n",
                             bgr.cols, bgr.rows);
                tracker.stop();
                return 1;
            }
            picture = QVideoFrame(QVideoFrameFormat(QSize(bgr.cols, bgr.rows), pictureFormat));
        }
        if (!picture.map(QVideoFrame::WriteOnly)) {
            std::fprintf(stderr, "palvento-replay: cannot map a video frame\n");
            break;
        }
        const bool written = writer.write(bgr, picture);
        picture.unmap();
        if (!written) {
            std::fprintf(stderr, "palvento-replay: cannot write a video frame\n");
            break;
        }
        decodeNs += PipelineStats::threadCpuNs() - decodeBefore;

        const auto captureTime = videoStart + duration_cast<nanoseconds>(duration<double, std::milli>(positionMs));
        EyeTracker::IntakeResult result;
        if (realtime) {
            // A camera delivers each picture at its capture time and does not wait for the
            // pipeline: a picture that finds every frame busy is lost.
            std::this_thread::sleep_until(captureTime);
            result = tracker.takeFrame(picture, captureTime);
        } else {
            while ((result = tracker.takeFrame(picture, captureTime)) == EyeTracker::IntakeResult::NoFreeFrame)
                tracker.wait_on_framequeue(EyeTrackerFrame::Free);
        }
        ++summary.frames;
        if (result == EyeTracker::IntakeResult::NoFreeFrame)
            ++summary.ringFull;
        else if (result == EyeTracker::IntakeResult::OverRateLimit)
            ++summary.overRateLimit;
        else if (result != EyeTracker::IntakeResult::Accepted)
            ++summary.rejected;
    }

    // Wait for the last frames to go through the analysis (or to be lost to an error in it).
    const std::int64_t taken = tracker.pipelineStats().framesTaken;
    auto finished = [&] {
        const PipelineStats::Snapshot now = tracker.pipelineStats();
        return now.framesAnalysed + now.framesFailed - statsBefore.framesAnalysed - statsBefore.framesFailed;
    };
    while (finished() < taken && tracker.isRunning())
        std::this_thread::sleep_for(milliseconds(1));

    const double confidence = tracker.detectionConfidence();
    const std::int64_t cpuNs = ProcessCpuClock::nowNs() - startupCpu;
    const std::int64_t mainThreadNs = PipelineStats::threadCpuNs() - mainCpuBefore;
    const std::int64_t wallNs = (steady_clock::now() - wallBefore).count();
    PipelineStats::Snapshot stats = tracker.pipelineStats();
    // Only what the frames cost: the threads' start-up (model load, detector) came before.
    stats.faceThreadNs -= statsBefore.faceThreadNs;
    stats.blinkThreadNs -= statsBefore.blinkThreadNs;
    tracker.stop();

    std::lock_guard<std::mutex> lock(printMutex);
    printSummary(report, summary, stats, confidence, wallNs, cpuNs, decodeNs, mainThreadNs, startupCpu, realtime);
    std::fprintf(report, "events written to: %s%s\n", Blinklog::__dbdir.constData(),
                 parser.isSet(dataOption) ? "" : " (a temporary folder, removed at exit)");
    return 0;
}
