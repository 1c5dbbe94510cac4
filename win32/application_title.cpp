// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/application_title.h"

#include <windows.h>

namespace vantora::win32 {

// Works by cutting: "C:\Games\VANTORA.EXE" loses its folder, then its extension, then gets its
// lower case.
std::wstring applicationTitle(std::wstring_view programFile)
{
    const std::size_t folder = programFile.find_last_of(L"\\/:");
    std::wstring name(folder == std::wstring_view::npos ? programFile : programFile.substr(folder + 1));
    // A dot in first place starts the name, so ".exe" stays whole.
    if (const std::size_t extension = name.rfind(L'.'); extension != std::wstring::npos && extension > 0) {
        name.resize(extension);
    }
    if (name.size() > 1) {
        CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    }
    return name;
}

std::wstring applicationTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer's means the path was cut, so the buffer doubles, from 260
        // to 520, and Windows is asked again.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return applicationTitle(path);
}

} // namespace vantora::win32
