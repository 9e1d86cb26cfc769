// The replay tool as a developer runs it: a short test video made from the face sample, run
// through palvento-replay with --csv.

#include "TrackingTestSupport.h"
#include "support/TestIsolation.h"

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

        // The events went to week files in a temporary folder, gone at exit; the user's
        // application-data folder holds nothing of the replay.
        const auto written = QRegularExpression("events written to: (\\S+) \\(a temporary folder, removed at exit\\)").match(err);
        QVERIFY2(written.hasMatch(), qPrintable(err));
        QVERIFY(!QFileInfo::exists(written.captured(1)));
        const QString userDb = qEnvironmentVariable("XDG_DATA_HOME") + "/Palvento/db";
        QVERIFY2(!QFileInfo::exists(userDb), qPrintable(userDb));

        // With --data the week files stay in the folder named, and hold the same session.
        const QString kept = dir.filePath("kept");
        replay.start(bin("palvento-replay"), {"--csv", "--sensitivity", "0.2", "--data", kept, video});
        QVERIFY(replay.waitForFinished(120000));
        QCOMPARE(replay.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(replay.readAllStandardOutput()), out);
        QVERIFY(QString::fromUtf8(replay.readAllStandardError()).contains("events written to: " + kept + "/Palvento/db\n"));
        QCOMPARE(QDir(kept + "/Palvento/db").entryList({"*.db"}, QDir::Files).size(), 1);
        QVERIFY(!QFileInfo::exists(userDb));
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

PALVENTO_TEST_GUILESS_MAIN(ReplayToolTest)
#include "tst_replay_tool.moc"
