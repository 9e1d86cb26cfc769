#pragma once

#include "tracking/CameraFormatChoice.h"

#include <QObject>
#include <QString>
#include <QVideoFrame>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class QVideoSink;

// A recorded video played as if a camera recorded it: decoded with OpenCV on a thread of its
// own, at the video's frame rate in real time, looping at the end, each picture written in the
// pixel format a webcam delivers and handed to the tracker's video sink with setVideoFrame on
// the GUI thread, where the sink announces it as it announces a camera's picture.
//
// At most one picture waits for the GUI thread; a newer one replaces it, so a busy GUI thread
// never makes pictures pile up. A decoder that falls behind the video's clock skips pictures,
// as a camera does.
//
// start, stop and the signal belong to the GUI thread.
class RecordedVideoCamera : public QObject
{
    Q_OBJECT

public:
    // What the file holds, read from its header without decoding.
    struct Probe
    {
        bool exists = false;
        bool readable = false; // a video OpenCV opens, with a size of at least 2 x 2
        int width = 0;         // rounded down to an even number, as the YUV formats need
        int height = 0;
        double frameRate = 0;  // the container's rate; 30 when it names none
    };
    static Probe probe(const QString& path);

    // What went wrong with a recorded video, and with which file. It carries no text: whoever
    // shows it makes the text in the language of the moment, and again when that changes.
    struct Failure
    {
        enum class Reason {
            Missing,            // no file at the path
            Unreadable,         // not a video that opens, or no picture size to play
            CannotOpen,         // the decoder could not open it
            NoDecodablePicture, // a whole pass through the file decoded no picture
            PictureSizeChanged, // a picture smaller than the size being played
        };
        Reason reason = Reason::Missing;
        QString path;
    };

    // The frame rate a container names, or 30 when it names none: a rate that is no frame rate
    // (0, NaN, above 1000 as a time base would be) falls back.
    static double usableFrameRate(double rate);

    explicit RecordedVideoCamera(QVideoSink& sink, QObject* parent = nullptr);
    ~RecordedVideoCamera() override;

    RecordedVideoCamera(const RecordedVideoCamera&) = delete;
    RecordedVideoCamera& operator=(const RecordedVideoCamera&) = delete;

    // Plays the video from its beginning at format's maximum frame rate, in format's pixel
    // format and size (the top left of the video's pictures). Stops a previous run first.
    void start(const QString& path, const CameraFormatChoice::Candidate& format);
    // Ends playing; no picture reaches the sink afterwards. Returns once the decoder has ended.
    void stop();
    bool isActive() const { return active; }

signals:
    // Playing failed (the file cannot be opened, holds no picture that decodes, or its pictures
    // shrink); the decoder has ended.
    void errorOccurred(RecordedVideoCamera::Failure failure);

private:
    void decodeLoop(QString path, CameraFormatChoice::Candidate format, std::uint64_t generation);
    // Decoder thread: offers a picture to the GUI thread.
    void offer(const QVideoFrame& picture);
    // GUI thread: hands the waiting picture to the sink.
    void deliverWaiting();
    void reportFailure(const Failure& failure, std::uint64_t generation);

    QVideoSink& sink;
    std::atomic<bool> active{false};
    std::atomic<std::uint64_t> runGeneration{0};
    std::thread decoder;

    std::mutex mutex; // guards waiting and deliveryPosted; the decoder also sleeps on it
    std::condition_variable wake;
    QVideoFrame waiting;
    bool deliveryPosted = false;
};

Q_DECLARE_METATYPE(RecordedVideoCamera::Failure)
