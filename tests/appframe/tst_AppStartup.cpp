// The application object's start-up decisions and its quit path, each through a real App:
// the start visibility chosen from the command line, the login start, the first run and the
// last run's state; an unknown option; the first activation after a hidden start; messages
// from a second start; and the one-shot shutdown.

#include "AppFixture.h"

#include "app/SingleInstanceGuard.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

namespace {

// Catches what is written to the standard output while it exists.
class StdoutCapture
{
public:
    // The redirect works on the file descriptor rather than on a stream object, so text is caught
    // whether it goes through stdio or straight to descriptor 1.
    StdoutCapture()
    {
        // A QTemporaryFile has no file handle until it is opened, and dup2() below needs one.
        m_file.open();
        // Text still buffered from before the capture goes to the real output here, otherwise it
        // would turn up in text().
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    // A failing QCOMPARE returns from the test function early, so the real output has to come back
    // even when text() was never called.
    ~StdoutCapture() { restore(); }

    // Ends the capture: output written after the first call goes to the real standard output, and
    // a second call returns the same bytes again.
    QByteArray text()
    {
        restore();
        // Writing through the duplicated descriptor moved the file offset to the end, so reading
        // has to start over from 0.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    // May run twice, once from text() and again from the destructor; the second run finds m_saved
    // at -1 and does nothing.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Must come before dup2(): stdio may still hold captured text, which would otherwise end
        // up in the real output instead of the file.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot's _data() partner
// first to get its rows. Each test, or each row of one, builds its own AppFixture, but
// GlobalConfig lives on between them, so a test that depends on a setting stores it before calling
// startup().
class TestAppStartup : public QObject
{
    Q_OBJECT

private slots:
    void startVisibility_data();
    void startVisibility();
    void unknownOptionIsReportedAndStartContinues();
    void firstRunSetsSystemLanguage_data();
    void firstRunSetsSystemLanguage();
    void firstActivation_data();
    void firstActivation();
    void secondInstanceMessageRequestsActivation_data();
    void secondInstanceMessageRequestsActivation();
    void titleAndConstantProperties();
    void linksOpenTheRightAddresses();
    void shutdownIsOneShot();
    void quitEventShutsDown();
};

// Together the rows expect this precedence: execution counter 0 gives Windowed whatever else is
// set; then --minimized, --windowed and --maximized, in that order; then a login start gives
// Hidden; last comes the stored state, where Maximized is kept and Hidden becomes Windowed.
void TestAppStartup::startVisibility_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("restoredAfterLogin");
    QTest::addColumn<int>("executionCounter");
    QTest::addColumn<int>("storedVisibility");
    QTest::addColumn<int>("expected");

    // Plain ints, because the columns are declared as int and Qt Test insists that a row's value
    // has exactly the column's type.
    const int hidden = QWindow::Hidden, windowed = QWindow::Windowed, maximized = QWindow::Maximized;
    const QStringList none;
    QTest::newRow("no option") << none << false << 5 << windowed << windowed;
    QTest::newRow("minimized") << QStringList { "--minimized" } << false << 5 << windowed << hidden;
    QTest::newRow("windowed") << QStringList { "--windowed" } << false << 5 << windowed << windowed;
    QTest::newRow("maximized") << QStringList { "--maximized" } << false << 5 << windowed << maximized;
    // The winning option stands last here and first in the next row, so the position on the
    // command line is shown not to decide.
    QTest::newRow("minimized wins over maximized") << QStringList { "--maximized", "--minimized" } << false << 5
                                                   << windowed << hidden;
    QTest::newRow("windowed wins over maximized") << QStringList { "--windowed", "--maximized" } << false << 5
                                                  << windowed << windowed;
    QTest::newRow("minimized wins over windowed") << QStringList { "--windowed", "--minimized" } << false << 5
                                                  << windowed << hidden;
    QTest::newRow("login start") << none << true << 5 << windowed << hidden;
    QTest::newRow("login start, windowed") << QStringList { "--windowed" } << true << 5 << windowed << windowed;
    QTest::newRow("login start, maximized") << QStringList { "--maximized" } << true << 5 << windowed << maximized;
    QTest::newRow("first run") << none << false << 0 << windowed << windowed;
    // With counter 5 the same option gives Hidden; counter 0 outweighs even an explicit request.
    QTest::newRow("first run, minimized") << QStringList { "--minimized" } << false << 0 << windowed << windowed;
    QTest::newRow("first run, login start") << none << true << 0 << windowed << windowed;
    QTest::newRow("first run, stored maximized") << none << false << 0 << maximized << windowed;
    QTest::newRow("last run maximized") << none << false << 5 << maximized << maximized;
    QTest::newRow("last run maximized, windowed") << QStringList { "--windowed" } << false << 5 << maximized
                                                  << windowed;
    QTest::newRow("last run maximized, minimized") << QStringList { "--minimized" } << false << 5 << maximized
                                                   << hidden;
    QTest::newRow("last run maximized, login start") << none << true << 5 << maximized << hidden;
    // A run that ended hidden does not make the next plain start hidden as well.
    QTest::newRow("last run hidden") << none << false << 5 << hidden << windowed;
    QTest::newRow("single hyphen is no option") << QStringList { "-minimized" } << false << 5 << windowed
                                                << windowed;
}

void TestAppStartup::startVisibility()
{
    QFETCH(QStringList, options);
    QFETCH(bool, restoredAfterLogin);
    QFETCH(int, executionCounter);
    QFETCH(int, storedVisibility);
    QFETCH(int, expected);

    // One App per row, since startup() is to be judged on a fresh object; the settings are stored
    // before startup() reads them.
    AppFixture app;
    AppFixture::storeSettings(executionCounter, storedVisibility);
    app->startup(AppFixture::commandLine(options), restoredAfterLogin);
    QCOMPARE(app->initialMainWindowVisibility(), expected);
}

void TestAppStartup::unknownOptionIsReportedAndStartContinues()
{
    AppFixture app;
    AppFixture::storeSettings(5, QWindow::Windowed);
    // Created after the App and just before startup(), so only what startup() prints is compared.
    StdoutCapture output;
    app->startup(AppFixture::commandLine({ "--bogus", "--maximized" }), false);
    // The comparison is exact: one message without a line break, and anything else printed by
    // startup() would fail it. text() has put the real output back by the time a failure is
    // reported.
    QCOMPARE(output.text(), QByteArray("Unknown option 'bogus'."));
    // The option that was recognised still counts, and the settings were loaded.
    QCOMPARE(app->initialMainWindowVisibility(), int(QWindow::Maximized));
    // Still 5 and not 6, so startup() itself does not count the run.
    QCOMPARE(GlobalConfig::instance()->executionCounter(), 5);
}

void TestAppStartup::firstRunSetsSystemLanguage_data()
{
    QTest::addColumn<int>("executionCounter");
    QTest::addColumn<QString>("expectedLanguage");
    // The test runs with the system locale de_DE (see CMakeLists.txt).
    QTest::newRow("first run") << 0 << "de_DE";
    QTest::newRow("later run") << 3 << "fr_FR";
}

void TestAppStartup::firstRunSetsSystemLanguage()
{
    QFETCH(int, executionCounter);
    QFETCH(QString, expectedLanguage);
    // Checks the precondition first: under another system locale the "first run" row would fail
    // with a misleading language difference.
    QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));

    AppFixture app;
    AppFixture::storeSettings(executionCounter, QWindow::Windowed);
    // Deliberately different from the system's de_DE, so the result tells the cases apart: counter
    // 0 replaces it with de_DE, counter 3 keeps fr_FR.
    GlobalConfig::instance()->setValue(QStringLiteral("Language"), QStringLiteral("fr_FR"));
    app->startup(AppFixture::commandLine({}), false);
    QCOMPARE(GlobalConfig::instance()->language(), expectedLanguage);
}

void TestAppStartup::firstActivation_data()
{
    QTest::addColumn<QStringList>("options");
    // Number of activation requests expected after the first ApplicationActive; a hidden start
    // swallows that one, a visible start does not.
    QTest::addColumn<int>("afterFirstActivation");
    QTest::newRow("hidden start") << QStringList { "--minimized" } << 0;
    QTest::newRow("windowed start") << QStringList {} << 1;
    QTest::newRow("maximized start") << QStringList { "--maximized" } << 1;
}

void TestAppStartup::firstActivation()
{
    QFETCH(QStringList, options);
    QFETCH(int, afterFirstActivation);

    AppFixture app;
    AppFixture::storeSettings(5, QWindow::Windowed);
    app->startup(AppFixture::commandLine(options), false);
    // Attached after startup(), so the counts below cover only the state changes sent by this
    // test.
    QSignalSpy activation(&app.app(), &App::mainWindowActivationRequested);

    // Other state changes never count.
    app->onApplicationStateChnaged(Qt::ApplicationInactive);
    app->onApplicationStateChnaged(Qt::ApplicationHidden);
    // These states do not use up the swallowed activation either: in the "hidden start" row the
    // first ApplicationActive after them still has to give 0.
    QCOMPARE(activation.count(), 0);

    app->onApplicationStateChnaged(Qt::ApplicationActive);
    QCOMPARE(activation.count(), afterFirstActivation);
    // Every later activation (the user clicking the application) shows the window.
    app->onApplicationStateChnaged(Qt::ApplicationActive);
    // One more in each row: the hidden start goes from 0 to 1, the visible ones from 1 to 2.
    QCOMPARE(activation.count(), afterFirstActivation + 1);
}

void TestAppStartup::secondInstanceMessageRequestsActivation_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("hidden start") << QStringList { "--minimized" };
    QTest::newRow("windowed start") << QStringList {};
}

void TestAppStartup::secondInstanceMessageRequestsActivation()
{
    QFETCH(QStringList, options);

    AppFixture app;
    AppFixture::storeSettings(5, QWindow::Windowed);
    app->startup(AppFixture::commandLine(options), false);
    QSignalSpy activation(&app.app(), &App::mainWindowActivationRequested);

    // The primary's guard and a second start's guard, on a folder and key of this test only.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Both guards must use the same key and folder, or the second would become a primary of its
    // own.
    const QString key = QStringLiteral("appframe-startup-test");
    SingleInstanceGuard primary(key, folder.path());
    QVERIFY(primary.createPrimary());
    QVERIFY(primary.startServer());
    connect(&primary, &SingleInstanceGuard::messageFromSecondaryInstance, &app.app(),
            &App::onMessageFromSecondaryInstance);
    QSignalSpy messages(&primary, &SingleInstanceGuard::messageFromSecondaryInstance);

    SingleInstanceGuard second(key, folder.path());
    QVERIFY(!second.createPrimary());
    // Tells the expected refusal, where another instance is already primary, from a failure to
    // take the lock.
    QVERIFY(!second.lockFailed());
    char program[] = "/opt/Palvento/bin/palvento";
    char* argv[] = { program, nullptr };
    second.sendMessageToPrimaryInstance(1, argv);

    // The message arrives through the event loop, so the test keeps processing events for up to
    // ten seconds instead of comparing at once.
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
    // The single argument passed as argv arrives followed by a line break.
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("/opt/Palvento/bin/palvento\n"));
    // Whatever the start visibility was, and before any activation.
    QCOMPARE(activation.count(), 1);
}

void TestAppStartup::titleAndConstantProperties()
{
    AppFixture app;
    // startup() is not called in this test, so the title and the properties have to be right from
    // construction on.
    QCOMPARE(app->mainWindowTitle(), QStringLiteral("Palvento"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Palvento"));
    QCOMPARE(app->property("version").toInt(), 10906);
    QCOMPARE(app->property("isStorePackage").toBool(), false);
    QCOMPARE(app->property("isShuttingDown").toBool(), false);
    // Only the end is compared, because the leading folders depend on the home the test runs in.
    QVERIFY(app->property("apiLogfileLocation").toString().endsWith(QStringLiteral("/Palvento/apirequests.log")));
    // The test points the web service at this machine (see CMakeLists.txt).
    QCOMPARE(app->property("webServiceUrl").toString(), QStringLiteral("http://127.0.0.1:9"));
    // Closing the last window must not end the run; ending it is left to the shutdown path tested
    // below.
    QVERIFY(!app->quitOnLastWindowClosed());
}

namespace {

// Receives what QDesktopServices::openUrl would hand to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Must remain a slot with this name: setUrlHandler() is given the name as a string and the
    // method is looked up at run time.
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

void TestAppStartup::linksOpenTheRightAddresses()
{
    AppFixture app;
    AppFixture::storeSettings(5, QWindow::Windowed);
    GlobalConfig::instance()->setValue(QStringLiteral("Language"), QStringLiteral("es_ES"));
    app->startup(AppFixture::commandLine({}), false);

    UrlCatcher catcher;
    // "file" is needed beside the web schemes because openAppdataFolder() opens a local folder as
    // a URL.
    for (const char* scheme : { "http", "https", "file" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    app->showHelp();
    app->openAppdataFolder();
    for (const char* scheme : { "http", "https", "file" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    // Checked before at(0) and at(1), which must not be called beyond the end of the list.
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls.at(0), QUrl(QStringLiteral("http://127.0.0.1:9/help?lang=es_ES")));
    const QUrl folder = catcher.urls.at(1);
    QVERIFY(folder.isLocalFile());
    QCOMPARE(folder.toLocalFile(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void TestAppStartup::shutdownIsOneShot()
{
    AppFixture app;
    AppFixture::storeSettings(5, QWindow::Windowed);
    app->startup(AppFixture::commandLine({}), false);
    QSignalSpy changed(&app.app(), &App::isShuttingDownChanged);
    QSignalSpy aboutToQuit(&app.app(), &QCoreApplication::aboutToQuit);
    MessageRecorder log;

    // A request while the interface still loads (no event loop yet) ends the run as soon as the
    // loop starts; the platform's quit event that follows changes nothing.
    app->shutdown();
    // Posted events wait for the loop, so this one is queued behind whatever shutdown() has
    // already set in motion.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    QCOMPARE(app->exec(), 0);
    QCOMPARE(changed.count(), 1);
    QVERIFY(app->isShuttingDown());
    QCOMPARE(aboutToQuit.count(), 1);

    // Later requests, by method and by quit event, leave a running loop alone: only the test's
    // own exit ends it.
    QTimer::singleShot(0, &app.app(), [&app] { app->shutdown(); });
    QTimer::singleShot(0, &app.app(), [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    // The code 7 shows who ended the loop, since a shutdown gives 0. The 200 ms leave time for
    // both zero-delay requests to be handled first.
    QTimer::singleShot(200, &app.app(), [] { QCoreApplication::exit(7); });
    QCOMPARE(app->exec(), 7);
    QCOMPARE(changed.count(), 1);
    // The recorder has been listening since before the first request, so this count covers all
    // four requests and both loops.
    QCOMPARE(log.messages().count(QStringLiteral("shutdown initiated...")), 1);
}

void TestAppStartup::quitEventShutsDown()
{
    AppFixture app;
    // No settings are stored first, as nothing checked here depends on the start visibility or the
    // language.
    app->startup(AppFixture::commandLine({}), false);
    QSignalSpy changed(&app.app(), &App::isShuttingDownChanged);
    // Unlike in the test above, no shutdown() call comes first: the quit event alone has to set
    // the flag, emit the change once and end the loop with 0.
    QTimer::singleShot(0, &app.app(), [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    QCOMPARE(app->exec(), 0);
    QCOMPARE(changed.count(), 1);
    QVERIFY(app->isShuttingDown());
}

// Qt allows one application object at a time and the fixtures create their own, so the main
// function must not hold one.
PALVENTO_TEST_APPLESS_MAIN(TestAppStartup)
#include "tst_AppStartup.moc"
