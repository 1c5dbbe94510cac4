// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace vantora::ui {

// Marks a window on an X11 desktop as a toolbar (before the type its flags give), the one hint by which every common
// window manager, openbox with its default settings among them, leaves the minimise and maximise boxes out of its
// title bar and keeps the close box. Call it once, before the window is first shown: it marks the window at once and
// has Qt write the mark with every later change of the window's flags, so that the window is never of another type
// for a moment (a window manager that looks at that moment would give it every box). Elsewhere it does nothing.
void markAsToolbar(QWindow& window);

} // namespace vantora::ui
