// SPDX-License-Identifier: GPL-3.0-or-later
// Settings side by side (--variant, spread over --jobs threads) and series of sessions (--sessions,
// --session-coups).

#include "tests/replay/replay_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vantora::replay {
namespace {

using testing::field;
using testing::records;
using testing::run;
using testing::ScriptFolder;
using testing::summaryRow;

// Runs whole replays on small scripts and compares what comes out: exit status, standard output,
// error text and plot. The variant tests play the same input under several labelled settings and
// check that the results stay separate and in a fixed order. The session tests rely on one
// pattern: after 1 2 3 4 5 the default game bets five numbers, so a sixth coup of 1 gains 31 and a
// 6 loses 5. The expected balances, medians and means follow from that.
std::string readFile(const std::string& path)
{
    // Binary mode keeps the bytes as written, so the comparison of two plots also covers their
    // line ends.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Variants, GiveTheSameOutputWhateverTheNumberOfJobs)
{
    ScriptFolder folder;
    // Longer than a block of items, with failed entries, coups outside 0 to 36 and, in the second file, a command
    // that stops it.
    std::string permanence;
    // 13 and 37 have no common factor, so the entries run through all of 0 to 36 before they
    // repeat. Every 997th line, from i = 5 on, gets two more entries: 5 * 13 % 37 is 28, which
    // gives "28 x 40".
    for (int i = 0; i < 9000; ++i) {
        permanence += std::to_string(i * 13 % 37) + (i % 997 == 5 ? " x 40\n" : "\n");
    }
    const std::string a = folder.write("a.txt", permanence);
    // The cut is made just after the first line end at or beyond position 4000, so that :bogus
    // begins a line of its own. The 1 after it is there to show that nothing more is played.
    const std::string b = folder.write("b.txt", permanence.substr(0, permanence.find('\n', 4000) + 1) + ":bogus\n1\n");
    const std::vector<std::string> variants = {
        "--variant", "Plain=",
        "--variant", "Series=--hub 100,50 --on-win-goal end --on-loss-limit end --sessions",
        "--variant", "All=--games seven,sleeper,favourite --session-coups 700"};
    for (const std::string format : {"summary", "summary-csv", "jsonl", "csv"}) {
        SCOPED_TRACE(format);
        // Declared inside the loop over the formats, so each format gets a reference of its own
        // from its run with one job.
        std::optional<testing::Run> first;
        std::string firstPlot;
        for (const std::string jobs : {"1", "2", "7"}) {
            std::vector<std::string> args = {"--format", format, "--jobs", jobs, "--plot", folder.path("p.svg")};
            args.insert(args.end(), variants.begin(), variants.end());
            args.insert(args.end(), {a, b});
            const auto result = run(args);
            // Every run writes its plot to the same path, so it has to be read before the next run
            // replaces it.
            const std::string plot = readFile(folder.path("p.svg"));
            if (!first) {
                first = result;
                firstPlot = plot;
                // Status 2 goes with the command that stops b.txt. The failed entries alone give
                // 1, as the next test shows.
                EXPECT_EQ(result.status, 2);
                continue;
            }
            EXPECT_EQ(result.status, first->status) << jobs;
            EXPECT_EQ(result.out, first->out) << jobs;
            EXPECT_EQ(result.err, first->err) << jobs;
            EXPECT_EQ(plot, firstPlot) << jobs;
        }
    }
}

TEST(Variants, HaveASummaryColumnEachWithTheirFilesAddedUp)
{
    ScriptFolder folder;
    const std::string a = folder.write("a.txt", "1 2 3 4 5 6\n");
    const std::string b = folder.write("b.txt", "1 2 3 4 5 1 x\n");
    // Nothing after the equals sign means the default settings.
    const auto result = run({"--variant", "Seven=", "--variant", "None=--games none", a, b});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(summaryRow(result.out, ""), (std::vector<std::string>{"Seven", "None"}));
    // 6 coups and 7: the x counts as a coup entered although it fails.
    EXPECT_EQ(summaryRow(result.out, "Coups entered"), (std::vector<std::string>{"13", "13"}));
    // Each file settles one bet on 1 to 5 at its sixth coup, so 5 + 5 = 10. The 6 misses in a.txt
    // and the second 1 hits in b.txt. The bet open after the last valid coup is not counted.
    EXPECT_EQ(summaryRow(result.out, "Total stake"), (std::vector<std::string>{"10", "0"}));
    EXPECT_EQ(summaryRow(result.out, "Hits"), (std::vector<std::string>{"1", "0"}));
    // Of several files added up there is no final balance.
    EXPECT_EQ(summaryRow(result.out, "Final balance"), (std::vector<std::string>{"–", "–"}));
}

TEST(Variants, ThatEndsStopsAloneAndTheRecordsStayInTheOrderOfTheItems)
{
    const auto out =
        records("1 2 3 4 5 1 2 3\n", {"--variant", "Ends=--hub 100,10 --on-win-goal end", "--variant", "Plays="});
    ASSERT_EQ(out.size(), 14U);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Both variants play six coups, which gives twelve records in turn. Then "Ends" has passed
        // its win goal, and records 12 and 13 are coups 7 and 8 of "Plays".
        const bool both = i < 12;
        SCOPED_TRACE(i);
        EXPECT_EQ(field(out[i], "variant"), both && i % 2 == 0 ? "\"Ends\"" : "\"Plays\"");
        // For a pair, i / 2 + 1 gives the same count twice: records 10 and 11 are both coup 6.
        // Afterwards i - 5 goes on with 7 and 8.
        EXPECT_EQ(field(out[i], "count"), std::to_string(both ? i / 2 + 1 : i - 5));
    }
    // The last record of "Ends", its sixth coup.
    EXPECT_EQ(field(out[10], "ended"), "true");
}

TEST(Variants, LeadTheCsvRows)
{
    // The comma in the label makes the CSV output quote it.
    const auto lines = run({"--format", "csv", "--variant", "A,B=--games none"}, "7\n").lines();
    ASSERT_EQ(lines.size(), 2U);
    // With 0 as its second argument rfind can match only at the start, so this checks a prefix and
    // leaves the later columns open.
    EXPECT_EQ(lines[0].rfind("variant,file,line,input,", 0), 0U);
    EXPECT_EQ(lines[1].rfind("\"A,B\",-,1,7,", 0), 0U);
}

TEST(Sessions, ANewOneStartsAtTheNextCoupAfterBeendenWithTheSameOptions)
{
    // The win goal of 1010 is passed on the sixth coup; the seventh starts afresh.
    const auto out = records("1 2 3 4 5 1 7 8\n", {"--sessions", "--hub", "100,10", "--on-win-goal", "end"});
    ASSERT_EQ(out.size(), 8U);
    // 1000 - 5 + 36 = 1031: the stake on five numbers goes, and the hit pays 36.
    testing::expectFields(out[5], {{"ended", "true"}, {"balance", "1031"}, {"count", "6"}});
    // Only the 7 is in the history, and the limits are again worked out from 1000, so nothing of
    // the ended session is carried over.
    testing::expectFields(out[6], {{"ended", "false"},
                                   {"count", "1"},
                                   {"balance", "1000"},
                                   {"upper", "1010"},
                                   {"lower", "900"},
                                   {"history", "[7,37,37,37,37,37,37,37,37,37,37,37]"}});
}

TEST(Sessions, CanEndAfterANumberOfCoups)
{
    // The x takes up the third place of the first session, so a failed entry counts towards the
    // length too. The last session has just one coup when the input ends.
    const auto out = records("1 2 x 4 5 6 7\n", {"--session-coups", "3"});
    ASSERT_EQ(out.size(), 7U);
    const std::vector<std::string> counts = {"1", "2", "3", "1", "2", "3", "1"};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(field(out[i], "count"), counts[i]) << i;
    }
}

TEST(Sessions, AreSummedUpWithTheirResults)
{
    // A win goal of 1010 and a loss limit of 995, both ending the session. The first session wins 31 on its sixth
    // coup; the second loses 5 and then 6 and ends at 989; the third has two coups and no bet when the file ends.
    const auto result = run({"--sessions", "--hub", "5,10", "--on-win-goal", "end", "--on-loss-limit", "end"},
                            "1 2 3 4 5 1\n1 2 3 4 5 6 7\n9 9\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // The results are 31, -11 and 0, which makes 0 the median, and the coups are 6 + 7 + 2 = 15,
    // or 5.0 a session. The second session stands at exactly 995 after its first loss and plays
    // on, so a limit has to be passed, not just met. The drawdown is taken within a session: 1000
    // - 989 = 11, not 1031 - 989 = 42. The final balance is that of the third session alone.
    const std::vector<std::pair<std::string, std::string>> rows = {{"Sessions played", "3"},
                                                                   {"  won", "1"},
                                                                   {"  lost", "1"},
                                                                   {"  even", "1"},
                                                                   {"  result, median", "0"},
                                                                   {"  result, best", "31"},
                                                                   {"  result, worst", "-11"},
                                                                   {"  reaching the win goal", "1"},
                                                                   {"  reaching the loss limit", "1"},
                                                                   {"  coups per session, mean", "5.0"},
                                                                   {"Final balance", "1000"},
                                                                   {"Largest drawdown", "11"},
                                                                   {"Program ended on line", "–"}};
    for (const auto& [label, value] : rows) {
        EXPECT_EQ(summaryRow(result.out, label), std::vector<std::string>{value}) << label;
    }
    // Without a series, no rows about it.
    EXPECT_EQ(run({}, "1\n").out.find("Sessions played"), std::string::npos);
}

TEST(Sessions, OfAnEvenNumberHaveTheMeanOfTheMiddleTwoAsMedian)
{
    // Sessions of six coups: the first loses the five numbers bet on its sixth coup, the second has no bet.
    const auto result = run({"--session-coups", "6"}, "1 2 3 4 5 6\n1 2 3\n");
    EXPECT_EQ(summaryRow(result.out, "  result, median"), std::vector<std::string>{"-2.5"});
    EXPECT_EQ(summaryRow(result.out, "  coups per session, mean"), std::vector<std::string>{"4.5"});
}

} // namespace
} // namespace vantora::replay
