// One running copy per user, with real processes of the application itself: a second start
// hands the primary its program path, a start at login ("--minimized") stays silent, a primary
// killed with SIGKILL does not keep the next start from becoming primary, and a lock that cannot
// be made ends the start with a non-zero exit. The guard's own rules are checked in-process on
// a private folder.

#include "app/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kStartTimeoutMs = 60000;

QString applicationPath()
{
    return qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento");
}

QString logPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Palvento/info.log");
}

QString readLog()
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The line the primary logs for a message from a second start of the given program.
QString messageLine(const QString& program)
{
    return QStringLiteral("Message from secondary instance:  \"%1\\n\"").arg(program);
}

// Where the application's socket lives in this test's runtime folder.
QString serverPath()
{
    return SingleInstanceGuard(GuardKey).serverPath();
}

// Runs one start of the application to its end and returns its exit code (-1 on a crash or a
// start that does not end).
int runToEnd(const QStringList& arguments, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(applicationPath(), arguments);
    if (!process.waitForFinished(kStartTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void secondStartSendsProgramPath();
    void startAtLoginSendsNothing();
    void nextStartBecomesPrimaryAfterSigkill();
    void lockFailureEndsWithError();
    void guardKeysCarryUserId();
    void guardRejectsSecondPrimaryInProcess();
    void serverFreesAcceptedSockets();

private:
    // Starts a primary and waits until it listens and has logged its start.
    void startPrimary();
    void stopPrimary();

    std::unique_ptr<QProcess> m_primary;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY2(QFile::exists(applicationPath()), qPrintable(applicationPath()));
}

void TestSingleInstance::cleanup()
{
    if (m_primary && m_primary->state() != QProcess::NotRunning) {
        m_primary->kill();
        m_primary->waitForFinished();
    }
    m_primary.reset();
}

void TestSingleInstance::startPrimary()
{
    // The previous run's log (and, after a SIGKILL, its socket file) must not pass for this
    // start's: the new primary logs its launch parameters only after it listens.
    QFile::remove(logPath());
    m_primary = std::make_unique<QProcess>();
    m_primary->setProcessChannelMode(QProcess::ForwardedChannels);
    m_primary->start(applicationPath(), {});
    QVERIFY(m_primary->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(serverPath()) && readLog().contains(QStringLiteral("Launch parameters:")),
                             kStartTimeoutMs);
    QCOMPARE(m_primary->state(), QProcess::Running);
}

void TestSingleInstance::stopPrimary()
{
    ::kill(pid_t(m_primary->processId()), SIGTERM);
    QVERIFY(m_primary->waitForFinished(kStartTimeoutMs));
    QCOMPARE(m_primary->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_primary->exitCode(), 0);
    // The socket goes with the primary that ends in order.
    QVERIFY(!QFile::exists(serverPath()));
}

void TestSingleInstance::secondStartSendsProgramPath()
{
    startPrimary();
    QCOMPARE(runToEnd({}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readLog().count(messageLine(applicationPath())), 1, kStartTimeoutMs);
    // The second start built no application of its own: one start banner in the log.
    QCOMPARE(readLog().count(QStringLiteral("Info: Startup")), 1);
    stopPrimary();
}

void TestSingleInstance::startAtLoginSendsNothing()
{
    startPrimary();
    QCOMPARE(runToEnd({ QStringLiteral("--minimized") }), 0);
    QCOMPARE(runToEnd({ QStringLiteral("--windowed") }), 0);
    // A plain start afterwards is heard; had the others sent anything it would be there too.
    QCOMPARE(runToEnd({}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains(messageLine(applicationPath())), kStartTimeoutMs);
    QCOMPARE(readLog().count(QStringLiteral("Message from secondary instance:")), 1);
    stopPrimary();
}

void TestSingleInstance::nextStartBecomesPrimaryAfterSigkill()
{
    startPrimary();
    m_primary->kill();
    QVERIFY(m_primary->waitForFinished());
    // The dead primary left its socket file behind.
    QVERIFY(QFile::exists(serverPath()));

    startPrimary();
    QCOMPARE(runToEnd({}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readLog().count(messageLine(applicationPath())), 1, kStartTimeoutMs);
    stopPrimary();
}

void TestSingleInstance::lockFailureEndsWithError()
{
    // A directory where the lock file belongs: the lock cannot be made, and nobody holds it.
    const QString lockPath = SingleInstanceGuard(GuardKey).lockFilePath();
    QFile::remove(lockPath);
    QVERIFY(QDir().mkpath(lockPath));
    const QString logBefore = readLog();
    const int exitCode = runToEnd({});
    QVERIFY(QDir(lockPath).removeRecursively());
    QCOMPARE(exitCode, 1);
    // No application was built: nothing was logged.
    QCOMPARE(readLog(), logBefore);
}

void TestSingleInstance::guardKeysCarryUserId()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString uid = QString::number(::getuid());
    const SingleInstanceGuard guard(QStringLiteral("key"));
    QCOMPARE(guard.serverPath(), runtime + QLatin1Char('/') + ServerName + QLatin1Char('-') + uid);
    QCOMPARE(guard.lockFilePath(), runtime + QLatin1Char('/')
                                       + SingleInstanceGuard::generateKeyHash(QStringLiteral("key-") + uid,
                                                                              QStringLiteral("_memLockKey"))
                                       + QStringLiteral(".lock"));
    // SHA-1 of "abc" followed by "def" (the bytes "abcdef").
    QCOMPARE(SingleInstanceGuard::generateKeyHash(QStringLiteral("abc"), QStringLiteral("def")),
             QStringLiteral("1f8ac10f23c5b5bc1167bda84b833e5c057a77d2"));
}

void TestSingleInstance::guardRejectsSecondPrimaryInProcess()
{
    QTemporaryDir folder;
    const QString key = QStringLiteral("in-process");
    auto first = std::make_unique<SingleInstanceGuard>(key, folder.path());
    QVERIFY(first->createPrimary());
    QVERIFY(first->createPrimary()); // asking again changes nothing

    SingleInstanceGuard second(key, folder.path());
    QVERIFY(!second.createPrimary());
    QVERIFY(!second.lockFailed());
    // Another key is another product: no conflict.
    SingleInstanceGuard other(QStringLiteral("other"), folder.path());
    QVERIFY(other.createPrimary());

    // Once the first is gone, the next one becomes primary.
    first.reset();
    QVERIFY(second.createPrimary());

    SingleInstanceGuard nowhere(key, folder.filePath(QStringLiteral("missing")));
    QVERIFY(!nowhere.createPrimary());
    QVERIFY(nowhere.lockFailed());
}

void TestSingleInstance::serverFreesAcceptedSockets()
{
    QTemporaryDir folder;
    SingleInstanceGuard primary(QStringLiteral("sockets"), folder.path());
    QVERIFY(primary.createPrimary());
    QVERIFY(primary.startServer());
    QSignalSpy messages(&primary, &SingleInstanceGuard::messageFromSecondaryInstance);
    const auto acceptedSockets = [&primary] {
        return primary.findChildren<QLocalSocket*>().size();
    };

    for (int i = 0; i < 3; ++i) {
        char program[] = "palvento";
        char* argv[] = { program, nullptr };
        SingleInstanceGuard second(QStringLiteral("sockets"), folder.path());
        second.sendMessageToPrimaryInstance(1, argv);
    }
    // A line in two parts, and an empty program path (argc 0).
    QLocalSocket partial;
    partial.connectToServer(primary.serverPath());
    QVERIFY(partial.waitForConnected());
    partial.write("part");
    partial.flush();
    QTest::qWait(50);
    partial.write("ial\n");
    partial.flush();
    SingleInstanceGuard(QStringLiteral("sockets"), folder.path()).sendMessageToPrimaryInstance(0, nullptr);

    QTRY_COMPARE(messages.count(), 5);
    QStringList texts;
    for (const QList<QVariant>& message : std::as_const(messages))
        texts << message.at(0).toString();
    QCOMPARE(texts.count(QStringLiteral("palvento\n")), 3);
    QVERIFY(texts.contains(QStringLiteral("partial\n")));
    QVERIFY(texts.contains(QStringLiteral("\n")));

    partial.disconnectFromServer();
    QTRY_COMPARE(acceptedSockets(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
