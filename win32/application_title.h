// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vantora::win32 {

// The application's title, which captions the error message box: the name of the program file without its folder
// and extension, every character after the first in lower case ("Vantora" for VANTORA.EXE).
std::wstring applicationTitle(std::wstring_view programFile);
// The same for the running program.
std::wstring applicationTitle();

} // namespace vantora::win32
