// The main window beside a real tray: under Xvfb with a tray host (trayer), a start with
// "--minimized" keeps the window hidden, closing hides it again and the tray icon or a second
// start brings it back.

#include "UiFixture.h"

#include "config/GlobalConfig.h"
#include "support/TestIsolation.h"

#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

namespace {

// The tray icon's activation reasons (the platform tray interface's values).
enum class Activation { Context = 1, DoubleClick = 2, Trigger = 3, MiddleClick = 4 };

} // namespace

class TrayWindowTest : public QObject
{
    Q_OBJECT

public:
    explicit TrayWindowTest(UiFixture& fixture) : ui(fixture) {}

private slots:
    void initTestCase();
    void cleanupTestCase();

    void hiddenStartStaysHidden();
    void secondStartShowsTheWindow();
    void closingHidesTheWindow();
    void trayActivationShowsTheWindow_data();
    void trayActivationShowsTheWindow();
    void trayClickKeepsAMaximizedWindowMaximized();
    void closingAFullScreenWindowHidesIt();

private:
    // Emits the tray icon's activated(reason) signal as the platform does on a click.
    void activateTray(Activation reason)
    {
        int value = int(reason);
        QVERIFY(QMetaObject::invokeMethod(ui.find("trayIcon"), "activated",
                                          QGenericArgument("QPlatformSystemTrayIcon::ActivationReason", &value)));
    }

    UiFixture& ui;
    QProcess trayHost;
};

void TrayWindowTest::initTestCase()
{
    UiFixture::watchWarnings();
    trayHost.start(QStringLiteral("trayer"), { QStringLiteral("--edge"), QStringLiteral("top") });
    QVERIFY2(trayHost.waitForStarted(), "trayer is part of the test dependencies");
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);

    // A later run started at login: not the first run, so the window may stay hidden.
    GlobalConfig::instance()->setValue(QStringLiteral("ExecutionCounter"), 3);
    ui.start({ QStringLiteral("--minimized") });
    QVERIFY(ui.window());
    QVERIFY(ui.find("trayIcon")->property("available").toBool());
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void TrayWindowTest::cleanupTestCase()
{
    trayHost.terminate();
    trayHost.waitForFinished(5000);
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
}

void TrayWindowTest::hiddenStartStaysHidden()
{
    QTest::qWait(200);
    QVERIFY(!ui.window()->isVisible());
    // The platform's first activation of a hidden start does not show it either.
    ui.app().onApplicationStateChnaged(Qt::ApplicationActive);
    QTest::qWait(100);
    QVERIFY(!ui.window()->isVisible());
}

void TrayWindowTest::secondStartShowsTheWindow()
{
    ui.app().onMessageFromSecondaryInstance(QStringLiteral("/usr/bin/palvento\n"));
    QTRY_VERIFY(ui.window()->isVisible());
    QCOMPARE(ui.window()->visibility(), QWindow::Windowed);
}

void TrayWindowTest::closingHidesTheWindow()
{
    GlobalConfig::instance()->setCloseBehaviour(0);
    QTRY_VERIFY(ui.window()->isExposed());
    ui.window()->close();
    QTRY_VERIFY(!ui.window()->isVisible());
    QVERIFY(!ui.app().isShuttingDown());
    QVERIFY(ui.find("trayIcon")->property("visible").toBool());
}

void TrayWindowTest::trayActivationShowsTheWindow_data()
{
    QTest::addColumn<Activation>("reason");
    QTest::addColumn<bool>("shows");

    QTest::newRow("click") << Activation::Trigger << true;
    QTest::newRow("double click") << Activation::DoubleClick << true;
    QTest::newRow("middle click") << Activation::MiddleClick << true;
    QTest::newRow("context menu") << Activation::Context << false;
}

void TrayWindowTest::trayActivationShowsTheWindow()
{
    QFETCH(Activation, reason);
    QFETCH(bool, shows);

    ui.window()->hide();
    QTRY_VERIFY(!ui.window()->isVisible());
    activateTray(reason);
    if (shows) {
        QTRY_VERIFY(ui.window()->isVisible());
    } else {
        QTest::qWait(200);
        QVERIFY(!ui.window()->isVisible());
    }
}

void TrayWindowTest::trayClickKeepsAMaximizedWindowMaximized()
{
    ui.window()->showMaximized();
    QTRY_COMPARE(ui.window()->visibility(), QWindow::Maximized);
    activateTray(Activation::Trigger);
    QTest::qWait(200);
    QCOMPARE(ui.window()->visibility(), QWindow::Maximized);
    ui.window()->showNormal();
    QTRY_COMPARE(ui.window()->visibility(), QWindow::Windowed);
}

void TrayWindowTest::closingAFullScreenWindowHidesIt()
{
    ui.window()->showFullScreen();
    QTRY_COMPARE(ui.window()->visibility(), QWindow::FullScreen);
    ui.window()->close();
    QTRY_VERIFY(!ui.window()->isVisible());
    QVERIFY(!ui.app().isShuttingDown());
}

int main(int argc, char* argv[])
{
    TestIsolation::isolate();
    UiFixture fixture;
    TrayWindowTest test(fixture);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TrayWindow.moc"
