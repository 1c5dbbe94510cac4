// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script_command.h"

#include <optional>
#include <string>
#include <vector>

namespace vantora::replay {

enum class ReportFormat { Summary, Jsonl, Csv };

// A setting given on the command line that acts like a command before the first script line.
struct SetupOption
{
    std::string name; // "--hub", for messages
    ScriptCommand command;
};

// The command line of vantora-replay, read by hand (the tool links nothing but the engine). Knows the options and
// their values' forms; what they do to a session is ScriptCommand's business.
class CommandLine
{
public:
    // Reads the arguments after the program name. Returns nothing, with the reason in `error`, on a usage error.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);

    static const char* helpText();

    bool help = false;
    bool version = false;
    // The answer to "Fiktiver Verlust" at the session start: OK with this text, OK as it stands (no text), or the
    // close box.
    std::optional<std::string> playStartText;
    bool playStartClose = false;
    // The other setup options, in the order in which they apply.
    std::vector<SetupOption> setup;
    ReportFormat format = ReportFormat::Summary;
    std::optional<std::string> plotFile;
    // Plays only the coups of the files and skips their commands.
    bool coupsOnly = false;
    std::vector<std::string> files; // "-" is standard input; empty means standard input
};

} // namespace vantora::replay
