// The sound controller with real WAV files in a temporary folder and the real settings object;
// what would play is seen through the controller's play observer (without a sound card an
// effect stays silent). Also the sounds that ship with the application.

#include "alerts/DeviceChangeWatcher.h"
#include "alerts/SoundController.h"
#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <chrono>
#include <thread>

namespace {

// A canonical 44-byte WAV header followed by dataSize zero bytes (or just the first
// truncateTo bytes of all that).
QByteArray wavFile(quint16 channels, quint32 rate, quint16 bits, quint32 dataSize, int truncateTo = -1)
{
    QByteArray bytes(44, '\0');
    auto put16 = [&bytes](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
    auto put32 = [&bytes](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
    bytes.replace(0, 4, "RIFF");
    put32(4, 36 + dataSize);
    bytes.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, channels);
    put32(24, rate);
    put32(28, rate * channels * bits / 8);
    put16(32, quint16(channels * bits / 8));
    put16(34, bits);
    bytes.replace(36, 4, "data");
    put32(40, dataSize);
    bytes.append(QByteArray(int(dataSize), '\0'));
    return truncateTo >= 0 ? bytes.left(truncateTo) : bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the observer saw: the file name (or the silent clip's URL) and the volume.
struct Play
{
    QString source;
    float volume;
    qint64 atMs;
};

} // namespace

class SoundControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void wavDuration_data();
    void wavDuration();
    void listsTheFolderByName();
    void choosesSoundAndDuration_data();
    void choosesSoundAndDuration();
    void delayedPlayRestartsTheWait();
    void deviceChangeDropsCachedEffects();
    void shippedSounds();
    void silentClip();

private:
    // A folder of count files named s01.wav .. where file i lasts i * 100 ms (mono, 8 kHz, 8 bit).
    QString makeNumberedFolder(int count);
    void observe(SoundController& controller);

    QTemporaryDir dir;
    QList<Play> plays;
    QElapsedTimer clock;
};

void SoundControllerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    clock.start();
}

void SoundControllerTest::init()
{
    plays.clear();
    GlobalConfig::instance()->setBlinkalertVolume(0.5f);
}

QString SoundControllerTest::makeNumberedFolder(int count)
{
    const QString folder = dir.filePath(QStringLiteral("numbered%1").arg(count));
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i)
        writeFile(QStringLiteral("%1/s%2.wav").arg(folder).arg(i, 2, 10, QLatin1Char('0')), wavFile(1, 8000, 8, quint32(i * 800)));
    return folder;
}

void SoundControllerTest::observe(SoundController& controller)
{
    controller.setPlayObserver([this](const QUrl& source, float volume) {
        const QString name = source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName() : source.toString();
        plays.append({ name, volume, clock.elapsed() });
    });
}

void SoundControllerTest::wavDuration_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("milliseconds");

    QTest::newRow("stereo 44.1 kHz 16 bit") << wavFile(2, 44100, 16, 352800) << 2000.0;
    QTest::newRow("mono 8 kHz 8 bit") << wavFile(1, 8000, 8, 8000) << 1000.0;
    QTest::newRow("header alone") << wavFile(1, 11025, 16, 0) << 0.0;
    // The data size in the header counts, not the bytes that follow it.
    QTest::newRow("header promising more than the file holds") << wavFile(1, 8000, 8, 4000, 44) << 500.0;
    QTest::newRow("shorter than the header") << wavFile(1, 8000, 8, 8000, 43) << 0.0;
    QTest::newRow("empty file") << QByteArray() << 0.0;
    QTest::newRow("no channels") << wavFile(0, 8000, 8, 8000) << 0.0;
    QTest::newRow("no sample rate") << wavFile(1, 0, 8, 8000) << 0.0;
    QTest::newRow("no bits per sample") << wavFile(1, 8000, 0, 8000) << 0.0;
}

void SoundControllerTest::wavDuration()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, milliseconds);
    const QString path = dir.filePath(QStringLiteral("duration.wav"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(readWavDuration(QUrl::fromLocalFile(path)), milliseconds);
    QCOMPARE(readWavDuration(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.wav")))), 0.0);
}

void SoundControllerTest::listsTheFolderByName()
{
    const QString folder = dir.filePath(QStringLiteral("mixed"));
    QDir().mkpath(folder);
    for (const char* name : { "b.wav", "A.wav", "a.old.wav" })
        QVERIFY(writeFile(folder + "/" + name, wavFile(1, 8000, 8, 800)));
    QVERIFY(writeFile(folder + "/notes.txt", "not a sound"));

    SoundController controller;
    controller.loadSoundDirectory(folder);
    // Upper case sorts first; a name ends at its first dot.
    QCOMPARE(controller.soundnames(), QStringList({ QStringLiteral("<deactivated>"), "A", "a", "b" }));
    QCOMPARE(controller.soundFiles().size(), 3);
    QCOMPARE(controller.soundFiles().at(1)->url, QUrl::fromLocalFile(folder + "/a.old.wav"));
    QCOMPARE(controller.property("soundnames").toStringList(), controller.soundnames());

    // Loading again replaces the list; a missing folder leaves only the "off" entry.
    controller.loadSoundDirectory(dir.filePath(QStringLiteral("no such folder")));
    QCOMPARE(controller.soundnames(), QStringList({ QStringLiteral("<deactivated>") }));
    QVERIFY(controller.soundFiles().isEmpty());
}

void SoundControllerTest::choosesSoundAndDuration_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("played"); // empty: nothing plays
    QTest::addColumn<int>("duration");

    QTest::newRow("no sound") << 15 << 0 << QString() << 1500;
    QTest::newRow("third of 15") << 15 << 3 << "s03.wav" << 300;
    QTest::newRow("default 12 of 12") << 12 << 12 << "s12.wav" << 1200;
    // Beyond the list the twelfth sound stands in, but the duration is the default one.
    QTest::newRow("20 of 15") << 15 << 20 << "s12.wav" << 1500;
    QTest::newRow("default 12 of 5") << 5 << 12 << QString() << 1500;
}

void SoundControllerTest::choosesSoundAndDuration()
{
    QFETCH(int, files);
    QFETCH(int, setting);
    QFETCH(QString, played);
    QFETCH(int, duration);

    GlobalConfig::instance()->setBlinkalertSound(setting);
    GlobalConfig::instance()->setBlinkalertVolume(0.3f);
    SoundController controller;
    controller.loadSoundDirectory(makeNumberedFolder(files));
    observe(controller);

    QCOMPARE(controller.currentSoundDuration(), duration);
    controller.playNotificationSound();
    if (played.isEmpty()) {
        QVERIFY(plays.isEmpty());
    } else {
        QCOMPARE(plays.size(), 1);
        QCOMPARE(plays.at(0).source, played);
        QCOMPARE(plays.at(0).volume, 0.3f);
    }
}

void SoundControllerTest::delayedPlayRestartsTheWait()
{
    GlobalConfig::instance()->setBlinkalertSound(2);
    SoundController controller;
    controller.loadSoundDirectory(makeNumberedFolder(3));
    observe(controller);

    controller.playNotificationSoundDelayed(200);
    // No events are handled meanwhile, so the first wait cannot end before the second call.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const qint64 secondCall = clock.elapsed();
    controller.playNotificationSoundDelayed(200);

    QTRY_COMPARE_WITH_TIMEOUT(plays.size(), 3, 10000);
    QTest::qWait(300);
    QCOMPARE(plays.size(), 3);
    const QString silence = QStringLiteral("qrc:/assets/silence.wav");
    QCOMPARE(plays.at(0).source, silence);
    QCOMPARE(plays.at(1).source, silence);
    QCOMPARE(plays.at(2).source, QStringLiteral("s02.wav"));
    // The wait restarted with the second call (a coarse timer may end up to 5 % early).
    QVERIFY2(plays.at(2).atMs - secondCall >= 190, qPrintable(QString::number(plays.at(2).atMs - secondCall)));
}

void SoundControllerTest::deviceChangeDropsCachedEffects()
{
    // Real sound effects here (no observer). Qt's sample cache loads every file on one thread
    // that it ends when nothing is left to load; a file requested just as that thread ends is
    // never loaded and a later effect deletion then waits for the thread forever. So the silent
    // clip of the controller finishes loading before a sound is requested.
    GlobalConfig::instance()->setBlinkalertSound(1);
    SoundController controller;
    controller.loadSoundDirectory(makeNumberedFolder(2));
    DeviceChangeWatcher watcher;
    connect(&watcher, &DeviceChangeWatcher::devicesChanged, &controller, [&controller] { controller.onDevicesChanged(); });
    QSignalSpy changes(&watcher, &DeviceChangeWatcher::devicesChanged);
    QTest::qWait(200);

    controller.playNotificationSound();
    QSoundEffect* effect = controller.soundFiles().at(0)->effect.get();
    QVERIFY(effect);
    QVERIFY(!controller.soundFiles().at(1)->effect);
    QTRY_VERIFY_WITH_TIMEOUT(effect->status() != QSoundEffect::Loading, 10000);
    QCOMPARE(effect->status(), QSoundEffect::Ready);

    // A burst of output changes gives one signal, after the last of them.
    auto* devices = watcher.findChild<QMediaDevices*>();
    QVERIFY(devices);
    for (int i = 0; i < 3; ++i)
        emit devices->audioOutputsChanged();
    QVERIFY(changes.wait(10000));
    QTest::qWait(400);
    QCOMPARE(changes.size(), 1);
    QVERIFY(!controller.soundFiles().at(0)->effect);

    // The next play opens a new effect.
    QTest::qWait(100);
    controller.playNotificationSound();
    QVERIFY(controller.soundFiles().at(0)->effect);
    QTRY_VERIFY_WITH_TIMEOUT(controller.soundFiles().at(0)->effect->status() != QSoundEffect::Loading, 10000);
}

void SoundControllerTest::shippedSounds()
{
    const QString folder = qEnvironmentVariable("PALVENTO_BIN_DIR") + "/../Resources/sounds";
    SoundController controller;
    controller.loadSoundDirectory(folder);
    // The default choice is the twelfth sound.
    QVERIFY2(controller.soundFiles().size() >= 12, qPrintable(folder));

    for (const auto& sound : controller.soundFiles()) {
        const QString path = sound->url.toLocalFile();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The canonical layout that the duration is read from: RIFF header, a 16-byte PCM
        // format chunk, then the data chunk, which runs to the end of the file.
        QVERIFY2(bytes.size() > 44, qPrintable(path));
        const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(b + 16), 16u);
        QCOMPARE(qFromLittleEndian<quint16>(b + 20), quint16(1));
        QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(b + 40), quint32(bytes.size() - 44));
        QVERIFY2(sound->duration > 0, qPrintable(path));
    }
}

void SoundControllerTest::silentClip()
{
    QFile file(QStringLiteral(":/assets/silence.wav"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 44 + 66150);
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    QCOMPARE(qFromLittleEndian<quint16>(b + 22), quint16(1));
    QCOMPARE(qFromLittleEndian<quint32>(b + 24), 11025u);
    QCOMPARE(qFromLittleEndian<quint16>(b + 34), quint16(16));
    QCOMPARE(qFromLittleEndian<quint32>(b + 40), 66150u);
    QCOMPARE(bytes.mid(44).count('\0'), 66150);
}

PALVENTO_TEST_GUILESS_MAIN(SoundControllerTest)
#include "tst_SoundController.moc"
