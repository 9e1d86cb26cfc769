// The main window beside a real tray: under Xvfb with a window manager (openbox) and a tray
// host (trayer), the tray icon shows with its icon from the start, a start with "--minimized"
// keeps the window hidden, closing hides it again and the tray icon or a second start brings it
// back; a right-button press on the tray icon opens its menu and leaves a hidden or minimised
// window where it is.

#include "UiFixture.h"

#include "config/GlobalConfig.h"
#include "support/MessageRecorder.h"
#include "support/TestIsolation.h"
#include "support/XTestClient.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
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
    void trayMenuLeavesTheWindowAlone_data();
    void trayMenuLeavesTheWindowAlone();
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

    // Runs xdotool with the given arguments (pointer and keys through the X server's test
    // extension, as a user's hand would).
    static void xdotool(const QStringList& arguments)
    {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    }

    UiFixture& ui;
    QProcess windowManager;
    QProcess trayHost;
    XTestClient x;
};

void TrayWindowTest::initTestCase()
{
    UiFixture::watchWarnings();
    // A window manager that minimises windows the standard way (WM_STATE Iconic, unmapped).
    windowManager.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    QVERIFY2(windowManager.waitForStarted(), "openbox is part of the test dependencies");
    QTRY_VERIFY_WITH_TIMEOUT(x.windowManagerRunning(), 10000);
    trayHost.start(QStringLiteral("trayer"), { QStringLiteral("--edge"), QStringLiteral("top") });
    QVERIFY2(trayHost.waitForStarted(), "trayer is part of the test dependencies");
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);

    // A later run started at login: not the first run, so the window may stay hidden.
    GlobalConfig::instance()->setValue(QStringLiteral("ExecutionCounter"), 3);
    MessageRecorder messages;
    ui.start({ QStringLiteral("--minimized") });
    QVERIFY(ui.window());
    QObject* trayIcon = ui.find("trayIcon");
    QVERIFY(trayIcon->property("available").toBool());
    QCOMPARE(UiFixture::takeQmlWarnings(), QStringList());
    // The tray icon shows, and it had its icon before it was shown.
    QTRY_VERIFY(trayIcon->property("geometry").toRect().isValid());
    QCOMPARE(messages.count(QStringLiteral("QSystemTrayIcon::setVisible: No Icon set")), 0);
    QTest::qWait(300); // the tray host draws the icon
    const QRect icon = trayIcon->property("geometry").toRect();
    QVERIFY(UiFixture::keepArtefact(QGuiApplication::primaryScreen()->grabWindow(0).copy(icon.adjusted(-40, -8, 40, 8)).toImage(),
                                    QStringLiteral("tray-icon")));
}

void TrayWindowTest::cleanupTestCase()
{
    trayHost.terminate();
    trayHost.waitForFinished(5000);
    windowManager.terminate();
    windowManager.waitForFinished(5000);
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
        // The window manager gives a shown window the focus, which activates the application:
        // arriving after the next row hid the window, that activation would show it again.
        QTRY_VERIFY(ui.window()->isActive());
    } else {
        QTest::qWait(200);
        QVERIFY(!ui.window()->isVisible());
    }
}

void TrayWindowTest::trayMenuLeavesTheWindowAlone_data()
{
    QTest::addColumn<QWindow::Visibility>("visibility");

    QTest::newRow("hidden") << QWindow::Hidden;
    QTest::newRow("minimized") << QWindow::Minimized;
}

void TrayWindowTest::trayMenuLeavesTheWindowAlone()
{
    QFETCH(QWindow::Visibility, visibility);

    QQuickWindow* window = ui.window();
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->setVisibility(visibility);
    QTRY_COMPARE(window->visibility(), visibility);
    QTRY_VERIFY(!x.isViewable(xcb_window_t(window->winId())));
    // Nothing of the program has the focus now, so opening the menu is a change of state.
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);

    const QRect icon = ui.find("trayIcon")->property("geometry").toRect();
    QVERIFY(icon.isValid());
    const QPoint centre = icon.center();
    xdotool({ "mousemove", QString::number(centre.x()), QString::number(centre.y()), "mousedown", "3" });
    // The button and the menu are let go of also when a check fails, so the next case starts
    // with neither held.
    const auto release = qScopeGuard([this] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        xdotool({ "mousemove", "640", "1000", "mouseup", "3" });
    });

    // The menu opens and, being a window of the program's own, makes the program active.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    QTest::qWait(300);
    QVERIFY(UiFixture::keepArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                    QStringLiteral("tray-menu-window-%1").arg(QTest::currentDataTag())));
    QCOMPARE(window->visibility(), visibility);
    QVERIFY(!x.isViewable(xcb_window_t(window->winId())));

    // Closing the menu without a choice leaves the window where it was too.
    xdotool({ "key", "Escape" });
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::qWait(200);
    QCOMPARE(window->visibility(), visibility);
    QVERIFY(!x.isViewable(xcb_window_t(window->winId())));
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
