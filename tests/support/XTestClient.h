#pragma once

#include <QByteArray>
#include <QRect>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// A client of the test's X server (Xvfb) of its own: it makes top-level windows with the
// properties an application sets (WM_CLASS, the input hint that lets a window manager make it
// active, _NET_WM_PID and WM_CLIENT_MACHINE), reads or plays the window manager's part on the
// root window's _NET_ACTIVE_WINDOW, and reads where a window and its frame lie. Tests that use
// it link xcb.
class XTestClient
{
public:
    XTestClient()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            qFatal("XTestClient: no X server");
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        activeWindowAtom = atom("_NET_ACTIVE_WINDOW");
        pidAtom = atom("_NET_WM_PID");
        wmCheckAtom = atom("_NET_SUPPORTING_WM_CHECK");
    }
    ~XTestClient() { xcb_disconnect(connection); }

    XTestClient(const XTestClient&) = delete;
    XTestClient& operator=(const XTestClient&) = delete;

    // An unmapped top-level window of an application with this WM_CLASS, of this process,
    // shown from the given machine (this one by default).
    xcb_window_t createWindow(const QByteArray& instance, const QByteArray& windowClass,
                              const QByteArray& machine = hostName())
    {
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t white = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->white_pixel;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &white);
        const QByteArray wmClass = instance + '\0' + windowClass + '\0';
        setProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.constData());
        // WM_HINTS with the input flag set: the window takes the focus when asked.
        const std::uint32_t hints[9] = { 1, 1, 0, 0, 0, 0, 0, 0, 0 };
        setProperty(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        const std::uint32_t processId = static_cast<std::uint32_t>(::getpid());
        setProperty(window, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &processId);
        setProperty(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, machine.size(), machine.constData());
        sync();
        return window;
    }

    // Gives a window a WM_CLASS in UTF-8 (type UTF8_STRING), as some toolkits write it: a
    // class with letters beyond Latin-1.
    void setUtf8WindowClass(xcb_window_t window, const QByteArray& instance, const QByteArray& windowClass)
    {
        const QByteArray wmClass = instance + '\0' + windowClass + '\0';
        setProperty(window, XCB_ATOM_WM_CLASS, atom("UTF8_STRING"), 8, wmClass.size(), wmClass.constData());
        sync();
    }

    void map(xcb_window_t window)
    {
        xcb_map_window(connection, window);
        sync();
    }
    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(connection, window);
        sync();
    }

    // The window manager's part, for tests without one.
    void setActiveWindow(xcb_window_t window)
    {
        setProperty(root, activeWindowAtom, XCB_ATOM_WINDOW, 32, 1, &window);
        sync();
    }
    void clearActiveWindowProperty()
    {
        xcb_delete_property(connection, root, activeWindowAtom);
        sync();
    }

    // The root's _NET_ACTIVE_WINDOW; -1 while it is not set.
    qint64 activeWindow() { return windowProperty(activeWindowAtom); }
    // An EWMH window manager announces itself on the root window.
    bool windowManagerRunning() { return windowProperty(wmCheckAtom) > 0; }

    // Whether the window is mapped with all its ancestors, so that it can be seen: hidden and
    // minimised (iconic) windows are not.
    bool isViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // Where the window's top-level rectangle lies on the screen, border included: the window
    // manager's frame that holds the window, or the window itself without a window manager.
    QRect frameGeometry(xcb_window_t window)
    {
        xcb_window_t top = window;
        for (;;) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr);
            const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
            std::free(tree);
            if (parent == XCB_WINDOW_NONE || parent == root)
                break;
            top = parent;
        }
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr);
        QRect result;
        if (geometry)
            result = QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                           geometry->height + 2 * geometry->border_width);
        std::free(geometry);
        return result;
    }

    // Where the window itself lies on the screen, without any frame.
    QRect windowGeometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
        QRect result;
        if (geometry && origin)
            result = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return result;
    }

    static QByteArray hostName()
    {
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        return QByteArray(name);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    qint64 windowProperty(xcb_atom_t property)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
        qint64 value = -1;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    void setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                     std::uint32_t length, const void* data)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format, length, data);
    }

    // Returns once the server has handled every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t activeWindowAtom = XCB_ATOM_NONE;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;
    xcb_atom_t wmCheckAtom = XCB_ATOM_NONE;
};
