// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "tools/replay/replay_port.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantora::replay {

// One command of a session script (a line that starts with ":"), or the same thing given as a command-line option:
// what a user does in the window outside the spin cycle, or a change of the tool's answers to the limit dialogs.
class ScriptCommand
{
public:
    enum class Kind { Reset, Hub, StartBalance, PlayStart, Games, OnWinGoal, OnLossLimit, OnWin };

    // Reads a command line. Returns nothing, with the reason in `error`, for an unknown command or malformed
    // arguments.
    static std::optional<ScriptCommand> parse(std::string_view line, std::string& error);

    static ScriptCommand hub(std::string maxLoss, std::string winGoal);
    static ScriptCommand startBalance(std::string text);
    // The values of :games, :on-win-goal, :on-loss-limit and :on-win, shared with the options.
    static std::optional<ScriptCommand> games(std::string_view list);
    static std::optional<ScriptCommand> onWinGoal(std::string_view word);
    static std::optional<ScriptCommand> onLossLimit(std::string_view word);
    static std::optional<ScriptCommand> onWin(std::string_view word);

    Kind kind() const { return kind_; }

    // Does what the user would do: presses the button, or opens the dialog, types and confirms it through the port.
    void apply(Session& session, ReplayPort& port) const;

private:
    explicit ScriptCommand(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string text1_; // the typed text; for the Hub "Maximalverlust"
    std::string text2_; // the Hub's "Gewinnziel"
    GameSwitches games_{};
    LimitPolicy limitPolicy_ = LimitPolicy::Continue;
    WinPolicy winPolicy_ = WinPolicy::Confirm;
};

} // namespace vantora::replay
