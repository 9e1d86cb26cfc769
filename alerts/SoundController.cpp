/*
 * Lists the WAV files of a folder, works out each one's length from its header and plays the one
 * the configuration selects. Loading fills the name list and the sound list side by side; names
 * carry one extra entry in front, so configured number n means sounds[n - 1]. A delayed play
 * starts the silent clip and a single-shot timer, whose timeout runs the same immediate play. The
 * configuration is read at that moment, so a choice changed during the wait still counts.
 */
#include "alerts/SoundController.h"

#include "config/GlobalConfig.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

constexpr qint64 kWavHeaderSize = 44;
// The sound played when the chosen index lies beyond the list: the default choice.
constexpr int kFallbackSoundNumber = 12;

const char* const kSilenceSource = "qrc:/assets/silence.wav";

} // namespace

double readWavDuration(const QUrl& url)
{
    // toLocalFile() is empty for a URL that is not a local file, such as a qrc one, so opening
    // fails and the length is 0.
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(kWavHeaderSize);
    // A file shorter than the header holds no length; reading past its end would take garbage.
    if (header.size() < kWavHeaderSize)
        return 0;

    // WAV fields are little-endian; reading them through qFromLittleEndian gives the same values
    // on any host and needs no alignment.
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint16 channels = qFromLittleEndian<quint16>(bytes + 22);
    const quint32 sampleRate = qFromLittleEndian<quint32>(bytes + 24);
    const quint16 bitsPerSample = qFromLittleEndian<quint16>(bytes + 34);
    const quint32 dataSize = qFromLittleEndian<quint32>(bytes + 40);
    if (channels == 0 || sampleRate == 0 || bitsPerSample == 0)
        return 0;

    const quint32 bytesPerChannel = dataSize / channels;
    // For example, 176400 data bytes in 2 channels at 44100 Hz and 16 bits: 88200 * 1000 / 88200 =
    // 1000 ms. The double factor keeps the product from overflowing 32 bits.
    return bytesPerChannel * 1000.0 / (bitsPerSample * double(sampleRate) * 0.125);
}

// Members initialise in declaration order, duration before url, so source is read before it is
// moved from; swapping the two fields would measure an emptied URL.
SoundController::Sound::Sound(QUrl source)
    : duration(static_cast<std::int64_t>(std::trunc(readWavDuration(source))))
    , url(std::move(source))
{
}

SoundController::Sound::~Sound() = default;

void SoundController::Sound::play(float volume)
{
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(url);
    }
    effect->setVolume(volume);
    effect->play();
}

void SoundController::Sound::dropEffect()
{
    effect.reset();
}

SoundController::SoundController(QObject* parent)
    : QObject(parent)
    , config(GlobalConfig::instance())
{
    silenceEffect.setSource(QUrl(QString::fromLatin1(kSilenceSource)));
    connect(&playTimer, &QTimer::timeout, this, &SoundController::playNotificationSound);
}

SoundController::~SoundController() = default;

void SoundController::loadSoundDirectory(const QString& folder)
{
    qInfo() << "Loading sounds files...";
    qInfo() << "  source: " << folder;

    m_soundnames.clear();
    sounds.clear();
    m_soundnames << tr("<deactivated>");

    QStringList files = QDir(folder).entryList({ QStringLiteral("*.wav") }, QDir::Files, QDir::Unsorted);
    files.sort(Qt::CaseSensitive);
    for (const QString& file : std::as_const(files)) {
        m_soundnames << file.section(QLatin1Char('.'), 0, 0);
        sounds << std::make_shared<Sound>(QUrl::fromLocalFile(folder + "/" + file));
    }

    qInfo() << "  " << sounds.size() << "files loaded";
}

void SoundController::playNotificationSound()
{
    int number = config->blinkalertSound();
    if (number <= 0)
        return;
    if (number - 1 >= sounds.size())
        number = kFallbackSoundNumber;
    // With 20 files a stored 25 plays sounds[11]; with 5 files the fallback is out of range too,
    // and nothing plays.
    if (number - 1 >= sounds.size())
        return;

    Sound& sound = *sounds[number - 1];
    const float volume = config->blinkalertVolume();
    if (m_playObserver)
        m_playObserver(sound.url, volume);
    else
        sound.play(volume);
}

void SoundController::playNotificationSoundDelayed(int delay)
{
    if (m_playObserver)
        m_playObserver(silenceEffect.source(), float(silenceEffect.volume()));
    else
        silenceEffect.play();
    playTimer.stop();
    playTimer.setSingleShot(true);
    playTimer.setInterval(delay);
    playTimer.start();
}

int SoundController::currentSoundDuration() const
{
    const int number = config->blinkalertSound();
    if (number <= 0 || number - 1 >= sounds.size())
        return kDefaultDuration;
    return int(sounds[number - 1]->duration);
}

void SoundController::onDevicesChanged()
{
    // The Sound objects stay, so indices, URLs and durations remain valid.
    for (const std::shared_ptr<Sound>& sound : std::as_const(sounds))
        sound->dropEffect();
}
