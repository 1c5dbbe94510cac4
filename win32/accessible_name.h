// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <windows.h>

namespace vantora::win32 {

// Gives a control the name that screen readers read for it, where its own text or the text before it says too little
// (a field, a display, a panel that the window draws itself). Nothing happens where the system offers no
// accessibility services.
void setAccessibleName(HWND control, std::string_view name);

} // namespace vantora::win32
