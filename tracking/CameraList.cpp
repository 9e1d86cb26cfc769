/*
 * Answers which cameras exist and what formats they offer, from one of two sources. The
 * constructor settles the source by filling videoPath or leaving it empty, and the queries branch
 * on that. Both sources are turned into the same Device and Candidate values, so callers can
 * handle a video file like a camera.
 */
#include "tracking/CameraList.h"

#include "app/OutsideText.h"
#include "tracking/RecordedVideoCamera.h"

#include <QCameraFormat>
#include <QFileInfo>
#include <QVariantMap>

CameraList::CameraList(QObject* parent)
    : QObject(parent)
{
    const QString path = qEnvironmentVariable(VideoVariable);
    // An absolute path keeps naming the same file if the working directory changes later. Qt's
    // signal is connected only without a video, because plugging in a camera does not alter a list
    // that holds just the video.
    if (!path.isEmpty())
        videoPath = QFileInfo(path).absoluteFilePath();
    else
        connect(&mediaDevices, &QMediaDevices::videoInputsChanged, this, &CameraList::videoInputsChanged);
}

CameraList::Device CameraList::cameraDevice(const QCameraDevice& camera)
{
    return {QString::fromUtf8(camera.id()), camera.description(), camera, QString()};
}

CameraList::Device CameraList::recordedVideoDevice() const
{
    const QString name = OutsideText::isolated(QFileInfo(videoPath).fileName());
    // The id is built from the path, not the translated description, so it stays the same when the
    // language changes.
    return {QStringLiteral("video:") + videoPath, tr("Recorded video: %1").arg(name), QCameraDevice(), videoPath};
}

QList<CameraList::Device> CameraList::videoInputs() const
{
    if (hasRecordedVideo())
        return {recordedVideoDevice()};
    QList<Device> devices;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs())
        devices.append(cameraDevice(camera));
    return devices;
}

CameraList::Device CameraList::defaultVideoInput() const
{
    if (hasRecordedVideo())
        return recordedVideoDevice();
    return cameraDevice(QMediaDevices::defaultVideoInput());
}

std::vector<CameraFormatChoice::Candidate> CameraList::formats(const Device& device) const
{
    std::vector<CameraFormatChoice::Candidate> list;
    if (device.isRecordedVideo()) {
        // The file is probed on each call, so the result follows the file's present state.
        const RecordedVideoCamera::Probe probe = RecordedVideoCamera::probe(device.videoPath);
        if (probe.readable) {
            CameraFormatChoice::Candidate format;
            format.pixelFormat = RecordedVideoPixelFormat;
            format.width = probe.width;
            format.height = probe.height;
            // The video has a single rate, so it serves as both ends of the range.
            format.minFrameRate = float(probe.frameRate);
            format.maxFrameRate = float(probe.frameRate);
            list.push_back(format);
        }
        return list;
    }
    for (const QCameraFormat& format : device.camera.videoFormats())
        list.push_back(CameraFormatChoice::describe(format));
    return list;
}

void CameraList::retranslate()
{
    if (hasRecordedVideo())
        emit videoInputsChanged();
}

QVariantList CameraList::videoInputList() const
{
    QVariantList list;
    for (const Device& device : videoInputs())
        list.append(QVariantMap{{QStringLiteral("description"), device.description}, {QStringLiteral("id"), device.id}});
    return list;
}
