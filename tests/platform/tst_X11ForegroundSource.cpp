// The X11 frontmost-application source on a real X server (Xvfb). No window manager runs: the
// test plays its part and sets the root window's _NET_ACTIVE_WINDOW itself, which also lets it
// leave the property pointing at a closed window, as some window managers do.

#include "platform/X11ForegroundSource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

using Frontmost = ForegroundApplicationSource::Frontmost;
using State = Frontmost::State;

// The test's own client of the X server: makes windows with the properties applications set,
// and sets the root's active-window property as a window manager would.
class XClient
{
public:
    XClient()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            qFatal("no X server");
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        activeWindow = atom("_NET_ACTIVE_WINDOW");
        pid = atom("_NET_WM_PID");
    }
    ~XClient() { xcb_disconnect(connection); }

    xcb_window_t createWindow(const QByteArray& instance, const QByteArray& windowClass, const QByteArray& machine)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray wmClass = instance + '\0' + windowClass + '\0';
        setProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.constData());
        const std::uint32_t processId = static_cast<std::uint32_t>(::getpid());
        setProperty(window, pid, XCB_ATOM_CARDINAL, 32, 1, &processId);
        setProperty(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, machine.size(), machine.constData());
        sync();
        return window;
    }

    void setActive(xcb_window_t window)
    {
        setProperty(root, activeWindow, XCB_ATOM_WINDOW, 32, 1, &window);
        sync();
    }
    void clearActiveProperty()
    {
        xcb_delete_property(connection, root, activeWindow);
        sync();
    }
    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(connection, window);
        sync();
    }

    static QByteArray hostName()
    {
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        return name;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply->atom;
        std::free(reply);
        return result;
    }
    void setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                     std::uint32_t length, const void* data)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format, length, data);
    }
    // Returns once the server has handled every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_atom_t activeWindow;
    xcb_atom_t pid;
};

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
    void activeWindowNamesItsApplication();
    void zeroMeansNothingInFront();
    void closedActiveWindowMeansNothingInFront();
    void processOfAnotherMachineIsNotLookedUp();
    void changesAreAnnounced();
    void stoppedOrUnreachableGivesNoAnswer();

private:
    XClient x;
};

void X11ForegroundSourceTest::init()
{
    x.clearActiveProperty();
}

void X11ForegroundSourceTest::withoutThePropertyThereIsNoAnswer()
{
    X11ForegroundSource source;
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Unknown);
}

void X11ForegroundSourceTest::activeWindowNamesItsApplication()
{
    const xcb_window_t window = x.createWindow("zoom", "Zoom Meeting", XClient::hostName());
    x.setActive(window);
    X11ForegroundSource source;
    QVERIFY(source.start());
    const Frontmost frontmost = source.frontmost();
    QCOMPARE(frontmost.state, State::Application);
    QCOMPARE(frontmost.identifier, QString("zoom"));
    QCOMPARE(frontmost.displayName, QString("Zoom Meeting"));
    QCOMPARE(frontmost.processId, qint64(::getpid()));
    QCOMPARE(frontmost.executableName, ownExecutableName());
    x.destroy(window);
}

void X11ForegroundSourceTest::zeroMeansNothingInFront()
{
    x.setActive(XCB_WINDOW_NONE);
    X11ForegroundSource source;
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Nothing);
}

void X11ForegroundSourceTest::closedActiveWindowMeansNothingInFront()
{
    const xcb_window_t window = x.createWindow("zoom", "Zoom Meeting", XClient::hostName());
    x.setActive(window);
    X11ForegroundSource source;
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Application);

    // The property still names the window after it is gone; its closing is announced.
    QSignalSpy changed(&source, &ForegroundApplicationSource::activeWindowChanged);
    x.destroy(window);
    QVERIFY(changed.wait(10000));
    QCOMPARE(source.frontmost().state, State::Nothing);
}

void X11ForegroundSourceTest::processOfAnotherMachineIsNotLookedUp()
{
    // Shown here from another machine: its process id names some other process of this one.
    const xcb_window_t window = x.createWindow("zoom", "Zoom Meeting", "elsewhere.example.org");
    x.setActive(window);
    X11ForegroundSource source;
    QVERIFY(source.start());
    const Frontmost frontmost = source.frontmost();
    QCOMPARE(frontmost.state, State::Application);
    QCOMPARE(frontmost.identifier, QString("zoom"));
    QCOMPARE(frontmost.processId, qint64(-1));
    QCOMPARE(frontmost.executableName, QString());
    x.destroy(window);
}

void X11ForegroundSourceTest::changesAreAnnounced()
{
    const xcb_window_t first = x.createWindow("gedit", "Text Editor", XClient::hostName());
    const xcb_window_t second = x.createWindow("teams", "Microsoft Teams", XClient::hostName());
    x.setActive(first);
    X11ForegroundSource source;
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().identifier, QString("gedit"));

    QSignalSpy changed(&source, &ForegroundApplicationSource::activeWindowChanged);
    x.setActive(second);
    QVERIFY(changed.wait(10000));
    QCOMPARE(source.frontmost().identifier, QString("teams"));
    x.destroy(first);
    x.destroy(second);
}

void X11ForegroundSourceTest::stoppedOrUnreachableGivesNoAnswer()
{
    x.setActive(XCB_WINDOW_NONE);
    X11ForegroundSource source;
    QCOMPARE(source.frontmost().state, State::Unknown);
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Nothing);
    source.stop();
    QCOMPARE(source.frontmost().state, State::Unknown);
    QVERIFY(source.start());
    QCOMPARE(source.frontmost().state, State::Nothing);

    X11ForegroundSource unreachable(":9999");
    QVERIFY(!unreachable.start());
    QCOMPARE(unreachable.frontmost().state, State::Unknown);
}

QTEST_GUILESS_MAIN(X11ForegroundSourceTest)
#include "tst_X11ForegroundSource.moc"
