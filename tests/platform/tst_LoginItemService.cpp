// The XDG autostart entry that stands for the login item. The entries are checked with the
// desktop's own tools: desktop-file-validate for the format, and GLib's "gio launch" (the code
// path a GNOME session takes at login) to prove the Exec line runs exactly the program, even
// from an install path full of spaces and shell characters.

#include "platform/LoginItemService.h"
#include "support/TestIsolation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

const QString kIdentifier = QStringLiteral("com.wdx.PalventoAutostart");

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Returns the raw text after the first "key=" in the file, whatever group it stands in, with
// quoting and escapes left as written. Including the "=" in the match keeps "Name" from matching a
// longer key that starts the same. For "Exec" and the line Exec="/a/b" it skips five characters
// and gives "/a/b" with its quotes. An absent key gives an empty string.
QString entryValue(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// A program to register: a copy of the stand-in, which records how it was started.
QString installProgram(const QString& folder)
{
    if (!QDir().mkpath(folder + "/calls"))
        return {};
    const QString path = folder + "/palvento-autostart";
    // QFile::copy does not overwrite, so a second call with the same folder returns an empty path.
    // Callers therefore pass a folder of their own.
    return QFile::copy(qEnvironmentVariable("PALVENTO_STANDIN"), path) ? path : QString();
}

} // namespace

class TestLoginItemService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void registerWritesEntryThatRunsTheProgram_data();
    void registerWritesEntryThatRunsTheProgram();
    void registerReplacesEntryAtomically();
    void registerFailures_data();
    void registerFailures();
    void status_data();
    void status();
    void unregister();
    void unregisterFailure();
    void mountedOnlyLocations_data();
    void mountedOnlyLocations();

private:
    // Shared by the tests and not emptied by init(), so tests and data rows keep apart by using
    // their own sub-folders. It is deleted together with the test object.
    QTemporaryDir m_programs;
};

void TestLoginItemService::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("PALVENTO_STANDIN")));
    QVERIFY2(!QStandardPaths::findExecutable("desktop-file-validate").isEmpty(),
             "desktop-file-validate is missing: run scripts/install-deps.sh");
    QVERIFY2(!QStandardPaths::findExecutable("gio").isEmpty(), "gio is missing: run scripts/install-deps.sh");
    // Programs that "gio launch" starts are orphaned at once; as subreaper this test adopts and
    // reaps them.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The autostart folder follows the (isolated) XDG configuration home.
    QCOMPARE(LoginItemService::autostartFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
}

void TestLoginItemService::init()
{
    const QString folder = LoginItemService::autostartFolder();
    // removeRecursively() clears a real folder but leaves a plain file of that name alone. The
    // "autostart folder is a file" row leaves just such a file, which is why the remove below is
    // needed as well.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
}

void TestLoginItemService::registerWritesEntryThatRunsTheProgram_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("launchWithGio");
    QTest::newRow("plain") << "bin" << true;
    QTest::newRow("spaces") << "My Apps/Palvento 1.9/bin" << true;
    // Unquoted or badly escaped, this name would be split at its spaces or have $HOME and the
    // backticks expanded. The program would then not start from the right path.
    QTest::newRow("shell characters") << "a $HOME `id` \"q\" 'x' \\z ;&|<>*?#()~ b" << true;
    QTest::newRow("non-ASCII") << QStringLiteral("Programme/Über Palvento ✓") << true;
    // GLib checks the program before it expands %%, so it cannot start these; the format and
    // our own reading of the entry still must be right.
    QTest::newRow("percent") << "100% %f %%" << false;
}

void TestLoginItemService::registerWritesEntryThatRunsTheProgram()
{
    QFETCH(QString, folderName);
    QFETCH(bool, launchWithGio);
    // The data tag keeps the rows apart, and the folder name under test becomes part of the
    // program's path.
    const QString program = installProgram(m_programs.path() + u'/' + QTest::currentDataTag() + u'/' + folderName);
    QVERIFY(!program.isEmpty());

    LoginItemService service(kIdentifier, program);
    QCOMPARE(service.status(), LoginItemService::Status::NotRegistered);
    LoginItemService::Error error;
    QVERIFY2(service.registerItem(&error), qPrintable(error.description));
    QCOMPARE(service.entryPath(), LoginItemService::autostartFolder() + "/com.wdx.PalventoAutostart.desktop");
    QCOMPARE(service.status(), LoginItemService::Status::Enabled);

    const QString entry = readFile(service.entryPath());
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QCOMPARE(entryValue(entry, "Type"), QStringLiteral("Application"));
    QCOMPARE(entryValue(entry, "Name"), QStringLiteral("Palvento"));
    // Round trip: the path goes through the service's quoting and escaping into the file and must
    // come back unchanged. For the "percent" row this and the validator are the only checks of the
    // Exec line.
    QCOMPARE(LoginItemService::programFromExecValue(entryValue(entry, "Exec")), program);

    QProcess validate;
    validate.start("desktop-file-validate", { service.entryPath() });
    QVERIFY(validate.waitForFinished());
    const QByteArray complaints = validate.readAllStandardOutput() + validate.readAllStandardError();
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());

    if (!launchWithGio)
        return;
    QProcess gio;
    gio.start("gio", { "launch", service.entryPath() });
    QVERIFY(gio.waitForFinished());
    QVERIFY2(gio.exitCode() == 0, gio.readAllStandardError().constData());
    const QDir calls(QFileInfo(program).absolutePath() + "/calls");
    // gio may return before the program has left its record, so the folder is polled for up to 20
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(calls.entryList(QDir::Files).size(), 1, 20000);
    const QString record = calls.entryList(QDir::Files).constFirst();
    // The program itself, with no argument.
    QCOMPARE(readFile(calls.filePath(record)), program + u'\n');
    ::waitpid(record.toInt(), nullptr, 0);
}

void TestLoginItemService::registerReplacesEntryAtomically()
{
    const QString program = installProgram(m_programs.path() + "/replace/bin");
    const QString stale = m_programs.path() + "/gone/palvento-autostart";
    QVERIFY(QDir().mkpath(LoginItemService::autostartFolder()));
    LoginItemService service(kIdentifier, program);
    // An entry from an earlier install: its program is gone and the desktop has switched it off.
    // Registering has to deal with both.
    QVERIFY(writeFile(service.entryPath(), "[Desktop Entry]\nType=Application\nName=Old\nExec=" + stale.toUtf8()
                                               + "\nHidden=true\n"));

    QVERIFY(service.registerItem());
    const QString entry = readFile(service.entryPath());
    QCOMPARE(LoginItemService::programFromExecValue(entryValue(entry, "Exec")), program);
    // The old file is replaced as a whole, not merged. A surviving Hidden=true would keep the item
    // switched off although registering had succeeded.
    QVERIFY(!entry.contains("Hidden"));
    // No temporary file is left beside the entry.
    QCOMPARE(QDir(LoginItemService::autostartFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList { "com.wdx.PalventoAutostart.desktop" });
}

void TestLoginItemService::registerFailures_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("programExists");
    QTest::addColumn<QString>("blocker"); // what stands in the way: "folder-is-file", "entry-is-folder"
    // Held as qint64 because that is what Error::code is compared as.
    QTest::addColumn<qint64>("code");
    QTest::newRow("launcher missing") << kIdentifier << false << "" << qint64(LoginItemService::LauncherNotFound);
    QTest::newRow("autostart folder is a file")
        << kIdentifier << true << "folder-is-file" << qint64(LoginItemService::CannotCreateFolder);
    QTest::newRow("entry is a folder")
        << kIdentifier << true << "entry-is-folder" << qint64(LoginItemService::CannotWriteEntry);
    // From the autostart folder this would climb two levels: autostart/../../evil.desktop is
    // evil.desktop beside the configuration folder, the very path the test looks for afterwards.
    QTest::newRow("identifier with a path")
        << "../../evil" << true << "" << qint64(LoginItemService::InvalidIdentifier);
    QTest::newRow("empty identifier") << "" << true << "" << qint64(LoginItemService::InvalidIdentifier);
}

void TestLoginItemService::registerFailures()
{
    QFETCH(QString, identifier);
    QFETCH(bool, programExists);
    QFETCH(QString, blocker);
    QFETCH(qint64, code);

    const QString folder = m_programs.path() + "/failures/" + QTest::currentDataTag();
    // In the missing case the folder is not even created, so the path is well formed but leads
    // nowhere.
    const QString program = programExists ? installProgram(folder) : folder + "/palvento-autostart";
    LoginItemService service(identifier, program);
    const QString autostart = LoginItemService::autostartFolder();
    // This works because init() has just removed the autostart folder and its name is free.
    if (blocker == "folder-is-file")
        QVERIFY(writeFile(autostart, "not a folder"));
    else if (blocker == "entry-is-folder")
        QVERIFY(QDir().mkpath(service.entryPath() + "/inside"));

    LoginItemService::Error error;
    QVERIFY(!service.registerItem(&error));
    QCOMPARE(error.domain, QStringLiteral("LoginItemService"));
    QCOMPARE(error.code, code);
    QVERIFY(!error.description.isEmpty());

    // Nothing was written anywhere (above the configuration folder either).
    QVERIFY(!QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/../evil.desktop"));
    // Only for rows without a blocker, since a blocker itself occupies the autostart path. The
    // folder may have been created, but it must hold no entry.
    if (blocker.isEmpty())
        QVERIFY(!QFileInfo::exists(autostart) || QDir(autostart).isEmpty());
}

void TestLoginItemService::status_data()
{
    QTest::addColumn<QByteArray>("entry"); // %1 stands for an existing program, %2 for a missing one
    QTest::addColumn<LoginItemService::Status>("expected");
    using S = LoginItemService::Status;
    QTest::newRow("quoted existing program") << QByteArray("[Desktop Entry]\nType=Application\nExec=\"%1\"\n") << S::Enabled;
    // Without quotes the program ends at the first space, and what follows is an argument that
    // does not affect the status.
    QTest::newRow("unquoted with argument") << QByteArray("[Desktop Entry]\nExec=%1 --flag\n") << S::Enabled;
    QTest::newRow("missing program") << QByteArray("[Desktop Entry]\nExec=\"%2\"\n") << S::NotFound;
    // %3 stands for a file that exists but has no execute permission: being there is not enough.
    QTest::newRow("not executable") << QByteArray("[Desktop Entry]\nExec=%3\n") << S::NotFound;
    QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\n") << S::NotFound;
    // Only the [Desktop Entry] group counts. The Exec line here belongs to an action and names a
    // program that does exist, so a search through the whole file would wrongly report Enabled.
    QTest::newRow("Exec of another group")
        << QByteArray("[Desktop Entry]\nType=Application\n[Desktop Action x]\nExec=%1\n") << S::NotFound;
    QTest::newRow("unterminated quote") << QByteArray("[Desktop Entry]\nExec=\"%1\n") << S::NotFound;
    QTest::newRow("switched off by the desktop")
        << QByteArray("[Desktop Entry]\nExec=%1\nHidden=true\n") << S::RequiresApproval;
    // Being switched off outranks a missing program. Without Hidden=true the same Exec line gives
    // NotFound, as in the "missing program" row.
    QTest::newRow("switched off, program gone")
        << QByteArray("[Desktop Entry]\nExec=\"%2\"\nHidden=true\n") << S::RequiresApproval;
    // GNOME's own key has the same effect as Hidden=true, with the opposite value.
    QTest::newRow("switched off by GNOME")
        << QByteArray("[Desktop Entry]\nExec=%1\nX-GNOME-Autostart-enabled=false\n") << S::RequiresApproval;
    QTest::newRow("Hidden=false") << QByteArray("[Desktop Entry]\nExec=%1\nHidden=false\n") << S::Enabled;
    QTest::newRow("X-GNOME-Autostart-enabled=true")
        << QByteArray("[Desktop Entry]\nExec=%1\nX-GNOME-Autostart-enabled=true\n") << S::Enabled;
    // A null array, not an entry with no content: status() below then writes no file at all.
    QTest::newRow("no entry") << QByteArray() << S::NotRegistered;
}

void TestLoginItemService::status()
{
    QFETCH(QByteArray, entry);
    QFETCH(LoginItemService::Status, expected);

    const QString folder = m_programs.path() + "/status";
    QDir().mkpath(folder);
    const QString existing = folder + "/existing";
    // The rows share this folder, so the copy is made by the first one and found by the rest.
    // Copying again would fail, as the target exists.
    if (!QFile::exists(existing))
        QVERIFY(QFile::copy(qEnvironmentVariable("PALVENTO_STANDIN"), existing));
    const QString plain = folder + "/plain-file";
    if (!QFile::exists(plain))
        QVERIFY(writeFile(plain, "data"));

    LoginItemService service(kIdentifier, existing);
    if (!entry.isNull()) {
        // init() has removed the folder, and here the entry is written by hand without
        // registerItem() to create it.
        QVERIFY(QDir().mkpath(LoginItemService::autostartFolder()));
        entry.replace("%1", existing.toUtf8()).replace("%2", (folder + "/missing").toUtf8()).replace("%3", plain.toUtf8());
        QVERIFY(writeFile(service.entryPath(), entry));
    }
    QCOMPARE(service.status(), expected);
}

void TestLoginItemService::unregister()
{
    const QString program = installProgram(m_programs.path() + "/unregister");
    LoginItemService service(kIdentifier, program);
    // Removing what is not there succeeds.
    QVERIFY(service.unregisterItem());
    // Now there is a real file to remove, so the two calls to unregisterItem() cover both the
    // absent and the present entry.
    QVERIFY(service.registerItem());
    QVERIFY(service.unregisterItem());
    QVERIFY(!QFileInfo::exists(service.entryPath()));
    QCOMPARE(service.status(), LoginItemService::Status::NotRegistered);
}

void TestLoginItemService::unregisterFailure()
{
    // The program does not exist, which must not matter: removal concerns the entry alone.
    LoginItemService service(kIdentifier, m_programs.path() + "/none");
    // A folder with content where the entry should be cannot be removed, not even by root.
    QVERIFY(QDir().mkpath(service.entryPath() + "/inside"));
    LoginItemService::Error error;
    QVERIFY(!service.unregisterItem(&error));
    QCOMPARE(error.code, qint64(LoginItemService::CannotRemoveEntry));
    // The message has to name the path, so that the user can find what is in the way.
    QVERIFY(error.description.contains(service.entryPath()));
}

void TestLoginItemService::mountedOnlyLocations_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("mountedOnly");
    QTest::newRow("removable medium") << "/media/user/STICK/Palvento/bin/palvento" << true;
    QTest::newRow("udisks mount") << "/run/media/user/STICK/Palvento/bin/palvento" << true;
    // An AppImage runs from a mount under /tmp/.mount_ that lasts only as long as the program, so
    // an entry pointing there would be dead at the next login.
    QTest::newRow("application image") << "/tmp/.mount_PalvenXYZ/usr/bin/palvento" << true;
    QTest::newRow("installed") << "/opt/Palvento/bin/palvento" << false;
    QTest::newRow("home") << "/home/user/Palvento/bin/palvento" << false;
    // The prefix has to match from the root: a folder called media further down is an ordinary
    // install.
    QTest::newRow("media only in the middle") << "/opt/media/Palvento/bin/palvento" << false;
    // Only the .mount_ prefix marks an image, not /tmp as a whole.
    QTest::newRow("other temporary folder") << "/tmp/Palvento/bin/palvento" << false;
}

void TestLoginItemService::mountedOnlyLocations()
{
    QFETCH(QString, path);
    QFETCH(bool, mountedOnly);
    // The paths need not exist on the test machine, so the answer has to come from their text.
    QCOMPARE(LoginItemService::isMountedOnlyLocation(path), mountedOnly);
}

PALVENTO_TEST_GUILESS_MAIN(TestLoginItemService)
#include "tst_LoginItemService.moc"
