// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's lines as vantora-replay reads them: texts of any kind written and read back, answers to the dialogs
// of a command and of the session start, taking back, and the coups of a journal played alone.

#include "script/command.h"
#include "script/journal_player.h"
#include "script/journal_port.h"
#include "tests/replay/replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace vantora::replay {
namespace {

using testing::field;
using testing::records;
using testing::run;

// The state part of a record: everything but where it came from and what the line showed.
std::string stateOf(const std::string& record)
{
    std::string state;
    for (const char* key : {"count", "win", "stake_minus_wins", "balance", "start_balance", "upper", "lower",
                            "fallback", "play_start", "stake", "bet", "shown", "virtual", "history", "displays"}) {
        state += field(record, key) + ";";
    }
    return state;
}

TEST(JournalLines, TypedTextsComeBackAsTheyWere)
{
    const std::vector<std::string> texts{"17",
                                         "",
                                         " ",
                                         "2 3",
                                         "1,2",
                                         "[5]",
                                         "#5",
                                         ":reset",
                                         "a\"b\\c",
                                         "\t\r\n\x01",
                                         "\xEF\xBB\xBF"
                                         "5",
                                         "ü",
                                         "-0"};
    for (const std::string& text : texts) {
        const std::string line = script::Command::coup(text).line();
        ASSERT_EQ(line.find('\n'), std::string::npos) << text;
        if (line == text) {
            // Plain: the script reader hands it out whole as one coup.
            EXPECT_TRUE(!text.empty() && text.find_first_of(" ,;[]\t") == std::string::npos) << text;
            continue;
        }
        script::CommandError error;
        const auto command = script::Command::parse(line, error);
        ASSERT_TRUE(command) << line << ": " << error.reason;
        EXPECT_EQ(command->text(), text) << line;

        DialogFields fields;
        fields.MaxLossField = text;
        fields.WinGoalField = "x" + text;
        const auto answer =
            script::Command::parse(script::Command::answer(Dialog::Hub, fields, DialogButton::Ok).line(), error);
        ASSERT_TRUE(answer) << error.reason;
        EXPECT_EQ(answer->press().texts, (std::vector<std::string>{text, "x" + text}));
    }
}

TEST(JournalLines, MalformedCommandsAreRefused)
{
    for (const std::string line :
         {":coup 17", ":coup \"1\" \"2\"", ":coup \"1", ":open verlustbegrenzung", ":open", ":answer hub \"1\" ok",
          ":answer hub 1 2 ok", ":answer hub \"1\" \"2\"", ":answer info \"1\" schliessen", ":answer nowhere ok",
          ":undo 2", ":coup \"\\q\"", ":coup \"a\"b"}) {
        script::CommandError error;
        EXPECT_FALSE(script::Command::parse(line, error)) << line;
        EXPECT_FALSE(error.reason.empty()) << line;
        EXPECT_EQ(run({"--format", "jsonl"}, line + "\n").status, 2) << line;
    }
}

TEST(JournalReplay, AnswersPressTheDialogsOfTheNextCommandInTurn)
{
    // The session start's own answer, then a Hub whose first OK fails, a second that holds, and a coup whose loss
    // limit dialog is answered by "Weiterspielen" and the Hub it opens by its close box.
    const auto lines = records(":answer fiktiver-verlust \"500\" ok\n"
                               ":answer hub \"x\" \"50\" ok\n"
                               ":answer hub \"2\" \"60\" ok\n"
                               ":open hub\n"
                               ":games seven,sleeper,favourite\n"
                               "1\n2\n3\n4\n5\n"
                               ":answer verlustbegrenzung weiterspielen\n"
                               ":answer hub \"7\" \"8\" close\n"
                               "6\n");
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(field(lines[0], "play_start"), "500");
    EXPECT_EQ(field(lines[0], "error"), "\"'x' ist kein gültiger Integerwert.\"");
    EXPECT_EQ(field(lines[0], "lower"), "998");
    EXPECT_EQ(field(lines[0], "upper"), "1060");
    EXPECT_EQ(field(lines[7], "dialogs"), "[\"Verlustbegrenzung\",\"Hub\"]");
    EXPECT_EQ(field(lines[7], "lower"), "998");
}

TEST(JournalReplay, AnswersNoDialogTookStopTheFile)
{
    EXPECT_EQ(run({}, "1\n:answer hub \"1\" \"2\" ok\n2\n").status, 2);
    EXPECT_EQ(run({}, ":answer info schliessen\n:open hub\n").status, 2);
}

TEST(JournalReplay, AnswersBeforeTheFirstLineAnswerTheSessionStartAndWaitForTheirLinesPastTheOptions)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        std::string script;
        int status;
        std::string err;
        testing::Fields last; // of the last record, if any
    };
    const std::vector<Case> cases = {
        // The session start's field fails: reported where the session starts, counted, status 1; the dialog is then
        // closed by its close box, as after any failed OK.
        {"FailedAnswerToTheStart",
         {"--format", "jsonl"},
         ":answer fiktiver-verlust \"abc\" ok\n1\n",
         1,
         "-:2: 'abc' ist kein gültiger Integerwert.\n",
         {{"play_start", "0"}}},
        // An answer for another dialog leaves the session start to the option.
        {"PlayStartCloseBesideAnAnswerForInfo",
         {"--format", "jsonl", "--play-start", "close"},
         ":answer info close\n:open info\n",
         0,
         "vantora-replay: -: warning: the file holds no coup\n",
         {{"play_start", "0"}, {"dialogs", "[\"Vantora 3.0\"]"}}},
        // The option's dialog takes no answer of the lines: the :open takes 700, and :undo gives the option's 800.
        {"StartBalanceOptionBeforeTheAnswersLine",
         {"--format", "jsonl", "--start-balance", "800"},
         ":answer anfangssaldo \"700\" ok\n:open anfangssaldo\n:undo\n",
         0,
         "vantora-replay: -: warning: the file holds no coup\n",
         {{"start_balance", "800"}}},
        // Nothing after the answers: the end of the file starts the session, and what is left over stops it.
        {"FailedAnswerToTheStartAtTheEnd",
         {"--format", "jsonl"},
         ":answer fiktiver-verlust \"abc\" ok\n",
         1,
         "-:1: 'abc' ist kein gültiger Integerwert.\n",
         {}},
        {"AnswerNoLaterLineTook",
         {"--format", "jsonl", "--variant", "A=", "--variant", "B=--sessions"},
         "1\n:answer info close\n",
         2,
         "-:2: an answer that no line after it took\n",
         {{"line", "1"}}},
        // :reset opens no dialog: the answer is left over.
        {"StartBalanceOptionAndAnAnswerNoLineTakes",
         {"--format", "jsonl", "--start-balance", "800"},
         ":answer anfangssaldo \"700\" ok\n:reset\n",
         2,
         "-:2: an answer that no dialog of this line took\n",
         {{"start_balance", "800"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = run(c.options, c.script);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        if (!c.last.empty()) {
            ASSERT_FALSE(result.lines().empty());
            testing::expectFields(result.lines().back(), c.last);
        }
    }
    EXPECT_EQ(testing::summaryRow(run({}, cases.front().script).out, "Failed dialog fields"),
              std::vector<std::string>{"1"});
}

TEST(JournalReplay, UndoTakesBackEachCommandNewestFirst)
{
    // Every kind of command, then as many :undo, each giving the state before the command it takes back.
    std::string script = ":games seven,sleeper,favourite\n";
    const std::vector<std::string> commands{"5",
                                            "17",
                                            "17",
                                            "x",
                                            "5",
                                            ":reset",
                                            "0",
                                            "32",
                                            ":hub 300 40",
                                            "23",
                                            ":start-balance 700",
                                            ":play-start 900",
                                            "36",
                                            ":coup \"1 2\"",
                                            ":open info"};
    for (const std::string& command : commands) {
        script += command + "\n";
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        script += ":undo\n";
    }
    const auto lines = records(script);
    const std::size_t n = commands.size();
    ASSERT_EQ(lines.size(), 1 + 2 * n);
    for (std::size_t k = 1; k <= n; ++k) {
        // The k-th :undo takes back command n - k + 1 (record n - k + 1) and shows the record before it.
        EXPECT_EQ(stateOf(lines[n + k]), stateOf(lines[n - k])) << "undo " << k;
    }
    EXPECT_EQ(run({}, script + ":undo\n").status, 2);
}

TEST(JournalReplay, UndoReachesBackTwentyCommandsAndNoFurther)
{
    // Short, and long enough that the tool reads the coups in several blocks, with the :undo after a block's end.
    for (const int count : {25, 4096 + 10, 3 * 4096}) {
        SCOPED_TRACE(count);
        std::string script;
        for (int coup = 0; coup < count; ++coup) {
            script += std::to_string(coup % 37) + "\n";
        }
        std::string undos;
        for (int i = 0; i < 20; ++i) {
            undos += ":undo\n";
        }
        const auto lines = records(script + undos);
        const auto n = static_cast<std::size_t>(count);
        ASSERT_EQ(lines.size(), n + 20);
        for (std::size_t k = 1; k <= 20; ++k) {
            EXPECT_EQ(stateOf(lines[n + k - 1]), stateOf(lines[n - k - 1])) << "undo " << k;
        }
        EXPECT_EQ(run({}, script + undos + ":undo\n").status, 2);
    }
}

TEST(JournalReplay, UndoInTheMiddleOfALongPermanence)
{
    // Three :undo after 5,000 coups, and the rest of the permanence played on: as if the three had not been there.
    std::string before;
    std::string after;
    for (int coup = 0; coup < 5000; ++coup) {
        before += std::to_string(coup * 7 % 37) + "\n";
        after += std::to_string(coup * 11 % 37) + "\n";
    }
    const std::string undone = "4\n5\n6\n";
    const auto withUndo = records(before + undone + ":undo\n:undo\n:undo\n" + after);
    const auto without = records(before + after);
    ASSERT_EQ(withUndo.size(), without.size() + 6);
    EXPECT_EQ(stateOf(withUndo.back()), stateOf(without.back()));
}

TEST(JournalReplay, TheSummaryOfCommandsTakenBackIsAsIfTheyHadNotBeenTyped)
{
    // A permanence with bets and hits, the limits and the dialogs they open on the way.
    std::string before = ":hub 20 10\n";
    std::string after;
    for (int coup = 0; coup < 120; ++coup) {
        before += std::to_string(coup * 7 % 37) + "\n";
        after += std::to_string(coup * 11 % 37) + "\n";
    }
    struct Case
    {
        const char* name;
        std::string undone; // typed, then taken back by as many :undo as it has lines
    };
    const std::vector<Case> cases{
        {"a coup that loses", "17\n"},
        {"a coup that hits", "21\n"},
        {"new limits and a hit reaching the loss limit, then \"Fiktiver Verlust\"", ":hub 1 1\n21\n"},
        {"a failed entry", "x\n"},
        {"three coups", "4\n5\n6\n"},
        {"a reset and a coup", ":reset\n9\n"},
        {"new limits", ":hub 1 1\n"},
        {"a dialog field that fails the conversion", ":hub 1x 5\n"},
        {"a coup outside 0-36", "81\n"},
    };
    // The reports of the sessions too, with a session that ends after its number of coups on the way.
    const std::vector<std::vector<std::string>> reports{
        {"--format", "summary-csv"},
        {"--format", "summary"},
        {"--format", "sessions"},
        {"--format", "sessions-jsonl", "--session-coups", "125"},
        {"--format", "summary-csv", "--variant", "A=", "--variant", "B=--games seven --hub 30,20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string undos;
        for (const char ch : c.undone) {
            undos += ch == '\n' ? ":undo\n" : "";
        }
        for (std::vector<std::string> options : reports) {
            SCOPED_TRACE(options[1]);
            options.insert(options.end(), {"--games", "seven,sleeper,favourite"});
            EXPECT_EQ(run(options, before + c.undone + undos + after).out, run(options, before + after).out);
        }
    }
}

TEST(JournalReplay, CoupsOnlySkipsTheCommandsButKeepsTheirPlaceForUndo)
{
    const std::string journal = ":answer fiktiver-verlust \"500\" ok\n"
                                ":games none\n1\n"
                                ":answer hub \"1\" \"1\" ok\n:open hub\n"
                                "2\n:reset\n:undo\n:coup \"3\"\n4\n:undo\n5\n";
    const auto alone = records(journal, {"--coups-only", "--games", "seven,sleeper"});
    const auto coups = records("1\n2\n3\n5\n", {"--games", "seven,sleeper"});
    ASSERT_EQ(alone.size(), 7U);
    ASSERT_EQ(coups.size(), 4U);
    EXPECT_EQ(stateOf(alone[0]), stateOf(coups[0]));
    EXPECT_EQ(stateOf(alone[1]), stateOf(coups[1]));
    EXPECT_EQ(stateOf(alone[2]), stateOf(coups[1])); // the :undo of the skipped :reset
    EXPECT_EQ(stateOf(alone[3]), stateOf(coups[2]));
    EXPECT_EQ(stateOf(alone[6]), stateOf(coups[3]));
}

TEST(JournalPlayer, ResumesTheStateThatVantoraReplayReports)
{
    const std::string journal = "# Vantora 3.0.0 session started 2024-01-01T20:00:00\n"
                                ":answer fiktiver-verlust \"1000\" ok\n"
                                ":games seven,favourite\n1\n2\n3\n4\n5\n:coup \"\"\n"
                                ":answer hub \"2\" \"60\" ok\n:open hub\n"
                                ":answer verlustbegrenzung weiterspielen\n:answer hub \"7\" \"8\" close\n6\n"
                                ":undo\n:reset\n";
    std::istringstream in(journal);
    script::JournalPort port;
    Session session(port);
    script::SessionRunner runner(session);
    const auto played = script::playJournal(in, runner, port);
    ASSERT_FALSE(played) << played->line << ": " << played->reason;
    // The same journal through the tool, with its last record the state reached.
    const auto lines = records(journal);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(field(lines.back(), "balance"), std::to_string(session.state.Balance));
    EXPECT_EQ(field(lines.back(), "upper"), std::to_string(session.state.UpperLimit));
    EXPECT_EQ(field(lines.back(), "count"), std::to_string(session.state.CoupCount));
    EXPECT_EQ(runner.kept().size(), 8U);

    // Each damaged at its last line: a command that is no journal's, one :undo too many, an answer left over, a
    // line of several coups, a dialog without its answer, and the session start's dialog without its answer.
    const std::string start = ":answer fiktiver-verlust \"1000\" ok\n";
    for (const std::string& damaged :
         {start + "5\n:hub 1 2\n", start + "5\n:undo\n:undo\n", start + "5\n:answer hub \"1\" \"2\" ok\n6\n",
          start + "5\n1 2\n", start + "5\n:open beenden\n", std::string("# no start\n5\n")}) {
        std::istringstream bad(damaged);
        script::JournalPort badPort;
        Session badSession(badPort);
        script::SessionRunner badRunner(badSession);
        const auto problem = script::playJournal(bad, badRunner, badPort);
        ASSERT_TRUE(problem) << damaged;
        EXPECT_EQ(problem->line, static_cast<std::size_t>(std::count(damaged.begin(), damaged.end(), '\n'))) << damaged;
    }
}

} // namespace
} // namespace vantora::replay
