// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform_choice.h"

#include <string_view>

namespace vantora::app {

namespace {

bool isNonEmpty(const char* value)
{
    return value != nullptr && *value != '\0';
}

// As Qt reads its command line: "-platform NAME" or "--platform NAME" anywhere after the program's name; without a
// NAME Qt ignores it.
bool argumentsChoosePlatform(std::span<char* const> arguments)
{
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
        if (argument == "-platform" || argument == "--platform") {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> requestedPlatform(const Environment& environment, std::span<char* const> arguments)
{
    // Qt takes an empty QT_QPA_PLATFORM for none.
    if (isNonEmpty(environment("QT_QPA_PLATFORM")) || argumentsChoosePlatform(arguments)) {
        return std::nullopt;
    }
    const char* sessionType = environment("XDG_SESSION_TYPE");
    const bool waylandFirst = (sessionType != nullptr && std::string_view(sessionType) == "wayland") ||
                              environment("WAYLAND_DISPLAY") != nullptr;
    if (!waylandFirst || !isNonEmpty(environment("DISPLAY"))) {
        return std::nullopt;
    }
    return "xcb;wayland";
}

} // namespace vantora::app
