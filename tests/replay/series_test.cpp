// SPDX-License-Identifier: GPL-3.0-or-later
// Settings side by side (--variant, spread over --jobs threads) and series of sessions (--sessions,
// --session-coups).

#include "tests/replay/replay_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

namespace vantora::replay {
namespace {

using testing::csvSummary;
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

TEST(Variants, HaveTheirSessionRowsInTheOrderOfTheLinesThatEndedThem)
{
    // The loss limit of 10 opens "Verlustbegrenzung" for A at the seventh coup, and the answer closes it; B opens
    // nothing there, so its answer is left over and stops it, before A's session ends with the file.
    const auto lines = run({"--format", "sessions", "--variant", "A=--hub 10,100", "--variant", "B="},
                           "1\n2\n3\n4\n5\n6\n:answer verlustbegrenzung close\n7\n8\n9\n")
                           .lines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_TRUE(lines[1].starts_with("B,-,1,1,7,")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",stopped\r")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("A,-,1,1,9,")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(",end-of-file\r")) << lines[2];
}

TEST(Variants, AreComparedWithTheFirstOverTheSameCoups)
{
    // Longer than a block of items; the second variant bets more numbers on the same coups.
    std::mt19937 wheel(34);
    std::string permanence;
    for (int i = 0; i < 6000; ++i) {
        permanence += std::to_string(wheel() % 37) + "\n";
    }
    const std::vector<std::string> variants{"--variant", "Seven=--games seven", "--variant",
                                            "All=--games seven,sleeper,favourite"};
    // What each coup booked, worked out from the records: the stake the coup settled is the growth of the stakes
    // minus wins, plus its win.
    std::map<std::string, std::vector<std::pair<double, double>>> booked; // per variant, result and stake per coup
    std::map<std::string, double> lastStakeMinusWins;
    for (const std::string& record : records(permanence, variants)) {
        const std::string variant = field(record, "variant");
        const double win = std::stod(field(record, "win"));
        const double stakeMinusWins = std::stod(field(record, "stake_minus_wins"));
        const double stake = stakeMinusWins - lastStakeMinusWins[variant] + win;
        lastStakeMinusWins[variant] = stakeMinusWins;
        booked[variant].emplace_back(win - stake, stake);
    }
    const auto& a = booked["\"All\""];
    const auto& b = booked["\"Seven\""];
    ASSERT_EQ(a.size(), 6000U);
    ASSERT_EQ(b.size(), 6000U);
    const auto perUnit = [](const std::vector<std::pair<double, double>>& coups) {
        double result = 0;
        double stake = 0;
        for (const auto& [r, s] : coups) {
            result += r;
            stake += s;
        }
        return std::pair{result / stake, stake};
    };
    const auto [ra, sa] = perUnit(a);
    const auto [rb, sb] = perUnit(b);
    double squares = 0;
    double m = 0;
    for (std::size_t t = 0; t < a.size(); ++t) {
        if (a[t] == std::pair{0.0, 0.0} && b[t] == std::pair{0.0, 0.0}) {
            continue;
        }
        const double u = (a[t].first - ra * a[t].second) / sa - (b[t].first - rb * b[t].second) / sb;
        squares += u * u;
        ++m;
    }
    const double difference = 100 * (ra - rb);
    const double error = 100 * std::sqrt(m / (m - 1) * squares);

    std::vector<std::string> args{"--format", "summary-csv"};
    args.insert(args.end(), variants.begin(), variants.end());
    const auto rows = csvSummary(run(args, permanence).out);
    ASSERT_EQ(rows.size(), 4U);
    std::map<std::string, double> referenceErrors; // per file
    for (const auto& row : rows) {
        if (row.at("variant") == "Seven") {
            referenceErrors[row.at("file")] = std::stod(row.at("result_per_unit_se_pct"));
        }
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at("variant") + " " + row.at("file"));
        if (row.at("variant") == "Seven") {
            // The reference has nothing to be compared with.
            EXPECT_EQ(row.at("reference_difference_pct"), "");
            EXPECT_EQ(row.at("reference_difference_z"), "");
            continue;
        }
        const double se = std::stod(row.at("reference_difference_se_pct"));
        EXPECT_NEAR(std::stod(row.at("reference_difference_pct")), difference, 1e-9);
        EXPECT_NEAR(se, error, 1e-9);
        EXPECT_NEAR(std::stod(row.at("reference_difference_low_pct")), difference - 1.959963984540054 * error, 1e-9);
        EXPECT_NEAR(std::stod(row.at("reference_difference_high_pct")), difference + 1.959963984540054 * error, 1e-9);
        EXPECT_NEAR(std::stod(row.at("reference_difference_z")), difference / error, 1e-9);
        // Pairing takes the table's luck out: far less than the error of a difference of two unrelated tables.
        EXPECT_LT(se, 0.75 * std::hypot(std::stod(row.at("result_per_unit_se_pct")), referenceErrors[row.at("file")]));
    }
    // Coups taken back, across the end of a block of items, are paired as if they had not been there.
    const std::size_t cut = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 4094; ++line) {
            at = permanence.find('\n', at) + 1;
        }
        return at;
    }();
    EXPECT_EQ(run(args, permanence.substr(0, cut) + "4\n5\n6\n:undo\n:undo\n:undo\n" + permanence.substr(cut)).out,
              run(args, permanence).out);
    // The summary for people has them under the variant's column, and names the reference.
    args[1] = "summary";
    const std::string summary = run(args, permanence).out;
    EXPECT_EQ(summaryRow(summary, "Less the reference's, over the same coups").front(), "–");
    EXPECT_NE(summary.find("Seven"), std::string::npos);
    EXPECT_NE(summary.find("The differences are against Seven, over the same coups."), std::string::npos) << summary;
}

TEST(Variants, AreComparedWithTheOneThatReferenceNames)
{
    std::mt19937 wheel(35);
    std::string permanence;
    for (int i = 0; i < 3000; ++i) {
        permanence += std::to_string(wheel() % 37) + "\n";
    }
    const std::vector<std::string> variants{"--variant", "Seven=--games seven",
                                            "--variant", "All=--games seven,sleeper,favourite",
                                            "--variant", "Sleeper=--games sleeper"};
    // Per reference, per variant and file: the difference and its error.
    std::map<std::string, std::map<std::pair<std::string, std::string>, std::pair<double, double>>> compared;
    for (const std::string reference : {"Seven", "All", "Sleeper"}) {
        SCOPED_TRACE(reference);
        std::vector<std::string> args{"--format", "summary-csv", "--reference", reference};
        args.insert(args.end(), variants.begin(), variants.end());
        const auto rows = csvSummary(run(args, permanence).out);
        ASSERT_EQ(rows.size(), 6U);
        std::map<std::string, double> own; // the reference's result per unit staked, per file
        for (const auto& row : rows) {
            if (row.at("variant") == reference) {
                own[row.at("file")] = std::stod(row.at("result_per_unit_pct"));
                EXPECT_EQ(row.at("reference_difference_pct"), "");
                EXPECT_EQ(row.at("reference_difference_se_pct"), "");
            }
        }
        for (const auto& row : rows) {
            if (row.at("variant") == reference) {
                continue;
            }
            const double difference = std::stod(row.at("reference_difference_pct"));
            EXPECT_NEAR(difference, std::stod(row.at("result_per_unit_pct")) - own.at(row.at("file")), 1e-9);
            compared[reference][{row.at("variant"), row.at("file")}] = {
                difference, std::stod(row.at("reference_difference_se_pct"))};
        }
        args[1] = "summary";
        EXPECT_NE(run(args, permanence).out.find("The differences are against " + reference + ", over the same coups."),
                  std::string::npos);
    }
    // A against B is B against A turned round, with the same error.
    for (const auto& [reference, rows] : compared) {
        for (const auto& [key, figures] : rows) {
            const auto& [variant, file] = key;
            SCOPED_TRACE(variant + " against " + reference + " " + file);
            const auto& back = compared.at(variant).at({reference, file});
            EXPECT_NEAR(figures.first, -back.first, 1e-9);
            EXPECT_NEAR(figures.second, back.second, 1e-9);
        }
    }
    // Named first, it is the first variant as without the option.
    std::vector<std::string> first{"--format", "summary-csv"};
    first.insert(first.end(), variants.begin(), variants.end());
    std::vector<std::string> named = first;
    named.insert(named.end(), {"--reference", "Seven"});
    EXPECT_EQ(run(named, permanence).out, run(first, permanence).out);
}

TEST(Variants, AReferenceThatNamesNoVariantIsAUsageError)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"--reference", "A"}, "--reference goes with --variant"},
        {{"--variant", "A=", "--reference", "a"}, "invalid value 'a' for --reference; expected the name of a variant"},
        {{"--variant", "A=", "--reference="}, "invalid value '' for --reference; expected the name of a variant"},
        {{"--reference", "A=", "--variant", "A="},
         "invalid value 'A=' for --reference; expected the name of a variant"},
    };
    for (const Case& c : cases) {
        const auto result = run(c.args, "5\n");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "vantora-replay: " + c.error + "\nTry 'vantora-replay --help' for more.\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST(Variants, HaveADifferenceWhoseErrorIsTheSpreadOverRandomTables)
{
    // On a fair wheel every bet loses 1/37 of its stake on average, whatever the system, so the difference between
    // two systems is 0 but for chance: over many tables its distance from 0 in standard errors spreads as a
    // standard normal one.
    const auto rows =
        csvSummary(run({"--format", "summary-csv", "--random", "10000", "--runs", "300", "--seed", "34", "--variant",
                        "Seven=--games seven", "--variant", "All=--games seven,sleeper,favourite"})
                       .out);
    std::vector<double> z;
    double spread = 0;
    double errors = 0;
    for (const auto& row : rows) {
        if (row.at("variant") != "All" || row.at("file").empty()) {
            continue;
        }
        z.push_back(std::stod(row.at("reference_difference_z")));
        const double d = std::stod(row.at("reference_difference_pct"));
        const double se = std::stod(row.at("reference_difference_se_pct"));
        spread += d * d;
        errors += se * se;
    }
    ASSERT_EQ(z.size(), 300U);
    double mean = 0;
    for (const double x : z) {
        mean += x / static_cast<double>(z.size());
    }
    double deviation = 0;
    std::size_t outside = 0;
    for (const double x : z) {
        deviation += (x - mean) * (x - mean) / static_cast<double>(z.size() - 1);
        outside += std::abs(x) > 1.959963984540054 ? 1 : 0;
    }
    // Bounds of about four standard errors of each figure over 300 tables.
    EXPECT_NEAR(mean, 0, 0.25);
    EXPECT_NEAR(std::sqrt(deviation), 1, 0.16);
    EXPECT_NEAR(static_cast<double>(outside) / 300, 0.05, 0.04);
    // The spread of the differences over the tables against the errors claimed.
    EXPECT_NEAR(std::sqrt(spread / errors), 1, 0.16);
}

TEST(ExampleTables, AreTwoStretchesOfOneGeneratorABillionCoupsApart)
{
    // examples/make-permanence.sh: x ← 48271 x mod (2³¹ − 1), a coup x mod 37; tisch-2 starts from the state a
    // billion coups on from tisch-1's seed of 1.
    constexpr std::uint64_t Modulus = 2147483647;
    std::uint64_t seed = 1;
    for (std::uint64_t base = 48271, power = 1'000'000'000; power > 0; power /= 2, base = base * base % Modulus) {
        seed = power % 2 == 1 ? seed * base % Modulus : seed;
    }
    EXPECT_EQ(seed, 950006538U);
    std::vector<std::vector<int>> tables;
    for (const auto& [name, start] : {std::pair{"tisch-1.txt", std::uint64_t{1}}, std::pair{"tisch-2.txt", seed}}) {
        std::string expected;
        std::uint64_t x = start;
        tables.emplace_back();
        for (int i = 0; i < 3000; ++i) {
            x = x * 48271 % Modulus;
            expected += std::to_string(x % 37) + "\r\n";
            tables.back().push_back(static_cast<int>(x % 37));
        }
        EXPECT_EQ(readFile(std::string(VANTORA_SOURCE_DIR) + "/examples/" + name), expected) << name;
    }
    // Independent: no coup of one tells the coup of the other (the 37 × 37 table of pairs passes the chi-square test
    // of independence at 0.1 %, and each coup of tisch-1 meets many coups of tisch-2).
    std::vector<std::vector<double>> pairs(37, std::vector<double>(37, 0));
    std::vector<double> first(37, 0);
    std::vector<double> second(37, 0);
    for (std::size_t i = 0; i < 3000; ++i) {
        pairs[tables[0][i]][tables[1][i]] += 1;
        first[tables[0][i]] += 1;
        second[tables[1][i]] += 1;
    }
    double chi = 0;
    for (std::size_t a = 0; a < 37; ++a) {
        std::size_t met = 0;
        for (std::size_t b = 0; b < 37; ++b) {
            const double expected = first[a] * second[b] / 3000;
            chi += (pairs[a][b] - expected) * (pairs[a][b] - expected) / expected;
            met += pairs[a][b] > 0 ? 1 : 0;
        }
        EXPECT_GE(met, 20U) << a;
    }
    // 36 × 36 degrees of freedom: the 0.1 % point lies near 1296 + 3.09 × sqrt(2 × 1296).
    EXPECT_LT(chi, 1453);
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

TEST(Sessions, KeepTheResultsOfTheEndedOnesThroughAnUndo)
{
    // The first session loses 5 on its sixth coup; the second takes back its fifth coup and has no bet.
    const auto result = run({"--session-coups", "6"}, "1 2 3 4 5 6\n1 2 3 4 5\n:undo\n7\n");
    EXPECT_EQ(result.status, 0) << result.err;
    for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
             {"Sessions played", "2"}, {"  result, best", "0"}, {"  result, worst", "-5"}, {"Coups entered", "11"}}) {
        EXPECT_EQ(summaryRow(result.out, label), std::vector<std::string>{value}) << label;
    }
}

} // namespace
} // namespace vantora::replay

namespace vantora::replay {
namespace {

// A win goal of 1010 and a loss limit of 995, both ending the session: the first session wins 31 on its sixth coup,
// the second loses 11 on its seventh, the third has two coups and no bet when the file ends.
const std::vector<std::string> ThreeSessions = {"--sessions", "--hub",           "5,10", "--on-win-goal",
                                                "end",        "--on-loss-limit", "end"};
const std::string ThreeSessionsScript = "1 2 3 4 5 1\n1 2 3 4 5 6 7\n9 9\n";

std::vector<std::string> with(std::vector<std::string> options, std::initializer_list<std::string> more)
{
    options.insert(options.end(), more);
    return options;
}

TEST(SessionReport, HasARowPerSessionWithHowItEnded)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        std::string script;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"Limits and the end of the file", with(ThreeSessions, {"--format", "sessions"}), ThreeSessionsScript,
         "file,session,first_coup,last_coup,coups,bets,stake,won,result,shown_result,largest_drawdown,end\r\n"
         "-,1,1,6,6,1,5,36,31,31,0,win-goal\r\n"
         "-,2,7,13,7,2,11,0,-11,-11,11,loss-limit\r\n"
         "-,3,14,15,2,0,0,0,0,0,0,end-of-file\r\n"},
        {"Coups per session and a bad command",
         {"--format", "sessions-jsonl", "--session-coups", "2", "--variant", "A="},
         "1 2 3\n:bogus\n",
         "{\"variant\":\"A\",\"file\":\"-\",\"session\":1,\"first_coup\":1,\"last_coup\":2,\"coups\":2,\"bets\":0,"
         "\"stake\":0,\"won\":0,\"result\":0,\"shown_result\":0,\"largest_drawdown\":0,\"end\":\"session-coups\"}\n"
         "{\"variant\":\"A\",\"file\":\"-\",\"session\":2,\"first_coup\":3,\"last_coup\":3,\"coups\":1,\"bets\":0,"
         "\"stake\":0,\"won\":0,\"result\":0,\"shown_result\":0,\"largest_drawdown\":0,\"end\":\"stopped\"}\n"},
        {"A session without a coup",
         {"--format", "sessions-jsonl"},
         ":reset\n",
         "{\"file\":\"-\",\"session\":1,\"first_coup\":null,\"last_coup\":null,\"coups\":0,\"bets\":0,\"stake\":0,"
         "\"won\":0,\"result\":0,\"shown_result\":0,\"largest_drawdown\":0,\"end\":\"end-of-file\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = run(c.options, c.script);
        EXPECT_EQ(result.out, c.out);
    }
}

TEST(SessionReport, AddsUpToTheSummaryAndNumbersTheRecordsOfItsSessions)
{
    // Virtual bets below a threshold of 990, so that the shown bets' result differs from the balance's.
    const std::string table = std::string(VANTORA_SOURCE_DIR) + "/examples/tisch-1.txt";
    const std::vector<std::string> options = {
        "--sessions",   "--hub", "100,50",   "--on-win-goal", "end",     "--on-loss-limit",         "end",
        "--play-start", "990",   "--on-win", "close",         "--games", "seven,sleeper,favourite", table};
    const auto rows = run(with(options, {"--format", "sessions"}));
    ASSERT_EQ(rows.status, 0) << rows.err;
    const auto summary = run(options);
    std::int64_t sessions = 0;
    std::int64_t shownResult = 0;
    std::int64_t lastCoup = 0;
    std::int64_t withVirtualBets = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> firstAndLast;
    for (const std::string& line : rows.lines()) {
        if (line.starts_with("file,")) {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream stream(line.substr(0, line.size() - 1)); // without its "\r"
        for (std::string field; std::getline(stream, field, ',');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 12U) << line;
        EXPECT_EQ(std::stoll(fields[1]), ++sessions);
        EXPECT_EQ(std::stoll(fields[2]), lastCoup + 1) << "the sessions follow each other";
        lastCoup = std::stoll(fields[3]);
        firstAndLast.emplace_back(std::stoll(fields[2]), lastCoup);
        shownResult += std::stoll(fields[9]);
        withVirtualBets += fields[8] != fields[9] ? 1 : 0;
    }
    EXPECT_EQ(summaryRow(summary.out, "Sessions played"), std::vector<std::string>{std::to_string(sessions)});
    EXPECT_EQ(summaryRow(summary.out, "Coups entered"), std::vector<std::string>{std::to_string(lastCoup)});
    EXPECT_EQ(summaryRow(summary.out, "  Result"), std::vector<std::string>{std::to_string(shownResult)});
    EXPECT_GT(withVirtualBets, 0) << "no session played a virtual bet";

    // Each record of the series says its session.
    std::int64_t coup = 0;
    for (const std::string& record : run(with(options, {"--format", "jsonl"})).lines()) {
        ++coup;
        const auto session = static_cast<std::size_t>(std::stoll(field(record, "session")));
        ASSERT_GE(session, 1U);
        ASSERT_LE(session, firstAndLast.size());
        EXPECT_GE(coup, firstAndLast[session - 1].first);
        EXPECT_LE(coup, firstAndLast[session - 1].second);
    }
    EXPECT_EQ(coup, lastCoup);
    // Without a series, no session in the records.
    EXPECT_EQ(run({"--format", "jsonl"}, "1\n").out.find("\"session\""), std::string::npos);
}

TEST(Sessions, HaveTheirSpreadPointsAndSharesInTheSummary)
{
    // The results 31, −11 and 0: the points lie between them as far as (n − 1) p, 2 p here, says.
    const auto result = run(ThreeSessions, ThreeSessionsScript);
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"  result, mean", {"6.7"}},
        {"  result, standard deviation", {"21.8"}},
        {"  result, 5 % point", {"-9.9"}},
        {"  result, 25 % point", {"-5.5"}},
        {"  result, 75 % point", {"15.5"}},
        {"  result, 95 % point", {"27.9"}},
        // One session in three, by Wilson's score interval.
        {"    share", {"33.33", "%"}},
        {"    95 % interval", {"6.15", "…", "79.23", "%"}},
        {"  shown bets' result, mean", {"6.7"}},
        {"    median", {"0"}},
        {"    95 % point", {"27.9"}},
    };
    for (const auto& [label, value] : rows) {
        EXPECT_EQ(summaryRow(result.out, label), value) << label;
    }
    // summary-csv has the interval's ends apart.
    const auto csv = run(with(ThreeSessions, {"--format", "summary-csv"}), ThreeSessionsScript).lines();
    ASSERT_EQ(csv.size(), 3U);
    EXPECT_NE(csv[0].find(",sessions_reaching_win_goal_pct,sessions_reaching_win_goal_low_pct,"
                          "sessions_reaching_win_goal_high_pct,"),
              std::string::npos);
}

} // namespace
} // namespace vantora::replay
