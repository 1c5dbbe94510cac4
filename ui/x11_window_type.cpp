// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/x11_window_type.h"

#include <QGuiApplication>
#include <QWindow>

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
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // The order counts: a window manager takes the first type it knows.
    const std::array<xcb_atom_t, 2> types{atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                          atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")};
    const xcb_atom_t property = atom(connection, "_NET_WM_WINDOW_TYPE");
    if (property == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE) {
        return;
    }
    // Replaces the whole list, so no earlier entry remains; the length counts 32-bit items, here
    // 2, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), property,
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(types.size()), types.data());
    // xcb buffers its requests; without the flush the change could wait unsent.
    xcb_flush(connection);
}

} // namespace vantora::ui
