// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace vantora::ui {

// Marks a window on an X11 desktop as a toolbar (before its ordinary type), the one hint by which every common window
// manager, openbox with its default settings among them, leaves the minimise and maximise boxes out of its title bar
// and keeps the close box. Qt writes the window's type anew whenever its flags change, so this is called after each
// such change. Elsewhere it does nothing.
void markAsToolbar(QWindow& window);

} // namespace vantora::ui
