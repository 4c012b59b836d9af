#include "IndicatorPlacement.h"

#include <QByteArray>
#include <QGuiApplication>

#ifdef ORIV_INDICATOR_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

#ifdef ORIV_INDICATOR_XCB
namespace {

// One connection for one question; closed when done.
struct IndicatorDisplay {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    IndicatorDisplay()
    {
        int screenIndex = 0;
        connection = xcb_connect(nullptr, &screenIndex);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenIndex && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            root = it.data->root;
    }
    ~IndicatorDisplay()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    explicit operator bool() const { return connection && root; }

    xcb_atom_t atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // A property's bytes; empty when absent or of another format.
    std::vector<uint8_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint8_t format) const
    {
        if (name == XCB_ATOM_NONE)
            return {};
        const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, 1 << 16);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
        if (!reply || reply->format != format)
            return {};
        const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
        return std::vector<uint8_t>(bytes, bytes + xcb_get_property_value_length(reply.get()));
    }
    std::vector<xcb_window_t> windows(xcb_window_t window, xcb_atom_t name) const
    {
        const std::vector<uint8_t> bytes = property(window, name, XCB_ATOM_WINDOW, 32);
        std::vector<xcb_window_t> out(bytes.size() / sizeof(xcb_window_t));
        if (!out.empty())
            std::memcpy(out.data(), bytes.data(), out.size() * sizeof(xcb_window_t));
        return out;
    }
    bool hasWindowManager() const { return !windows(root, atom("_NET_CLIENT_LIST")).empty(); }
    // The top-level windows, bottom to top.
    std::vector<xcb_window_t> topLevels() const
    {
        std::vector<xcb_window_t> clients = windows(root, atom("_NET_CLIENT_LIST_STACKING"));
        if (clients.empty())
            clients = windows(root, atom("_NET_CLIENT_LIST"));
        if (!clients.empty())
            return clients;
        const xcb_query_tree_cookie_t cookie = xcb_query_tree(connection, root);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
            xcb_query_tree_reply(connection, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
    }
    bool viewable(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The window's rectangle on the root window.
    bool rootGeometry(xcb_window_t window, QRect& geometry) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0),
                                            nullptr),
            &std::free);
        if (!size || !at)
            return false;
        geometry = QRect(at->dst_x, at->dst_y, size->width, size->height);
        return true;
    }
};

} // namespace
#endif

bool IndicatorPlacement::OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QPoint IndicatorPlacement::CentredTopLeft(const QRect& on, const QSize& size)
{
    // The design's halves, truncated toward zero.
    const int cx = (on.left() + on.left() + on.width()) / 2, cy = (on.top() + on.top() + on.height()) / 2;
    return QPoint(cx - size.width() / 2, cy - size.height() / 2);
}

bool IndicatorPlacement::FindMainWindow(qint64 pid, const QString& title, uint32_t& window, QRect& geometry)
{
#ifdef ORIV_INDICATOR_XCB
    if (!OnX11() || pid <= 0)
        return false;
    const IndicatorDisplay display;
    if (!display)
        return false;
    const xcb_atom_t pidAtom = display.atom("_NET_WM_PID");
    const xcb_atom_t nameAtom = display.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = display.atom("UTF8_STRING");
    const QByteArray prefix = title.toUtf8();
    bool found = false;
    qint64 bestArea = 0;
    for (const xcb_window_t candidate : display.topLevels()) {
        const std::vector<uint8_t> owner = display.property(candidate, pidAtom, XCB_ATOM_CARDINAL, 32);
        uint32_t ownerPid = 0;
        if (owner.size() < sizeof(ownerPid))
            continue;
        std::memcpy(&ownerPid, owner.data(), sizeof(ownerPid));
        if (qint64(ownerPid) != pid || !display.viewable(candidate))
            continue;
        const std::vector<uint8_t> name = display.property(candidate, nameAtom, utf8, 8);
        if (!prefix.isEmpty()
            && (name.size() < size_t(prefix.size()) || std::memcmp(name.data(), prefix.data(), size_t(prefix.size())) != 0))
            continue;
        QRect box;
        if (!display.rootGeometry(candidate, box))
            continue;
        const qint64 area = qint64(box.width()) * box.height();
        if (!found || area > bestArea) {
            found = true;
            bestArea = area;
            window = candidate;
            geometry = box;
        }
    }
    return found;
#else
    Q_UNUSED(pid)
    Q_UNUSED(title)
    Q_UNUSED(window)
    Q_UNUSED(geometry)
    return false;
#endif
}

bool IndicatorPlacement::IsApplicationWindowName(const QByteArray& name, const QByteArray& title)
{
    // The program's own window carries exactly the title, so it never counts.
    return name.size() > title.size() && name.startsWith(title);
}

uint32_t IndicatorPlacement::KeepAbove(uint32_t window, uint32_t mainWindow, const QString& title)
{
#ifdef ORIV_INDICATOR_XCB
    if (!OnX11() || !window || !mainWindow)
        return 0;
    // Asked every step: one connection for the program's life.
    static const IndicatorDisplay display;
    if (!display)
        return 0;
    const xcb_atom_t nameAtom = display.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = display.atom("UTF8_STRING");
    const QByteArray prefix = title.toUtf8();
    const std::vector<xcb_window_t> windows = display.topLevels();
    xcb_window_t target = 0;
    for (auto it = windows.rbegin(); it != windows.rend() && !target; ++it) {
        if (*it == window)
            return 0; // already above
        if (*it == mainWindow) {
            target = *it;
            break;
        }
        std::vector<uint8_t> name = display.property(*it, nameAtom, utf8, 8);
        if (name.empty())
            name = display.property(*it, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8);
        const QByteArray text(reinterpret_cast<const char*>(name.data()), int(name.size()));
        if (IsApplicationWindowName(text, prefix) && display.viewable(*it))
            target = *it;
    }
    if (!target)
        return 0;
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                        32, 1, &target);
    if (!display.hasWindowManager()) {
        // Nobody stacks transients: directly above it.
        const uint32_t values[] = {target, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(display.connection, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
    }
    xcb_flush(display.connection);
    return target;
#else
    Q_UNUSED(window)
    Q_UNUSED(mainWindow)
    Q_UNUSED(title)
    return 0;
#endif
}

} // namespace kvon
