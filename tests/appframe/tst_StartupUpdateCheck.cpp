// The update check at start-up, with the real program on a virtual X display and a real HTTP
// server of this test on 127.0.0.1 as the maker's service: a first start asks the service and
// takes the branding of its answer into the window title; a later start with the start-up
// check turned off asks nothing and still shows the stored branding.
//
// Every image of that branding names a named pipe: a local file address, and an SVG whose
// <image> element names the pipe (Qt's SVG reader opens what it names), as a base64 data URL,
// as a data URL without base64 and from a web address that serves it as image/png. The menu
// entries (which are also the tray entries) carry every form, the toolbar button and the About
// logo one form per case. The program must never open the pipe, neither when the answer arrives
// nor when the stored branding is applied at the next start (opening a pipe for reading blocks
// until someone writes, so the thread would hang for good), and it must end on SIGTERM.
//
// Two more cases put a JPEG in the toolbar button, the last menu (and tray) entry and the
// About logo: one of 50,000 empty scans that fails at its end, which took Qt's reader seconds
// each time it was tried (the program answered SIGTERM late), and one that Qt's reader
// refuses at once, and says so: the image decoder program's line reaches the program's log
// once a run, however many places name the image.

#include "blinklog/LocalHttpServer.h"
#include "support/HostileImages.h"
#include "support/TestIsolation.h"
#include "support/VisibleWindows.h"
#include "support/WatchedPipe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kTimeoutMs = 90000;

} // namespace

class StartupUpdateCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void brandedAtStartAndFromTheStoredFile_data();
    void brandedAtStartAndFromTheStoredFile();

private:
    // A branding whose toolbar button and logo take the image icon, and whose menu entries
    // take every form of image that names the pipe.
    QJsonObject branding(const QString& icon, const QString& logo) const;
    void setCheckAtStartup(bool check);
    // Starts the program and waits until a window with this title shows.
    void startUntilWindow(QProcess& app, const QString& title);
    // Waits until the program has asked the image server for this many images and has taken
    // in every answer.
    void waitForImages(int count);
    // Waits until the program's log holds the reader's complaint as often as expected (the
    // images are decoded one after the other, in child processes that take a moment each).
    void waitForComplaints(const QString& complaint, int expected);
    // The addresses of the images the program's log names as downloaded but not used, sorted.
    QStringList imagesLoggedUnused() const;
    // How many lines of the program's log hold this text.
    static int logLines(const QString& text);
    // The program's diagnostics log; removed before each start, so that it holds that run's.
    static QString logFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Palvento/info.log";
    }
    // SIGTERM ends the program at once, with exit code 0.
    void quit(QProcess& app, int timeoutMs = 20000);

    LocalHttpServer server;
    LocalHttpServer imageServer;
    QTemporaryDir pipeFolder;
    std::unique_ptr<WatchedPipe> pipe;
    QByteArray svg;
};

void StartupUpdateCheckTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on its own Xvfb display");
    QVERIFY(server.listen());
    QVERIFY(imageServer.listen());
    QVERIFY(pipeFolder.isValid());
    const QString pipePath = pipeFolder.filePath("icon.png");
    pipe = std::make_unique<WatchedPipe>(pipePath);
    svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" "
          "height=\"20\"><image width=\"20\" height=\"20\" xlink:href=\""
        + QFile::encodeName(pipePath) + "\"/></svg>";
    // Served as a PNG: the type the server names must not decide how it is read.
    imageServer.setBody(svg, "image/png");
}

QJsonObject StartupUpdateCheckTest::branding(const QString& icon, const QString& logo) const
{
    const QStringList entryIcons { QUrl::fromLocalFile(pipeFolder.filePath("icon.png")).toString(),
                                   "data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()),
                                   "data:image/svg+xml," + QString::fromUtf8(svg),
                                   imageServer.url("/entry.png").toString(), icon };
    QJsonArray entries;
    for (int i = 0; i < entryIcons.size(); ++i)
        entries.append(QJsonObject { { "text", QStringLiteral("Entry %1").arg(i) },
                                     { "href", "https://acme.example/" },
                                     { "icon", entryIcons[i] } });
    return QJsonObject { { "iid", 0 },
                         { "version", 2 },
                         { "title", "Acme Eye Care" },
                         { "menu_entries", entries },
                         { "toolbar_buttons",
                           QJsonArray { QJsonObject { { "text", "Acme" }, { "href", "https://acme.example/" }, { "icon", icon } } } },
                         { "about_dialog_logo", logo },
                         { "about_dialog_logo_href", "https://acme.example/" } };
}

void StartupUpdateCheckTest::setCheckAtStartup(bool check)
{
    QSettings settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/WDX/Palvento.conf",
                       QSettings::IniFormat);
    settings.setValue("CheckForUpdates", check);
}

void StartupUpdateCheckTest::startUntilWindow(QProcess& app, const QString& title)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PALVENTO_WEB_SERVICE_URL", QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    QFile::remove(logFile());
    app.start(qEnvironmentVariable("PALVENTO_BIN_DIR") + "/palvento", {});
    QVERIFY(app.waitForStarted());
    QVERIFY2(waitForOneVisibleWindow(app, title, kTimeoutMs), qPrintable(title));
}

void StartupUpdateCheckTest::waitForImages(int count)
{
    QTRY_COMPARE_WITH_TIMEOUT(imageServer.requests().size(), count, 30000);
    // Each answer is an SVG, which the program logs as no image it takes once it has tried it:
    // after that line, whatever the answer could have made it open has been opened.
    QStringList asked;
    for (const LocalHttpServer::Request& request : imageServer.requests())
        asked << imageServer.url(QString::fromLatin1(request.target)).toString();
    asked.sort();
    QTRY_COMPARE_WITH_TIMEOUT(imagesLoggedUnused(), asked, 30000);
}

void StartupUpdateCheckTest::waitForComplaints(const QString& complaint, int expected)
{
    if (expected > 0)
        QTRY_COMPARE_WITH_TIMEOUT(logLines(complaint), expected, 30000);
}

QStringList StartupUpdateCheckTest::imagesLoggedUnused() const
{
    QFile log(logFile());
    QStringList addresses;
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return addresses;
    static const QRegularExpression line(QStringLiteral("Branding image not used.*\"(http[^\"]*)\""));
    for (const QString& text : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            addresses << match.captured(1);
    }
    addresses.sort();
    return addresses;
}

int StartupUpdateCheckTest::logLines(const QString& text)
{
    QFile log(logFile());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return int(QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')).filter(text).size());
}

void StartupUpdateCheckTest::quit(QProcess& app, int timeoutMs)
{
    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY2(app.waitForFinished(timeoutMs), "the program did not end on SIGTERM");
    QCOMPARE(app.exitCode(), 0);
}

void StartupUpdateCheckTest::brandedAtStartAndFromTheStoredFile_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("logo");
    // Images the program downloads: the menu entries' one, and the toolbar button's and the
    // logo's when they are web addresses.
    QTest::addColumn<int>("downloads");
    // What Qt's reader logs when it fails on the image, and how often each run's log must
    // show it: at most once, as it is decoded once, wherever the branding names it and however
    // often the branding is applied; never for an image refused before Qt's reader sees it.
    QTest::addColumn<QString>("readerComplaint");
    QTest::addColumn<int>("complaints");
    // Whether SIGTERM is sent as soon as the answer's branding shows (the title), while the
    // program takes in its images: it must still end at once.
    QTest::addColumn<bool>("quitOnceBranded");

    QTest::newRow("svg, base64 data URL") << "data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64())
                                          << "data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()) << 1 << QString() << 0 << false;
    QTest::newRow("svg, data URL without base64") << "data:image/svg+xml," + QString::fromUtf8(svg)
                                                  << "data:image/svg+xml," + QString::fromUtf8(svg) << 1 << QString() << 0 << false;
    QTest::newRow("svg from a web address") << imageServer.url("/toolbar.png").toString()
                                            << imageServer.url("/logo.png").toString() << 3 << QString() << 0 << false;
    const QString slowJpeg = "data:image/jpeg;base64," + QString::fromLatin1(HostileImages::emptyScanJpeg(50000, true).toBase64());
    QTest::newRow("jpeg of 50,000 scans, failing at its end")
        << slowJpeg << slowJpeg << 1 << QString("Invalid progressive parameters") << 0 << true;
    // A JPEG whose scan names a component its frame does not have.
    QByteArray damaged = HostileImages::encoded(HostileImages::picture(QSize(30, 30)), "jpeg");
    damaged[damaged.indexOf("\xff\xda") + 5] = 9;
    const QString damagedJpeg = "data:image/jpeg;base64," + QString::fromLatin1(damaged.toBase64());
    QTest::newRow("jpeg that Qt's reader refuses")
        << damagedJpeg << damagedJpeg << 1 << QString("Invalid component ID 9") << 1 << false;
}

void StartupUpdateCheckTest::brandedAtStartAndFromTheStoredFile()
{
    QFETCH(QString, icon);
    QFETCH(QString, logo);
    QFETCH(int, downloads);
    QFETCH(QString, readerComplaint);
    QFETCH(int, complaints);
    QFETCH(bool, quitOnceBranded);

    const QString brandingFile = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + "/Palvento/.branding.json";
    QFile::remove(brandingFile);
    const QJsonObject sent = branding(icon, logo);
    server.setBody(QJsonDocument(QJsonObject { { "downloadUrl", "" }, { "branding", sent } }).toJson());
    server.clear();
    imageServer.clear();
    setCheckAtStartup(true);
    {
        QProcess app;
        startUntilWindow(app, "Palvento - Acme Eye Care");
        QCOMPARE(server.requests().size(), 1);
        const QUrl target(QString::fromLatin1(server.requests().first().target));
        QCOMPARE(target.path(), QString("/update-check"));
        const QUrlQuery query(target);
        QCOMPARE(query.queryItemValue("version"), QString("10906"));
        QCOMPARE(query.queryItemValue("pid"), QString("5"));
        QCOMPARE(query.queryItemValue("iid"), QString("0"));
        QCOMPARE(query.queryItemValue("bv"), QString("0"));
        if (quitOnceBranded) {
            // Answered in a second or two even on a loaded machine, where each of these
            // images took Qt's reader 5 s and more.
            quit(app, 10000);
        } else {
            waitForImages(downloads);
            waitForComplaints(readerComplaint, complaints);
            quit(app);
        }
        QVERIFY2(!pipe->takeOpened(), "a branded image from the network opened a local file");
        if (!readerComplaint.isEmpty())
            QCOMPARE(logLines(readerComplaint), complaints);
    }
    // Stored as the service sent it.
    QFile file(brandingFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), sent);

    // The next start asks nothing; the stored branding is applied as the interface loads.
    setCheckAtStartup(false);
    server.clear();
    imageServer.clear();
    {
        QProcess app;
        startUntilWindow(app, "Palvento - Acme Eye Care");
        waitForImages(downloads);
        waitForComplaints(readerComplaint, complaints);
        QCOMPARE(server.requests().size(), 0);
        quit(app);
        QVERIFY2(!pipe->takeOpened(), "a branded image of the stored branding opened a local file");
        if (!readerComplaint.isEmpty())
            QCOMPARE(logLines(readerComplaint), complaints);
    }
}

PALVENTO_TEST_GUILESS_MAIN(StartupUpdateCheckTest)
#include "tst_StartupUpdateCheck.moc"
