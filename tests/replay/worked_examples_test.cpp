// SPDX-License-Identifier: GPL-3.0-or-later
// The worked examples of the program's rules, played as scripts, with the records they must give.

#include "tests/replay/replay_run.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace vantora::replay {
namespace {

using testing::Fields;
using testing::records;

// The records of a script, by input: the checks name the record by its position in the output.
struct Expected
{
    std::size_t record;
    Fields fields;
};

void expectRecords(const std::vector<std::string>& out, const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        SCOPED_TRACE("record " + std::to_string(e.record));
        ASSERT_LT(e.record, out.size());
        testing::expectFields(out[e.record], e.fields);
    }
}

std::string repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

TEST(WorkedExamples, StakeAndWinSettlement)
{
    // The first coup of a session has no bet to settle: here twelve coups with no game on lay the ground, so that
    // after 17 the seven-number game bets the seven numbers 3, 8, 12, 17, 21, 29, 35, and after 4 the favourite
    // game adds the twin 8 to the six numbers of the seven-number game.
    const auto out = records(":games none\n"
                             "17,35,21,12,8,5,29,3,8,12,21,35\n"
                             ":games seven\n"
                             "17\n"
                             "29\n"
                             ":games seven,favourite\n"
                             "4\n"
                             "0\n");
    ASSERT_EQ(out.size(), 19U);
    expectRecords(out, {
                           {14,
                            {{"input", "\"17\""},
                             {"win", "0"},
                             {"stake_minus_wins", "0"},
                             {"balance", "1000"},
                             {"stake", "7"},
                             {"bet", "[3,8,12,17,21,29,35]"}}},
                           {15,
                            {{"input", "\"29\""},
                             {"win", "36"},
                             {"stake_minus_wins", "-29"},
                             {"balance", "1029"},
                             {"stake", "5"},
                             {"bet", "[12,17,21,29,35]"},
                             {"displays", R"({"coup":"14","start":"1000","stake":"5","win":"36","balance":"1029"})"}}},
                           {17,
                            {{"input", "\"4\""},
                             {"win", "0"},
                             {"stake_minus_wins", "-24"},
                             {"balance", "1024"},
                             {"stake", "7"},
                             {"bet", "[4,8,12,17,21,29,35]"}}},
                           {18, {{"input", "\"0\""}, {"win", "0"}, {"stake_minus_wins", "-17"}, {"balance", "1017"}}},
                       });
}

TEST(WorkedExamples, LimitsHubAndFallback)
{
    // The Hub confirmed with 100 and 50 at the start balance of 1000. The balance is steered with the seven-number
    // game, and twice with one bet of the sleeper game: 66 coups of 20 and 21 with no game on leave 30 or so
    // numbers unseen.
    const auto out = records(":games none\n" + repeated("20,21,", 33) +
                             "\n"
                             ":reset\n"
                             ":hub 100 50\n"
                             ":games seven\n"
                             "1 2 3 4 5 1 2\n"    // two wins: 1031, 1062
                             "6 7 8 9 10 11 12\n" // losing 5, 6, 7, 5, 6, 7, 5: 1021
                             ":games seven,sleeper\n"
                             "6\n" // 1015, and a bet of 30 numbers
                             ":games seven\n"
                             "20\n"                     // 985
                             "7 8 9 10 11 12 6 13 14\n" // 931
                             ":games seven,sleeper\n"
                             "15\n" // 924, and a bet of 25 numbers
                             ":games seven\n"
                             "20\n"); // 899
    ASSERT_EQ(out.size(), 101U);
    expectRecords(out,
                  {
                      {68, {{"input", "\":hub 100 50\""}, {"lower", "900"}, {"upper", "1050"}, {"fallback", "2050"}}},
                      {76,
                       {{"balance", "1062"},
                        {"dialogs", R"(["Beenden mit Gewinn","Hub","Fiktiver Verlust"])"},
                        {"lower", "900"},
                        {"upper", "2086"},
                        {"fallback", "3148"}}},
                      {85, {{"balance", "1015"}, {"stake", "30"}}},
                      {87, {{"balance", "985"}, {"dialogs", "[]"}, {"lower", "900"}, {"upper", "3148"}}},
                      {98, {{"balance", "924"}, {"stake", "25"}, {"upper", "3148"}}},
                      {100,
                       {{"balance", "899"},
                        {"dialogs", R"(["Verlustbegrenzung","Hub"])"},
                        {"lower", "80"},
                        {"upper", "2985"},
                        {"fallback", "2985"}}},
                  });
}

TEST(WorkedExamples, SevenNumberGameBetsFiveSixSevenThenStartsAgainAtFive)
{
    const auto out = records("1 2 3 4 5 6 7 8\n");
    ASSERT_EQ(out.size(), 8U);
    const std::vector<std::string> bets = {
        "[]", "[]", "[]", "[]", "[1,2,3,4,5]", "[1,2,3,4,5,6]", "[1,2,3,4,5,6,7]", "[4,5,6,7,8]"};
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE("coup " + std::to_string(i + 1));
        testing::expectFields(out[i], {{"shown", bets[i]}, {"bet", bets[i]}, {"win", "0"}});
    }
    testing::expectFields(out[7], {{"balance", "982"}, {"stake", "5"}});
}

TEST(WorkedExamples, SevenNumberGameBetsNothingAfterTheSameNumberTwice)
{
    const auto out = records("1 2 3 4 5 5\n");
    testing::expectFields(out.back(), {{"stake", "0"}, {"shown", "[]"}});
}

struct FavouriteCase
{
    const char* name;
    std::string coups;
    std::string bet;
};

class FavouriteExample : public ::testing::TestWithParam<FavouriteCase>
{};

TEST_P(FavouriteExample, BetsTheTwinsOnceThereAreFive)
{
    const auto out = records(":games favourite\n" + GetParam().coups + "\n");
    ASSERT_EQ(out.size(), 25U);
    testing::expectFields(out.back(), {{"bet", GetParam().bet}});
}

INSTANTIATE_TEST_SUITE_P(
    LastTwentyFourCoups, FavouriteExample,
    ::testing::Values(
        // 0, 9, 14, 17 and 22 twice, 31 three times, eleven other numbers once.
        FavouriteCase{"FiveTwins", "0 9 14 17 22 31 1 2 3 4 5 6 0 9 14 17 22 31 7 8 10 11 12 31", "[0,9,14,17,22]"},
        // 22 only once, and one more other number: four twins.
        FavouriteCase{"FourTwins", "0 9 14 17 22 31 1 2 3 4 5 6 0 9 14 17 13 31 7 8 10 11 12 31", "[]"}),
    vantora::testing::CaseName{});

} // namespace
} // namespace vantora::replay
