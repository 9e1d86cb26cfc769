// The X11 frontmost-application source on a real X server (Xvfb). No window manager runs: the
// test plays its part and sets the root window's _NET_ACTIVE_WINDOW itself, which also lets it
// leave the property pointing at a closed window, as some window managers do.

#include "platform/X11ForegroundSource.h"
#include "support/TestIsolation.h"
#include "support/XTestClient.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

namespace {

using Frontmost = ForegroundApplicationSource::Frontmost;
using State = Frontmost::State;

// Checks how the source turns the root window's active-window property into an answer: unknown,
// nothing in front, or a named application. A separate X client creates the windows and sets the
// property, and the source reads them over its own connection. Most tests prepare the server
// first, then start the source and ask it; two go on to change the server and wait for the
// source's signal before asking again. The windows belong to this test process, so its own
// executable name is the expected one.
QString ownExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

class X11ForegroundSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void withoutThePropertyThereIsNoAnswer();
    void activeWindowNamesItsApplication_data();
    void activeWindowNamesItsApplication();
    void zeroMeansNothingInFront();
    void closedActiveWindowMeansNothingInFront();
    void changesAreAnnounced();
    void stoppedOrUnreachableGivesNoAnswer();

private:
    // One client serves the whole run, so what it sets on the root window carries over from test
    // to test unless it is cleared.
    XTestClient x;
};

void X11ForegroundSourceTest::init()
{
    // The property lives on the server and outlasts the test that set it. Left in place, it would
    // give the next test an answer where it expects none.
    x.clearActiveWindowProperty();
}

void X11ForegroundSourceTest::withoutThePropertyThereIsNoAnswer()
{
    X11ForegroundSource source;
    QVERIFY(source.start());
    // Starting succeeds even so: a missing property means the question cannot be answered, which
    // differs from a property that says no window is active.
    QCOMPARE(source.frontmost().state, State::Unknown);
}

void X11ForegroundSourceTest::activeWindowNamesItsApplication_data()
{
    QTest::addColumn<QByteArray>("machine");
    QTest::addColumn<bool>("local");

    QTest::newRow("this machine") << XTestClient::hostName() << true;
    // A window may give its host with the domain attached; that still counts as this machine.
    QTest::newRow("this machine, full name") << XTestClient::hostName() + ".example.org" << true;
    // Shown here from another machine: its process id names some other process of this one.
    QTest::newRow("another machine") << QByteArray("elsewhere.example.org") << false;
}

void X11ForegroundSourceTest::activeWindowNamesItsApplication()
{
    QFETCH(QByteArray, machine);
    QFETCH(bool, local);

    const xcb_window_t window = x.createWindow("zoom", "Zoom Meeting", machine);
    x.setActiveWindow(window);
    X11ForegroundSource source;
    QVERIFY(source.start());
    const Frontmost frontmost = source.frontmost();
    QCOMPARE(frontmost.state, State::Application);
    QCOMPARE(frontmost.identifier, QString("zoom"));
    QCOMPARE(frontmost.displayName, QString("Zoom Meeting"));
    // A process id means something only on its own machine. For the remote window it becomes -1
    // and the executable name stays empty, while the window's class and title are still reported.
    QCOMPARE(frontmost.processId, local ? qint64(::getpid()) : -1);
    QCOMPARE(frontmost.executableName, local ? ownExecutableName() : QString());
    x.destroy(window);
}

void X11ForegroundSourceTest::zeroMeansNothingInFront()
{
    // The property is present with the value 0, unlike in the test where it is absent.
    x.setActiveWindow(XCB_WINDOW_NONE);
    X11ForegroundSource source;
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Nothing);
}

void X11ForegroundSourceTest::closedActiveWindowMeansNothingInFront()
{
    const xcb_window_t window = x.createWindow("zoom", "Zoom Meeting", XTestClient::hostName());
    x.setActiveWindow(window);
    X11ForegroundSource source;
    QVERIFY(source.start());
    // Shows that the window was seen as an application first, so the later Nothing can only come
    // from its closing.
    QCOMPARE(source.frontmost().state, State::Application);

    // The property still names the window after it is gone; its closing is announced.
    QSignalSpy changed(&source, &ForegroundApplicationSource::activeWindowChanged);
    x.destroy(window);
    QVERIFY(changed.wait(10000));
    QCOMPARE(source.frontmost().state, State::Nothing);
}

void X11ForegroundSourceTest::changesAreAnnounced()
{
    const xcb_window_t first = x.createWindow("gedit", "Text Editor", XTestClient::hostName());
    const xcb_window_t second = x.createWindow("teams", "Microsoft Teams", XTestClient::hostName());
    x.setActiveWindow(first);
    X11ForegroundSource source;
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().identifier, QString("gedit"));

    // Created after the first answer, so the signal awaited below belongs to the switch to the
    // second window.
    QSignalSpy changed(&source, &ForegroundApplicationSource::activeWindowChanged);
    x.setActiveWindow(second);
    QVERIFY(changed.wait(10000));
    QCOMPARE(source.frontmost().identifier, QString("teams"));
    x.destroy(first);
    x.destroy(second);
}

void X11ForegroundSourceTest::stoppedOrUnreachableGivesNoAnswer()
{
    x.setActiveWindow(XCB_WINDOW_NONE);
    X11ForegroundSource source;
    // The property is already set, yet a source that has not been started must not answer from it.
    QCOMPARE(source.frontmost().state, State::Unknown);
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Nothing);
    source.stop();
    QCOMPARE(source.frontmost().state, State::Unknown);
    // The same object can be started again after stop() and answers as before.
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Nothing);

    // No server is expected at this display. start() has to report that by returning false, and
    // asking afterwards is still allowed.
    X11ForegroundSource unreachable(":9999");
    QVERIFY(!unreachable.start());
    QCOMPARE(unreachable.frontmost().state, State::Unknown);
}

PALVENTO_TEST_GUILESS_MAIN(X11ForegroundSourceTest)
#include "tst_X11ForegroundSource.moc"
