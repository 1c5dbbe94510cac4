// SPDX-License-Identifier: GPL-3.0-or-later
// The contract of vantora-replay, played in-process: each command, each policy, several files, the exit statuses.

#include "tests/replay/replay_run.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace vantora::replay {
namespace {

using testing::field;
using testing::Fields;
using testing::records;
using testing::run;
using testing::ScriptFolder;

// Five different coups: the seven-number game then bets on all five.
const std::string FiveCoups = "1\n2\n3\n4\n5\n";

// One script and what its last record must show. Because only the last record is compared, a
// script ends with the action under test, or goes on past it to show that a session stopped or
// that a state lasted.
struct RecordCase
{
    const char* name;
    // Given on the command line and therefore without a record of their own; the same setting
    // written as a command in the script adds one to recordCount.
    std::vector<std::string> options;
    std::string script;
    // Counts the coups and commands carried out, failed ones included. When a session ends early
    // this is smaller than the number of script lines, which is how the cases with "end" show that
    // the rest was not played.
    std::size_t recordCount;
    Fields last; // keys of the last record
};

class LastRecord : public ::testing::TestWithParam<RecordCase>
{};

// The count is asserted first, since back() on an empty result would be undefined.
TEST_P(LastRecord, ShowsTheStateAfterTheAction)
{
    const RecordCase& c = GetParam();
    const auto out = records(c.script, c.options);
    ASSERT_EQ(out.size(), c.recordCount);
    testing::expectFields(out.back(), c.last);
}

// The history is newest first, and places without a coup read 37. A failed coup such as "12a"
// raises the count to 2 but leaves the history alone. One blank separates :start-balance from its
// text and the rest is typed as it stands: two blanks before 500 show " 500" and still set 500,
// and a single blank with nothing behind it types an empty text, which fails in the conversion.
// The Hub takes both fields or neither: the valid 100 beside "5y" leaves the lower limit at
// -100000.
INSTANTIATE_TEST_SUITE_P(
    Commands, LastRecord,
    ::testing::Values(
        RecordCase{"ResetClearsTheGridAndStakeButNotTheBetTable",
                   {},
                   FiveCoups + ":reset\n",
                   6,
                   {{"input", "\":reset\""},
                    {"dialogs", "[]"},
                    {"count", "5"},
                    {"stake", "0"},
                    {"bet", "[1,2,3,4,5]"},
                    {"shown", "[]"},
                    {"history", "[5,4,3,2,1,37,37,37,37,37,37,37]"},
                    {"displays", R"({"coup":"5","start":"1000","stake":"5","win":"0","balance":"1000"})"}}},
        RecordCase{"HubSetsTheLimits",
                   {},
                   ":hub 100 50\n",
                   1,
                   {{"dialogs", "[\"Hub\"]"}, {"lower", "900"}, {"upper", "1050"}, {"fallback", "2050"}}},
        RecordCase{"HubWithABadFieldChangesNoLimit",
                   {},
                   ":hub 100 5y\n",
                   1,
                   {{"error", "\"'5y' ist kein gültiger Integerwert.\""},
                    {"dialogs", "[\"Hub\"]"},
                    {"lower", "-100000"},
                    {"upper", "100000"}}},
        RecordCase{"StartBalanceTypesTheRestOfTheLineVerbatim",
                   {},
                   ":start-balance  500\n",
                   1,
                   {{"dialogs", "[\"Anfangssaldo\"]"},
                    {"start_balance", "500"},
                    {"balance", "500"},
                    {"displays", R"({"coup":"--","start":" 500","stake":"0","win":"0","balance":"0"})"}}},
        RecordCase{"StartBalanceOfAnEmptyText",
                   {},
                   ":start-balance \n",
                   1,
                   {{"error", "\"'' ist kein gültiger Integerwert.\""}, {"start_balance", "1000"}}},
        RecordCase{
            "PlayStart", {}, ":play-start 800\n", 1, {{"dialogs", "[\"Fiktiver Verlust\"]"}, {"play_start", "800"}}},
        RecordCase{"GamesNoneBetsNothing", {}, ":games none\n" + FiveCoups, 6, {{"stake", "0"}, {"bet", "[]"}}},
        RecordCase{"SleeperAloneWaitsForItsCoups", {}, ":games sleeper\n" + FiveCoups, 6, {{"stake", "0"}}},
        RecordCase{"GamesInAnyOrder", {}, ":games favourite,seven\n" + FiveCoups, 6, {{"stake", "5"}}},
        RecordCase{"FailedPieceCountsButWritesNoHistory",
                   {},
                   "5\n12a\n",
                   2,
                   {{"input", "\"12a\""},
                    {"error", "\"'12a' ist kein gültiger Integerwert.\""},
                    {"count", "2"},
                    {"history", "[5,37,37,37,37,37,37,37,37,37,37,37]"},
                    {"virtual", "false"},
                    {"displays", R"({"coup":"2","start":"1000","stake":"0","win":"0","balance":"1000"})"}}},
        RecordCase{"InvalidUtf8InTheInputIsReplaced",
                   {},
                   "1\xFF\n",
                   1,
                   {{"input", "\"1\xEF\xBF\xBD\""}, {"error", "\"'1\xEF\xBF\xBD' ist kein gültiger Integerwert.\""}}}),
    vantora::testing::CaseName{});

// The win goal 1010 is passed by a win on the sixth coup: 1000 - 5 + 36 = 1031.
const std::string WinGoalPassed = ":hub 100 10\n" + FiveCoups + "1\n2\n";
// The loss limit 995 is passed on the seventh coup: 1000 - 5 - 6 = 989.
const std::string LossLimitPassed = ":hub 5 50\n" + FiveCoups + "6\n7\n8\n";

// A limit has to be passed, not just reached: with ":hub 5 50" coup 6 brings the balance to
// exactly 995 and play goes on, and only coup 7 with 989 opens the dialog. Closing a dialog keeps
// the limit, so it opens again on the next coup beyond it, as at 1031 and then 1062. Bets are
// shown while the balance is not above play_start: confirming a win moves the threshold to 1031
// and shows them, closing leaves it at 1000 and hides them, though the stake stays 5.
INSTANTIATE_TEST_SUITE_P(
    Policies, LastRecord,
    ::testing::Values(
        RecordCase{"WinGoalEndEndsTheSessionAfterTheCycle",
                   {"--on-win-goal", "end"},
                   WinGoalPassed,
                   7,
                   // The win asks for the threshold after "Beenden": the dialog opens and closes at once.
                   {{"input", "\"1\""},
                    {"dialogs", R"(["Beenden mit Gewinn","Fiktiver Verlust"])"},
                    {"ended", "true"},
                    {"balance", "1031"},
                    {"play_start", "1000"},
                    {"stake", "5"},
                    {"history", "[1,5,4,3,2,1,37,37,37,37,37,37]"}}},
        RecordCase{"WinGoalCloseKeepsTheGoal",
                   {},
                   ":on-win-goal close\n" + WinGoalPassed,
                   9,
                   {{"input", "\"2\""},
                    {"dialogs", R"(["Beenden mit Gewinn","Fiktiver Verlust"])"},
                    {"balance", "1062"},
                    {"upper", "1010"}}},
        RecordCase{"LossLimitEnd",
                   {},
                   ":on-loss-limit end\n" + LossLimitPassed,
                   9,
                   {{"input", "\"7\""}, {"dialogs", "[\"Verlustbegrenzung\"]"}, {"ended", "true"}, {"balance", "989"}}},
        RecordCase{"LossLimitCloseKeepsTheLimit",
                   {"--on-loss-limit", "close"},
                   LossLimitPassed,
                   9,
                   {{"dialogs", "[\"Verlustbegrenzung\"]"}, {"lower", "995"}, {"balance", "982"}}},
        RecordCase{"WinConfirmShowsTheBetsFromTheNewThreshold",
                   {},
                   FiveCoups + "1\n",
                   6,
                   {{"dialogs", "[\"Fiktiver Verlust\"]"},
                    {"play_start", "1031"},
                    {"shown", "[1,2,3,4,5]"},
                    {"virtual", "false"}}},
        RecordCase{"WinCloseKeepsTheThresholdSoTheBetIsHidden",
                   {},
                   ":on-win close\n" + FiveCoups + "1\n",
                   7,
                   {{"dialogs", "[\"Fiktiver Verlust\"]"},
                    {"play_start", "1000"},
                    {"stake", "5"},
                    {"bet", "[1,2,3,4,5]"},
                    {"shown", "[]"},
                    {"virtual", "true"}}},
        RecordCase{"ACommandRecordIsNeverVirtual",
                   {"--on-win", "close"},
                   FiveCoups + "1\n:games seven\n",
                   7,
                   {{"stake", "5"}, {"shown", "[]"}, {"virtual", "false"}}}),
    vantora::testing::CaseName{});

// Runs without options, so this also fixes "continue" as the default for the win goal. Record 0 is
// the :hub command and records 1 to 5 are the first coups, which makes out[6] the winning coup and
// out[7] the one after it.
TEST(Policies, WinGoalContinueOpensTheHubWithTheProposedGoalAndThenAsksForTheThreshold)
{
    const auto out = records(WinGoalPassed);
    // Weiterspielen proposes 1010 + 36 in "Gewinnziel"; the Hub's OK adds the start balance.
    testing::expectFields(out[6], {{"dialogs", R"(["Beenden mit Gewinn","Hub","Fiktiver Verlust"])"},
                                   {"balance", "1031"},
                                   {"upper", "2046"},
                                   {"lower", "900"},
                                   {"fallback", "3077"},
                                   {"play_start", "1031"}});
    // The next win stays below the new goal.
    testing::expectFields(out[7], {{"dialogs", R"(["Fiktiver Verlust"])"}, {"balance", "1062"}});
}

// Here "continue" is the default for the loss limit. With the :hub command as record 0, coup 7 is
// out[7]; its loss of 6 after the earlier loss of 5 gives 989, below the limit of 995.
TEST(Policies, LossLimitContinueProposesTheLimitPlusTwentyAsMaximumLoss)
{
    const auto out = records(LossLimitPassed);
    // "Maximalverlust" becomes 995 + 20 and is read as a distance: 1000 - 1015.
    testing::expectFields(out[7], {{"dialogs", R"(["Verlustbegrenzung","Hub"])"},
                                   {"balance", "989"},
                                   {"lower", "-15"},
                                   {"fallback", "2039"},
                                   {"upper", "2039"}});
}

// Each piece between commas is a coup with a record of its own, so the end can fall within a line.
// The win on the sixth piece leaves "2,3" and the whole second line unplayed. Ending by policy is
// no failure, hence status 0.
TEST(Policies, EndStopsInTheMiddleOfALine)
{
    const auto result = run({"--format", "jsonl", "--hub", "100,10", "--on-win-goal", "end"}, "1,2,3,4,5,1,2,3\n4\n");
    EXPECT_EQ(result.status, 0);
    const auto out = result.lines();
    ASSERT_EQ(out.size(), 6U);
    EXPECT_EQ(field(out.back(), "ended"), "true");
    // Written as i + 1 < size to leave out the last record without subtracting from an unsigned
    // size.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_EQ(field(out[i], "ended"), "false");
    }
}

// A line that cannot be carried out as a command, as opposed to a coup or field whose text fails
// in the conversion and still gets a record.
struct BadCommand
{
    const char* name;
    std::string line;
    // Without the file name, the line number and the newline, which the test puts around it.
    std::string message;
};

class BadCommands : public ::testing::TestWithParam<BadCommand>
{};

// The bad line stands between two valid coups: the one before it keeps its record, the one after
// it is never played. The good file comes second to show that only the bad file stops, not the
// whole run.
TEST_P(BadCommands, StopTheFileWithStatusTwoAndNoRecord)
{
    ScriptFolder folder;
    const std::string bad = folder.write("bad.txt", "17\n" + GetParam().line + "\n3\n");
    const std::string good = folder.write("good.txt", "5\n");
    const auto result = run({"--format", "jsonl", bad, good});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, bad + ":2: " + GetParam().message + "\n");
    const auto out = result.lines();
    ASSERT_EQ(out.size(), 2U); // line 1 of bad.txt and good.txt
    EXPECT_EQ(field(out[0], "input"), "\"17\"");
    // The path is compared in its JSON form, since the field is raw text from the record, quotes
    // included.
    EXPECT_EQ(field(out[1], "file"), testing::jsonPath(good));
}

// The command word ends at the first blank, and only a blank: ": reset" has an empty word, while
// the tab in ":games\tseven" becomes part of an unknown one. A known word with wrong arguments is
// answered with its correct form instead. ":start-balance" with no blank after it is refused here,
// whereas with a trailing blank it counts as typing an empty text. Control characters are escaped
// in the message.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommands,
    ::testing::Values(
        BadCommand{"Unknown", ":bogus", "unknown command ':bogus'"},
        BadCommand{"BlankAfterColon", ": reset", "unknown command ':'"},
        BadCommand{"TabIsNoSeparatorAndIsEscaped", ":games\tseven", "unknown command ':games\\tseven'"},
        BadCommand{"ResetWithArgument", ":reset now", "malformed command ':reset now'; use :reset"},
        BadCommand{"HubWithOneValue", ":hub 100", "malformed command ':hub 100'; use :hub MAXLOSS GOAL"},
        BadCommand{"HubWithThreeValues", ":hub 1 2 3", "malformed command ':hub 1 2 3'; use :hub MAXLOSS GOAL"},
        BadCommand{"UnknownGame", ":games seven,poker",
                   "malformed command ':games seven,poker'; use :games none or a comma list of seven, sleeper, "
                   "favourite"},
        BadCommand{"GameListWithBlank", ":games seven, sleeper",
                   "malformed command ':games seven, sleeper'; use :games none or a comma list of seven, sleeper, "
                   "favourite"},
        BadCommand{"UnknownPolicy", ":on-win-goal stop",
                   "malformed command ':on-win-goal stop'; use :on-win-goal end|continue|close"},
        BadCommand{"WinPolicyHasNoEnd", ":on-win end", "malformed command ':on-win end'; use :on-win confirm|close"},
        BadCommand{"StartBalanceWithoutText", ":start-balance",
                   "':start-balance' needs the text to type: :start-balance TEXT"},
        BadCommand{"JournalCommandWithAControlCharacter", ":open hub \x01",
                   "malformed command ':open hub \\x01'; use :open anfangssaldo|fiktiver-verlust|hub|beenden|info"},
        BadCommand{"UnclosedText", ":coup \"1", "malformed command ':coup \"1': a text without its closing quote"}),
    vantora::testing::CaseName{});

// A script for standard input, with the exit status and the complete error output it must lead to.
struct StatusCase
{
    const char* name;
    std::string script;
    int status;
    std::string err;
};

class ExitStatus : public ::testing::TestWithParam<StatusCase>
{};

// The script arrives on standard input, so positions in the messages begin with "-" in place of a
// file name.
TEST_P(ExitStatus, IsTheWorstThatHappened)
{
    const auto result = run({}, GetParam().script);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, GetParam().err);
}

// The statuses rank 0 for success, 1 for a text that fails in the conversion and 2 for a bad
// command. A failed conversion does not stop the script: three bad coups give three messages, each
// with its own line. "$" and "+" fail because no digits follow them, and 99999999999 because it is
// beyond the integer range. In the last case the earlier failure is still reported, but the status
// is 2.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ExitStatus,
    ::testing::Values(StatusCase{"AllWentThrough", "17\n:reset\n", 0, ""},
                      StatusCase{"FailedCoup", "12a\n17\n", 1, "-:1: '12a' ist kein gültiger Integerwert.\n"},
                      StatusCase{"FailedDialogField", ":play-start 1.5\n", 1,
                                 "-:1: '1.5' ist kein gültiger Integerwert.\n"},
                      StatusCase{"EachFailureReported", "$\n+\n99999999999\n", 1,
                                 "-:1: '$' ist kein gültiger Integerwert.\n-:2: '+' ist kein gültiger Integerwert.\n"
                                 "-:3: '99999999999' ist kein gültiger Integerwert.\n"},
                      StatusCase{"BadCommandOutranksFailure", "12a\n:bogus\n", 2,
                                 "-:1: '12a' ist kein gültiger Integerwert.\n-:2: unknown command ':bogus'\n"}),
    vantora::testing::CaseName{});

// The missing file stands in the middle so that the test shows both that play goes on after it and
// that its status 2 is not lowered by the later failure, which alone would give 1.
TEST(SeveralFiles, EachIsASessionOfItsOwnAndTheStatusIsTheHighest)
{
    ScriptFolder folder;
    // The first file ends the program on its win; the second starts afresh.
    const std::string ending = folder.write("ending.txt", FiveCoups + "1\n2\n");
    // The failed "x" counts as a coup: the new session shows count 1 after it and count 2 after
    // the 7.
    const std::string failing = folder.write("failing.txt", "x\n7\n");
    // Only the path is made; nothing is written there, so opening it has to fail.
    const std::string missing = folder.path("missing.txt");
    const auto result = run({"--format", "jsonl", "--hub", "100,10", "--on-win-goal", "end", ending, missing, failing});
    EXPECT_EQ(result.status, 2);
    // A file that cannot be read is reported under the program's name, a failed coup under its
    // file and line.
    EXPECT_EQ(result.err, "vantora-replay: " + missing + ": cannot read: No such file or directory\n" + failing +
                              ":1: 'x' ist kein gültiger Integerwert.\n");
    const auto out = result.lines();
    // Six records come from the first file, whose last coup is cut off by the win on the sixth,
    // none from the missing one, and two from the last.
    ASSERT_EQ(out.size(), 8U);
    EXPECT_EQ(field(out[5], "ended"), "true");
    testing::expectFields(out[6],
                          {{"file", testing::jsonPath(failing)}, {"line", "1"}, {"count", "1"}, {"ended", "false"}});
    // The options apply to every file's session.
    testing::expectFields(out[7], {{"count", "2"}, {"upper", "1010"}, {"balance", "1000"}});
}

// A folder can be opened like a file on Linux, and the error shows only when it is read, so this
// is a different path from that of a missing file. The script behind it must still be played.
TEST(SeveralFiles, AFolderCannotBeRead)
{
    ScriptFolder folder;
    const std::string script = folder.write("a.txt", "1\n");
    // An empty name gives the path of the folder itself.
    const std::string directory = folder.path("");
    const auto result = run({"--format", "jsonl", directory, script});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "vantora-replay: " + directory + ": cannot read: Is a directory\n");
    EXPECT_EQ(result.lines().size(), 1U);
}

// Standard input takes its place in the order of the files and has its own session: after its
// second coup the count is 2, where a session carried on from a.txt would show 3.
TEST(SeveralFiles, StandardInputIsTheDash)
{
    ScriptFolder folder;
    const std::string script = folder.write("a.txt", "1\n");
    const auto result = run({"--format", "jsonl", script, "-"}, "2\n3\n");
    const auto out = result.lines();
    ASSERT_EQ(out.size(), 3U);
    testing::expectFields(out[2], {{"file", "\"-\""}, {"line", "2"}, {"count", "2"}});
}

} // namespace
} // namespace vantora::replay
