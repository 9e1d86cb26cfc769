#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

class QMediaDevices;

// The hook through which a change of the audio outputs reaches the sound controller, which then
// drops its cached sound effects: an effect keeps playing on the output it was opened on, so
// after a headset is unplugged the alert would otherwise fall silent.
//
// Every trigger (a change of the audio output list, or a call of emitDelayed) restarts a
// 300 ms wait, so a burst of changes gives one devicesChanged() after the last of them.
// The object is also installed as the application's native event filter; it lets every native
// event through untouched.
//
// GUI thread only.
class DeviceChangeWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static constexpr int kDelay = 300; // ms

    DeviceChangeWatcher();
    ~DeviceChangeWatcher() override;

    void emitDelayed();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void devicesChanged();

private:
    void delaytimerCallback();

    QTimer delayTimer;
    // Announces changes of the audio output list; a child, so it lives as long as the watcher.
    QMediaDevices* mediaDevices;
};
