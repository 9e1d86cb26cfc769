/*
 * Turns bursts of audio output changes into one signal. Each change goes through emitDelayed(),
 * which restarts a single-shot timer, and only its timeout emits devicesChanged().
 */
#include "alerts/DeviceChangeWatcher.h"

#include <QCoreApplication>
#include <QMediaDevices>

DeviceChangeWatcher::DeviceChangeWatcher()
    : mediaDevices(new QMediaDevices(this))
{
    connect(&delayTimer, &QTimer::timeout, this, &DeviceChangeWatcher::delaytimerCallback);
    connect(mediaDevices, &QMediaDevices::audioOutputsChanged, this, &DeviceChangeWatcher::emitDelayed);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

// The event filter base class unregisters itself, so no removal is needed here.
DeviceChangeWatcher::~DeviceChangeWatcher() = default;

void DeviceChangeWatcher::emitDelayed()
{
    // Discards a wait in progress, so the delay counts from the latest trigger.
    delayTimer.stop();
    delayTimer.setSingleShot(true);
    delayTimer.setInterval(kDelay);
    delayTimer.start();
}

bool DeviceChangeWatcher::nativeEventFilter(const QByteArray& /*eventType*/, void* /*message*/, qintptr* /*result*/)
{
    return false;
}

void DeviceChangeWatcher::delaytimerCallback()
{
    emit devicesChanged();
}
