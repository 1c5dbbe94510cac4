// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <algorithm>
#include <array>

namespace vantora::replay {

namespace {

// The setup options in the order in which they apply, whatever their order on the command line.
constexpr std::array<std::string_view, 6> SetupOrder{"--start-balance", "--hub",           "--games",
                                                     "--on-win-goal",   "--on-loss-limit", "--on-win"};

constexpr std::array<std::string_view, 3> ValueOptions{"--play-start", "--format", "--plot"};

std::string badValue(std::string_view option, std::string_view value, std::string_view expected)
{
    return "invalid value '" + std::string(value) + "' for " + std::string(option) + "; expected " +
           std::string(expected);
}

std::optional<ScriptCommand> setupCommand(std::string_view option, const std::string& value, std::string& error)
{
    std::optional<ScriptCommand> command;
    std::string_view expected;
    if (option == "--start-balance") {
        return ScriptCommand::startBalance(value);
    }
    if (option == "--hub") {
        const std::size_t comma = value.find(',');
        if (comma == std::string::npos) {
            error = badValue(option, value, "MAXLOSS,GOAL");
            return std::nullopt;
        }
        return ScriptCommand::hub(value.substr(0, comma), value.substr(comma + 1));
    }
    if (option == "--games") {
        command = ScriptCommand::games(value);
        expected = "none or a comma list of seven, sleeper, favourite";
    } else if (option == "--on-win-goal") {
        command = ScriptCommand::onWinGoal(value);
        expected = "end, continue or close";
    } else if (option == "--on-loss-limit") {
        command = ScriptCommand::onLossLimit(value);
        expected = "end, continue or close";
    } else {
        command = ScriptCommand::onWin(value);
        expected = "confirm or close";
    }
    if (!command) {
        error = badValue(option, value, expected);
    }
    return command;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error)
{
    CommandLine result;
    // The last value of each setup option counts.
    std::array<std::optional<ScriptCommand>, SetupOrder.size()> setup;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            result.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            continue;
        }
        if (arg == "--version") {
            result.version = true;
            continue;
        }
        if (arg == "--coups-only") {
            result.coupsOnly = true;
            continue;
        }
        // "--name VALUE" or "--name=VALUE"
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto setupSlot = std::find(SetupOrder.begin(), SetupOrder.end(), name);
        const bool takesValue = setupSlot != SetupOrder.end() ||
                                std::find(ValueOptions.begin(), ValueOptions.end(), name) != ValueOptions.end();
        if (!takesValue || name.size() < 3 || name[1] != '-') {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = "option '" + name + "' needs a value";
            return std::nullopt;
        }

        if (setupSlot != SetupOrder.end()) {
            auto command = setupCommand(name, value, error);
            if (!command) {
                return std::nullopt;
            }
            setup[static_cast<std::size_t>(setupSlot - SetupOrder.begin())] = std::move(command);
        } else if (name == "--play-start") {
            result.playStartClose = value == "close";
            result.playStartText = result.playStartClose ? std::nullopt : std::optional<std::string>(value);
        } else if (name == "--format") {
            if (value == "summary") {
                result.format = ReportFormat::Summary;
            } else if (value == "jsonl") {
                result.format = ReportFormat::Jsonl;
            } else if (value == "csv") {
                result.format = ReportFormat::Csv;
            } else {
                error = badValue(name, value, "summary, jsonl or csv");
                return std::nullopt;
            }
        } else {
            result.plotFile = value;
        }
    }
    for (std::size_t k = 0; k < setup.size(); ++k) {
        if (setup[k]) {
            result.setup.push_back({std::string(SetupOrder[k]), std::move(*setup[k])});
        }
    }
    return result;
}

const char* CommandLine::helpText()
{
    return "Usage: vantora-replay [OPTIONS] [FILE...]\n"
           "Plays permanences and session scripts through the Vantora engine and reports\n"
           "what the program would have shown. Each FILE is a session of its own; without\n"
           "FILE, or for -, the script is read from standard input.\n"
           "\n"
           "Options (applied before the first script line, in this order):\n"
           "  --play-start TEXT|close  answer \"Fiktiver Verlust\" at the session start\n"
           "  --start-balance TEXT     as :start-balance TEXT\n"
           "  --hub MAXLOSS,GOAL       as :hub MAXLOSS GOAL\n"
           "  --games LIST             as :games LIST (none, or seven,sleeper,favourite)\n"
           "  --on-win-goal P          as :on-win-goal P (end, continue, close)\n"
           "  --on-loss-limit P        as :on-loss-limit P (end, continue, close)\n"
           "  --on-win P               as :on-win P (confirm, close)\n"
           "  --format F               summary (default), jsonl or csv\n"
           "  --plot FILE.svg          also write the balance curve as an SVG picture\n"
           "  --coups-only             play only the coups of the files, skip their commands\n"
           "  --help, --version        show this help or the version\n"
           "\n"
           "Script lines: coups cut at , ; [ ] blanks and tabs; # starts a comment line;\n"
           "a line starting with : is a command: :reset, :hub MAXLOSS GOAL,\n"
           ":start-balance TEXT, :play-start TEXT, :games LIST, :on-win-goal P,\n"
           ":on-loss-limit P, :on-win P; in journals :coup, :open, :answer, :undo.\n"
           "Exit status: 0 all went through; 1 a typed value failed the integer\n"
           "conversion; 2 usage error, unreadable file or bad command.\n";
}

} // namespace vantora::replay
