// The replay tool as a developer runs it: a short test video made from the face sample, run
// through palvento-replay with --csv, flooded and in real time; and the benchmark's plain
// single-threaded detection program on the same video.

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

    QTemporaryDir dir;
    QString video;        // 4 s, 640x480, 30 fps
    QString floodedBlinks;  // the flooded run's standard output
    QString floodedSummary; // and its standard error

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(faceVideoPath()));
        video = dir.filePath("replay.avi");
        QProcess make;
        make.start(bin("palvento-make-replay-video"),
                   {faceVideoPath(), video, "--size", "640x480", "--fps", "30", "--seconds", "4"});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
    }

    void replayCsv()
    {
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
        // Flooded, the run's length is the machine's speed, not the video's: no CPU share.
        QVERIFY(!err.contains("CPU share"));
        floodedBlinks = out;
        floodedSummary = err;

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

    // In real time the frames are handed in at their time stamps, and the summary reports the
    // CPU share of one core. Where no picture found the ring full, the pipeline saw exactly what
    // the flooded run saw, so it finds the same blinks.
    void realtimeReplay()
    {
        QVERIFY2(!floodedSummary.isEmpty(), "needs replayCsv's run");
        QProcess replay;
        replay.start(bin("palvento-replay"), {"--csv", "--sensitivity", "0.2", "--realtime", video});
        QVERIFY(replay.waitForFinished(120000));
        const QString err = QString::fromUtf8(replay.readAllStandardError());
        QVERIFY2(replay.exitCode() == 0, qPrintable(err));
        QVERIFY2(err.contains("frames: 120\n"), qPrintable(err));
        QVERIFY2(err.contains(QRegularExpression("CPU share of one core: \\d+\\.\\d %\n")), qPrintable(err));
        if (!err.contains("no free frame"))
            QCOMPARE(QString::fromUtf8(replay.readAllStandardOutput()), floodedBlinks);
    }

    // The benchmark's point of comparison runs the same detection as the pipeline: the detector
    // on the same frames, a face in as many frames.
    void plainDetection()
    {
        QVERIFY2(!floodedSummary.isEmpty(), "needs replayCsv's run");
        const auto pipeline = QRegularExpression("frames with a face: (\\d+)\n(.|\n)*\\((\\d+) detector runs")
                                  .match(floodedSummary);
        QVERIFY2(pipeline.hasMatch(), qPrintable(floodedSummary));
        QProcess plain;
        plain.start(bin("palvento-plain-detection"), {video});
        QVERIFY(plain.waitForFinished(120000));
        const QString out = QString::fromUtf8(plain.readAllStandardOutput());
        QVERIFY2(plain.exitCode() == 0, qPrintable(plain.readAllStandardError()));
        QVERIFY2(out.contains("frames: 120\n"), qPrintable(out));
        // The pipeline sees the pictures after a trip through NV12, so a detection may differ.
        const auto withFace = QRegularExpression("frames with a face: (\\d+)").match(out);
        QVERIFY2(withFace.hasMatch() && withFace.captured(1).toInt() >= 0.9 * pipeline.captured(1).toInt(), qPrintable(out));
        QVERIFY2(out.contains(QString("detector runs: %1\n").arg(pipeline.captured(3))), qPrintable(out));
        QVERIFY(out.contains(QRegularExpression("frames per CPU-second: \\d+\\.\\d")));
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
