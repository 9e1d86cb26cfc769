// Registering the login item the way the settings store does, on a real (isolated) XDG
// configuration folder and settings file. A copy of the real launcher sits beside this
// program, where the application keeps it.

#include "app/Util.h"
#include "platform/LoginItemService.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cstring>

namespace {

// The registration call and the LoginItemService objects below both use this identifier, so the
// entry a test inspects is the one the registration works on.
const QString kIdentifier = QStringLiteral("com.wdx.PalventoAutostart");
const QString kMigratedKey = QStringLiteral("MacOSAutostartSMAppServiceMigrated");

// Messages of type warning and info, the ones the registration reports with.
QStringList reports(const MessageRecorder& recorder)
{
    QStringList result;
    for (const MessageRecorder::Entry& entry : recorder.entries()) {
        if (entry.type == QtWarningMsg)
            result.append("W " + entry.text);
        else if (entry.type == QtInfoMsg)
            result.append("I " + entry.text);
    }
    return result;
}

// The call the settings store makes.
bool registerStartup(bool enable)
{
    return Util::registerStartupTask(QStringLiteral("PalventyAutostart"), QCoreApplication::applicationFilePath(),
                                     kIdentifier, enable, QString());
}

QVariant migratedFlag()
{
    // Without a default, value() gives an invalid QVariant for a missing key, so the tests can
    // tell a flag that was never written from one stored as false.
    return QSettings(QStringLiteral("WDX"), QStringLiteral("Palvento")).value(kMigratedKey);
}

QString entryPath()
{
    return LoginItemService(kIdentifier).entryPath();
}

void writeEntry(const QByteArray& content)
{
    // init() removes the autostart folder, so it has to be made before the file. WriteOnly
    // truncates: the content replaces the whole entry rather than being added to it. The file is
    // closed on return, before a caller reads it.
    QDir().mkpath(LoginItemService::autostartFolder());
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readEntry()
{
    // A missing entry and an empty one both give an empty array; where the difference matters, a
    // test also asks QFile::exists().
    QFile file(entryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- child: what a fresh process answers about being restored by the session ----------

int runChild(int argc, char** argv)
{
    const bool gui = std::strcmp(argv[2], "gui") == 0;
    // The application object must exist before the question is asked. QGuiApplication takes the
    // -session option from the command line, QCoreApplication does not, and the rows of
    // wasRestoredAfterLogin() rest on that difference.
    QScopedPointer<QCoreApplication> application(gui ? new QGuiApplication(argc, argv)
                                                     : new QCoreApplication(argc, argv));
    // No line end: the parent compares the whole of standard output with the bare word.
    std::fputs(Util::wasRestoredAfterLogin() ? "restored" : "fresh", stdout);
    return 0;
}

} // namespace

class TestStartupTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void enableOnCleanSystem();
    void enableAgainLeavesEntryAlone();
    void disableRemovesEntry();
    void disableWhenNotRegistered();
    void staleEntry_data();
    void staleEntry();
    void switchedOffEntry_data();
    void switchedOffEntry();
    void failureWarnsAndLeavesFlagUnset();
    void failureKeepsFlagOnceSet();

    void wasRestoredAfterLogin_data();
    void wasRestoredAfterLogin();
};

void TestStartupTask::initTestCase()
{
    QVERIFY2(QFileInfo(LoginItemService::defaultLauncherPath()).isExecutable(), "the launcher copy is missing");
}

void TestStartupTask::init()
{
    const QString folder = LoginItemService::autostartFolder();
    QDir(folder).removeRecursively();
    // The failure tests leave a plain file under the folder's name. removeRecursively() deals with
    // a folder only, so that file needs its own removal; when the path is already free, both calls
    // do nothing.
    QFile::remove(folder);
    QSettings(QStringLiteral("WDX"), QStringLiteral("Palvento")).clear();
}

void TestStartupTask::enableOnCleanSystem()
{
    QVERIFY(!migratedFlag().isValid());
    MessageRecorder capture;
    QVERIFY(registerStartup(true));
    QCOMPARE(reports(capture), QStringList { "I macOS auto-start enabled" });
    QCOMPARE(LoginItemService(kIdentifier).status(), LoginItemService::Status::Enabled);
    // Cuts the value out of the entry: from "Type=Application\nExec=\"/a/b\"\nName=x" the first
    // section() leaves what follows "Exec=", the second what stands before the next line end, here
    // "/a/b" with its quotes. The leading "\n" ties the key to the start of a line, so "TryExec="
    // does not match.
    QCOMPARE(LoginItemService::programFromExecValue(
                 QString::fromUtf8(readEntry()).section(QStringLiteral("\nExec="), 1).section(u'\n', 0, 0)),
             LoginItemService::defaultLauncherPath());
    QCOMPARE(migratedFlag(), QVariant(true));
}

void TestStartupTask::enableAgainLeavesEntryAlone()
{
    QVERIFY(registerStartup(true));
    // Marked, so a rewrite would show.
    writeEntry(readEntry() + "# kept\n");
    MessageRecorder capture;
    QVERIFY(registerStartup(true));
    QCOMPARE(reports(capture), QStringList { "I macOS auto-start enabled" });
    QVERIFY(readEntry().endsWith("# kept\n"));
}

void TestStartupTask::disableRemovesEntry()
{
    QVERIFY(registerStartup(true));
    MessageRecorder capture;
    QVERIFY(registerStartup(false));
    QCOMPARE(reports(capture), QStringList { "I macOS auto-start disabled" });
    QVERIFY(!QFile::exists(entryPath()));
    QCOMPARE(migratedFlag(), QVariant(true));
}

void TestStartupTask::disableWhenNotRegistered()
{
    MessageRecorder capture;
    QVERIFY(registerStartup(false));
    QCOMPARE(reports(capture), QStringList { "I macOS auto-start disabled" });
    // Disabling must not create the folder that init() removed. With nothing to remove, the call
    // still succeeds and still sets the flag.
    QVERIFY(!QFileInfo::exists(LoginItemService::autostartFolder()));
    QCOMPARE(migratedFlag(), QVariant(true));
}

void TestStartupTask::staleEntry_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("entryRemains");
    QTest::addColumn<bool>("pointsAtLauncher");
    // An entry whose program is gone (the application was moved): enabling points it at the
    // launcher again; disabling removes it, so a launcher installed at that path later cannot
    // start the application at login against the setting.
    QTest::newRow("enable") << true << true << true;
    QTest::newRow("disable") << false << false << false;
}

void TestStartupTask::staleEntry()
{
    QFETCH(bool, enable);
    QFETCH(bool, entryRemains);
    QFETCH(bool, pointsAtLauncher);
    writeEntry("[Desktop Entry]\nType=Application\nName=Palvento\nExec=\"/nowhere/palvento-autostart\"\n");
    // Confirms the starting point: the entry file exists, but the program its Exec line names does
    // not, and the service reports NotFound for that.
    QCOMPARE(LoginItemService(kIdentifier).status(), LoginItemService::Status::NotFound);

    MessageRecorder capture;
    QVERIFY(registerStartup(enable));
    QCOMPARE(reports(capture),
             QStringList { enable ? "I macOS auto-start enabled" : "I macOS auto-start disabled" });
    QCOMPARE(QFile::exists(entryPath()), entryRemains);
    QCOMPARE(LoginItemService(kIdentifier).status() == LoginItemService::Status::Enabled, pointsAtLauncher);
    QCOMPARE(migratedFlag(), QVariant(true));
}

// The user switched the item off in the desktop's autostart settings, which mark the entry
// instead of removing it. With the setting on, the entry stays as the desktop left it, however
// often the setting is applied; with the setting off, the entry goes.
void TestStartupTask::switchedOffEntry_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<bool>("enable");
    for (const QByteArray& mark : { QByteArray("Hidden=true"), QByteArray("X-GNOME-Autostart-enabled=false") }) {
        QTest::newRow(mark + ", setting on") << mark << true;
        QTest::newRow(mark + ", setting off") << mark << false;
    }
}

void TestStartupTask::switchedOffEntry()
{
    QFETCH(QByteArray, mark);
    QFETCH(bool, enable);
    QVERIFY(registerStartup(true));
    const QByteArray switchedOff = readEntry() + mark + '\n';
    writeEntry(switchedOff);
    QCOMPARE(LoginItemService(kIdentifier).status(), LoginItemService::Status::RequiresApproval);

    // The second round meets what the first left: with the setting on, the still marked entry;
    // with it off, no entry at all. Result, message and flag must come out the same both times.
    for (int start = 0; start < 2; ++start) {
        MessageRecorder capture;
        // Enabling gives false because the entry stays switched off; disabling gives true, also
        // when the entry is already gone.
        QCOMPARE(registerStartup(enable), !enable);
        QCOMPARE(reports(capture), QStringList { enable ? "W macOS auto-start requires approval in System Settings"
                                                        : "I macOS auto-start disabled" });
        QCOMPARE(readEntry(), enable ? switchedOff : QByteArray());
        QCOMPARE(QFile::exists(entryPath()), enable);
        QCOMPARE(migratedFlag(), QVariant(true));
    }
}

void TestStartupTask::failureWarnsAndLeavesFlagUnset()
{
    // A plain file where the autostart folder belongs stops root as well.
    QFile blocker(LoginItemService::autostartFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    for (int attempt = 0; attempt < 2; ++attempt) {
        MessageRecorder capture;
        QVERIFY(!registerStartup(true));
        QCOMPARE(reports(capture),
                 QStringList { QStringLiteral("W Failed to enable macOS auto-start: \"LoginItemService\" 3 "
                                              "\"Cannot create the folder %1\"")
                                   .arg(LoginItemService::autostartFolder()) });
        QVERIFY(!migratedFlag().isValid());
    }
}

void TestStartupTask::failureKeepsFlagOnceSet()
{
    // Disabling with nothing registered sets the flag without creating the autostart folder, as
    // disableWhenNotRegistered() shows, so the blocking file can then take the folder's name.
    QVERIFY(registerStartup(false));
    QCOMPARE(migratedFlag(), QVariant(true));
    QFile blocker(LoginItemService::autostartFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageRecorder capture;
    QVERIFY(!registerStartup(true));
    QCOMPARE(migratedFlag(), QVariant(true));
}

void TestStartupTask::wasRestoredAfterLogin_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("started normally") << QStringList { "gui" } << "fresh";
    QTest::newRow("restored by the session manager") << QStringList { "gui", "-session", "1a2b3c_4d" } << "restored";
    // The same option as in the row above, but the child makes a QCoreApplication, which knows no
    // session: the answer must be "fresh".
    QTest::newRow("no GUI application") << QStringList { "core", "-session", "1a2b3c_4d" } << "fresh";
}

void TestStartupTask::wasRestoredAfterLogin()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QProcess child;
    // The program starts itself again: main() sees --child and hands over to runChild(). Each row
    // needs a process of its own because the command line is read when the application object is
    // constructed.
    child.start(QCoreApplication::applicationFilePath(), QStringList { "--child" } + arguments);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()), expected);
}

int main(int argc, char** argv)
{
    // Comes before the branch, so that the child process runs isolated as well.
    TestIsolation::isolate();
    // argc > 2 guarantees that runChild() finds its mode in argv[2]; --child alone goes on to Qt
    // Test as an ordinary argument.
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication application(argc, argv);
    TestStartupTask test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StartupTask.moc"
