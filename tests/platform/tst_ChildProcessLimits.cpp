// A program started under ChildProcessLimits, as the program itself sees it: it gets standard
// input, output and error and no other descriptor of its parent's, also where close_range is
// missing; it runs under the limits; and it is killed when its parent is killed. The set-up in
// the child fits the small stack Qt gives it.

#include "platform/ChildProcessLimits.h"
#include "support/TestIsolation.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kStandIn = QStringLiteral(PALVENTO_CHILD_STANDIN);
const QString kStarter = QStringLiteral(PALVENTO_LIMITED_STARTER);

constexpr int kStartMs = 30000;
// The kernel signals the child as its parent dies; this only leaves room for a loaded machine.
constexpr int kDeathMs = 5000;

ChildProcessLimits generousLimits()
{
    return ChildProcessLimits(60, qint64(256) * 1024 * 1024);
}

// A descriptor of this process that is not close-on-exec, as libraries leave them.
class InheritableDescriptor
{
public:
    InheritableDescriptor()
        : m_descriptor(::open("/dev/null", O_RDONLY))
    {
    }
    ~InheritableDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    InheritableDescriptor(const InheritableDescriptor&) = delete;
    InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;

    int number() const { return m_descriptor; }

private:
    int m_descriptor;
};

// What the program wrote to its standard output when it ended, or a null array when it did
// not end normally with 0.
QByteArray outputOf(QProcess& process)
{
    process.start();
    if (!process.waitForFinished(kStartMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Qt gives the signal as the exit code of a program that a signal ended.
        const char* const ended = process.exitStatus() == QProcess::CrashExit ? "was killed by signal" : "ended with";
        qWarning().noquote() << process.program() << ended << process.exitCode() << process.errorString()
                             << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

QByteArray descriptorsLine(std::initializer_list<int> descriptors)
{
    QByteArrayList numbers;
    for (const int descriptor : descriptors)
        numbers << QByteArray::number(descriptor);
    return numbers.join(' ') + '\n';
}

} // namespace

class TestChildProcessLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void childGetsOnlyStandardDescriptors_data();
    void childGetsOnlyStandardDescriptors();
    void childWithoutLimitsInheritsDescriptors();
    void limitsReachTheChild();
    void childDiesWithItsParent();
    void childSetUpFitsQtsStack_data();
    void childSetUpFitsQtsStack();
};

// Orphans of this process's children come to it, so that it can tell how they ended.
void TestChildProcessLimits::initTestCase()
{
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
}

void TestChildProcessLimits::childGetsOnlyStandardDescriptors_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // Whether the limits are applied here; otherwise the program is the starter, which applies
    // them itself.
    QTest::addColumn<bool>("limitedHere");

    QTest::newRow("close_range") << kStandIn << QStringList { "descriptors" } << true;
    QTest::newRow("close_range missing (ENOSYS)")
        << kStarter << QStringList { "--without-close-range", kStandIn, "descriptors" } << false;
    // Open descriptors at high numbers, and a process killed for touching a number above them:
    // only the descriptors that are open may cost a system call, not every number below the
    // limit (raised to the hard one, which containers often set to 1,048,576 or more).
    QTest::newRow("close_range missing, descriptors at high numbers")
        << kStarter << QStringList { "--without-close-range", "--high-descriptors", kStandIn, "descriptors" } << false;
}

void TestChildProcessLimits::childGetsOnlyStandardDescriptors()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, limitedHere);
    const InheritableDescriptor inheritable;
    QVERIFY(inheritable.number() > 2);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (limitedHere)
        generousLimits().applyTo(process);
    QCOMPARE(outputOf(process), descriptorsLine({ 0, 1, 2 }));
}

// The fixture above shows the fault: without the limits, the program gets the descriptor.
void TestChildProcessLimits::childWithoutLimitsInheritsDescriptors()
{
    const InheritableDescriptor inheritable;
    QProcess process;
    process.setProgram(kStandIn);
    process.setArguments({ "descriptors" });
    const QByteArrayList descriptors = outputOf(process).trimmed().split(' ');
    QVERIFY2(descriptors.contains(QByteArray::number(inheritable.number())), descriptors.join(' ').constData());
}

// Set by the same modifier that ties the child to this process: none replaces another.
void TestChildProcessLimits::limitsReachTheChild()
{
    QProcess process;
    process.setProgram(kStandIn);
    process.setArguments({ "limits" });
    ChildProcessLimits(7, qint64(123) * 1024 * 1024).applyTo(process);
    QCOMPARE(outputOf(process), QByteArray("7 8\n128974848 128974848\n0 0\n"));
}

// The starter, a parent under this process, starts the program under the limits and is killed
// while the program waits: the program is killed too, instead of living on without a parent.
void TestChildProcessLimits::childDiesWithItsParent()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pidFile = folder.filePath("child");
    QProcess starter;
    starter.setProgram(kStarter);
    starter.setArguments({ kStandIn, "hold", pidFile });
    starter.start();
    QVERIFY(starter.waitForStarted(kStartMs));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pidFile), kStartMs);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t child = file.readAll().trimmed().toInt();
    QVERIFY(child > 0);
    QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(child)));
    int status = 0;
    bool ended = false;
    // Once the starter is gone the program is this process's, to be reaped here.
    auto reaped = [child, &status, &ended] {
        ended = ended || ::waitpid(child, &status, WNOHANG) == child;
        return ended;
    };
    // Whatever the outcome, no program is left behind.
    const auto cleanup = qScopeGuard([&] {
        starter.kill();
        starter.waitForFinished(kStartMs);
        if (!ended && ::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
    });

    starter.kill();
    QVERIFY(starter.waitForFinished(kStartMs));
    QTRY_VERIFY_WITH_TIMEOUT(reaped(), kDeathMs);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

void TestChildProcessLimits::childSetUpFitsQtsStack_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("close_range") << QStringList { "--stack-use" };
    QTest::newRow("close_range missing (ENOSYS), the listing") << QStringList { "--without-close-range", "--stack-use" };
}

// Qt 6.4 runs the child on 4096 bytes of stack inside the frame of the thread that starts it,
// and calls the set-up about a hundred bytes below the top; its own calls in the child reach
// about 770 bytes. Past the 4096 the child writes over the starting thread's memory. The
// set-up takes about 500 bytes (700 unoptimised), with its calls bound when the program was
// loaded: a first call that goes through the dynamic linker's lookup instead takes 1.1 to
// 3 KB more (by how much of the processor's registers it saves), and a listing buffer of
// 1 KiB about 800 more. Measured on a child started as Qt starts it, in a starter that has not
// called most of those functions.
void TestChildProcessLimits::childSetUpFitsQtsStack()
{
    QFETCH(QStringList, arguments);
    constexpr int kBoundBytes = 1024;
    QProcess starter;
    starter.setProgram(kStarter);
    starter.setArguments(arguments);
    const QByteArray output = outputOf(starter);
    bool measured = false;
    const int used = output.trimmed().toInt(&measured);
    QVERIFY2(measured && used > 0, output.constData());
    QVERIFY2(used <= kBoundBytes, qPrintable(QStringLiteral("%1 bytes of stack").arg(used)));
}

PALVENTO_TEST_GUILESS_MAIN(TestChildProcessLimits)
#include "tst_ChildProcessLimits.moc"
