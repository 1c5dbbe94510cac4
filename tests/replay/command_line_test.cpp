// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: options, their order and their errors.

#include "case_name.h"
#include "replay_run.h"

#include <gtest/gtest.h>

namespace vantora::replay {
namespace {

using testing::Fields;
using testing::run;

struct OptionCase
{
    const char* name;
    std::vector<std::string> options;
    Fields first; // keys of the first record, for the script "17"
};

class Options : public ::testing::TestWithParam<OptionCase>
{};

TEST_P(Options, ActLikeCommandsBeforeTheFirstLine)
{
    std::vector<std::string> args = {"--format", "jsonl"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const auto result = run(args, "17\n");
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.lines().size(), 1U) << "options make no record";
    testing::expectFields(result.lines().front(), GetParam().first);
}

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

TEST(Options, GamesAndPoliciesApplyToTheSession)
{
    const auto result = run({"--format", "jsonl", "--games", "none", "--on-win", "close"}, "1\n2\n3\n4\n5\n6\n");
    EXPECT_EQ(testing::field(result.lines().back(), "stake"), "0");
}

TEST(Options, AValueThatFailsTheConversionIsReportedOnceForAllFiles)
{
    testing::ScriptFolder folder;
    const std::string a = folder.write("a.txt", "1\n");
    const std::string b = folder.write("b.txt", "2\n");
    const auto result = run({"--format", "jsonl", "--play-start", "abc", "--hub", ",5", a, b});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vantora-replay: --play-start: 'abc' ist kein gültiger Integerwert.\n"
                          "vantora-replay: --hub: '' ist kein gültiger Integerwert.\n");
    // The dialog was then closed by its close box.
    for (const std::string& record : result.lines()) {
        testing::expectFields(record, {{"play_start", "0"}, {"lower", "-100000"}});
    }
}

struct UsageCase
{
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase>
{};

TEST_P(UsageErrors, ExitWithTwoBeforePlayingAnything)
{
    const auto result = run(GetParam().args, "17\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vantora-replay: " + GetParam().message + "\nTry 'vantora-replay --help' for more.\n");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        UsageCase{"SingleDash", {"-x"}, "unknown option '-x'"},
        UsageCase{"MissingValue", {"--games"}, "option '--games' needs a value"},
        UsageCase{"HubWithoutComma", {"--hub", "100"}, "invalid value '100' for --hub; expected MAXLOSS,GOAL"},
        UsageCase{
            "UnknownFormat", {"--format", "xml"}, "invalid value 'xml' for --format; expected summary, jsonl or csv"},
        UsageCase{"UnknownGame",
                  {"--games", "roulette"},
                  "invalid value 'roulette' for --games; expected none or a comma list of seven, sleeper, favourite"},
        UsageCase{"UnknownPolicy",
                  {"--on-loss-limit", "stop"},
                  "invalid value 'stop' for --on-loss-limit; expected end, continue or close"},
        UsageCase{"ValueOnAFlag", {"--help=yes"}, "unknown option '--help=yes'"}),
    vantora::testing::CaseName{});

TEST(CommandLine, HelpFitsAScreen)
{
    const auto result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    const auto lines = result.lines();
    EXPECT_LE(lines.size(), 24U);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80U) << line;
    }
    EXPECT_EQ(lines.front(), "Usage: vantora-replay [OPTIONS] [FILE...]");
}

TEST(CommandLine, VersionIsTheProjectVersion)
{
    const auto result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "vantora-replay 3.0.0\n");
}

} // namespace
} // namespace vantora::replay
