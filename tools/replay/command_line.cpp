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

// Every option of the tool. A switch over them without a default names each one, so that an option added here and
// forgotten in a switch does not compile.
enum class Option : std::uint8_t {
    PlayStart,
    // The setup options, in the order in which they apply, whatever their order on the command line.
    StartBalance,
    Hub,
    Games,
    OnWinGoal,
    OnLossLimit,
    OnWin,
    Sessions,
    SessionCoups,
    CoupsOnly,
    Variant,
    Variants,
    Reference,
    Jobs,
    Random,
    Runs,
    Seed,
    Format,
    Plot,
    PlotScales,
    Help,
    Version,
};

// What an option concerns: each session, which a variant may set for itself; what of the files is played, the same
// for every variant; or the run as a whole.
enum class Scope : std::uint8_t { Session, Files, Run };

struct KnownOption
{
    Option id;
    std::string_view name;
    const char* value; // what --help writes for its value, to translate; empty for a flag
    Scope scope;

    bool takesValue() const { return *value != '\0'; }
};

constexpr std::array Options{
    KnownOption{Option::PlayStart, "--play-start", "TEXT|close", Scope::Session},
    KnownOption{Option::StartBalance, "--start-balance", "TEXT", Scope::Session},
    KnownOption{Option::Hub, "--hub", "MAXLOSS,GOAL", Scope::Session},
    KnownOption{Option::Games, "--games", "LIST", Scope::Session},
    KnownOption{Option::OnWinGoal, "--on-win-goal", "P", Scope::Session},
    KnownOption{Option::OnLossLimit, "--on-loss-limit", "P", Scope::Session},
    KnownOption{Option::OnWin, "--on-win", "P", Scope::Session},
    KnownOption{Option::Sessions, "--sessions", "", Scope::Session},
    KnownOption{Option::SessionCoups, "--session-coups", "N", Scope::Session},
    KnownOption{Option::CoupsOnly, "--coups-only", "", Scope::Files},
    KnownOption{Option::Variant, "--variant", "'NAME=OPTS'", Scope::Run},
    KnownOption{Option::Variants, "--variants", N_("FILE"), Scope::Run},
    KnownOption{Option::Reference, "--reference", "NAME", Scope::Run},
    KnownOption{Option::Jobs, "--jobs", "N", Scope::Run},
    KnownOption{Option::Random, "--random", "COUPS", Scope::Run},
    KnownOption{Option::Runs, "--runs", "N", Scope::Run},
    KnownOption{Option::Seed, "--seed", "S", Scope::Run},
    KnownOption{Option::Format, "--format", "F", Scope::Run},
    KnownOption{Option::Plot, "--plot", N_("FILE.svg"), Scope::Run},
    KnownOption{Option::PlotScales, "--plot-scales", "shared|own", Scope::Run},
    KnownOption{Option::Help, "--help", "", Scope::Run},
    KnownOption{Option::Version, "--version", "", Scope::Run},
};

// A line of --help: the options it is about, and what it says of them, where each "%s" stands for one more option
// of `more`, with its value or without.
struct HelpLine
{
    std::array<Option, 2> options;
    std::size_t count;
    const char* text;
    std::array<Option, 2> more{};
    std::size_t moreCount = 0;
    bool moreWithValues = true;
};

constexpr std::array HelpLines{
    HelpLine{{Option::PlayStart}, 1, N_("answer \"Fiktiver Verlust\" at the session start")},
    HelpLine{{Option::StartBalance}, 1, N_("as :start-balance TEXT")},
    HelpLine{{Option::Hub}, 1, N_("as :hub MAXLOSS GOAL")},
    HelpLine{{Option::Games}, 1, N_("as :games LIST (none, or seven,sleeper,favourite)")},
    HelpLine{{Option::OnWinGoal, Option::OnLossLimit}, 2, N_("as those commands (end, continue, close)")},
    HelpLine{{Option::OnWin}, 1, N_("as :on-win P (confirm, close)")},
    HelpLine{{Option::Sessions, Option::SessionCoups}, 2, N_("a new session after \"Beenden\" (or N coups)")},
    HelpLine{{Option::CoupsOnly}, 1, N_("play only the coups of the files, skip their commands")},
    HelpLine{{Option::Variant}, 1, N_("a setting to compare; %s: one a line"), {Option::Variants}, 1},
    HelpLine{{Option::Reference}, 1, N_("compare with this variant (default: the first)")},
    HelpLine{{Option::Jobs}, 1, N_("threads for variants and files (default: cores)")},
    HelpLine{{Option::Random}, 1, N_("random tables of COUPS coups; %s, %s"), {Option::Runs, Option::Seed}, 2},
    HelpLine{{Option::Format}, 1, N_("jsonl, csv, sessions[-jsonl], summary[-csv] (default)")},
    HelpLine{{Option::Plot}, 1, N_("draw the balances as SVG; %s own: one each"), {Option::PlotScales}, 1, false},
    HelpLine{{Option::Help, Option::Version}, 2, N_("show this help or the version")},
};

// Each option stands at its own place, so that an option's entry is found from its id.
constexpr bool inIdOrder()
{
    for (std::size_t k = 0; k < Options.size(); ++k) {
        if (static_cast<std::size_t>(Options[k].id) != k) {
            return false;
        }
    }
    return true;
}
static_assert(inIdOrder());

constexpr const KnownOption& known(Option id)
{
    return Options[static_cast<std::size_t>(id)];
}

// Every option stands on one line of --help, and on one only.
constexpr bool eachOnOneHelpLine()
{
    std::array<int, Options.size()> lines{};
    for (const HelpLine& line : HelpLines) {
        for (std::size_t k = 0; k < line.count; ++k) {
            ++lines[static_cast<std::size_t>(line.options[k])];
        }
        for (std::size_t k = 0; k < line.moreCount; ++k) {
            ++lines[static_cast<std::size_t>(line.more[k])];
        }
    }
    for (const int count : lines) {
        if (count != 1) {
            return false;
        }
    }
    return true;
}
static_assert(eachOnOneHelpLine());

constexpr std::size_t SetupCount =
    static_cast<std::size_t>(Option::OnWin) - static_cast<std::size_t>(Option::StartBalance) + 1;

// The place of a setup option among them.
constexpr std::size_t setupSlot(Option id)
{
    return static_cast<std::size_t>(id) - static_cast<std::size_t>(Option::StartBalance);
}

constexpr unsigned MaxJobs = 1024;
// Of a random table, and of the tables: more than a machine plays in a day, and few enough to add up.
constexpr std::int64_t MaxRandomCoups = 1'000'000'000'000;

// Matches the full name exactly, so abbreviations are not accepted. The result points into the
// constant table and stays valid for the whole run; null means there is no such option.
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
    // d[i][j] is the distance between the first i characters of a and the first j of b. The extra
    // row and column stand for the empty beginnings.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        // Turning i characters into nothing takes i removals; the first row likewise counts
        // insertions.
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of taking out a's character, putting in b's, or pairing the two, which
            // costs nothing when they are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two neighbours in swapped order count as one slip: "--hbu" is 1 away from "--hub",
            // where two changes would make it 2. The tests on i and j come first because the
            // comparison looks two characters back.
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
    // Past this test the name has at least two characters, so the unsigned name.size() - 2 below
    // cannot wrap around. The upper bound also keeps the distance tables small.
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
        // The dashes do not count as letters. "--hbu" has three, and 2 * 1 < 3, so "--hub" is
        // suggested; "--hb" has two, and 2 * 1 < 2 fails, so nothing is. On a tie the option
        // earlier in the table stays.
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
    // The error test must come first: empty text fails it, so front() is never called on an empty
    // view. A number too large for 64 bits fails there too, and the test of end refuses trailing
    // characters, as in "12x".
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
    std::array<std::optional<script::Command>, SetupCount> setup;
    std::optional<bool> sessions;
    std::optional<std::int64_t> sessionCoups;
    std::optional<bool> coupsOnly;

    // Reads one session option and its value. Returns false, with the reason in `error`, for a bad value.
    bool read(Option id, const std::string& value, std::string& error);

    // These slots with the ones given later laid over them.
    SessionSlots overlaid(const SessionSlots& later) const
    {
        // Works option by option: with "--hub 100,50 --games none" here and "--hub 200,80" in
        // later, the result has the hub of later and keeps the games. Neither operand is changed.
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
                result.setup.push_back(
                    {std::string(Options[static_cast<std::size_t>(Option::StartBalance) + k].name), *setup[k]});
            }
        }
        result.sessionCoups = sessionCoups.value_or(0);
        // A limit of coups per session means a series of sessions.
        result.sessions = sessions.value_or(false) || sessionCoups.has_value();
        result.coupsOnly = coupsOnly.value_or(false);
        return result;
    }
};

// The command that a setup option stands for, or nothing for a bad value, with the values it takes in `expected`.
std::optional<script::Command> setupCommand(Option id, const std::string& value, const char*& expected)
{
    using script::Command;
    switch (id) {
    case Option::StartBalance:
        return Command::startBalance(value);
    case Option::Hub:
        expected = "MAXLOSS,GOAL";
        if (const std::size_t comma = value.find(','); comma != std::string::npos) {
            return Command::hub(value.substr(0, comma), value.substr(comma + 1));
        }
        return std::nullopt;
    case Option::Games: {
        expected = tr("none or a comma list of seven, sleeper, favourite");
        const auto games = Command::parseGames(value);
        return games ? std::optional(Command::games(*games)) : std::nullopt;
    }
    case Option::OnWinGoal:
    case Option::OnLossLimit: {
        expected = tr("end, continue or close");
        const auto policy = Command::parseLimitPolicy(value);
        if (!policy) {
            return std::nullopt;
        }
        return id == Option::OnWinGoal ? Command::onWinGoal(*policy) : Command::onLossLimit(*policy);
    }
    case Option::OnWin: {
        expected = tr("confirm or close");
        const auto policy = Command::parseWinPolicy(value);
        return policy ? std::optional(Command::onWin(*policy)) : std::nullopt;
    }
    default:
        // Not a setup option: SessionSlots::read sends none here.
        return std::nullopt;
    }
}

bool SessionSlots::read(Option id, const std::string& value, std::string& error)
{
    switch (id) {
    case Option::PlayStart:
        playStartGiven = true;
        playStartClose = value == "close";
        playStartText = playStartClose ? std::nullopt : std::optional<std::string>(value);
        return true;
    case Option::Sessions:
        sessions = true;
        return true;
    case Option::CoupsOnly:
        coupsOnly = true;
        return true;
    case Option::SessionCoups:
        sessionCoups = positiveCount(value, INT64_MAX);
        if (!sessionCoups) {
            error = badValue(known(id).name, value, tr("a number of coups from 1 up"));
            return false;
        }
        return true;
    case Option::StartBalance:
    case Option::Hub:
    case Option::Games:
    case Option::OnWinGoal:
    case Option::OnLossLimit:
    case Option::OnWin: {
        const char* expected = nullptr;
        setup[setupSlot(id)] = setupCommand(id, value, expected);
        if (!setup[setupSlot(id)]) {
            error = badValue(known(id).name, value, expected);
            return false;
        }
        return true;
    }
    case Option::Variant:
    case Option::Variants:
    case Option::Reference:
    case Option::Jobs:
    case Option::Random:
    case Option::Runs:
    case Option::Seed:
    case Option::Format:
    case Option::Plot:
    case Option::PlotScales:
    case Option::Help:
    case Option::Version:
        // Of the run, not of a session: never read here.
        break;
    }
    error = format(tr("%s cannot be given in a variant"), {known(id).name});
    return false;
}

// The words of a variant's options, split at blanks and tabs.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        // With no blank left, find_first_of gives npos, and the minimum makes the last word end
        // with the text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        // Skips the empty pieces between neighbouring blanks. There is no quoting, so a value
        // inside a variant cannot contain a blank or tab.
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
        if (known == nullptr || (!known->takesValue() && split != std::string::npos)) {
            error = prefix + unknownOption(arg);
            return std::nullopt;
        }
        // --coups-only says what of the files is played, which is the same for every variant.
        if (known->scope != Scope::Session) {
            error = prefix + format(tr("%s cannot be given in a variant"), {known->name});
            return std::nullopt;
        }
        std::string value;
        if (split != std::string::npos) {
            value = arg.substr(split + 1);
        } else if (known->takesValue()) {
            if (i + 1 == args.size()) {
                error = prefix + format(tr("option %s needs a value"), {quotedEcho(name)});
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!own.read(known->id, value, error)) {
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
    // Opening a stream need not set errno, so it is cleared first; otherwise the message could
    // give the reason of some earlier failure.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        // Saved at once, because the calls that build the message may change errno.
        const int why = errno;
        error = format(tr("%s: cannot read: %s"),
                       {echoed(path, std::string::npos), why != 0 ? std::strerror(why) : tr("cannot open it")});
        return false;
    }
    std::size_t number = 0;
    for (std::string line; std::getline(file, line);) {
        // Counted before any line is skipped, so the number in a message matches the line in the
        // file.
        ++number;
        // The file is opened in binary mode, so a line ending of CR LF leaves the CR on the line.
        // Kept, it would become part of the last option's value.
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // The second part becomes a prefix such as "list.txt:3: ", which parse puts before any
        // error in this variant.
        texts.emplace_back(line.substr(first), echoed(path, std::string::npos) + ":" + std::to_string(number) + ": ");
    }
    // The loop ends in the same way at the end of the file and on a read error; bad() tells them
    // apart, so a half-read list is not taken as complete.
    if (file.bad()) {
        error = format(tr("%s: cannot read: %s"), {echoed(path, std::string::npos), std::strerror(EIO)});
        return false;
    }
    return true;
}

// The values of --format, in the order the messages list them.
constexpr std::array<std::pair<std::string_view, ReportFormat>, 6> Formats{{
    {"summary", ReportFormat::Summary},
    {"summary-csv", ReportFormat::SummaryCsv},
    {"jsonl", ReportFormat::Jsonl},
    {"csv", ReportFormat::Csv},
    {"sessions", ReportFormat::Sessions},
    {"sessions-jsonl", ReportFormat::SessionsJsonl},
}};

// A command line as it is read, option after option.
class Reading
{
public:
    // Reads the option at args[i], and its value, which may be the next argument.
    bool option(const std::vector<std::string>& args, std::size_t& i, std::string& error);
    // Once every argument is read: what goes together, and the variants.
    std::optional<CommandLine> finish(std::string& error);

    CommandLine result;

private:
    bool runOption(Option id, const std::string& value, std::string& error);
    bool readSeed(const std::string& value, std::string& error);
    bool readFormat(const std::string& value, std::string& error);
    bool chooseReference(const std::string& name, std::string& error);
    void noteCommon(const KnownOption& option, const std::string& value);

    SessionSlots common_;
    // Each variant's text, and where it stands when not on the command line.
    std::vector<std::pair<std::string, std::string>> variantTexts_;
    bool runsGiven_ = false;
    std::optional<std::string> reference_;
};

bool Reading::option(const std::vector<std::string>& args, std::size_t& i, std::string& error)
{
    // "--name VALUE" or "--name=VALUE"; a flag takes no value.
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string name = arg == "-h" ? "--help" : arg.substr(0, equals);
    const KnownOption* known = findOption(name);
    if (known == nullptr || (!known->takesValue() && equals != std::string::npos)) {
        error = unknownOption(arg);
        return false;
    }
    std::string value;
    if (known->takesValue()) {
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = format(tr("option %s needs a value"), {quotedEcho(name)});
            return false;
        }
    }
    if (known->scope == Scope::Run) {
        return runOption(known->id, value, error);
    }
    if (!common_.read(known->id, value, error)) {
        return false;
    }
    noteCommon(*known, value);
    return true;
}

// The common options as given, for the reports that name them.
void Reading::noteCommon(const KnownOption& option, const std::string& value)
{
    if (!result.commonText.empty()) {
        result.commonText += ' ';
    }
    result.commonText += option.name;
    if (option.takesValue()) {
        result.commonText += ' ';
        result.commonText += value;
    }
}

// "a, b or c": the values an option takes.
std::string valueList(const auto& values)
{
    std::string list;
    for (std::size_t k = 0; k + 1 < values.size(); ++k) {
        list += k == 0 ? "" : ", ";
        list += values[k].first;
    }
    return format(tr("%s or %s"), {list, values.back().first});
}

bool Reading::runOption(Option id, const std::string& value, std::string& error)
{
    const std::string_view name = known(id).name;
    switch (id) {
    case Option::Help:
        result.help = true;
        return true;
    case Option::Version:
        result.version = true;
        return true;
    case Option::Variant:
        variantTexts_.emplace_back(value, std::string());
        return true;
    case Option::Variants:
        return readVariantsFile(value, variantTexts_, error);
    case Option::Reference:
        reference_ = value;
        return true;
    case Option::Jobs:
        if (const auto jobs = positiveCount(value, MaxJobs)) {
            result.jobs = static_cast<unsigned>(*jobs);
            return true;
        }
        error = badValue(name, value, format(tr("a number from 1 to %s"), {std::to_string(MaxJobs)}));
        return false;
    case Option::Random:
    case Option::Runs:
        if (const auto count = positiveCount(value, MaxRandomCoups)) {
            (id == Option::Random ? result.randomCoups : result.runs) = *count;
            runsGiven_ = runsGiven_ || id == Option::Runs;
            return true;
        }
        error = badValue(name, value, format(tr("a number from 1 to %s"), {std::to_string(MaxRandomCoups)}));
        return false;
    case Option::Seed:
        return readSeed(value, error);
    case Option::Format:
        return readFormat(value, error);
    case Option::PlotScales:
        if (value != "shared" && value != "own") {
            error = badValue(name, value, tr("shared or own"));
            return false;
        }
        result.plotScalesOwn = value == "own";
        return true;
    case Option::Plot:
        result.plotFile = value;
        return true;
    case Option::PlayStart:
    case Option::StartBalance:
    case Option::Hub:
    case Option::Games:
    case Option::OnWinGoal:
    case Option::OnLossLimit:
    case Option::OnWin:
    case Option::Sessions:
    case Option::SessionCoups:
    case Option::CoupsOnly:
        // Of the sessions: option() reads them into the common slots.
        break;
    }
    return true;
}

bool Reading::readSeed(const std::string& value, std::string& error)
{
    std::uint64_t seed = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (value.empty() || failure != std::errc{} || end != value.data() + value.size()) {
        error = badValue(known(Option::Seed).name, value, tr("a whole number from 0 to 18446744073709551615"));
        return false;
    }
    result.seed = seed;
    return true;
}

bool Reading::readFormat(const std::string& value, std::string& error)
{
    const auto* format = std::find_if(Formats.begin(), Formats.end(), [&](const auto& f) { return f.first == value; });
    if (format == Formats.end()) {
        error = badValue(known(Option::Format).name, value, valueList(Formats));
        return false;
    }
    result.format = format->second;
    return true;
}

// The variant that the others are compared with, by its name, once the variants are read.
bool Reading::chooseReference(const std::string& name, std::string& error)
{
    const std::string_view option = known(Option::Reference).name;
    if (result.variants.empty()) {
        error = format(tr("%s goes with --variant"), {option});
        return false;
    }
    const auto named =
        std::find_if(result.variants.begin(), result.variants.end(), [&](const Variant& v) { return v.name == name; });
    if (named == result.variants.end()) {
        error = badValue(option, name, tr("the name of a variant"));
        return false;
    }
    result.reference = static_cast<std::size_t>(named - result.variants.begin());
    return true;
}

std::optional<CommandLine> Reading::finish(std::string& error)
{
    if (result.randomCoups == 0 && (runsGiven_ || result.seed)) {
        error = format(tr("%s goes with --random"), {runsGiven_ ? "--runs" : "--seed"});
        return std::nullopt;
    }
    if (result.randomCoups > 0 && !result.files.empty()) {
        error = tr("--random plays random tables instead of files: give no FILE");
        return std::nullopt;
    }
    // The variants are read once the common options are all known, whatever the order.
    for (const auto& [text, origin] : variantTexts_) {
        auto variant = readVariant(text, common_, error);
        if (!variant) {
            error.insert(0, origin);
            return std::nullopt;
        }
        const bool twice = std::any_of(result.variants.begin(), result.variants.end(),
                                       [&](const Variant& v) { return v.name == variant->name; });
        if (twice) {
            error = origin + format(tr("variant %s is given twice"), {quotedEcho(variant->name)});
            return std::nullopt;
        }
        result.variants.push_back(std::move(*variant));
    }
    if (reference_ && !chooseReference(*reference_, error)) {
        return std::nullopt;
    }
    result.common = common_.options();
    result.namedVariants = !result.variants.empty();
    if (!result.namedVariants) {
        result.variants.push_back({{}, common_.options(), {}});
    }
    return std::move(result);
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error)
{
    Reading reading;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            reading.result.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (!reading.option(args, i, error)) {
            return std::nullopt;
        }
    }
    return reading.finish(error);
}

namespace {

// An option as --help writes it: its name and, when `withValue`, its value.
std::string shownOption(Option id, bool withValue)
{
    const KnownOption& option = known(id);
    std::string text(option.name);
    if (withValue && option.takesValue()) {
        text += ' ';
        text += tr(option.value);
    }
    return text;
}

std::string helpLine(const HelpLine& line)
{
    std::string text = "  ";
    for (std::size_t k = 0; k < line.count; ++k) {
        text += k == 0 ? "" : ", ";
        text += shownOption(line.options[k], true);
    }
    // The texts start in one column, unless the options reach past it.
    constexpr std::size_t Column = 27;
    const std::size_t width = characterCount(text);
    text.append(width + 2 <= Column ? Column - width : 3, ' ');
    switch (line.moreCount) {
    case 0:
        text += tr(line.text);
        break;
    case 1:
        text += format(tr(line.text), {shownOption(line.more[0], line.moreWithValues)});
        break;
    default:
        text += format(tr(line.text), {shownOption(line.more[0], line.moreWithValues),
                                       shownOption(line.more[1], line.moreWithValues)});
        break;
    }
    text += '\n';
    return text;
}

} // namespace

std::vector<std::string_view> CommandLine::optionNames()
{
    std::vector<std::string_view> names;
    names.reserve(Options.size());
    for (const KnownOption& option : Options) {
        names.push_back(option.name);
    }
    return names;
}

std::string CommandLine::helpText()
{
    std::string text = tr("Usage: vantora-replay [OPTIONS] [FILE...]\n"
                          "Plays permanences, session scripts and journals through the Vantora engine;\n"
                          "each FILE (- or none: standard input) is a session. Options, in this order:\n");
    for (const HelpLine& line : HelpLines) {
        text += helpLine(line);
    }
    text += tr("Script lines: coups cut at , ; [ ] blanks and tabs; # starts a comment line;\n"
               "a line starting with : is a command: :reset, :hub MAXLOSS GOAL,\n"
               ":start-balance TEXT, :play-start TEXT, :games LIST, :on-win-goal P,\n"
               ":on-loss-limit P, :on-win P; in journals :coup, :open, :answer, :undo.\n"
               "Exit status: 0 all went through; 1 a typed value failed the integer conversion;\n"
               "2 usage error, unreadable file, bad command or write error; 130 Ctrl-C.\n");
    return text;
}

} // namespace vantora::replay
