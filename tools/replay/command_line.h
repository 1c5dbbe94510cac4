// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::replay {

enum class ReportFormat { Summary, SummaryCsv, Jsonl, Csv, Sessions, SessionsJsonl };

// A setting given on the command line that acts like a command before the first script line.
struct SetupOption
{
    std::string name; // "--hub", for messages
    script::Command command;
};

// How each session of a file is set up and when it ends: the options that act before the first script line, and
// whether a new session follows one that ended.
struct SessionOptions
{
    // The answer to "Fiktiver Verlust" at the session start: OK with this text, OK as it stands (no text), or the
    // close box.
    std::optional<std::string> playStartText;
    bool playStartClose = false;
    // The other setup options, in the order in which they apply.
    std::vector<SetupOption> setup;
    // A new session starts at the next script line when one ends by "Beenden" or after sessionCoups coups.
    bool sessions = false;
    std::int64_t sessionCoups = 0; // 0: no limit
    // Plays only the coups of the files and skips their commands.
    bool coupsOnly = false;
};

// One setting to compare: every file is played with the common options and then the variant's own.
struct Variant
{
    std::string name; // empty for the one variant of a run without --variant
    SessionOptions options;
    std::string text; // its options as given, after the common ones
};

// The command line of vantora-replay, read by hand (the tool links nothing but the engine). Knows the options and
// their values' forms; what they do to a session is that of the
// commands they stand for.
class CommandLine
{
public:
    // Reads the arguments after the program name. Returns nothing, with the reason in `error`, on a usage error.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);

    static std::string helpText();
    // The long name of every option, "--hub" and the like, in the order of --help.
    static std::vector<std::string_view> optionNames();

    bool help = false;
    bool version = false;
    // What each file is played with: the variants given, or the common options alone as one unnamed variant.
    std::vector<Variant> variants;
    bool namedVariants = false; // --variant was given
    std::size_t reference = 0;  // the variant that the others are compared with
    SessionOptions common;      // the options outside the variants
    std::string commonText;     // those options as given, separated by blanks
    ReportFormat format = ReportFormat::Summary;
    std::optional<std::string> plotFile;
    bool plotScalesOwn = false; // each panel of the plot its own balance axis
    unsigned jobs = 0;          // 0: one per core
    // Random tables instead of files: the coups of each (0: the files are played), how many, and the seed, chosen
    // when the run starts if not given.
    std::int64_t randomCoups = 0;
    std::int64_t runs = 1;
    std::optional<std::uint64_t> seed;
    std::vector<std::string> files; // "-" is standard input; empty means standard input
};

} // namespace vantora::replay
