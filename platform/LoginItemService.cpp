/*
 * Keeps one autostart entry in the user's configuration folder and treats that file as the only
 * record of whether the login item is on. Registering checks the identifier and the launcher, then
 * writes the entry with the launcher's path quoted and escaped. status() reads the file afresh,
 * undoes that encoding and tests the program it names, so execValue() and programFromExecValue()
 * must stay exact opposites: otherwise an entry just written would read as NotFound.
 */
#include "platform/LoginItemService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kDesktopEntryGroup = QStringLiteral("[Desktop Entry]");

// Escapes a value of type string of a desktop entry (backslash, line breaks, tab).
QString escapeStringValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Works in a single pass, so a character already produced is never read again: two backslashes and
// an n give a backslash and an n, not a line break. A lone backslash at the very end is kept.
QString unescapeStringValue(const QString& stored)
{
    QString value;
    value.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c != u'\\' || i + 1 == stored.size()) {
            value += c;
            continue;
        }
        const QChar next = stored.at(++i);
        switch (next.unicode()) {
        case 's':
            value += u' ';
            break;
        case 'n':
            value += u'\n';
            break;
        case 't':
            value += u'\t';
            break;
        case 'r':
            value += u'\r';
            break;
        case '\\':
            value += u'\\';
            break;
        default: // not a valid escape: keep it as written
            value += c;
            value += next;
        }
    }
    return value;
}

bool isExecutableFile(const QString& path)
{
    // A folder can carry the executable bit as well, hence isFile(). Both tests follow symbolic
    // links, so a link to a program counts as that program.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

LoginItemService::Error makeError(qint64 code, const QString& description)
{
    return { QString::fromLatin1(LoginItemService::errorDomain), code, description };
}

// Always returns false, so that callers can report and leave in one statement; error may be null.
bool fail(LoginItemService::Error* error, qint64 code, const QString& description)
{
    if (error)
        *error = makeError(code, description);
    return false;
}

// The values of the keys of the [Desktop Entry] group that status() needs.
struct EntryKeys
{
    QString exec;
    bool hasExec = false;
    bool switchedOff = false;
};

EntryKeys readEntryKeys(QFile& file)
{
    EntryKeys keys;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Other groups, such as a desktop action, can have an Exec of their own, which must
            // not replace the main one.
            inMainGroup = line == kDesktopEntryGroup;
            continue;
        }
        if (!inMainGroup || line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Split at the first equals sign only, as a value may contain more: "Exec=env A=1 prog"
        // gives the value "env A=1 prog".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec")) {
            keys.exec = value;
            keys.hasExec = true;
        } else if (key == QLatin1String("Hidden")) {
            // Added with |= because either key alone switches the entry off: Hidden=true stays in
            // force when X-GNOME-Autostart-enabled=true follows it.
            keys.switchedOff |= value == QLatin1String("true");
        } else if (key == QLatin1String("X-GNOME-Autostart-enabled")) {
            keys.switchedOff |= value == QLatin1String("false");
        }
    }
    return keys;
}

} // namespace

LoginItemService::LoginItemService(const QString& identifier, const QString& launcherPath)
    : m_identifier(identifier)
    , m_launcherPath(launcherPath)
{
}

QString LoginItemService::defaultLauncherPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/palvento-autostart");
}

QString LoginItemService::autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString LoginItemService::entryPath() const
{
    return autostartFolder() + u'/' + m_identifier + QStringLiteral(".desktop");
}

bool LoginItemService::identifierIsValid() const
{
    // The identifier becomes a file name: no separators, no leading dot.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return pattern.match(m_identifier).hasMatch();
}

LoginItemService::Status LoginItemService::status() const
{
    if (!identifierIsValid())
        return Status::NotFound;
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return Status::NotRegistered;
    const EntryKeys keys = readEntryKeys(file);
    // The desktop's autostart settings switch an entry off by marking it, not by removing it:
    // the session skips it, and writing it again would undo the user's choice.
    if (keys.switchedOff)
        return Status::RequiresApproval;
    // The program tested is the one stored in the entry, not m_launcherPath, so an entry that
    // names another existing program also counts as Enabled.
    if (keys.hasExec && isExecutableFile(programFromExecValue(keys.exec)))
        return Status::Enabled;
    return Status::NotFound;
}

// Replaces the whole entry, including a mark that switched it off. A caller that wants to respect
// the user's choice has to ask status() first.
bool LoginItemService::registerItem(Error* error)
{
    if (!identifierIsValid())
        return fail(error, InvalidIdentifier,
                    QStringLiteral("The login-item identifier \"%1\" cannot name an autostart entry").arg(m_identifier));
    // Tested before anything is created, so a missing launcher leaves the disk as it was.
    if (!isExecutableFile(m_launcherPath))
        return fail(error, LauncherNotFound,
                    QStringLiteral("The login-item launcher %1 is missing or not executable").arg(m_launcherPath));

    const QString folder = autostartFolder();
    if (!QDir().mkpath(folder))
        return fail(error, CannotCreateFolder, QStringLiteral("Cannot create the folder %1").arg(folder));

    // Exec needs quoting and string escaping, TryExec only the escaping, as it holds a bare path
    // and no command line. Both are filled in by one arg() call: with two chained calls, a "%2"
    // inside the path would be taken for the second placeholder.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Palvento\n"
                                         "Comment=Starts Palvento in the background at login\n"
                                         "Exec=%1\n"
                                         "TryExec=%2\n"
                                         "Terminal=false\n")
                              .arg(execValue(m_launcherPath), escapeStringValue(m_launcherPath));

    // Written to a temporary file and renamed into place: the session never sees half an entry.
    QSaveFile file(entryPath());
    // The order matters: commit() does the rename and also reports earlier write errors. When any
    // step fails, QSaveFile drops its temporary file and an existing entry stays unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit())
        return fail(error, CannotWriteEntry,
                    QStringLiteral("Cannot write %1: %2").arg(entryPath(), file.errorString()));
    return true;
}

bool LoginItemService::unregisterItem(Error* error)
{
    if (!identifierIsValid())
        return fail(error, InvalidIdentifier,
                    QStringLiteral("The login-item identifier \"%1\" cannot name an autostart entry").arg(m_identifier));
    QFile file(entryPath());
    const QFileInfo info(file.fileName());
    // exists() follows links and is false for a link whose target is gone. isSymLink() catches
    // that case, so the dangling link is removed too; remove() takes away the link, not its
    // target.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!file.remove())
        return fail(error, CannotRemoveEntry,
                    QStringLiteral("Cannot remove %1: %2").arg(file.fileName(), file.errorString()));
    return true;
}

bool LoginItemService::legacySetEnabled(const QString& /*identifier*/, bool /*enable*/)
{
    return true;
}

// Compares text prefixes. The closing slash keeps a folder such as /mediacenter from matching,
// while "/tmp/.mount_" has none because the rest of the folder's name follows directly.
bool LoginItemService::isMountedOnlyLocation(const QString& programPath)
{
    // Removable media (udisks mounts under /media or /run/media) and the mount point of a
    // running application image.
    return programPath.startsWith(QLatin1String("/media/")) || programPath.startsWith(QLatin1String("/run/media/"))
        || programPath.startsWith(QLatin1String("/tmp/.mount_"));
}

// For example /opt/a$b is first quoted as "/opt/a\$b" and then stored as "/opt/a\\$b"; a backslash
// in the path ends up as four, and 100% as 100%%.
QString LoginItemService::execValue(const QString& programPath)
{
    // Quoted as one argument: inside the quotes ", `, $ and \ take a backslash, and a literal
    // percent sign is doubled so it is not read as a field code. The whole value is then
    // escaped like any string value (which doubles every backslash again).
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return escapeStringValue(quoted);
}

// Undoes the layers of execValue() in reverse order: string escapes, then quoting, then doubled
// percent signs. Only the first argument is returned; whatever follows it is ignored.
QString LoginItemService::programFromExecValue(const QString& storedValue)
{
    const QString value = unescapeStringValue(storedValue);
    qsizetype i = 0;
    while (i < value.size() && (value.at(i) == u' ' || value.at(i) == u'\t'))
        ++i;
    if (i == value.size())
        return {};

    QString program;
    if (value.at(i) == u'"') {
        bool closed = false;
        for (++i; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == u'"') {
                closed = true;
                break;
            }
            if (c == u'\\' && i + 1 < value.size()) {
                // Only the four characters that execValue() protects lose their backslash here;
                // before any other character the backslash belongs to the path and is kept.
                const QChar next = value.at(i + 1);
                if (next == u'"' || next == u'`' || next == u'$' || next == u'\\') {
                    program += next;
                    ++i;
                    continue;
                }
            }
            program += c;
        }
        // Without a closing quote the end of the program is unknown. The empty result fails
        // isExecutableFile(), so status() answers NotFound.
        if (!closed)
            return {};
    } else {
        // An unquoted program ends at the first blank: "/usr/bin/prog --quiet" gives
        // /usr/bin/prog.
        for (; i < value.size() && value.at(i) != u' ' && value.at(i) != u'\t'; ++i)
            program += value.at(i);
    }
    // Matches do not overlap, so "%%%%" becomes "%%", the two signs the path had.
    program.replace(QLatin1String("%%"), QLatin1String("%"));
    return program;
}
