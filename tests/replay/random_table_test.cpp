// SPDX-License-Identifier: GPL-3.0-or-later
// Random tables (--random, --runs, --seed): fair coups that a seed gives alike everywhere.

#include "tests/replay/replay_run.h"
#include "tools/replay/random_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace vantora::replay {
namespace {

using testing::field;
using testing::run;
using testing::summaryRow;

TEST(RandomTables, GiveTheNumbersThatTheEngineAndTheReductionLayDown)
{
    // Pinned: a change of engine, seeding or reduction changes every table a user may have a seed of.
    RandomTable table(42, 1, 0);
    std::array<int, 12> first{};
    for (int& n : first) {
        n = table.draw();
    }
    EXPECT_EQ(first, (std::array<int, 12>{27, 34, 33, 16, 2, 8, 22, 22, 21, 22, 13, 20}));
}

TEST(RandomTables, AreFair)
{
    // 37 × 10,000 draws: each number's count against the 10,000 expected, by the chi-square statistic, whose 99.9 %
    // point with 36 degrees of freedom is 67.99; and the tables of two seeds differ.
    constexpr int PerNumber = 10'000;
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{7}, ~std::uint64_t{0}}) {
        SCOPED_TRACE(seed);
        RandomTable table(seed, 1, 0);
        std::array<int, 37> counts{};
        for (int i = 0; i < 37 * PerNumber; ++i) {
            const int n = table.draw();
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 36);
            ++counts[static_cast<std::size_t>(n)];
        }
        double chiSquare = 0;
        for (const int count : counts) {
            chiSquare += static_cast<double>(count - PerNumber) * (count - PerNumber) / PerNumber;
        }
        EXPECT_LT(chiSquare, 67.99);
    }
}

TEST(RandomTables, PlayAsTheFileOfTheirCoupsWouldWhateverTheThreads)
{
    const std::vector<std::string> options = {
        "--games", "seven,sleeper,favourite", "--random", "3000", "--runs", "3", "--seed", "2027"};
    // The coups of the second table, written out as a permanence.
    std::vector<std::string> jsonl = options;
    jsonl.insert(jsonl.end(), {"--format", "jsonl"});
    const auto records = run(jsonl);
    ASSERT_EQ(records.status, 0) << records.err;
    std::string permanence;
    std::size_t second = 0;
    for (const std::string& record : records.lines()) {
        if (field(record, "file") == "\"random-2\"") {
            permanence += field(record, "input").substr(1, field(record, "input").size() - 2) + "\n";
            EXPECT_EQ(field(record, "line"), std::to_string(++second));
        }
    }
    EXPECT_EQ(second, 3000U);
    const auto fromFile = run({"--games", "seven,sleeper,favourite"}, permanence);

    const auto withJobs = [&](const std::string& jobs) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"--jobs", jobs});
        return run(args);
    };
    const auto one = withJobs("1");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, withJobs("3").out);
    const auto won = summaryRow(one.out, "Total won");
    ASSERT_EQ(won.size(), 4U); // three tables and their total
    EXPECT_EQ(won[1], summaryRow(fromFile.out, "Total won")[0]);
    EXPECT_EQ(summaryRow(one.out, "Coups entered"), (std::vector<std::string>{"3000", "3000", "3000", "9000"}));
    EXPECT_NE(one.out.find("Random tables: 3 of 3000 coups each, seed 2027.\n"), std::string::npos);
}

TEST(RandomTables, TellTheSeedTheyWerePlayedFrom)
{
    // Chosen when not given: the summary-csv's options play the same tables again.
    const auto chosen = run({"--random", "500", "--format", "summary-csv"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    const std::string row = chosen.lines().at(1);
    const std::size_t from = row.find("--random 500 --runs 1 --seed ");
    ASSERT_NE(from, std::string::npos) << row;
    const std::string seed = row.substr(from + 29, row.find(',', from) - from - 29);
    EXPECT_EQ(run({"--random", "500", "--seed", seed, "--format", "summary-csv"}).out, chosen.out);
    // With records, on standard error.
    const auto records = run({"--random", "5", "--format", "jsonl"});
    EXPECT_EQ(records.err.rfind("vantora-replay: random tables from seed ", 0), 0U) << records.err;
    EXPECT_EQ(records.lines().size(), 5U);
}

TEST(RandomTables, AreUsageErrorsWithFilesOrWithoutRandom)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--random", "10", "table.txt"}, "--random plays random tables instead of files: give no FILE"},
        {{"--runs", "2"}, "--runs goes with --random"},
        {{"--seed", "2"}, "--seed goes with --random"},
        {{"--random", "0"}, "invalid value '0' for --random"},
        {{"--random", "5", "--seed", "-1"}, "invalid value '-1' for --seed"},
        {{"--random", "5", "--seed", "18446744073709551616"}, "invalid value '18446744073709551616' for --seed"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const auto result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
} // namespace vantora::replay
