#pragma once

#include "tracking/CameraFormatChoice.h"
#include "tracking/EyeTrackerFrame.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

class EyeTracker;

// The camera as the interface sees it (published to QML as "eyetracker").
//
// It keeps the wish to run the camera (start/stop, by the user or App) apart from the camera
// release while a listed application is in front (setCameraSuspended) and turns both into the
// tracker's start permission and start call. It mirrors the tracker's status text and running
// flag, and shows a pause message instead while the camera is released.
//
// Its preview thread takes each analysed frame from the tracker's ring, draws the face boxes,
// eye outlines and eye aspect ratios into it, converts it into an RGBX video frame and returns
// the ring frame at once (the video frame holds its own copy). The video frame then goes to the
// GUI thread, which hands it to the live page's video sink if that sink still exists: the
// preview thread never touches the sink, which the GUI thread may destroy at any time. At most
// one video frame is on its way to the GUI thread; until it has arrived, the preview thread
// leaves analysed frames in the ring, where the newest replaces the older.
//
// Threads: slots, start, stop, setCameraSuspended, the setters and the property reads run on
// the GUI thread; the preview thread runs handleTimeout and what it calls. videoInfoChanged is
// emitted from the preview thread, and from the GUI thread when the language changes.
class Producer : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QString cameraStatus READ cameraStatus NOTIFY cameraStatusChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool requestedRunning READ requestedRunning NOTIFY requestedRunningChanged)
    Q_PROPERTY(bool cameraSuspended READ cameraSuspended NOTIFY cameraSuspendedChanged)
    Q_PROPERTY(QString cameraSuspendingApplication READ cameraSuspendingApplication NOTIFY cameraSuspendedChanged)
    Q_PROPERTY(bool producePreview READ producePreview WRITE setProducePreview NOTIFY producePreviewChanged)
    Q_PROPERTY(bool showVideoInfo READ showVideoInfo WRITE setShowVideoInfo NOTIFY showVideoInfoChanged)
    Q_PROPERTY(QString videoInfo READ videoInfo NOTIFY videoInfoChanged)
    Q_PROPERTY(QString cameraId READ cameraId NOTIFY cameraIdChanged)
    // The cameras to choose from (maps with "description" and "id"): the system's, or the
    // recorded video that stands in for them.
    Q_PROPERTY(QVariantList videoInputs READ videoInputs NOTIFY videoInputsChanged)

public:
    // The tracker is not owned and must outlive the Producer. The preview thread starts here;
    // the camera does not.
    explicit Producer(EyeTracker& tracker, QObject* parent = nullptr);
    // Joins the preview thread (within one 100 ms wait). Call stop() first to release the camera.
    ~Producer() override;

    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;

    // Releases the camera while a listed application is in front (suspended true, with that
    // application's display name) and takes it up again afterwards (App, from the foreground
    // watcher).
    void setCameraSuspended(bool suspended, QString application);

    QVideoSink* videoSink() const;
    void setVideoSink(QVideoSink* sink);
    QString cameraStatus() const;
    bool running() const;
    bool requestedRunning() const { return m_requestedRunning; }
    bool cameraSuspended() const { return m_cameraSuspended; }
    QString cameraSuspendingApplication() const { return m_cameraSuspendingApplication; }
    bool producePreview() const { return m_producePreview; }
    void setProducePreview(bool produce);
    bool showVideoInfo() const { return m_showVideoInfo; }
    void setShowVideoInfo(bool show);
    QString videoInfo() const;
    QString cameraId() const { return m_cameraId; }
    QVariantList videoInputs() const;

    // The interface's language has changed (App, once the new translation is installed): the
    // texts made here, and the camera names the camera list makes, are made again in the new
    // language and announced, as the interface's own texts are.
    void retranslate();

    // Starts the camera: the given id, or the stored camera setting when it is empty.
    Q_INVOKABLE void start(QString camera);
    // Withdraws the wish to run the camera; the tracker releases it.
    Q_INVOKABLE void stop();

signals:
    void videoSinkChanged();
    void cameraStatusChanged();
    void runningChanged();
    void requestedRunningChanged();
    void cameraSuspendedChanged();
    void producePreviewChanged();
    void showVideoInfoChanged();
    void videoInfoChanged();
    void cameraIdChanged();
    void videoInputsChanged();
    // A preview picture has just been handed to the video sink (GUI thread). It carries no
    // picture: a QML handler of the sink's videoFrameChanged would wrap each picture in a
    // script value that keeps its memory until the script engine collects garbage.
    void previewFrameDelivered();

public slots:
    void onEyetrackerCameraStatusChanged();
    void onEyetrackerCameraStartRejected();
    void onEyetrackerCameraSetup(QString cameraName, QString cameraId, CameraFormatChoice::Candidate cameraFormat);
    void onCaptureDevicesChanged();

private:
    void reconcileCameraState(bool force);
    void frameUpdateThread();
    void handleTimeout();
    void drawAnnotations(EyeTrackerFrame* frame);
    void updateVideoInfo(EyeTrackerFrame* frame);
    // The camera list's name of the camera in use, which may be a text of ours.
    void refreshCameraName();
    // The frame's BGR image as an RGBX video frame; an invalid frame when none can be made.
    static QVideoFrame toVideoFrame(const cv::Mat& image);
    // Preview thread: sends the video frame to the GUI thread, marking it as in flight.
    void postPreviewFrame(const QVideoFrame& videoFrame);
    // GUI thread: the end of a frame's way, into the sink if it still exists.
    void deliverPreviewFrame(const QVideoFrame& videoFrame);
    QString pixelFormatName(QVideoFrameFormat::PixelFormat format) const;

    EyeTracker& tracker;

    // The live page's sink (GUI thread only), and whether one is set and alive, for the
    // preview thread.
    QPointer<QVideoSink> m_videoSink;
    QMetaObject::Connection sinkDestroyedConnection;
    std::atomic<bool> sinkAttached{false};
    // A converted video frame waits for the GUI thread.
    std::atomic<bool> frameInFlight{false};

    QString statusText;
    std::atomic<bool> m_producePreview{true};
    std::atomic<bool> m_showVideoInfo{false};
    QString cameraName;         // infoMutex
    QString m_cameraId;
    QString requestedCameraId;
    QString m_cameraSuspendingApplication;
    bool m_requestedRunning = false;
    bool m_cameraSuspended = false;
    QString m_videoInfo;        // infoMutex
    mutable std::mutex infoMutex;
    CameraFormatChoice::Candidate cameraFormat; // infoMutex
    std::map<int, QString> pixelFormatNames;

    // Preview thread only.
    std::uint64_t previewedFrames = 0;
    std::uint64_t framesAtLastInfo = 0;

    std::atomic<bool> previewRunning{false};
    std::thread previewThread;
};
