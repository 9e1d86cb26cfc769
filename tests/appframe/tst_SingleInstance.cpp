// One running copy per user and data folder, with real processes of the application itself: a
// second start hands the primary its program path whatever its runtime folder says, also with a
// data folder too long for a socket path; a start at login ("--minimized") stays silent; a
// primary killed with SIGKILL does not keep the next start from becoming primary; and a lock
// that cannot be made ends the start with a non-zero exit. The guard's own rules are checked
// in-process on private folders, and, run as root, against a process of another user.

#include "app/SingleInstanceGuard.h"
#include "support/TestIsolation.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 60000;

QString applicationPath()
{
    return qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento");
}

// The data home of this test's starts, unless a case gives them another one.
QString defaultDataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString logPath(const QString& dataHome = defaultDataHome())
{
    return dataHome + QStringLiteral("/Palvento/info.log");
}

QString readLog(const QString& dataHome = defaultDataHome())
{
    QFile file(logPath(dataHome));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The line the primary logs for a message from a second start of the given program.
QString messageLine(const QString& program)
{
    return QStringLiteral("Message from secondary instance:  \"%1\\n\"").arg(program);
}

// The environment of a start with its own data home and runtime folder (an empty runtime
// folder: none set, as under su, cron or ssh without a login manager).
QProcessEnvironment startEnvironment(const QString& dataHome, const QString& runtimeFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (runtimeFolder.isEmpty())
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    return environment;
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
    void oneInstancePerDataFolder_data();
    void oneInstancePerDataFolder();
    void lockFailureEndsWithError();
    void guardNamesFollowDataFolder();
    void guardRejectsSecondPrimaryInProcess();
    void serverFreesAcceptedSockets();
    void otherUsersAreNotTalkedTo();

private:
    // Starts a primary and waits until it listens and has logged its start.
    void startPrimary(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                      const QString& dataHome = defaultDataHome());
    void stopPrimary();
    // This test program, run as the user nobody (only possible as root).
    std::unique_ptr<QProcess> startAsNobody(const QStringList& arguments);
    // A copy of this program that every user can run, made once.
    QString programForOtherUsers();

    std::unique_ptr<QProcess> m_primary;
    std::unique_ptr<QTemporaryDir> m_programCopyFolder;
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

void TestSingleInstance::startPrimary(const QProcessEnvironment& environment, const QString& dataHome)
{
    // The previous run's log must not pass for this start's: the new primary logs its launch
    // parameters only after it listens.
    QFile::remove(logPath(dataHome));
    m_primary = std::make_unique<QProcess>();
    m_primary->setProcessEnvironment(environment);
    m_primary->setProcessChannelMode(QProcess::ForwardedChannels);
    m_primary->start(applicationPath(), {});
    QVERIFY(m_primary->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(readLog(dataHome).contains(QStringLiteral("Launch parameters:")), kStartTimeoutMs);
    QCOMPARE(m_primary->state(), QProcess::Running);
}

void TestSingleInstance::stopPrimary()
{
    ::kill(pid_t(m_primary->processId()), SIGTERM);
    QVERIFY(m_primary->waitForFinished(kStartTimeoutMs));
    QCOMPARE(m_primary->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_primary->exitCode(), 0);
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

    startPrimary();
    QCOMPARE(runToEnd({}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readLog().count(messageLine(applicationPath())), 1, kStartTimeoutMs);
    stopPrimary();
}

// Starts for one user and one data folder meet, whatever their runtime folders say and however
// long the data folder's path is.
void TestSingleInstance::oneInstancePerDataFolder_data()
{
    QTest::addColumn<QString>("primaryRuntime");
    QTest::addColumn<QString>("secondRuntime");
    QTest::addColumn<bool>("longDataHome");

    const QString root = qEnvironmentVariable("PALVENTO_TEST_ROOT");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString otherRuntime = root + QStringLiteral("/other-runtime");
    QTest::newRow("another runtime folder") << runtime << otherRuntime << false;
    QTest::newRow("no runtime folder") << runtime << QString() << false;
    QTest::newRow("primary without runtime folder") << QString() << runtime << false;
    QTest::newRow("data folder path longer than a socket path") << runtime << otherRuntime << true;
}

void TestSingleInstance::oneInstancePerDataFolder()
{
    QFETCH(QString, primaryRuntime);
    QFETCH(QString, secondRuntime);
    QFETCH(bool, longDataHome);

    QString dataHome = defaultDataHome();
    if (longDataHome) {
        dataHome += QStringLiteral("/a-data-home-folder-with-a-name-long-enough-that-no-socket-path-inside-it-fits-into-"
                                   "the-hundred-and-seven-bytes-of-sun-path");
        QVERIFY(QDir().mkpath(dataHome));
        QVERIFY(QFile::encodeName(dataHome).size() > 107);
    }
    for (const QString& folder : { primaryRuntime, secondRuntime }) {
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner));
        }
    }

    startPrimary(startEnvironment(dataHome, primaryRuntime), dataHome);
    const QProcessEnvironment second = startEnvironment(dataHome, secondRuntime);
    QCOMPARE(runToEnd({}, second), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readLog(dataHome).count(messageLine(applicationPath())), 1, kStartTimeoutMs);
    QCOMPARE(runToEnd({ QStringLiteral("--minimized") }, second), 0);
    // Exactly one primary: one start banner, and the primary still runs.
    QCOMPARE(readLog(dataHome).count(QStringLiteral("Info: Startup")), 1);
    QCOMPARE(m_primary->state(), QProcess::Running);
    stopPrimary();
}

void TestSingleInstance::lockFailureEndsWithError()
{
    // A directory where the lock file belongs: the lock cannot be made, and nobody holds it.
    const QString lockPath = SingleInstanceGuard(GuardKey, defaultDataHome() + QStringLiteral("/Palvento")).lockFilePath();
    QFile::remove(lockPath);
    QVERIFY(QDir().mkpath(lockPath));
    const QString logBefore = readLog();
    const int exitCode = runToEnd({});
    QVERIFY(QDir(lockPath).removeRecursively());
    QCOMPARE(exitCode, 1);
    // No application was built: nothing was logged.
    QCOMPARE(readLog(), logBefore);
}

// The lock sits in the data folder it guards; the socket's name is short and the same for
// every path that names the folder, and differs for another folder.
void TestSingleInstance::guardNamesFollowDataFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("data"));
    const QString link = root.filePath(QStringLiteral("link"));
    const SingleInstanceGuard guard(QStringLiteral("key"), folder);
    QVERIFY(QFileInfo(folder).isDir()); // made by the guard
    QVERIFY(QFile::link(folder, link));

    QCOMPARE(QFileInfo(guard.lockFilePath()).absolutePath(), QFileInfo(folder).canonicalFilePath());
    QVERIFY(guard.serverName().startsWith(ServerName + QLatin1Char('-')));
    QVERIFY(guard.serverName().toUtf8().size() < 100);
    for (const QString& samePlace : { link, folder + QStringLiteral("/."), root.path() + QStringLiteral("//data/") }) {
        const SingleInstanceGuard same(QStringLiteral("key"), samePlace);
        QCOMPARE(same.serverName(), guard.serverName());
        QCOMPARE(same.lockFilePath(), guard.lockFilePath());
    }
    QVERIFY(SingleInstanceGuard(QStringLiteral("key"), root.filePath(QStringLiteral("other"))).serverName()
            != guard.serverName());
    QVERIFY(SingleInstanceGuard(QStringLiteral("other key"), folder).serverName() != guard.serverName());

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

    // A data folder that cannot be made (a plain file stands in its way).
    QFile blocker(folder.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstanceGuard nowhere(key, blocker.fileName() + QStringLiteral("/data"));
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
    partial.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    partial.connectToServer(primary.serverName());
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

// The socket name is open to every user of the machine: the primary refuses another user's
// connection, and a second start sends nothing to a server another user set up under the name.
void TestSingleInstance::otherUsersAreNotTalkedTo()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a process as another user");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString key = QStringLiteral("foreign");

    {
        SingleInstanceGuard primary(key, folder.path());
        QVERIFY(primary.createPrimary());
        QVERIFY(primary.startServer());
        QSignalSpy messages(&primary, &SingleInstanceGuard::messageFromSecondaryInstance);
        std::unique_ptr<QProcess> intruder = startAsNobody({ QStringLiteral("send"), primary.serverName() });
        // The event loop must run meanwhile: the primary refuses the connection in it.
        QTRY_COMPARE_WITH_TIMEOUT(intruder->state(), QProcess::NotRunning, kStartTimeoutMs);
        QCOMPARE(intruder->readAllStandardOutput(), QByteArray("connected"));
        // Our own message, sent after the intruder's, is the only one that arrives.
        char program[] = "mine";
        char* argv[] = { program, nullptr };
        SingleInstanceGuard(key, folder.path()).sendMessageToPrimaryInstance(1, argv);
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, kStartTimeoutMs);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("mine\n"));
    }

    SingleInstanceGuard second(key, folder.path());
    std::unique_ptr<QProcess> squatter = startAsNobody({ QStringLiteral("listen"), second.serverName() });
    QVERIFY(squatter->waitForReadyRead(kStartTimeoutMs));
    QCOMPARE(squatter->readAllStandardOutput(), QByteArray("listening"));
    char program[] = "mine";
    char* argv[] = { program, nullptr };
    second.sendMessageToPrimaryInstance(1, argv);
    QVERIFY(squatter->waitForFinished(kStartTimeoutMs));
    QCOMPARE(squatter->readAllStandardOutput(), QByteArray("received:"));
}

std::unique_ptr<QProcess> TestSingleInstance::startAsNobody(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setChildProcessModifier([] {
        constexpr gid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
    });
    process->start(programForOtherUsers(), QStringList { QStringLiteral("--as-other-user") } + arguments);
    return process;
}

QString TestSingleInstance::programForOtherUsers()
{
    // The user nobody must be able to enter every folder on the way to the program it runs; the
    // build folder may lie in one that only its owner enters (root's home, a mktemp -d folder),
    // and so may the test's temporary folder. /tmp is open to everyone.
    if (!m_programCopyFolder) {
        m_programCopyFolder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/palvento-other-user-XXXXXX"));
        const QString copy = m_programCopyFolder->filePath(QStringLiteral("single-instance-test"));
        const auto everyoneEnters = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!m_programCopyFolder->isValid() || !QFile::setPermissions(m_programCopyFolder->path(), everyoneEnters)
            || !QFile::copy(QCoreApplication::applicationFilePath(), copy) || !QFile::setPermissions(copy, everyoneEnters))
            qFatal("cannot copy the test program where another user can run it");
    }
    return m_programCopyFolder->filePath(QStringLiteral("single-instance-test"));
}

// ---- child run as another user -----------------------------------------------------------

namespace {

// "send NAME": connects to the name and sends a line, then waits for the other end to go.
// "listen NAME": listens under the name and reports what the first connection sent.
int runAsOtherUser(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    QTextStream out(stdout);
    if (mode == QLatin1String("send")) {
        QLocalSocket socket;
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(name);
        if (!socket.waitForConnected(kStartTimeoutMs))
            return 1;
        out << "connected";
        socket.write("intruder\n");
        socket.waitForBytesWritten(kStartTimeoutMs);
        if (socket.state() == QLocalSocket::ConnectedState)
            socket.waitForDisconnected(kStartTimeoutMs);
        return 0;
    }
    QLocalServer server;
    server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server.listen(name))
        return 1;
    out << "listening";
    out.flush();
    if (!server.waitForNewConnection(kStartTimeoutMs))
        return 1;
    QLocalSocket* socket = server.nextPendingConnection();
    QByteArray received = socket->readAll();
    while (socket->state() == QLocalSocket::ConnectedState && socket->waitForReadyRead(kStartTimeoutMs))
        received += socket->readAll();
    received += socket->readAll();
    out << "received:" << received;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TestIsolation::isolate();
    if (argc == 4 && std::strcmp(argv[1], "--as-other-user") == 0)
        return runAsOtherUser(argc, argv);
    QCoreApplication application(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SingleInstance.moc"
