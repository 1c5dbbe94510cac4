// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/window_layout.h"

#include <QPoint>
#include <QRect>

namespace vantora::ui {

// The main window's place and outer size on the screen the layout was made for. Its dialogs open at places of their
// own, left of it.
inline constexpr QRect MainWindowOuter{layout::MainWindow.outer.x, layout::MainWindow.outer.y,
                                       layout::MainWindow.outer.width, layout::MainWindow.outer.height};

// Where a window opens whose place and outer size were given for that screen (outer), when the screen offers the
// area available. Every window keeps its place as long as the main window lies fully on the area. Otherwise the main
// window moves just enough to lie on it, and every dialog moves with it, so that they keep their order from left to
// right; a dialog that would then still leave the area is moved onto it as well. Where a window is larger than the
// area, its top left corner stays on it.
QPoint placeOnScreen(QRect outer, QRect available);

// The same on the primary screen's available area.
QPoint placeOnScreen(QRect outer);

} // namespace vantora::ui
