#pragma once

#include "blinklog/Blinklog.h"
#include "tracking/BlinkAnalysis.h"
#include "tracking/CameraFormatChoice.h"
#include "tracking/CameraList.h"
#include "tracking/ConfidenceFilter.h"
#include "tracking/EyeTrackerFrame.h"
#include "tracking/FrameQueue.h"
#include "tracking/PicturePacker.h"
#include "tracking/PipelineStats.h"
#include "tracking/RecordedVideoCamera.h"
#include "tracking/RollingWindow.h"
#include "tracking/WindowedRate.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class GlobalConfig;
class LandmarkDetector;

// The tracker: owns the camera, the ring of eight frames with its four queues, the face and
// blink worker threads, the session, confidence and blink-rate state the blink thread keeps,
// the camera frame-rate meter and the process's event log.
//
// The devices come from a CameraList: the system's cameras, or a recorded video that stands in
// for them (PALVENTO_CAMERA_VIDEO), played by a RecordedVideoCamera into the same video sink.
//
// Pictures enter on the GUI thread (the camera's video sink, or takeFrame() for pictures that
// do not come from a camera), are converted to mirrored BGR and travel through the queues:
// Free -> Captured (face thread) -> FacesDetected (blink thread) -> Analyzed (preview) -> Free.
// All detection timing runs on the pictures' capture times; only the events' own time stamps
// are wall-clock times.
//
// Threads: start, stop, setStartAllowed, takeFrame and the camera slots run on the GUI thread.
// The accessors may be called from any thread. Lock order: startStopMutex (whole start/stop),
// then one at a time of the queue, session, confidence, status and meter locks; sessionMutex
// before the blink window's mutex and before the event log's mutex. Worker threads never take
// startStopMutex.
class EyeTracker : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using FrameState = EyeTrackerFrame::FrameState;

    // What became of one picture handed to the pipeline.
    enum class IntakeResult {
        Accepted,          // converted and handed to the face thread
        NoFreeFrame,       // every ring frame is busy: dropped
        OverRateLimit,     // above "FramerateLimit": dropped
        MappingFailed,     // the picture's memory could not be read
        UnsupportedFormat, // pixel format (or packed size) the conversion does not read
    };

    // Called after each START, BLINK and END that the tracker logs, on the thread that logged it,
    // with the capture times the event stands for: the session start for START, the blink's
    // closing and opening for BLINK, the session end for END. START and END are reported while
    // the session lock is held: the observer must not wait for another thread that uses the
    // tracker.
    using EventObserver = std::function<void(const Blinklog::Event& event, TimePoint begin, TimePoint end)>;

    explicit EyeTracker(const QString& modelPath);
    ~EyeTracker() override;

    // Camera control (GUI thread).
    void start(QString cameraId, bool strict);
    void stop();
    void setStartAllowed(bool allowed);
    // Sets the status text to what `message` makes, now and again on every retranslate(), so
    // that it follows the interface's language; nullptr clears it. `message` runs under the
    // status lock (any thread may set or remake the text): it only makes text from what it holds.
    void setErrorMessage(std::function<QString()> message);
    // Makes the status text again, in the language now set.
    void retranslate();

    // Runs the pipeline on pictures handed in through takeFrame() instead of a camera (replays
    // of recorded video, tests): the same start as with a camera (frames, session, confidence,
    // blink window, workers) minus the device, with frameRate as the source's nominal rate. It
    // needs no camera permission; stop() ends it like a camera run.
    void startWithoutCamera(double frameRate);

    // Hands one picture to the pipeline with its capture time: the camera slot's path. Pictures
    // are converted from the camera pixel formats (NV12, NV21, YUYV, UYVY, RGBX, RGBA, BGRX,
    // BGRA), mirrored and queued for face detection.
    IntakeResult takeFrame(const QVideoFrame& picture, TimePoint captureTime);

    // Frame ring.
    EyeTrackerFrame* fetchFrame(FrameState s);
    void moveFrameToQueue(EyeTrackerFrame* frame, int s);
    void advanceFrame(EyeTrackerFrame* frame);
    void wait_on_framequeue(FrameState s);
    // Snapshots for inspection: the frames of one queue (front first) and the whole pool.
    std::vector<EyeTrackerFrame*> queuedFrames(FrameState s);
    std::vector<EyeTrackerFrame*> poolFrames() const;

    // Camera side accessors.
    bool isRunning() const;
    QString errorMessage() const;
    double cameraFrameRate() const;
    Blinklog& blinklog();
    // The devices the tracker chooses from, which the interface lists too.
    CameraList& cameraList();

    // Detection accessors (any thread).
    double currentBlinkrate();
    double detectionConfidence();
    bool isSessionActive();
    std::chrono::nanoseconds sessionDuration();
    TimePoint lastFaceTime();
    TimePoint cameraStartTime();
    int blinkCount() const;
    double eyeOpenness() const;
    double processingRate() const;

    // Sessions and blinks (blink thread).
    void startSession(TimePoint time, EyeTrackerFrame* frame);
    void endSession(TimePoint time);
    void recordBlink(TimePoint start, TimePoint end, EyeTrackerFrame* frame);

    // One pass of the blink thread after the landmark fit, on the frame's capture time: eye
    // openness and confidence, the state machine of analysis, and what it calls for (sessions,
    // blinks), the session time-out, the window update and the processing rate.
    void analyseFrame(BlinkAnalysis& analysis, EyeTrackerFrame& frame, const BlinkAnalysis::FrameMeasurement& measurement);

    // Threshold of the eye aspect ratio at or below which eyes count as closed, for the
    // "BlinkdetectionSensitivity" setting (-1..1).
    static double blinkThreshold(double sensitivity) { return BlinkAnalysis::blinkThreshold(sensitivity); }

    // Set only while the tracker is stopped.
    void setEventObserver(EventObserver observer);
    PipelineStats::Snapshot pipelineStats() const;

    // Camera slots (plain member functions, connected by pointer).
    void onCameraFrameChanged(const QVideoFrame& frame);
    void onCameraErrorOccurred(QCamera::Error error);
    void onVideoInputsChanged();
    void onDesiredCaptureResolutionChanged();
    void onCameraRestartTimer();
    // The recorded video that stands in for the camera failed: handled as a camera error, with
    // a status text that names what failed and follows the language.
    void onRecordedVideoFailed(RecordedVideoCamera::Failure failure);

signals:
    void cameraStatusChanged();
    // The device opened and its capture format. Qt cannot describe a recorded video's format
    // as a QCameraFormat, so the format comes as a plain description.
    void cameraSetup(QString cameraName, QString cameraId, CameraFormatChoice::Candidate cameraFormat);
    void cameraStartRejected();

private:
    void createFramePool();
    void drainQueues();
    void notifyAllQueues();
    // The part of a start that a camera and a replay share: session times, blink count,
    // blink window, confidence and the frame-rate meter, as of t0.
    void resetSessionState(TimePoint t0);
    void resetRateState();
    void startWorkers();
    void joinWorkers();
    // Logs the device's formats and returns the index of the one to use, -1 when it lists none.
    int chooseFormat(const std::vector<CameraFormatChoice::Candidate>& formats);
    // Opens the recorded video that stands in for the camera (a step of start).
    void startRecordedVideo(const CameraList::Device& device, TimePoint t0);
    void armRestartTimer();
    // The status text for a recorded video that failed, in the language now set.
    static QString recordedVideoFailureText(const RecordedVideoCamera::Failure& failure);
    // Makes the status text from the stored function and announces it when it changed; the
    // function and the text it made are read and written under one hold of errorMutex.
    void remakeErrorMessage();
    // A camera or the recorded video feeds the video sink.
    bool cameraSourceActive() const;

    void facedetectThread();
    void blinkdetectThread();
    BlinkAnalysis::FrameMeasurement measureFrame(const LandmarkDetector& landmarks, EyeTrackerFrame& frame);
    void updateConfidence(double target, TimePoint t);
    void notifyObserver(const Blinklog::Event& event, TimePoint begin, TimePoint end);

    // Frame ring: first members, so they outlive everything that may still hold a frame.
    std::array<FrameQueue, 4> frameQueues;
    std::vector<std::unique_ptr<EyeTrackerFrame>> framePool;

    std::thread faceThread;
    std::thread blinkThread;
    std::atomic<bool> running{false};
    std::atomic<bool> startAllowed{false};
    std::atomic<std::int64_t> startGeneration{0};
    std::atomic<bool> noCameraDetected{false};
    QString selectedCameraId;
    bool strictCamera = false;

    // Session times, guarded by sessionMutex. A session is open exactly when sessionEnd <
    // sessionStart.
    TimePoint lastFace{};
    TimePoint sessionStart{};
    TimePoint sessionEnd{};
    TimePoint cameraStart{};
    std::recursive_mutex sessionMutex;

    std::atomic<int> m_blinkCount{0};
    std::atomic<double> m_eyeOpenness{0.0};
    std::atomic<double> m_processingRate{0.0};
    WindowedRate m_cameraFrameRate{std::chrono::seconds(1)};
    RollingWindow blinkWindow{std::chrono::seconds(90)};
    QString modelPath;
    std::recursive_mutex confidenceMutex;
    ConfidenceFilter confidence;

    Blinklog m_blinklog;
    CameraList m_cameraList;
    QCamera camera;
    QString m_errorMessage;
    std::function<QString()> m_makeErrorMessage;
    GlobalConfig* globalConfig;
    mutable std::recursive_mutex errorMutex;
    std::recursive_mutex startStopMutex;
    std::unique_ptr<QMediaCaptureSession> captureSession;
    QVideoSink videoSink;
    // Packs pictures whose planes carry padding or lie apart into one buffer that only grows;
    // only the intake (the GUI thread) uses it.
    PicturePacker intakePacker;
    CameraFormatChoice::Candidate cameraFormat;
    QCameraDevice cameraDevice;
    QTimer restartTimer;
    RecordedVideoCamera recordedVideo{videoSink};

    EventObserver eventObserver;
    PipelineStats stats;
};
