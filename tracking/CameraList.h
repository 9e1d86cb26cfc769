#pragma once

#include "tracking/CameraFormatChoice.h"

#include <QCameraDevice>
#include <QList>
#include <QMediaDevices>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <vector>

// The cameras the application offers: the system's video inputs, or, while the environment
// variable PALVENTO_CAMERA_VIDEO names a video file, that video alone, standing in for a camera
// (tests, demonstrations and bug reports on machines without a webcam). The tracker takes its
// device and format list from here and the toolbar's camera box lists the same devices, so the
// two always agree. Qt cannot make a camera device or format of its own, so the list describes
// devices and formats in plain values.
//
// GUI thread only.
class CameraList : public QObject
{
    Q_OBJECT

public:
    // The environment variable that names the recorded video.
    static constexpr const char* VideoVariable = "PALVENTO_CAMERA_VIDEO";
    // The pixel format in which the recorded video is handed over, as a webcam delivers it.
    static constexpr QVideoFrameFormat::PixelFormat RecordedVideoPixelFormat = QVideoFrameFormat::Format_NV12;

    struct Device
    {
        QString id;           // the device id as text
        QString description;  // the name shown to the user
        QCameraDevice camera; // the system's device; null for the recorded video
        QString videoPath;    // the recorded video, an absolute path; empty for a camera

        bool isRecordedVideo() const { return !videoPath.isEmpty(); }
    };

    // Reads PALVENTO_CAMERA_VIDEO once: the choice holds for the object's life.
    explicit CameraList(QObject* parent = nullptr);

    // True while the recorded video replaces the system's cameras.
    bool hasRecordedVideo() const { return !videoPath.isEmpty(); }
    QList<Device> videoInputs() const;
    // The system's default camera (a device with an empty id when there is none), or the
    // recorded video.
    Device defaultVideoInput() const;
    // The capture formats of a device, in the device's order: a camera's own list, or the
    // recorded video's size (rounded down to even numbers) and frame rate as its only format,
    // none while the file cannot be read.
    std::vector<CameraFormatChoice::Candidate> formats(const Device& device) const;

    // The devices for the interface: a list of maps with "description" and "id".
    QVariantList videoInputList() const;

    // The interface's language has changed: announces the list again when it holds a name of
    // ours (the recorded video's), which the next reading makes in the new language.
    void retranslate();

signals:
    void videoInputsChanged();

private:
    Device recordedVideoDevice() const;
    static Device cameraDevice(const QCameraDevice& camera);

    QMediaDevices mediaDevices;
    QString videoPath;
};
