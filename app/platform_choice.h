// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vantora::app {

// Reads one variable of the program's environment: nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The platform plugins that the program start asks Qt for, through QT_QPA_PLATFORM before the application object
// exists; nothing when Qt's own choice stands.
//
// Qt runs a window natively on Wayland whenever the session is Wayland (XDG_SESSION_TYPE) or a Wayland display is
// named (WAYLAND_DISPLAY, even empty). Wayland lets no client keep itself on top or choose its place, and the
// window is useless at the table without both; so when an X server is named as well (DISPLAY, as XWayland sets
// it), the window goes through X11 instead, where the window manager does both, and back to Wayland only should
// that server not answer. A platform the user chose (QT_QPA_PLATFORM, or Qt's argument -platform) always stands.
std::optional<std::string> requestedPlatform(const Environment& environment, std::span<char* const> arguments);

} // namespace vantora::app
