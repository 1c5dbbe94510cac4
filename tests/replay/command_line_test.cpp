// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: options, their order and their errors.

#include "tests/replay/replay_run.h"
#include "tests/support/case_name.h"
#include "tools/replay/command_line.h"
#include "tools/replay/text_escape.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string_view>

namespace vantora::replay {
namespace {

using testing::Fields;
using testing::run;

// Each test hands an argument list, often with a short script of numbers, to the replay tool and
// compares exit status, output and error text. Two tables carry the repeated patterns: one gives
// options with the fields they must produce in the first record, the other gives faulty command
// lines with the message they must cause. Accepted command lines end with status 0, and refused
// ones with status 2 and no output. One test goes past the run to CommandLine::parse and compares
// the options a variant holds with those of the same option given outside. Error texts are
// compared whole, so a change of wording or locale shows here.
struct OptionCase
{
    const char* name;
    // Appended after "--format jsonl", so a case may hold "--" without cutting off the format
    // option.
    std::vector<std::string> options;
    Fields first; // keys of the first record, for the script "17"
};

// The instantiated cases run as the suite "CommandLine/Options", apart from the plain "Options"
// tests further down.
class Options : public ::testing::TestWithParam<OptionCase>
{};

TEST_P(Options, ActLikeCommandsBeforeTheFirstLine)
{
    // The format comes first because a case may end option parsing: with "--" in front of it,
    // "--format" would be read as a file name.
    std::vector<std::string> args = {"--format", "jsonl"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const auto result = run(args, "17\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // One coup gives one record. A setting that made a record of its own would raise the count and
    // push the coup's record away from the front.
    ASSERT_EQ(result.lines().size(), 1U) << "options make no record";
    testing::expectFields(result.lines().front(), GetParam().first);
}

// Expected values are raw JSON text, hence the inner quotes around "-". In StartBalanceBeforeHub
// the limits come from the new balance: 2000 - 100 = 1900 and 2000 + 50 = 2050; with the default
// 1000 they would be 900 and 1050. In HubTextsAsTheyAre the leading blank is accepted and "$10" is
// read as hexadecimal 16, so the limits are 1000 - 10 = 990 and 1000 + 16 = 1016. LastValueCounts
// also mixes the two spellings, value as next argument and value after "=".
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Options,
    ::testing::Values(
        OptionCase{"Defaults", {}, {{"start_balance", "1000"}, {"play_start", "1000"}, {"upper", "100000"}}},
        OptionCase{"PlayStartText", {"--play-start", "800"}, {{"play_start", "800"}}},
        OptionCase{"PlayStartClose", {"--play-start", "close"}, {{"play_start", "0"}}},
        // The Hub is confirmed after the start balance, whatever the order on the command line.
        OptionCase{"StartBalanceBeforeHub",
                   {"--hub", "100,50", "--start-balance", "2000"},
                   {{"lower", "1900"}, {"upper", "2050"}, {"fallback", "4050"}, {"balance", "2000"}}},
        OptionCase{"HubTextsAsTheyAre", {"--hub= 10,$10"}, {{"lower", "990"}, {"upper", "1016"}}},
        OptionCase{"LastValueCounts", {"--start-balance", "5", "--start-balance=700"}, {{"start_balance", "700"}}},
        OptionCase{"DoubleDashEndsOptions", {"--", "-"}, {{"file", "\"-\""}}}),
    vantora::testing::CaseName{});

// With every game switched off, six different numbers in a row still leave the stake of the last
// record at 0.
TEST(Options, GamesAndPoliciesApplyToTheSession)
{
    const auto result = run({"--format", "jsonl", "--games", "none", "--on-win", "close"}, "1\n2\n3\n4\n5\n6\n");
    EXPECT_EQ(testing::field(result.lines().back(), "stake"), "0");
}

// Both bad values are reported in one run, not just the first. The text ",5" has its comma, so it
// passes the check of the form MAXLOSS,GOAL and fails only when the empty part before the comma is
// converted.
TEST(Options, AValueThatFailsTheConversionIsAUsageErrorAndNothingIsPlayed)
{
    testing::ScriptFolder folder;
    // A readable script is named, so the empty output shows that the failed options kept it from
    // being played.
    const std::string a = folder.write("a.txt", "1\n");
    const auto result = run({"--format", "jsonl", "--play-start", "abc", "--hub", ",5", a});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vantora-replay: --play-start: 'abc' ist kein gültiger Integerwert.\n"
                          "vantora-replay: --hub: '' ist kein gültiger Integerwert.\n"
                          "Try 'vantora-replay --help' for more.\n");
}

// Variant A is valid and adds no line of its own, so exactly two failures are expected: the common
// one first, without a variant's name, then B's.
TEST(Options, AVariantsValueThatFailsTheConversionIsNamedWithTheVariant)
{
    // The common value's failure is told once, not again for each variant.
    const auto result =
        run({"--start-balance", "x", "--variant", "A=--hub 1,2", "--variant", "B=--play-start \x1b[2J"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // The escape character typed in B's value must come out as the four visible characters \x1b,
    // so that the message cannot steer the terminal.
    EXPECT_EQ(result.err, "vantora-replay: --start-balance: 'x' ist kein gültiger Integerwert.\n"
                          "vantora-replay: variant 'B': --play-start: '\\x1b[2J' ist kein gültiger Integerwert.\n"
                          "Try 'vantora-replay --help' for more.\n");
}

// "Same=" has an empty option list and is still a full variant, playing with the common options
// alone.
TEST(Options, AVariantPlaysWithTheCommonOptionsThenItsOwn)
{
    const auto result =
        run({"--format", "jsonl", "--hub", "100,50", "--start-balance", "2000", "--variant", "Same=", "--variant",
             "Own=--start-balance=500 --games none", "--variant", "Close=--play-start close"},
            "17\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const auto lines = result.lines();
    // One coup played by three variants gives three records, in the order the variants were given.
    ASSERT_EQ(lines.size(), 3U);
    testing::expectFields(lines[0], {{"variant", "\"Same\""}, {"lower", "1900"}, {"start_balance", "2000"}});
    // The common --hub is applied after the variant's own start balance: 500 - 100 = 400. Applied
    // before it, the limit would have stayed at 1900.
    testing::expectFields(lines[1], {{"variant", "\"Own\""}, {"lower", "400"}, {"start_balance", "500"}});
    testing::expectFields(lines[2], {{"variant", "\"Close\""}, {"play_start", "0"}, {"start_balance", "2000"}});
    // rfind with start position 0 can match only at the beginning of the line, so this is a prefix
    // test. It also fixes that input without a file name is reported as "-".
    EXPECT_EQ(lines[0].rfind("{\"variant\":\"Same\",\"file\":\"-\",\"line\":1,", 0), 0U) << "the variant comes first";
}

struct UsageCase
{
    const char* name;
    std::vector<std::string> args;
    // Only the middle of the error text: the test adds the program name in front and the help hint
    // behind.
    std::string message;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase>
{};

// The script holds a playable coup, so any output would show that play had begun before the
// arguments were refused.
TEST_P(UsageErrors, ExitWithTwoBeforePlayingAnything)
{
    const auto result = run(GetParam().args, "17\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vantora-replay: " + GetParam().message + "\nTry 'vantora-replay --help' for more.\n");
}

// The cases fix where one message gives way to another. A near miss is answered with a suggestion
// even with "=a.svg" attached, while "--fast" gets none, and a value on a flag makes the whole
// argument unknown. A number must use up its text, so "2x" is refused although it starts with 2. A
// quoted value is cut after 80 characters and marked with "…". Errors inside a variant carry its
// name in front, and a variant takes options only, so "tisch.txt" is refused there.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        UsageCase{"SingleDash", {"-x"}, "unknown option '-x'"},
        UsageCase{"NearAKnownOption", {"--gmaes", "seven"}, "unknown option '--gmaes'; did you mean '--games'?"},
        UsageCase{
            "NearAKnownOptionWithAValue", {"--plott=a.svg"}, "unknown option '--plott=a.svg'; did you mean '--plot'?"},
        UsageCase{"NearAKnownOptionInAVariant",
                  {"--variant", "A=--sesions"},
                  "variant 'A': unknown option '--sesions'; did you mean '--sessions'?"},
        UsageCase{"MissingValue", {"--games"}, "option '--games' needs a value"},
        UsageCase{"HubWithoutComma", {"--hub", "100"}, "invalid value '100' for --hub; expected MAXLOSS,GOAL"},
        UsageCase{
            "UnknownFormat",
            {"--format", "xml"},
            "invalid value 'xml' for --format; expected summary, summary-csv, jsonl, csv, sessions or sessions-jsonl"},
        UsageCase{"UnknownGame",
                  {"--games", "roulette"},
                  "invalid value 'roulette' for --games; expected none or a comma list of seven, sleeper, favourite"},
        UsageCase{"UnknownPolicy",
                  {"--on-loss-limit", "stop"},
                  "invalid value 'stop' for --on-loss-limit; expected end, continue or close"},
        UsageCase{"ValueOnAFlag", {"--help=yes"}, "unknown option '--help=yes'"},
        UsageCase{"ControlCharactersEscaped", {"--\x1b]0;x\x07"}, "unknown option '--\\x1b]0;x\\x07'"},
        UsageCase{"LongValueCut",
                  {"--format", std::string(100, 'x')},
                  "invalid value '" + std::string(80, 'x') +
                      "…' for --format; expected summary, summary-csv, jsonl, csv, sessions or sessions-jsonl"},
        UsageCase{
            "JobsNotANumber", {"--jobs", "2x"}, "invalid value '2x' for --jobs; expected a number from 1 to 1024"},
        UsageCase{"NoJobs", {"--jobs=0"}, "invalid value '0' for --jobs; expected a number from 1 to 1024"},
        UsageCase{"SessionOfNoCoups",
                  {"--session-coups", "-5"},
                  "invalid value '-5' for --session-coups; expected a number of coups from 1 up"},
        UsageCase{"VariantWithoutName",
                  {"--variant", "=--hub 1,2"},
                  "invalid value '=--hub 1,2' for --variant; expected NAME=OPTIONS"},
        UsageCase{
            "VariantWithoutOptions", {"--variant", "A"}, "invalid value 'A' for --variant; expected NAME=OPTIONS"},
        UsageCase{"VariantWithAFile", {"--variant", "A=tisch.txt"}, "variant 'A': unknown option 'tisch.txt'"},
        UsageCase{"VariantWithARunOption",
                  {"--variant", "A=--format jsonl"},
                  "variant 'A': --format cannot be given in a variant"},
        UsageCase{"VariantWithoutAValue", {"--variant", "A=--hub"}, "variant 'A': option '--hub' needs a value"},
        UsageCase{"VariantPlayingCoupsOnly",
                  {"--variant", "A=--coups-only"},
                  "variant 'A': --coups-only cannot be given in a variant"},
        UsageCase{"VariantWithABadValue",
                  {"--variant", "A=--on-win stop"},
                  "variant 'A': invalid value 'stop' for --on-win; expected confirm or close"},
        UsageCase{"VariantTwice", {"--variant", "A=", "--variant", "A=--sessions"}, "variant 'A' is given twice"}),
    vantora::testing::CaseName{});

// Every option in a variant: one of a session is taken and set there, as it is outside the variants; any other is
// refused by name. An option without a row here fails, so that a new one is tried as well.
TEST(CommandLine, EveryOptionInAVariantIsTakenOrRefusedByItsName)
{
    struct Given
    {
        // Empty for an option that takes no value.
        std::string_view value;
        // True when a variant may hold the option, false when it must be refused there.
        bool ofASession;
    };
    // Keys and values are views of string literals, which live as long as the program, so nothing
    // here needs to own its text.
    const std::map<std::string_view, Given> given{
        {"--play-start", {"800", true}}, {"--start-balance", {"700", true}}, {"--hub", {"10,20", true}},
        {"--games", {"none", true}},     {"--on-win-goal", {"end", true}},   {"--on-loss-limit", {"close", true}},
        {"--on-win", {"close", true}},   {"--sessions", {"", true}},         {"--session-coups", {"5", true}},
        {"--coups-only", {"", false}},   {"--variant", {"B=", false}},       {"--variants", {"v.txt", false}},
        {"--reference", {"A", false}},   {"--jobs", {"2", false}},           {"--random", {"10", false}},
        {"--runs", {"2", false}},        {"--seed", {"1", false}},           {"--format", {"csv", false}},
        {"--plot", {"p.svg", false}},    {"--plot-scales", {"own", false}},  {"--help", {"", false}},
        {"--version", {"", false}},
    };
    for (const std::string_view name : CommandLine::optionNames()) {
        SCOPED_TRACE(std::string(name));
        const auto row = given.find(name);
        // ASSERT leaves the test at once, which keeps the end iterator from being dereferenced
        // below.
        ASSERT_NE(row, given.end()) << "an option the test does not know";
        // Builds a variant such as "A=--games none", or "A=--sessions" for an option without a
        // value.
        std::string text = "A=" + std::string(name);
        if (!row->second.value.empty()) {
            text += " " + std::string(row->second.value);
        }
        std::string error;
        const auto inVariant = CommandLine::parse({"--variant", text}, error);
        // The row gives a usable value, so the refusal has to come from the option itself.
        // Comparing the whole message makes sure it is not, say, a complaint about a missing
        // value.
        if (!row->second.ofASession) {
            EXPECT_FALSE(inVariant);
            EXPECT_EQ(error, "variant 'A': " + std::string(name) + " cannot be given in a variant");
            continue;
        }
        ASSERT_TRUE(inVariant) << error;
        // Outside a variant, name and value are separate arguments; inside, they are split out of
        // one text. Both ways must lead to the same options.
        std::vector<std::string> outside{std::string(name)};
        if (!row->second.value.empty()) {
            outside.emplace_back(row->second.value);
        }
        const auto common = CommandLine::parse(outside, error);
        ASSERT_TRUE(common) << error;
        const SessionOptions& a = inVariant->variants.front().options;
        const SessionOptions& b = common->common;
        EXPECT_EQ(a.playStartText, b.playStartText);
        EXPECT_EQ(a.sessions, b.sessions);
        EXPECT_EQ(a.sessionCoups, b.sessionCoups);
        // Equal sizes are asserted first because the loop indexes both lists by the length of one.
        // If an option adds no command to the setup, the loop does nothing and the three
        // comparisons above remain.
        ASSERT_EQ(a.setup.size(), b.setup.size());
        for (std::size_t k = 0; k < a.setup.size(); ++k) {
            EXPECT_EQ(a.setup[k].name, b.setup[k].name);
            EXPECT_EQ(a.setup[k].name, name) << "set as its own command, not another's";
        }
    }
}

TEST(CommandLine, HelpFitsAScreenInEitherLanguage)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        // Filled only in the German round and destroyed at the end of each pass, so the locale
        // lasts just as long as the round that needs it.
        std::optional<testing::GermanLocale> locale;
        if (german) {
            locale.emplace();
        }
        const auto result = run({"--help"});
        EXPECT_EQ(result.status, 0);
        const auto lines = result.lines();
        EXPECT_LE(lines.size(), 24U);
        for (const std::string& line : lines) {
            // Counted in characters, not bytes: in UTF-8 an umlaut takes two bytes, so size()
            // would make German lines look too long.
            EXPECT_LE(characterCount(line), 80U) << line;
        }
        EXPECT_EQ(lines.front(), german ? "Aufruf: vantora-replay [OPTIONEN] [DATEI...]"
                                        : "Usage: vantora-replay [OPTIONS] [FILE...]");
        // Every option of the table, which the manual page's list is checked against in turn.
        for (const std::string_view name : CommandLine::optionNames()) {
            // The character required after the name keeps a longer option from standing in for a
            // shorter one: "--variants" does not count as "--variant", nor "--plot-scales" as
            // "--plot". A name at the very end of a line would not match.
            EXPECT_TRUE(std::regex_search(result.out, std::regex(std::string(name) + "[ ,=]"))) << name;
        }
    }
}

// The list's last joining word and the closing hint change with the locale too, while option names
// and the accepted values stay as they are typed.
TEST(CommandLine, MessagesFollowTheLocale)
{
    // Must stay a named object: it has to be alive while run() produces the message.
    const testing::GermanLocale german;
    const auto result = run({"--format", "xml"});
    EXPECT_EQ(result.err,
              "vantora-replay: ungültiger Wert 'xml' für --format; erwartet: summary, summary-csv, jsonl, csv, "
              "sessions oder sessions-jsonl\nMehr mit 'vantora-replay --help'.\n");
}

// The number is written out here, so raising the project version means changing this line as well.
TEST(CommandLine, VersionIsTheProjectVersion)
{
    const auto result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "vantora-replay 3.0.0\n");
}

} // namespace
} // namespace vantora::replay
