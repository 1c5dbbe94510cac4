// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/window_layout.h"

#include <QSize>

namespace vantora::ui {

// The windows are laid out by their outer size with the frame of a classic desktop: a 3 pixel border on every side
// and a 19 pixel title bar (and a 19 pixel menu bar for the main window). The client area, which holds every
// control at its given place, keeps that size whatever frame the window manager draws.
using layout::FrameBorder;
using layout::MenuBarHeight;
using layout::TitleBarHeight;

constexpr QSize clientSize(QSize outer)
{
    return {outer.width() - 2 * FrameBorder, outer.height() - 2 * FrameBorder - TitleBarHeight};
}

} // namespace vantora::ui
