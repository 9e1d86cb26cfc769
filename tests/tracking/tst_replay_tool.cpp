// The replay tool as a developer runs it: a short test video made from the face sample, run
// through palvento-replay with --csv.

#include "TrackingTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tracking_test;

class ReplayToolTest : public QObject
{
    Q_OBJECT

    QString bin(const QString& tool) { return qEnvironmentVariable("PALVENTO_BIN_DIR") + "/" + tool; }

private slots:
    void replayCsv()
    {
        QVERIFY(QFileInfo::exists(faceVideoPath()));
        QTemporaryDir dir;
        const QString video = dir.filePath("replay.avi");
        QProcess make;
        make.start(bin("palvento-make-replay-video"),
                   {faceVideoPath(), video, "--size", "640x480", "--fps", "30", "--seconds", "4"});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);

        QProcess replay;
        replay.start(bin("palvento-replay"), {"--csv", "--sensitivity", "0.2", video});
        QVERIFY(replay.waitForFinished(120000));
        const QString out = QString::fromUtf8(replay.readAllStandardOutput());
        const QString err = QString::fromUtf8(replay.readAllStandardError());
        QVERIFY2(replay.exitCode() == 0, qPrintable(err));

        // Standard output: nothing but "<seconds>,<milliseconds>" lines, one per blink.
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        const QRegularExpression csvLine("^\\d+\\.\\d{3},\\d+$");
        for (const QString& line : lines)
            QVERIFY2(csvLine.match(line).hasMatch(), qPrintable(line));

        // The summary on standard error.
        QVERIFY2(err.contains("frames: 120\n"), qPrintable(err));
        QVERIFY(err.contains(QString("blinks: %1\n").arg(lines.size())));
        QVERIFY(err.contains("sessions: 1\n"));
        const auto withFace = QRegularExpression("frames with a face: (\\d+)").match(err);
        QVERIFY(withFace.hasMatch() && withFace.captured(1).toInt() >= 96);
        QVERIFY(err.contains(QRegularExpression("frames per CPU-second: \\d+\\.\\d")));
        for (const char* stage : {"decoding", "conversion", "face detection", "landmarks", "hand-offs"})
            QVERIFY2(err.contains(stage), stage);

        // The events went to the week files of the application-data folder, as the app's do.
        const QString db = qEnvironmentVariable("XDG_DATA_HOME") + "/Palvento/db";
        QVERIFY2(!QDir(db).entryList({"*.db"}, QDir::Files).isEmpty(), qPrintable(db));
    }

    void refusesBadArguments()
    {
        QProcess replay;
        replay.start(bin("palvento-replay"), {"--sensitivity", "3", faceVideoPath()});
        QVERIFY(replay.waitForFinished(60000));
        QCOMPARE(replay.exitCode(), 2);
        replay.start(bin("palvento-replay"), {QDir::temp().filePath("no-such-video.avi")});
        QVERIFY(replay.waitForFinished(60000));
        QCOMPARE(replay.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(ReplayToolTest)
#include "tst_replay_tool.moc"
