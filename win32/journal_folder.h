// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace vantora::win32 {

// The journals' folder: "vantora\sessions" in the user's roaming application data (%APPDATA%), empty where Windows
// names no such folder.
std::filesystem::path journalFolder();

} // namespace vantora::win32
