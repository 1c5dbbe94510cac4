// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/command_line.h"

#include "tools/replay/text_escape.h"
#include "tools/replay/translation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

namespace vantora::replay {

namespace {

// The setup options in the order in which they apply, whatever their order on the command line.
constexpr std::array<std::string_view, 6> SetupOrder{"--start-balance", "--hub",           "--games",
                                                     "--on-win-goal",   "--on-loss-limit", "--on-win"};

// An option the tool knows: whether it takes a value, and whether a variant may give it.
struct KnownOption
{
    std::string_view name;
    bool takesValue;
    bool perSession; // may be given in a variant
};

constexpr std::array<KnownOption, 21> Options{{
    {"--play-start", true, true},   {"--start-balance", true, true}, {"--hub", true, true},
    {"--games", true, true},        {"--on-win-goal", true, true},   {"--on-loss-limit", true, true},
    {"--on-win", true, true},       {"--sessions", false, true},     {"--session-coups", true, true},
    {"--coups-only", false, true},  {"--variant", true, false},      {"--variants", true, false},
    {"--jobs", true, false},        {"--random", true, false},       {"--runs", true, false},
    {"--seed", true, false},        {"--format", true, false},       {"--plot", true, false},
    {"--plot-scales", true, false}, {"--help", false, false},        {"--version", false, false},
}};

constexpr unsigned MaxJobs = 1024;
// Of a random table, and of the tables: more than a machine plays in a day, and few enough to add up.
constexpr std::int64_t MaxRandomCoups = 1'000'000'000'000;

const KnownOption* findOption(std::string_view name)
{
    const auto* known =
        std::find_if(Options.begin(), Options.end(), [&](const KnownOption& o) { return o.name == name; });
    return known == Options.end() ? nullptr : known;
}

// How many single characters must be put in, taken out, changed or swapped with the next to turn one text into the
// other.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// "unknown option", with the known option nearest to what was typed when one is near enough to be meant.
std::string unknownOption(const std::string& arg)
{
    std::string message = format(tr("unknown option %s"), {quotedEcho(arg)});
    const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
    if (!name.starts_with("--") || name.size() > 40) {
        return message;
    }
    const KnownOption* nearest = nullptr;
    std::size_t best = 3; // at most two slips, and fewer than half of the name's letters
    for (const KnownOption& option : Options) {
        const std::size_t distance = editDistance(name, option.name);
        // A flag given a value is known by its name: nothing to suggest.
        if (distance == 0) {
            return message;
        }
        if (distance < best && 2 * distance < name.size() - 2) {
            best = distance;
            nearest = &option;
        }
    }
    if (nearest != nullptr) {
        message += format(tr("; did you mean %s?"), {quotedEcho(nearest->name)});
    }
    return message;
}

std::string badValue(std::string_view option, std::string_view value, std::string_view expected)
{
    return format(tr("invalid value %s for %s; expected %s"), {quotedEcho(value), option, expected});
}

// A whole positive number in decimal digits, as a count on the command line is written.
std::optional<std::int64_t> positiveCount(std::string_view text, std::int64_t highest)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-' || value < 1 ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// The session options as read so far; the last value of each counts.
struct SessionSlots
{
    bool playStartGiven = false;
    std::optional<std::string> playStartText;
    bool playStartClose = false;
    std::array<std::optional<script::Command>, SetupOrder.size()> setup;
    std::optional<bool> sessions;
    std::optional<std::int64_t> sessionCoups;
    std::optional<bool> coupsOnly;

    // Reads one session option and its value. Returns false, with the reason in `error`, for a bad value.
    bool read(std::string_view name, const std::string& value, std::string& error);

    // These slots with the ones given later laid over them.
    SessionSlots overlaid(const SessionSlots& later) const
    {
        SessionSlots result = *this;
        if (later.playStartGiven) {
            result.playStartGiven = true;
            result.playStartText = later.playStartText;
            result.playStartClose = later.playStartClose;
        }
        for (std::size_t k = 0; k < setup.size(); ++k) {
            if (later.setup[k]) {
                result.setup[k] = later.setup[k];
            }
        }
        if (later.sessions) {
            result.sessions = later.sessions;
        }
        if (later.sessionCoups) {
            result.sessionCoups = later.sessionCoups;
        }
        if (later.coupsOnly) {
            result.coupsOnly = later.coupsOnly;
        }
        return result;
    }

    SessionOptions options() const
    {
        SessionOptions result;
        result.playStartText = playStartText;
        result.playStartClose = playStartClose;
        for (std::size_t k = 0; k < setup.size(); ++k) {
            if (setup[k]) {
                result.setup.push_back({std::string(SetupOrder[k]), *setup[k]});
            }
        }
        result.sessionCoups = sessionCoups.value_or(0);
        // A limit of coups per session means a series of sessions.
        result.sessions = sessions.value_or(false) || sessionCoups.has_value();
        result.coupsOnly = coupsOnly.value_or(false);
        return result;
    }
};

bool SessionSlots::read(std::string_view name, const std::string& value, std::string& error)
{
    if (name == "--play-start") {
        playStartGiven = true;
        playStartClose = value == "close";
        playStartText = playStartClose ? std::nullopt : std::optional<std::string>(value);
        return true;
    }
    if (name == "--sessions") {
        sessions = true;
        return true;
    }
    if (name == "--coups-only") {
        coupsOnly = true;
        return true;
    }
    if (name == "--session-coups") {
        sessionCoups = positiveCount(value, INT64_MAX);
        if (!sessionCoups) {
            error = badValue(name, value, tr("a number of coups from 1 up"));
            return false;
        }
        return true;
    }
    const auto slot =
        static_cast<std::size_t>(std::find(SetupOrder.begin(), SetupOrder.end(), name) - SetupOrder.begin());
    using script::Command;
    std::optional<Command> command;
    const char* expected = nullptr;
    if (name == "--start-balance") {
        command = Command::startBalance(value);
    } else if (name == "--hub") {
        const std::size_t comma = value.find(',');
        if (comma != std::string::npos) {
            command = Command::hub(value.substr(0, comma), value.substr(comma + 1));
        }
        expected = "MAXLOSS,GOAL";
    } else if (name == "--games") {
        const auto games = Command::parseGames(value);
        command = games ? std::optional(Command::games(*games)) : std::nullopt;
        expected = tr("none or a comma list of seven, sleeper, favourite");
    } else if (name == "--on-win-goal" || name == "--on-loss-limit") {
        const auto policy = Command::parseLimitPolicy(value);
        command = !policy                   ? std::nullopt
                  : name == "--on-win-goal" ? std::optional(Command::onWinGoal(*policy))
                                            : std::optional(Command::onLossLimit(*policy));
        expected = tr("end, continue or close");
    } else {
        const auto policy = Command::parseWinPolicy(value);
        command = policy ? std::optional(Command::onWin(*policy)) : std::nullopt;
        expected = tr("confirm or close");
    }
    if (!command) {
        error = badValue(name, value, expected);
        return false;
    }
    setup[slot] = std::move(command);
    return true;
}

// The words of a variant's options, split at blanks and tabs.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        if (end > start) {
            result.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

// Reads the options of one variant, "NAME=OPTIONS".
std::optional<Variant> readVariant(const std::string& text, const SessionSlots& common, std::string& error)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = badValue("--variant", text, "NAME=OPTIONS");
        return std::nullopt;
    }
    Variant variant;
    variant.name = text.substr(0, equals);
    variant.text = text.substr(equals + 1);
    const std::string prefix = format(tr("variant %s: "), {quotedEcho(variant.name)});
    SessionSlots own;
    const std::vector<std::string> args = words(std::string_view(text).substr(equals + 1));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t split = arg.find('=');
        const std::string name = arg.substr(0, split);
        const KnownOption* known = arg.starts_with("--") ? findOption(name) : nullptr;
        if (known == nullptr || (!known->takesValue && split != std::string::npos)) {
            error = prefix + unknownOption(arg);
            return std::nullopt;
        }
        // --coups-only says what of the files is played, which is the same for every variant.
        if (!known->perSession || known->name == "--coups-only") {
            error = prefix + format(tr("%s cannot be given in a variant"), {known->name});
            return std::nullopt;
        }
        std::string value;
        if (split != std::string::npos) {
            value = arg.substr(split + 1);
        } else if (known->takesValue) {
            if (i + 1 == args.size()) {
                error = prefix + format(tr("option %s needs a value"), {quotedEcho(name)});
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!own.read(name, value, error)) {
            error.insert(0, prefix);
            return std::nullopt;
        }
    }
    variant.options = common.overlaid(own).options();
    return variant;
}

// The variants of a file given to --variants, one NAME=OPTIONS a line; blank lines and lines that start with # are
// left out. Each variant's text goes with where it stands, for the messages.
bool readVariantsFile(const std::string& path, std::vector<std::pair<std::string, std::string>>& texts,
                      std::string& error)
{
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        const int why = errno;
        error = format(tr("%s: cannot read: %s"),
                       {echoed(path, std::string::npos), why != 0 ? std::strerror(why) : tr("cannot open it")});
        return false;
    }
    std::size_t number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        texts.emplace_back(line.substr(first), echoed(path, std::string::npos) + ":" + std::to_string(number) + ": ");
    }
    if (file.bad()) {
        error = format(tr("%s: cannot read: %s"), {echoed(path, std::string::npos), std::strerror(EIO)});
        return false;
    }
    return true;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error)
{
    CommandLine result;
    SessionSlots common;
    // Each variant's text, and where it stands when not on the command line.
    std::vector<std::pair<std::string, std::string>> variantTexts;
    bool optionsEnded = false;
    bool runsGiven = false;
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
        // "--name VALUE" or "--name=VALUE"; a flag takes no value.
        const std::size_t equals = arg.find('=');
        const std::string name = arg == "-h" ? "--help" : arg.substr(0, equals);
        const KnownOption* known = findOption(name);
        if (known == nullptr || (!known->takesValue && equals != std::string::npos)) {
            error = unknownOption(arg);
            return std::nullopt;
        }
        std::string value;
        if (known->takesValue) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = replay::format(tr("option %s needs a value"), {quotedEcho(name)});
                return std::nullopt;
            }
        }

        if (known->perSession) {
            if (!common.read(name, value, error)) {
                return std::nullopt;
            }
            if (!result.commonText.empty()) {
                result.commonText += ' ';
            }
            result.commonText += name;
            if (known->takesValue) {
                result.commonText += ' ';
                result.commonText += value;
            }
        } else if (name == "--help") {
            result.help = true;
        } else if (name == "--version") {
            result.version = true;
        } else if (name == "--variant") {
            variantTexts.emplace_back(value, std::string());
        } else if (name == "--variants") {
            if (!readVariantsFile(value, variantTexts, error)) {
                return std::nullopt;
            }
        } else if (name == "--jobs") {
            const auto jobs = positiveCount(value, MaxJobs);
            if (!jobs) {
                error = badValue(name, value, replay::format(tr("a number from 1 to %s"), {std::to_string(MaxJobs)}));
                return std::nullopt;
            }
            result.jobs = static_cast<unsigned>(*jobs);
        } else if (name == "--random" || name == "--runs") {
            const auto count = positiveCount(value, MaxRandomCoups);
            if (!count) {
                error = badValue(name, value,
                                 replay::format(tr("a number from 1 to %s"), {std::to_string(MaxRandomCoups)}));
                return std::nullopt;
            }
            (name == "--random" ? result.randomCoups : result.runs) = *count;
            runsGiven = runsGiven || name == "--runs";
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (value.empty() || failure != std::errc{} || end != value.data() + value.size()) {
                error = badValue(name, value, tr("a whole number from 0 to 18446744073709551615"));
                return std::nullopt;
            }
            result.seed = seed;
        } else if (name == "--format") {
            if (value == "summary") {
                result.format = ReportFormat::Summary;
            } else if (value == "summary-csv") {
                result.format = ReportFormat::SummaryCsv;
            } else if (value == "jsonl") {
                result.format = ReportFormat::Jsonl;
            } else if (value == "csv") {
                result.format = ReportFormat::Csv;
            } else if (value == "sessions") {
                result.format = ReportFormat::Sessions;
            } else if (value == "sessions-jsonl") {
                result.format = ReportFormat::SessionsJsonl;
            } else {
                error = badValue(name, value, tr("summary, summary-csv, jsonl, csv, sessions or sessions-jsonl"));
                return std::nullopt;
            }
        } else if (name == "--plot-scales") {
            if (value != "shared" && value != "own") {
                error = badValue(name, value, tr("shared or own"));
                return std::nullopt;
            }
            result.plotScalesOwn = value == "own";
        } else {
            result.plotFile = value;
        }
    }

    if (result.randomCoups == 0 && (runsGiven || result.seed)) {
        error = replay::format(tr("%s goes with --random"), {runsGiven ? "--runs" : "--seed"});
        return std::nullopt;
    }
    if (result.randomCoups > 0 && !result.files.empty()) {
        error = tr("--random plays random tables instead of files: give no FILE");
        return std::nullopt;
    }

    // The variants are read once the common options are all known, whatever the order.
    for (const auto& [text, origin] : variantTexts) {
        auto variant = readVariant(text, common, error);
        if (!variant) {
            error.insert(0, origin);
            return std::nullopt;
        }
        const bool twice = std::any_of(result.variants.begin(), result.variants.end(),
                                       [&](const Variant& v) { return v.name == variant->name; });
        if (twice) {
            error = origin + replay::format(tr("variant %s is given twice"), {quotedEcho(variant->name)});
            return std::nullopt;
        }
        result.variants.push_back(std::move(*variant));
    }
    result.common = common.options();
    result.namedVariants = !result.variants.empty();
    if (!result.namedVariants) {
        result.variants.push_back({{}, common.options(), {}});
    }
    return result;
}

std::string CommandLine::helpText()
{
    std::string text = tr("Usage: vantora-replay [OPTIONS] [FILE...]\n"
                          "Plays permanences, session scripts and journals through the Vantora engine;\n"
                          "each FILE (- or none: standard input) is a session. Options, in this order:\n");
    text += tr("  --play-start TEXT|close  answer \"Fiktiver Verlust\" at the session start\n"
               "  --start-balance TEXT     as :start-balance TEXT\n"
               "  --hub MAXLOSS,GOAL       as :hub MAXLOSS GOAL\n"
               "  --games LIST             as :games LIST (none, or seven,sleeper,favourite)\n"
               "  --on-win-goal P, --on-loss-limit P   as those commands (end, continue, close)\n"
               "  --on-win P               as :on-win P (confirm, close)\n"
               "  --sessions               after \"Beenden\", play on in a new session\n"
               "  --session-coups N        also start a new session after N coups\n"
               "  --coups-only             play only the coups of the files, skip their commands\n"
               "  --variant 'NAME=OPTS'    a setting to compare; --variants FILE: one a line\n"
               "  --jobs N                 threads for variants and files (default: cores)\n"
               "  --random COUPS           random tables of COUPS coups; --runs N, --seed S\n"
               "  --format F               summary (default), summary-csv, jsonl, csv, sessions\n"
               "  --plot FILE.svg          draw the balances as SVG; --plot-scales own: one each\n"
               "  --help, --version        show this help or the version\n");
    text += tr("Script lines: coups cut at , ; [ ] blanks and tabs; # starts a comment line;\n"
               "a line starting with : is a command: :reset, :hub MAXLOSS GOAL,\n"
               ":start-balance TEXT, :play-start TEXT, :games LIST, :on-win-goal P,\n"
               ":on-loss-limit P, :on-win P; in journals :coup, :open, :answer, :undo.\n"
               "Exit status: 0 all went through; 1 a typed value failed the integer conversion;\n"
               "2 usage error, unreadable file, bad command or write error; 130 Ctrl-C.\n");
    return text;
}

} // namespace vantora::replay
