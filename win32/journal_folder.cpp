// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/journal_folder.h"

#include <shlobj.h>
#include <windows.h>

namespace vantora::win32 {

std::filesystem::path journalFolder()
{
    PWSTR data = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &data))) {
        folder = std::filesystem::path(data) / L"vantora" / L"sessions";
    }
    // Freed on failure too, as the call requires; null does no harm. The path already holds its
    // own copy of the text.
    CoTaskMemFree(data);
    return folder;
}

} // namespace vantora::win32
