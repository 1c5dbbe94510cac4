// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform_choice.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantora::app {
namespace {

// Checks which Qt platform requestedPlatform() asks for, given an environment and a command line.
// Each row of the table is one case, its environment mostly built from a common Wayland one by
// with() and without(). The test turns a row into a lookup function and an argument vector, calls
// the function and compares the result.
struct Case
{
    const char* name;
    // A variable missing here is unset, which is not the same as one set to an empty text; the
    // table has cases of both.
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments; // after the program's name
    // Without a value, the function is expected to ask for nothing and leave the choice to Qt.
    std::optional<std::string> platform;
};

const std::map<std::string, std::string> WaylandWithXWayland = {
    {"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};

// Takes the environment by value, so the common one stays as it is for the other rows. A change
// replaces a variable or adds it; an empty value leaves it set but empty.
std::map<std::string, std::string> with(std::map<std::string, std::string> environment,
                                        const std::map<std::string, std::string>& changes)
{
    for (const auto& [name, value] : changes) {
        environment[name] = value;
    }
    return environment;
}

std::map<std::string, std::string> without(std::map<std::string, std::string> environment, const std::string& name)
{
    // Erasing a name that is not there does nothing, so a misspelt one would quietly test the
    // unchanged environment.
    environment.erase(name);
    return environment;
}

// Qt tries the platforms of such a list in order: X11 first, and Wayland if that cannot be
// started.
const std::optional<std::string> X11 = "xcb;wayland";
const std::optional<std::string> QtDecides = std::nullopt;

// The rows copy the constants above while the program starts, so those must stay defined before
// the table.
const Case Cases[] = {
    // Wayland desktops as GNOME and KDE Plasma start them, with XWayland.
    {"WaylandSessionWithXWayland", WaylandWithXWayland, {}, X11},
    {"WaylandSessionWithOtherArguments", WaylandWithXWayland, {"-style", "Fusion", "-reverse"}, X11},
    {"WaylandDisplayWithoutSessionType", without(WaylandWithXWayland, "XDG_SESSION_TYPE"), {}, X11},
    {"EmptyWaylandDisplayStillMakesQtTryWayland", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, {}, X11},
    {"WaylandSessionWithoutWaylandDisplay", without(WaylandWithXWayland, "WAYLAND_DISPLAY"), {}, X11},
    {"EmptyQtPlatformIsNoChoice", with(WaylandWithXWayland, {{"QT_QPA_PLATFORM", ""}}), {}, X11},
    // Without an X server the window stays on Wayland.
    {"WaylandWithoutXWayland", without(WaylandWithXWayland, "DISPLAY"), {}, QtDecides},
    {"WaylandWithEmptyDisplay", with(WaylandWithXWayland, {{"DISPLAY", ""}}), {}, QtDecides},
    // Where Qt does not try Wayland first, nothing changes.
    {"X11Session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, QtDecides},
    {"NoSessionType", {{"DISPLAY", ":0"}}, {}, QtDecides},
    {"TextConsole", {{"XDG_SESSION_TYPE", "tty"}}, {}, QtDecides},
    {"EmptyEnvironment", {}, {}, QtDecides},
    // The user's own choice stands.
    {"UserChoseWaylandByVariable", with(WaylandWithXWayland, {{"QT_QPA_PLATFORM", "wayland"}}), {}, QtDecides},
    {"UserChoseOffscreenByVariable", with(WaylandWithXWayland, {{"QT_QPA_PLATFORM", "offscreen"}}), {}, QtDecides},
    {"UserChoseWaylandByArgument", WaylandWithXWayland, {"-platform", "wayland"}, QtDecides},
    {"UserChoseWaylandByLongArgument", WaylandWithXWayland, {"-reverse", "--platform", "wayland"}, QtDecides},
    {"PlatformArgumentWithoutNameIsIgnoredByQt", WaylandWithXWayland, {"-platform"}, X11},
    {"PlatformNameAloneIsNoChoice", WaylandWithXWayland, {"wayland"}, X11},
    {"OtherOptionStartingLikePlatform", WaylandWithXWayland, {"-platformtheme", "gtk3"}, X11},
};

class PlatformChoice : public ::testing::TestWithParam<Case>
{};

TEST_P(PlatformChoice, FollowsTheSession)
{
    const Case& c = GetParam();
    const Environment environment = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        // Answers as getenv does, with a null pointer for an unset variable. The pointer leads
        // into the case's own text, which outlives the call.
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    // The first argument is the program's name, as in main().
    std::vector<std::string> texts{"vantora"};
    texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
    // The pointers are taken only once texts is complete: adding to it later could move the
    // strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    EXPECT_EQ(requestedPlatform(environment, argv), c.platform);
}

INSTANTIATE_TEST_SUITE_P(Environments, PlatformChoice, ::testing::ValuesIn(Cases), vantora::testing::CaseName{});

} // namespace
} // namespace vantora::app
