#include "platform/X11ForegroundSource.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

constexpr std::uint32_t kNoWindow = XCB_WINDOW_NONE;

// X protocol error code of a request on a window that does not exist (BadWindow).
constexpr std::uint8_t kBadWindowError = 3;

struct Property
{
    bool windowExists = true;
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray value;
};

xcb_get_property_cookie_t askProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type, std::uint32_t longLength)
{
    return xcb_get_property(connection, 0, window, property, type, 0, longLength);
}

Property takeProperty(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    Property result;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
    if (error) {
        result.windowExists = error->error_code != kBadWindowError;
        std::free(error);
    }
    if (reply) {
        result.type = reply->type;
        const int length = xcb_get_property_value_length(reply);
        if (length > 0)
            result.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
        std::free(reply);
    }
    return result;
}

std::uint32_t firstCardinal(const Property& property)
{
    std::uint32_t value = 0;
    if (property.value.size() >= static_cast<qsizetype>(sizeof value))
        std::memcpy(&value, property.value.constData(), sizeof value);
    return value;
}

// Short, lower-case host name: "desk.example.org" and "DESK" name the same machine.
QByteArray shortHostName(const QByteArray& name)
{
    const qsizetype dot = name.indexOf('.');
    return (dot > 0 ? name.left(dot) : name).toLower();
}

QByteArray localHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

// The last path component of a local process's program file; empty when it cannot be read
// (the process is gone or belongs to another user).
QString executableNameOf(std::uint32_t pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program replaced on disk while it runs (an update) is shown with this suffix.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(target).fileName();
}

xcb_atom_t internAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

xcb_intern_atom_cookie_t askAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

} // namespace

X11ForegroundSource::X11ForegroundSource(QByteArray display, QObject* parent)
    : ForegroundApplicationSource(parent)
    , m_display(std::move(display))
    , m_hostName(shortHostName(localHostName()))
{
}

X11ForegroundSource::~X11ForegroundSource()
{
    stop();
}

bool X11ForegroundSource::start()
{
    if (m_connection)
        return true;
    int screenNumber = 0;
    m_connection = xcb_connect(m_display.isEmpty() ? nullptr : m_display.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        qWarning() << "Foreground application: cannot connect to the X display"
                   << (m_display.isEmpty() ? qgetenv("DISPLAY") : m_display);
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data ? screens.data->root : kNoWindow;

    const xcb_intern_atom_cookie_t activeCookie = askAtom(m_connection, "_NET_ACTIVE_WINDOW");
    const xcb_intern_atom_cookie_t pidCookie = askAtom(m_connection, "_NET_WM_PID");
    const xcb_intern_atom_cookie_t utf8Cookie = askAtom(m_connection, "UTF8_STRING");
    m_netActiveWindow = internAtom(m_connection, activeCookie);
    m_netWmPid = internAtom(m_connection, pidCookie);
    m_utf8String = internAtom(m_connection, utf8Cookie);

    // The event mask is this connection's own: other clients' masks on the root stay as they are.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);

    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11ForegroundSource::onConnectionReadable);
    return true;
}

void X11ForegroundSource::stop()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection); // drops every event selection of this connection
    m_connection = nullptr;
    m_root = XCB_WINDOW_NONE;
    m_followedWindow = XCB_WINDOW_NONE;
}

bool X11ForegroundSource::connectionBroken() const
{
    return !m_connection || xcb_connection_has_error(m_connection);
}

ForegroundApplicationSource::Frontmost X11ForegroundSource::frontmost()
{
    if (connectionBroken())
        return {};
    const Property active = takeProperty(
        m_connection, askProperty(m_connection, m_root, m_netActiveWindow, XCB_ATOM_WINDOW, 1));
    Frontmost result;
    // Without the property the window manager does not tell (or there is none): no answer.
    if (active.type == XCB_ATOM_WINDOW && active.value.size() >= 4) {
        const Window window = firstCardinal(active);
        result.state = Frontmost::State::Nothing;
        if (window != XCB_WINDOW_NONE)
            result = describeWindow(window);
        followActiveWindow(result.state == Frontmost::State::Application ? window : kNoWindow);
    }
    processQueuedEvents();
    return connectionBroken() ? Frontmost {} : result;
}

ForegroundApplicationSource::Frontmost X11ForegroundSource::describeWindow(Window window)
{
    // One round trip for all three properties.
    const xcb_get_property_cookie_t classCookie
        = askProperty(m_connection, window, XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 256);
    const xcb_get_property_cookie_t pidCookie = askProperty(m_connection, window, m_netWmPid, XCB_ATOM_CARDINAL, 1);
    const xcb_get_property_cookie_t machineCookie
        = askProperty(m_connection, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_GET_PROPERTY_TYPE_ANY, 64);
    const Property wmClass = takeProperty(m_connection, classCookie);
    const Property pid = takeProperty(m_connection, pidCookie);
    const Property machine = takeProperty(m_connection, machineCookie);

    Frontmost result;
    // Some window managers leave the property pointing at a window that has been closed: then
    // nothing is in front.
    if (!wmClass.windowExists || !pid.windowExists || !machine.windowExists) {
        result.state = Frontmost::State::Nothing;
        return result;
    }
    result.state = Frontmost::State::Application;

    // WM_CLASS: the instance name and the class name, each ended by a zero byte.
    const QList<QByteArray> names = wmClass.value.split('\0');
    const auto decode = [&](const QByteArray& bytes) {
        return wmClass.type == m_utf8String ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
    result.identifier = decode(names.value(0));
    result.displayName = decode(names.value(1));

    // A process id means something only on the machine that runs the client; a client shown
    // here from another machine names its host in WM_CLIENT_MACHINE.
    const std::uint32_t processId = pid.type == XCB_ATOM_CARDINAL ? firstCardinal(pid) : 0;
    const QByteArray clientMachine = machine.value.split('\0').value(0);
    const bool local = clientMachine.isEmpty() || shortHostName(clientMachine) == m_hostName;
    if (processId > 0 && local) {
        result.processId = processId;
        result.executableName = executableNameOf(processId);
    }
    return result;
}

void X11ForegroundSource::followActiveWindow(Window window)
{
    if (window == m_followedWindow)
        return;
    // Not waited for: an error of this request (the old window closed meanwhile) arrives as an
    // event and is dropped.
    if (m_followedWindow != XCB_WINDOW_NONE) {
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection, m_followedWindow, XCB_CW_EVENT_MASK, &none);
    }
    m_followedWindow = window;
    if (window == XCB_WINDOW_NONE) {
        xcb_flush(m_connection);
        return;
    }
    // Waited for, so that the window's closing from now on is never missed; a window that
    // closed in the meantime means the answer just given is already out of date.
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        m_connection, xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &structure));
    if (error) {
        std::free(error);
        m_followedWindow = XCB_WINDOW_NONE;
        announceChangeLater();
    }
}

bool X11ForegroundSource::isActiveWindowEvent(const void* genericEvent) const
{
    const auto* event = static_cast<const xcb_generic_event_t*>(genericEvent);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        return notify->window == m_root && notify->atom == m_netActiveWindow;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        return notify->window == m_followedWindow;
    }
    default:
        return false;
    }
}

void X11ForegroundSource::onConnectionReadable()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        changed = isActiveWindowEvent(event) || changed;
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        // A closed connection stays readable for ever; stop listening to it. frontmost()
        // answers Unknown from now on.
        qWarning() << "Foreground application: the X connection was lost";
        m_notifier->setEnabled(false);
        return;
    }
    if (changed)
        emit activeWindowChanged();
}

void X11ForegroundSource::processQueuedEvents()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection)) {
        changed = isActiveWindowEvent(event) || changed;
        std::free(event);
    }
    if (changed)
        announceChangeLater();
}

void X11ForegroundSource::announceChangeLater()
{
    // Never from inside frontmost(); one announcement for any number of changes meanwhile.
    if (m_changePending)
        return;
    m_changePending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_changePending = false;
        emit activeWindowChanged();
    }, Qt::QueuedConnection);
}
