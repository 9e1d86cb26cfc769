// The two builds of the detection code: which one a process runs for its processor and
// PALVENTO_DETECTION_VARIANT, that the process names it once in its log, and that both find
// the same blinks at the same times on the face video through the replay tool.

#include "platform/ProcessorFeatures.h"
#include "tracking/DetectionVariant.h"

#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using Kind = DetectionVariant::Kind;
Q_DECLARE_METATYPE(Kind)

namespace {

struct ReplayRun
{
    int exitCode = -1;
    QString blinks; // the --csv lines
    QString log;    // standard error: diagnostics and summary
};

ReplayRun replay(const QString& variant)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PALVENTO_DETECTION_VARIANT", variant);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("PALVENTO_BIN_DIR") + "/palvento-replay",
                  {"--csv", qEnvironmentVariable("PALVENTO_FACE_VIDEO")});
    ReplayRun run;
    if (!process.waitForFinished(240000))
        return run;
    run.exitCode = process.exitCode();
    run.blinks = QString::fromUtf8(process.readAllStandardOutput());
    run.log = QString::fromUtf8(process.readAllStandardError());
    return run;
}

int variantLines(const QString& log)
{
    return int(log.count(QRegularExpression("^Detection variant: ", QRegularExpression::MultilineOption)));
}

} // namespace

class DetectionVariantTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<bool>("avx2Processor");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("noted");
        QTest::newRow("not set, AVX2 processor") << QByteArray() << true << Kind::Avx2 << false;
        QTest::newRow("not set, older processor") << QByteArray() << false << Kind::Baseline << false;
        QTest::newRow("baseline on an AVX2 processor") << QByteArray("baseline") << true << Kind::Baseline << false;
        QTest::newRow("avx2 on an AVX2 processor") << QByteArray("avx2") << true << Kind::Avx2 << false;
        QTest::newRow("avx2 on an older processor") << QByteArray("avx2") << false << Kind::Baseline << true;
        QTest::newRow("unknown, AVX2 processor") << QByteArray("fastest") << true << Kind::Avx2 << true;
        QTest::newRow("unknown, older processor") << QByteArray("AVX2") << false << Kind::Baseline << true;
    }

    void choice()
    {
        QFETCH(QByteArray, requested);
        QFETCH(bool, avx2Processor);
        QFETCH(Kind, kind);
        QFETCH(bool, noted);
        const DetectionVariant::Choice choice = DetectionVariant::choose(requested, avx2Processor);
        QCOMPARE(choice.kind, kind);
        QCOMPARE(!choice.note.isEmpty(), noted);
    }

    // A program that runs where it was built finds its variant, names it once, and keeps it.
    void loadsOnceInTheBuildTree()
    {
        MessageRecorder messages;
        const DetectionKernels::Library* library = DetectionVariant::library();
        QVERIFY(library);
        QCOMPARE(DetectionVariant::library(), library);
        const QString expected = DetectionVariant::name(ProcessorFeatures::hasAvx2AndFma() ? Kind::Avx2 : Kind::Baseline);
        QCOMPARE(messages.count("Detection variant: " + expected + " from "), 1);
        QCOMPARE(messages.count("Detection variant"), 1);
    }

    // The baseline build, forced, finds the blinks that the processor's own build finds (the
    // AVX2 one on an AVX2 processor), at the same times and with the same durations. The
    // processor's build is reached through a value that names no variant: it is noted, and
    // changes nothing else.
    void sameBlinksInEveryVariant()
    {
        const ReplayRun baseline = replay("baseline");
        QVERIFY2(baseline.exitCode == 0, qPrintable(baseline.log));
        const QRegularExpression baselineLine("^Detection variant: baseline from \\S+/libpalvento-detection-baseline\\.so$",
                                              QRegularExpression::MultilineOption);
        QVERIFY2(baseline.log.contains(baselineLine), qPrintable(baseline.log));
        QCOMPARE(variantLines(baseline.log), 1);
        QVERIFY2(baseline.blinks.count('\n') >= 3, qPrintable(baseline.blinks));

        const ReplayRun own = replay("turbo");
        QVERIFY2(own.exitCode == 0, qPrintable(own.log));
        QVERIFY2(own.log.contains("PALVENTO_DETECTION_VARIANT=turbo is not a variant"), qPrintable(own.log));
        const QString expected = DetectionVariant::name(ProcessorFeatures::hasAvx2AndFma() ? Kind::Avx2 : Kind::Baseline);
        QVERIFY2(own.log.contains("Detection variant: " + expected + " from "), qPrintable(own.log));
        QCOMPARE(variantLines(own.log), 1);
        QCOMPARE(own.blinks, baseline.blinks);
    }
};

PALVENTO_TEST_GUILESS_MAIN(DetectionVariantTest)
#include "tst_detection_variant.moc"
