// The login-item launcher, run for real: copies of palvento-autostart and a stand-in named
// palvento are put into one temporary bin folder, and the test watches what gets started.
// The test process is a child subreaper, so whatever the launcher detaches is adopted by the
// test and reaped here instead of being left behind.

#include "support/TestIsolation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct StartRecord
{
    qint64 pid = 0;
    QString executable;
    QStringList arguments;
};

// Fields of /proc/<pid>/stat after the command name: state, ppid, pgrp, session, ...
QStringList statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    return text.mid(text.lastIndexOf(u')') + 2).split(u' ');
}

// Processes whose parent is this test (started by it, or adopted as subreaper).
QSet<qint64> childPids()
{
    QSet<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QStringList fields = statFields(pid);
        if (fields.size() > 1 && fields.at(1).toLongLong() == ::getpid())
            children.insert(pid);
    }
    return children;
}

void reap(qint64 pid)
{
    int status = 0;
    while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
    }
}

// A temporary install: <root>/bin with the launcher and (optionally) the stand-in as palvento.
class Install
{
public:
    explicit Install(bool withApplication = true)
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(binDir() + "/calls"));
        QVERIFY(QFile::copy(qEnvironmentVariable("PALVENTO_LAUNCHER"), launcherPath()));
        if (withApplication)
            QVERIFY(QFile::copy(qEnvironmentVariable("PALVENTO_STANDIN"), applicationPath()));
    }

    QString root() const { return m_root.path(); }
    QString binDir() const { return m_root.path() + "/bin"; }
    QString launcherPath() const { return binDir() + "/palvento-autostart"; }
    QString applicationPath() const { return binDir() + "/palvento"; }

    // While holding, every started stand-in keeps running.
    void hold() const
    {
        QFile file(binDir() + "/hold");
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    void release() const { QFile::remove(binDir() + "/hold"); }

    QList<StartRecord> records() const
    {
        QList<StartRecord> result;
        const QDir calls(binDir() + "/calls");
        for (const QString& name : calls.entryList(QDir::Files)) {
            QFile file(calls.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            lines.removeLast(); // after the final line end
            StartRecord record;
            record.pid = name.toLongLong();
            record.executable = lines.value(0);
            record.arguments = lines.mid(1);
            result.append(record);
        }
        return result;
    }

    QList<StartRecord> recordsOf(const QString& executable) const
    {
        QList<StartRecord> result;
        for (const StartRecord& record : records()) {
            if (record.executable == executable)
                result.append(record);
        }
        return result;
    }

private:
    QTemporaryDir m_root;
};

// Runs the launcher to its end; returns its exit code (-1 when it did not end normally).
int runLauncher(const QString& path)
{
    QProcess launcher;
    launcher.start(path, {});
    if (!launcher.waitForFinished(20000) || launcher.exitStatus() != QProcess::NormalExit)
        return -1;
    return launcher.exitCode();
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsApplicationDetachedWithMinimized();
    void startsNothingWhenAlreadyRunning();
    void pathDifferingInCaseIsNotRunning();
    void otherUsersProcessIsNotRunning();
    void missingApplicationStillExitsZero();

private:
    // Runs the launcher and returns the processes it left behind (adopted by this test).
    QSet<qint64> launchAndCollect(const Install& install, int* exitCode);
    // Stand-ins started by the test itself, as the user would have them running.
    QProcess* startStandIn(const QString& path);
    void stopStandIns(const Install& install, const QSet<qint64>& adopted);

    QList<QProcess*> m_started;
};

void TestLauncher::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("PALVENTO_LAUNCHER")));
    QVERIFY(QFile::exists(qEnvironmentVariable("PALVENTO_STANDIN")));
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

QSet<qint64> TestLauncher::launchAndCollect(const Install& install, int* exitCode)
{
    const QSet<qint64> before = childPids();
    *exitCode = runLauncher(install.launcherPath());
    // The launcher has reaped its intermediate child before exiting, so anything it started
    // exists by now and, being orphaned, is ours.
    return childPids() - before;
}

QProcess* TestLauncher::startStandIn(const QString& path)
{
    auto* process = new QProcess(this);
    process->start(path, { QStringLiteral("--by-user") });
    m_started.append(process);
    return process;
}

void TestLauncher::stopStandIns(const Install& install, const QSet<qint64>& adopted)
{
    install.release();
    for (const qint64 pid : adopted)
        reap(pid);
    for (QProcess* process : std::as_const(m_started)) {
        process->waitForFinished(20000);
        delete process;
    }
    m_started.clear();
}

void TestLauncher::startsApplicationDetachedWithMinimized()
{
    Install install;
    install.hold();
    int exitCode = -1;
    const QSet<qint64> adopted = launchAndCollect(install, &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(adopted.size(), 1);
    const qint64 pid = *adopted.begin();

    QTRY_COMPARE_WITH_TIMEOUT(install.records().size(), 1, 20000);
    const StartRecord record = install.records().constFirst();
    QCOMPARE(record.pid, pid);
    QCOMPARE(record.executable, install.applicationPath());
    QCOMPARE(record.arguments, QStringList { QStringLiteral("--minimized") });

    // The launcher is gone while the application still runs, in a session of its own.
    const QStringList fields = statFields(pid);
    QVERIFY(fields.size() > 3);
    QCOMPARE(fields.at(1).toLongLong(), qint64(::getpid()));
    QVERIFY(fields.at(3).toLongLong() != qint64(::getsid(0)));

    stopStandIns(install, adopted);
}

void TestLauncher::startsNothingWhenAlreadyRunning()
{
    Install install;
    install.hold();
    QProcess* running = startStandIn(install.applicationPath());
    QVERIFY(running->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(install.records().size(), 1, 20000);

    int exitCode = -1;
    const QSet<qint64> adopted = launchAndCollect(install, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(adopted.isEmpty(), "the launcher started a second copy");
    QCOMPARE(install.records().size(), 1);
    QCOMPARE(install.records().constFirst().arguments, QStringList { QStringLiteral("--by-user") });

    stopStandIns(install, adopted);
}

void TestLauncher::pathDifferingInCaseIsNotRunning()
{
    Install install;
    install.hold();
    const QString otherCase = install.binDir() + "/Palvento";
    QVERIFY(QFile::copy(install.applicationPath(), otherCase));
    QProcess* running = startStandIn(otherCase);
    QVERIFY(running->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(install.records().size(), 1, 20000);

    int exitCode = -1;
    const QSet<qint64> adopted = launchAndCollect(install, &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(adopted.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(install.recordsOf(install.applicationPath()).size(), 1, 20000);
    QCOMPARE(install.recordsOf(install.applicationPath()).constFirst().arguments,
             QStringList { QStringLiteral("--minimized") });

    stopStandIns(install, adopted);
}

void TestLauncher::otherUsersProcessIsNotRunning()
{
    if (::getuid() != 0)
        QSKIP("starting a process as another user needs root");
    Install install;
    install.hold();
    // The other user must reach the install and write its record.
    QVERIFY(QFile::setPermissions(install.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(install.binDir() + "/calls", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                   | QFile::ReadOther | QFile::WriteOther
                                                                   | QFile::ExeOther));
    auto* other = new QProcess(this);
    other->setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
    });
    other->start(install.applicationPath(), { QStringLiteral("--other-user") });
    m_started.append(other);
    QVERIFY(other->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(install.records().size(), 1, 20000);

    int exitCode = -1;
    const QSet<qint64> adopted = launchAndCollect(install, &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(adopted.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(install.records().size(), 2, 20000);

    stopStandIns(install, adopted);
}

void TestLauncher::missingApplicationStillExitsZero()
{
    Install install(false);
    int exitCode = -1;
    const QSet<qint64> adopted = launchAndCollect(install, &exitCode);
    QCOMPARE(exitCode, 0);
    stopStandIns(install, adopted);
    QVERIFY(install.records().isEmpty());
}

PALVENTO_TEST_GUILESS_MAIN(TestLauncher)
#include "tst_Launcher.moc"
