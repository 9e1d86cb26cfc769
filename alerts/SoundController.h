#pragma once

#include <QList>
#include <QObject>
#include <QSoundEffect>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

class GlobalConfig;

// Length in milliseconds of a PCM WAV file with the canonical 44-byte header (RIFF header,
// 16-byte format chunk, then the data chunk's header). The chunk identifiers are not checked.
// 0 for a file that cannot be opened, that is shorter than the header, or whose header gives no
// usable rate (no channels, no bits per sample or no sample rate).
double readWavDuration(const QUrl& url);

// Plays the blink-alert sound. The "*.wav" files of the sound folder are listed once at start;
// "BlinkalertSound" is an index into soundnames (0 = no sound, n = the n-th file in name
// order) and "BlinkalertVolume" the volume. Each delayed alert sound is preceded by a silent clip
// that starts at once, so the output device is awake when the sound begins.
//
// Sound effects are created on their first play and kept; a change of the audio outputs drops
// them (onDevicesChanged), so the next play opens the output that is current then.
//
// GUI thread only.
class SoundController : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList soundnames READ soundnames NOTIFY soundnamesChanged)

public:
    // One sound file of the folder.
    class Sound
    {
    public:
        explicit Sound(QUrl url);
        ~Sound();
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;

        void play(float volume);
        void dropEffect();

        std::int64_t duration = 0; // ms, truncated
        QUrl url;
        // Created on the first play; null until then and after a device change.
        std::unique_ptr<QSoundEffect> effect;
    };

    // Stands in for the sound card: when set, every play (the file and the volume) goes to it
    // instead of to a sound effect. Playback itself cannot be observed (without a sound card an
    // effect stays silent and reports that it is playing forever), so tests watch it here.
    using PlayObserver = std::function<void(const QUrl& source, float volume)>;

    static constexpr int kDefaultDuration = 1500; // ms, when no sound is chosen

    explicit SoundController(QObject* parent = nullptr);
    ~SoundController() override;

    // Lists the "*.wav" files of folder, sorted by name (case-sensitive).
    void loadSoundDirectory(const QString& folder);

    // Plays the chosen sound at the chosen volume now.
    Q_INVOKABLE void playNotificationSound();
    // Starts the silent clip now and the chosen sound after delay ms; a further call within the
    // delay starts the wait again, so only one sound follows.
    Q_INVOKABLE void playNotificationSoundDelayed(int delay);
    // "<deactivated>" followed by one name per sound file (up to its first dot).
    Q_INVOKABLE QStringList soundnames() const { return m_soundnames; }

    // Length of the chosen sound in ms; kDefaultDuration when no sound file is chosen.
    int currentSoundDuration() const;

    // Drops every cached sound effect (the silent clip is kept).
    void onDevicesChanged();

    void setPlayObserver(PlayObserver observer) { m_playObserver = std::move(observer); }
    // The sound files in list order (soundnames without its first entry).
    const QList<std::shared_ptr<Sound>>& soundFiles() const { return sounds; }

signals:
    void soundnamesChanged();

private:
    QStringList m_soundnames;
    QTimer playTimer;
    QList<std::shared_ptr<Sound>> sounds;
    QSoundEffect silenceEffect;
    GlobalConfig* config;
    PlayObserver m_playObserver;
};
