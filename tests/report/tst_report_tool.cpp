// palvento-report, the real program on week files written here: a real PDF (A4, its text
// holding the title, the time frame and the figures of the HTML), the HTML file, outputs named
// through a parent folder or a symbolic link going where the shell would put them, the error
// exits, that it writes no setting and makes no folder, that the PDF gets the permissions the
// HTML gets (new files those of the user's file-creation mask, replaced ones their own), and a
// year whose PDF holds every page.

#include "PdfTools.h"
#include "ReportTestSupport.h"
#include "support/LinkedFolders.h"
#include "support/TestIsolation.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace ReportTestSupport;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool runs with the file-creation mask given, else with this process's.
Run runTool(const QStringList& arguments, const QString& workingFolder = {}, std::optional<mode_t> mask = {})
{
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    if (mask)
        tool.setChildProcessModifier([mask] { ::umask(*mask); });
    tool.start(qEnvironmentVariable("PALVENTO_BIN_DIR") + QStringLiteral("/palvento-report"), arguments);
    Run run;
    if (!tool.waitForFinished(180'000) || tool.exitStatus() != QProcess::NormalExit) {
        tool.kill();
        tool.waitForFinished();
        run.err = QStringLiteral("palvento-report did not finish");
        return run;
    }
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

QString lastPageText(const QString& pdf)
{
    const QString last = PdfTools::info(pdf, "Pages");
    return PdfTools::runTool(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), QStringLiteral("-f"), last,
                                                            QStringLiteral("-l"), last, pdf, QStringLiteral("-") });
}

// Every file and folder under folder, with the size and time of each file.
QStringList listing(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << info.filePath() + (info.isDir() ? QString() : QStringLiteral(" %1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

// A file's permission bits as the system keeps them (-1: no such file).
int modeOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

QString octal(int mode)
{
    return QStringLiteral("0%1").arg(mode, 0, 8);
}

QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

class ReportToolTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void weekAsPdfAndHtml();
    void pathsGoWhereTheShellPutsThem_data();
    void pathsGoWhereTheShellPutsThem();
    void errorsExitWithAMessage_data();
    void errorsExitWithAMessage();
    void pdfHasTheHtmlsPermissions_data();
    void pdfHasTheHtmlsPermissions();
    void yearPdfHoldsEveryPage();

private:
    QString out(const QString& name) const { return m_out.filePath(name); }

    QTemporaryDir m_out; // outside the isolated home: the tool's outputs are not part of the listing
    QString m_db;
};

void ReportToolTest::initTestCase()
{
    QVERIFY(m_out.isValid());
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false"));
    // The user's own history: the application-data folder, which the tool reads by default.
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    m_db = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/db");
    useEmptyDbFolder(m_db);

    std::vector<Blinklog::Event> events;
    // Monday 2 March 2026: an hour at 12 blinks a minute, 150 ms; Tuesday: two hours at 8, 200 ms.
    appendSession(events, { at(2026, 3, 2, 9), at(2026, 3, 2, 10), 12, 150 });
    appendSession(events, { at(2026, 3, 3, 14), at(2026, 3, 3, 16), 8, 200 });
    // One short session on every day of 2025.
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1))
        appendSession(events, { QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(10, 10)), 15, 120 });
    QVERIFY(writeWeekFiles(events));
}

void ReportToolTest::init()
{
    QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
    store.clear();
}

void ReportToolTest::weekAsPdfAndHtml()
{
    // Settings as stored, one of them a value the History page would normalise and write
    // back (an unknown date format: day.month.year).
    QString settingsFile;
    {
        QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
        store.setValue(QStringLiteral("ReportPatientName"), QStringLiteral("Jane Roe"));
        store.setValue(QStringLiteral("ReportDateFormat"), 999);
        store.sync();
        settingsFile = store.fileName();
    }
    QFile stored(settingsFile);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray settingsBefore = stored.readAll();
    stored.close();
    const QString home = qEnvironmentVariable("PALVENTO_TEST_ROOT");
    QVERIFY(!home.isEmpty());
    const QStringList before = listing(home);

    const QString pdf = out(QStringLiteral("week.pdf"));
    const QString html = out(QStringLiteral("week.html"));
    const Run run = runTool({ "--from", "2026-03-02", "--to", "2026-03-08", "--html", html, "--pdf", pdf });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    for (const char* stage : { "statistics: ", "document: ", "HTML file: ", "PDF file: ", "peak memory: " })
        QVERIFY2(run.out.contains(QLatin1String(stage)), qPrintable(run.out));

    // Only reads: the settings file as it was, and nothing new in the home and XDG folders.
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), settingsBefore);
    QCOMPARE(listing(home), before);

    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString document = QString::fromUtf8(htmlFile.readAll());
    const QStringList monday = overviewRow(document, QStringLiteral("02.03.2026"));
    QCOMPARE(monday.size(), 15);
    QCOMPARE(monday.mid(1, 2), QStringList({ "1:00", "1" }));
    QCOMPARE(monday.mid(7, 2), QStringList({ "12.00", "150" }));
    const QStringList tuesday = overviewRow(document, QStringLiteral("03.03.2026"));
    QCOMPARE(tuesday.mid(7, 2), QStringList({ "8.00", "200" }));

    QVERIFY2(PdfTools::isA4(pdf), qPrintable(PdfTools::info(pdf, "Page size")));
    const QString text = PdfTools::text(pdf);
    QVERIFY(text.contains(QLatin1String("Screen Time and Eye Blink Patterns")));
    QVERIFY(text.contains(QLatin1String("Jane Roe")));
    QVERIFY(text.contains(QLatin1String("02.03.2026 - 08.03.2026")));
    // The PDF's overview rows hold the HTML's figures, in order.
    for (const QStringList& row : { monday, tuesday }) {
        const QString pattern = QStringList(row).replaceInStrings(QRegularExpression(QStringLiteral("<[^>]*>")), QString())
                                    .join(QStringLiteral("\\s+"))
                                    .replace(QLatin1Char('.'), QLatin1String("\\."));
        QVERIFY2(text.contains(QRegularExpression(pattern)), qPrintable(pattern));
    }
    QVERIFY(PdfTools::keepFirstPage(pdf, QStringLiteral("report-tool-week")));
}

void ReportToolTest::pathsGoWhereTheShellPutsThem_data()
{
    // Output names given relative to the folder the tool runs in (here), and where the shell
    // would put a file of that name; here/sub exists, here/link is a symbolic link to far/target.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a parent folder") << "sub/../up one" << "here/up one";
    QTest::newRow("the folder itself") << "./x" << "here/x";
    QTest::newRow("the parent of a linked folder: beside the link's target") << "link/../x" << "far/x";
}

void ReportToolTest::pathsGoWhereTheShellPutsThem()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QTemporaryDir folder(out(QStringLiteral("row-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString row = QDir(folder.path()).canonicalPath();
    QVERIFY(makeLinkedFolders(row));

    const Run run = runTool({ "--from", "2026-03-02", "--to", "2026-03-08", "--html", given + ".html", "--pdf",
                              given + ".pdf" },
                            row + "/here");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString file = row + "/" + expected;
    // Each output named where it went, and there alone.
    QVERIFY2(run.out.contains(file + ".html") && run.out.contains(file + ".pdf"), qPrintable(run.out));
    QVERIFY2(PdfTools::isA4(file + ".pdf"), qPrintable(file));
    QCOMPARE(listing(row).filter(QStringLiteral(".pdf")).size(), 1);
    QCOMPARE(listing(row).filter(QStringLiteral(".html")).size(), 1);
    QVERIFY(QFileInfo(file + ".html").size() > 0);
}

void ReportToolTest::errorsExitWithAMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("output"); // a file the run must not leave behind
    QTest::addColumn<QString>("kept"); // a file written before the run, which must stay as it was

    const QString missing = QDir::temp().filePath(QStringLiteral("palvento-no-such-folder"));
    QTest::newRow("range ends before it starts")
        << QStringList { "--from", "2026-03-08", "--to", "2026-03-02" } << 2 << "before it starts" << QString()
        << QString();
    QTest::newRow("no such day") << QStringList { "--from", "2026-02-30", "--to", "2026-03-02" } << 2 << "YYYY-MM-DD"
                                 << QString() << QString();
    QTest::newRow("no end") << QStringList { "--from", "2026-03-02" } << 2 << "YYYY-MM-DD" << QString() << QString();
    QTest::newRow("no history folder")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--data", missing } << 1 << "no event history"
        << missing << QString();
    QTest::newRow("PDF into a missing folder")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--pdf", missing + "/r.pdf" } << 1
        << "PDF export" << missing << QString();
    QTest::newRow("HTML into a missing folder")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--html", missing + "/r.html" } << 1
        << "cannot write the HTML" << missing << QString();
    // The parent of a missing folder: the system finds no such path, and the message names it
    // as given. (Cleaned as text, the name would lie beside the missing folder.)
    const QString missingHere = out(QStringLiteral("no-such-folder"));
    QTest::newRow("PDF through a missing folder's parent")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--pdf", missingHere + "/../r.pdf" } << 1
        << "PDF export to " + missingHere + "/../r.pdf failed" << out(QStringLiteral("r.pdf")) << QString();
    QTest::newRow("HTML through a missing folder's parent")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--html", missingHere + "/../r.html" } << 1
        << "cannot write the HTML file " + missingHere + "/../r.html" << out(QStringLiteral("r.html")) << QString();
    // A file's name followed by "/": the system takes it for a folder, which the file is not; the
    // run fails and the file is not written over.
    const QString keptPdf = out(QStringLiteral("kept.pdf"));
    QTest::newRow("PDF named as a folder over a file")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--pdf", keptPdf + "/" } << 1
        << "PDF export to " + keptPdf + "/ failed" << QString() << keptPdf;
    const QString keptHtml = out(QStringLiteral("kept.html"));
    QTest::newRow("HTML named as a folder over a file")
        << QStringList { "--from", "2026-03-02", "--to", "2026-03-08", "--html", keptHtml + "/" } << 1
        << "cannot write the HTML file " + keptHtml + "/" << QString() << keptHtml;
}

void ReportToolTest::errorsExitWithAMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, output);
    QFETCH(QString, kept);
    const QByteArray keptContent = "written before";
    if (!kept.isEmpty()) {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(keptContent) == keptContent.size());
    }

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(QStringLiteral("palvento-report: ")) && run.err.contains(message), qPrintable(run.err));
    if (!output.isEmpty())
        QVERIFY(!QFileInfo::exists(output));
    if (!kept.isEmpty()) {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), keptContent);
    }
}

void ReportToolTest::pdfHasTheHtmlsPermissions_data()
{
    // The user's file-creation mask, the permissions of the files the run replaces (none: it
    // writes new ones), and those both outputs have after the run.
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("expected");
    QTest::newRow("new, mask 022: readable by all") << 022 << -1 << 0644;
    QTest::newRow("new, mask 077: the owner's alone") << 077 << -1 << 0600;
    QTest::newRow("new, mask 027: the group reads") << 027 << -1 << 0640;
    QTest::newRow("replaced, 0640 under mask 022: kept") << 022 << 0640 << 0640;
    QTest::newRow("replaced, 0604 under mask 077: kept") << 077 << 0604 << 0604;
}

void ReportToolTest::pdfHasTheHtmlsPermissions()
{
    QFETCH(int, mask);
    QFETCH(int, before);
    QFETCH(int, expected);
    QTemporaryDir folder(out(QStringLiteral("row-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("r.pdf"));
    const QString html = folder.filePath(QStringLiteral("r.html"));
    if (before >= 0) {
        for (const QString& file : { pdf, html }) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("not yet the report") > 0);
            old.close();
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(before)), 0);
        }
    }

    const Run run = runTool({ "--from", "2026-03-02", "--to", "2026-03-08", "--html", html, "--pdf", pdf }, {},
                            mode_t(mask));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(PdfTools::isA4(pdf), qPrintable(pdf));
    QCOMPARE(octal(modeOf(html)), octal(expected));
    QCOMPARE(octal(modeOf(pdf)), octal(expected));
}

void ReportToolTest::yearPdfHoldsEveryPage()
{
    const QString pdf = out(QStringLiteral("year.pdf"));
    const Run run = runTool({ "--from", "2025-01-01", "--to", "2025-12-31", "--pdf", pdf });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(PdfTools::keepFirstPage(pdf, QStringLiteral("report-tool-year")));

    // Each day has its overview row and its breakdown, the last day's on the last page.
    QVERIFY(PdfTools::info(pdf, "Pages").toInt() > 1);
    const QString text = PdfTools::text(pdf);
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1)) {
        const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
        QVERIFY2(text.count(date) >= 2, qPrintable(date));
    }
    QVERIFY(lastPageText(pdf).contains(QLatin1String("12/31/2025")));
}

PALVENTO_TEST_GUILESS_MAIN(ReportToolTest)
#include "tst_report_tool.moc"
