// The diagnostics log. Formats and threads are checked in this process, with the handler
// installed for real; whole runs (rotation, messages before installing and after removing, a
// fatal message, a missing folder) are child processes: this program run again with
// "--child <scenario>", each with the application-data folder the test chose.

#include "app/MessageHandler.h"
#include "app/Util.h"
#include "support/FileSizeLimit.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

const QString kStampPattern = QStringLiteral(R"((\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2},\d{3}) - )");

// Stands for the console handler that was installed before: records what it was given.
struct Received
{
    QtMsgType type;
    QString text;
};
std::mutex g_receivedMutex;
QList<Received> g_received;

void recordingHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.append({ type, msg });
}

QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return {};
    // Every line ends with CR LF; a lone LF or a missing end would show up here.
    if (!text.endsWith(QLatin1String("\r\n")))
        return { QStringLiteral("<log does not end with CR LF>") };
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// ---- child scenarios ------------------------------------------------------------------

void onAbort(int)
{
    ::_exit(42); // no core dump for the fatal scenario
}

int runChild(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    const QByteArray marker = argc > 3 ? QByteArray(argv[3]) : QByteArray("run");

    qInfo("%s before install", marker.constData());
    installMessageHandler();
    if (scenario == QLatin1String("run")) {
        qInfo("%s first", marker.constData());
        qWarning("%s second", marker.constData());
        removeMessageHandler();
        qInfo("%s after removal", marker.constData());
    } else if (scenario == QLatin1String("fatal")) {
        std::signal(SIGABRT, onAbort);
        qInfo("%s before fatal", marker.constData());
        qFatal("%s fatal end", marker.constData());
    }
    return 0;
}

struct ChildResult
{
    int exitCode = -1;
    QString standardError;
};

ChildResult runChildProcess(const QString& dataHome, const QStringList& arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--child") } + arguments);
    ChildResult result;
    if (child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit)
        result.exitCode = child.exitCode();
    result.standardError = QString::fromUtf8(child.readAllStandardError());
    return result;
}

} // namespace

class TestMessageHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void writesOneLinePerMessage_data();
    void writesOneLinePerMessage();
    void manyThreadsWriteWholeLinesInOneOrder();
    void failedWritesAreDroppedAndLoggingResumes_data();
    void failedWritesAreDroppedAndLoggingResumes();

    void rotatesOncePerRun();
    void logsOnlyWhileInstalled();
    void fatalMessageIsWrittenBeforeTheEnd();
    void missingFolderStillReachesPreviousHandler();

private:
    // Taken once: asking Util::appdataPath() logs a line of its own.
    QString m_logPath;
    QtMessageHandler m_testHandler = nullptr;
};

void TestMessageHandler::initTestCase()
{
    m_logPath = Util::appdataPath() + "/info.log";
    QVERIFY(QDir().mkpath(QFileInfo(m_logPath).path()));
    QVERIFY(!QFile::exists(m_logPath));
    installMessageHandler();
    // What was installed before (the test framework's handler) comes back at the end; in
    // between the recording handler plays the console.
    m_testHandler = originalMsghandler.load();
    QVERIFY(m_testHandler != nullptr);
    originalMsghandler = recordingHandler;
}

void TestMessageHandler::cleanupTestCase()
{
    qInstallMessageHandler(m_testHandler);
}

void TestMessageHandler::writesOneLinePerMessage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("debug") << int(QtDebugMsg) << "Debug:" << "debug text";
    QTest::newRow("info") << int(QtInfoMsg) << "Info:" << "Startup";
    QTest::newRow("warning") << int(QtWarningMsg) << "Warning:" << "careful";
    QTest::newRow("critical") << int(QtCriticalMsg) << "Critical:" << "broken";
    QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal:" << "the end";
    QTest::newRow("unknown type") << 9 << "" << "no label";
    QTest::newRow("UTF-8") << int(QtInfoMsg) << "Info:" << QStringLiteral("Blinzelrate äöü ✓ 眼");
}

void TestMessageHandler::writesOneLinePerMessage()
{
    QFETCH(int, type);
    QFETCH(QString, label);
    QFETCH(QString, text);
    const QString unique = text + " #" + QTest::currentDataTag();

    const QDateTime before = QDateTime::currentDateTime();
    const QMessageLogContext context("file.cpp", 12, "function", "category");
    if (type == QtFatalMsg || type > QtInfoMsg)
        messageHandler(QtMsgType(type), context, unique); // through Qt, fatal would end the test
    else
        qt_message_output(QtMsgType(type), context, unique);
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList lines = logLines(m_logPath).filter(unique);
    QCOMPARE(lines.size(), 1);
    // Date and time, " - ", the label, one space, the text; nothing of the context.
    const QRegularExpression pattern(u'^' + kStampPattern + QRegularExpression::escape(label) + u' '
                                     + QRegularExpression::escape(unique) + u'$');
    const QRegularExpressionMatch match = pattern.match(lines.constFirst());
    QVERIFY2(match.hasMatch(), qPrintable(lines.constFirst()));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy/MM/dd hh:mm:ss,zzz"));
    QVERIFY(stamp.isValid());
    QVERIFY(stamp.toMSecsSinceEpoch() >= before.toMSecsSinceEpoch() && stamp <= after);

    // The previous handler got the same message.
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    QVERIFY(!g_received.isEmpty());
    QCOMPARE(int(g_received.constLast().type), type);
    QCOMPARE(g_received.constLast().text, unique);
}

void TestMessageHandler::manyThreadsWriteWholeLinesInOneOrder()
{
    {
        std::lock_guard<std::mutex> lock(g_receivedMutex);
        g_received.clear();
    }
    constexpr int threadCount = 8;
    constexpr int messagesPerThread = 250;
    const QString filler(120, u'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &filler] {
            for (int m = 0; m < messagesPerThread; ++m)
                qInfo().noquote() << QStringLiteral("thread %1 message %2 %3").arg(t).arg(m).arg(filler);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const QStringList lines = logLines(m_logPath).filter(QRegularExpression(QStringLiteral(" - Info: thread ")));
    QCOMPARE(lines.size(), threadCount * messagesPerThread);
    const QRegularExpression whole(u'^' + kStampPattern + QStringLiteral("Info: thread (\\d) message (\\d+) ") + filler
                                   + u'$');
    std::vector<int> next(threadCount, 0);
    QStringList textsInFile;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = whole.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const int t = match.captured(2).toInt();
        QCOMPARE(match.captured(3).toInt(), next[t]++);
        textsInFile.append(line.mid(line.indexOf(QLatin1String("Info: ")) + 6));
    }

    // The lock spans the previous handler too: it saw the messages in the file's order.
    QStringList textsReceived;
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    for (const Received& received : std::as_const(g_received)) {
        if (received.text.startsWith(QLatin1String("thread ")))
            textsReceived.append(received.text);
    }
    QCOMPARE(textsReceived, textsInFile);
}

void TestMessageHandler::failedWritesAreDroppedAndLoggingResumes_data()
{
    // How far the file may still grow while writing fails: a full disk refuses a write at once
    // or takes only its first bytes.
    QTest::addColumn<qint64>("room");
    QTest::newRow("no room") << qint64(0);
    QTest::newRow("room for part of a line") << qint64(20);
    // The piece left would itself start with a whole time stamp.
    QTest::newRow("room for a time stamp and a little more") << qint64(30);
}

void TestMessageHandler::failedWritesAreDroppedAndLoggingResumes()
{
    QFETCH(qint64, room);
    const QByteArray tag = QTest::currentDataTag();
    {
        std::lock_guard<std::mutex> lock(g_receivedMutex);
        g_received.clear();
    }
    qInfo("written before, %s", tag.constData());
    {
        const FileSizeLimit limit(QFileInfo(m_logPath).size() + room);
        QVERIFY(limit.isActive());
        for (int i = 0; i < 3; ++i)
            qInfo("lost %d, %s", i, tag.constData());
    }
    qInfo("written after, %s", tag.constData());

    // Whole lines only: the lost ones are neither in the file nor written later, and no piece of
    // one is left for the next line to continue (that line would then start with the piece).
    const QStringList lines = logLines(m_logPath);
    QVERIFY2(lines.value(0) != QLatin1String("<log does not end with CR LF>"), "a torn line");
    const QRegularExpression startsWithStamp(u'^' + kStampPattern);
    for (const QString& line : lines)
        QVERIFY2(startsWithStamp.match(line).hasMatch(), qPrintable(line));
    const QStringList ours = lines.filter(QString::fromLatin1(tag));
    QCOMPARE(ours.size(), 2);
    const QString ending = QStringLiteral("Info: written %1, ") + QString::fromLatin1(tag);
    for (const QString& when : { QStringLiteral("before"), QStringLiteral("after") }) {
        const QRegularExpression whole(u'^' + kStampPattern + QRegularExpression::escape(ending.arg(when)) + u'$');
        QVERIFY2(lines.filter(whole).size() == 1, qPrintable(ours.join(u'\n')));
    }
    // They still reached the console.
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    QCOMPARE(g_received.size(), 5);
    QCOMPARE(g_received.at(2).text, "lost 1, " + tag);
}

void TestMessageHandler::rotatesOncePerRun()
{
    QTemporaryDir dataHome;
    const QString log = dataHome.path() + "/Palvento/info.log";
    const QString old = log + ".old";
    QVERIFY(QDir().mkpath(dataHome.path() + "/Palvento"));

    // First start: no file to move, a new one begins.
    QCOMPARE(runChildProcess(dataHome.path(), { "run", "A" }).exitCode, 0);
    QCOMPARE(logLines(log).size(), 2);
    QVERIFY(logLines(log).at(0).endsWith(" - Info: A first"));
    QVERIFY(logLines(log).at(1).endsWith(" - Warning: A second"));
    QVERIFY(!QFile::exists(old));

    const QStringList firstRun = logLines(log);
    QCOMPARE(runChildProcess(dataHome.path(), { "run", "B" }).exitCode, 0);
    QCOMPARE(logLines(old), firstRun);
    QCOMPARE(logLines(log).size(), 2);
    QVERIFY(logLines(log).at(0).endsWith(" - Info: B first"));

    // The third run replaces the older ".old" file.
    const QStringList secondRun = logLines(log);
    QCOMPARE(runChildProcess(dataHome.path(), { "run", "C" }).exitCode, 0);
    QCOMPARE(logLines(old), secondRun);
    QVERIFY(logLines(log).at(0).endsWith(" - Info: C first"));
}

void TestMessageHandler::logsOnlyWhileInstalled()
{
    QTemporaryDir dataHome;
    QVERIFY(QDir().mkpath(dataHome.path() + "/Palvento"));
    const ChildResult result = runChildProcess(dataHome.path(), { "run", "M" });
    QCOMPARE(result.exitCode, 0);
    const QString log = dataHome.path() + "/Palvento/info.log";
    const QString content = logLines(log).join(u'\n');
    QVERIFY(!content.contains("before install"));
    QVERIFY(!content.contains("after removal"));
    // They were logged all the same: the console has them, and the lines of the log too.
    QVERIFY(result.standardError.contains("M before install"));
    QVERIFY(result.standardError.contains("M first"));
    QVERIFY(result.standardError.contains("M after removal"));
    // The application-data folder logs its path as the handler starts; that nested message
    // reaches only the console.
    QVERIFY(result.standardError.contains("appdata loc:"));
    QVERIFY(!content.contains("appdata loc:"));
}

void TestMessageHandler::fatalMessageIsWrittenBeforeTheEnd()
{
    QTemporaryDir dataHome;
    QVERIFY(QDir().mkpath(dataHome.path() + "/Palvento"));
    QCOMPARE(runChildProcess(dataHome.path(), { "fatal", "F" }).exitCode, 42);
    const QStringList lines = logLines(dataHome.path() + "/Palvento/info.log");
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(" - Info: F before fatal"));
    QVERIFY(lines.at(1).endsWith(" - Fatal: F fatal end"));
}

void TestMessageHandler::missingFolderStillReachesPreviousHandler()
{
    QTemporaryDir dataHome; // no Palvento folder inside
    const ChildResult result = runChildProcess(dataHome.path(), { "run", "N" });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!QFile::exists(dataHome.path() + "/Palvento/info.log"));
    QVERIFY(result.standardError.contains("N first"));
    QVERIFY(result.standardError.contains("N second"));
    // Lost quietly: no complaint about the file on every line.
    QVERIFY2(!result.standardError.contains("QIODevice"), qPrintable(result.standardError));
}

int main(int argc, char** argv)
{
    TestIsolation::isolate();
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    TestMessageHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MessageHandler.moc"
