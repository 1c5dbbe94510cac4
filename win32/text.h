// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vantora::win32 {

// The engine and the description speak UTF-8, Windows' wide functions UTF-16; these convert at that boundary. Bytes
// that are not UTF-8 become U+FFFD, and so do unpaired surrogates on the way back.
std::wstring toWide(std::string_view text);
std::string toUtf8(std::wstring_view text);

} // namespace vantora::win32
