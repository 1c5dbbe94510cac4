// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/x11_window_type.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace vantora::ui {

namespace {

// Looks up three X11 atoms by name, each in a blocking round trip, and writes two of them as the
// window's type list under the third. A failed lookup gives XCB_ATOM_NONE, on which
// markAsToolbar() returns without touching the property.
xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t value = reply->atom;
    std::free(reply); // xcb hands out its replies with malloc()
    return value;
}

} // namespace

void markAsToolbar(QWindow& window)
{
    // Qt's xcb plugin puts the types this property names before the ones of the window's flags whenever it writes the
    // window's type; it reads the property only then, so the window as it stands is marked here as well.
    constexpr int ToolbarType = 0x8; // QXcbWindow::Toolbar
    window.setProperty("_q_xcb_wm_window_type", ToolbarType);
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // The toolbar first, then what Qt gives the window's flags (a dialog stays a dialog to a manager without toolbars).
    const bool dialog = (window.flags() & Qt::WindowType_Mask) == Qt::Dialog;
    const std::array<xcb_atom_t, 3> types{
        atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
        atom(connection, dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL"),
        atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")};
    const xcb_atom_t property = atom(connection, "_NET_WM_WINDOW_TYPE");
    if (property == XCB_ATOM_NONE || std::ranges::find(types, XCB_ATOM_NONE) != types.end()) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), property,
                        XCB_ATOM_ATOM, 32, dialog ? 3U : 2U, types.data());
    xcb_flush(connection);
}

} // namespace vantora::ui
