// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/case_name.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantora {
namespace {

using testing::allNumbers;
using testing::numbers;
using testing::Played;

using Texts = std::vector<std::string>;

// `count` coups running through `distinct` different numbers from `first` on: first, first + 1, ...
Texts cycleOver(int distinct, int count, int first = 0)
{
    Texts texts;
    for (int k = 0; k < count; ++k) {
        texts.push_back(std::to_string(first + k % distinct));
    }
    return texts;
}

Texts repeated(const std::string& text, int count)
{
    return Texts(static_cast<std::size_t>(count), text);
}

Texts operator+(Texts a, const Texts& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

NumberSet range(int from, int to)
{
    NumberSet set;
    for (int n = from; n <= to; ++n) {
        set.set(static_cast<std::size_t>(n));
    }
    return set;
}

// Types each text as a coup; "R" presses "Reset" instead.
void drive(Played& p, const Texts& texts)
{
    for (const std::string& text : texts) {
        if (text == "R") {
            p.session.reset();
        } else {
            p.enter(text);
        }
    }
}

// The seven-number game alone (the state at start), coup by coup.
struct SevenStep
{
    Coup coup;
    NumberSet bet;
};

struct SevenSessionCase
{
    const char* name;
    std::vector<SevenStep> steps;
    std::size_t dialogs; // opened after the session start: one "Fiktiver Verlust" per win
};

class SevenNumberSession : public ::testing::TestWithParam<SevenSessionCase>
{};

TEST_P(SevenNumberSession, BetsTheNewestCoupsAndRestarts)
{
    const SevenSessionCase& c = GetParam();
    Played p;
    for (const SevenStep& step : c.steps) {
        SCOPED_TRACE(step.coup);
        p.play(step.coup);
        EXPECT_EQ(p.st().BetSet, step.bet);
        EXPECT_EQ(p.st().Display.StakeDisplay, std::to_string(step.bet.count()));
    }
    EXPECT_EQ(p.st().CoupCount, static_cast<Amount>(c.steps.size()));
    EXPECT_TRUE(p.port.errors.empty());
    EXPECT_EQ(p.port.opened.size(), 1 + c.dialogs);
}

const SevenSessionCase sevenSessionCases[] = {
    // Five, six, seven numbers; the eighth coup follows a bet of seven and restarts from the five newest.
    {"EightDifferentCoupsBetFiveSixSevenThenRestartAtFive",
     {{1, {}},
      {2, {}},
      {3, {}},
      {4, {}},
      {5, numbers({1, 2, 3, 4, 5})},
      {6, numbers({1, 2, 3, 4, 5, 6})},
      {8, numbers({1, 2, 3, 4, 5, 6, 8})},
      {9, numbers({4, 5, 6, 8, 9})}},
     0},
    // Without the restart the coup 2 entered second would stand as the sixth newest and stop the signal.
    {"WinRestartsFromTheFiveNewest",
     {{1, {}},
      {2, {}},
      {3, {}},
      {4, {}},
      {5, numbers({1, 2, 3, 4, 5})},
      {6, numbers({1, 2, 3, 4, 5, 6})},
      {2, numbers({2, 3, 4, 5, 6})},
      {7, numbers({2, 3, 4, 5, 6, 7})},
      {8, numbers({2, 3, 4, 5, 6, 7, 8})},
      {9, numbers({2, 6, 7, 8, 9})}},
     1},
};

INSTANTIATE_TEST_SUITE_P(, SevenNumberSession, ::testing::ValuesIn(sevenSessionCases), testing::CaseName{});

// The signals over the newest coups, and what the slots make of coups off the wheel.
struct SignalCase
{
    const char* name;
    Texts coups;
    NumberSet bet;
    std::array<Coup, 7> slots; // EmptySlot reads "--"
};

class SevenSignals : public ::testing::TestWithParam<SignalCase>
{};

TEST_P(SevenSignals, DecideHowManyOfTheNewestAreBet)
{
    const SignalCase& c = GetParam();
    Played p;
    drive(p, c.coups);
    EXPECT_EQ(p.st().BetSet, c.bet);
    EXPECT_EQ(p.st().SevenSlots, c.slots);
    EXPECT_EQ(p.st().CoupStake, static_cast<Amount>(c.bet.count()));
}

constexpr Coup E = EmptySlot;

const SignalCase signalCases[] = {
    {"FourCoupsAreTooFew", {"1", "2", "3", "4"}, {}, {E, E, E, E, E, E, E}},
    {"NewestRepeatsThePrevious", {"1", "2", "3", "4", "4"}, {}, {E, E, E, E, E, E, E}},
    {"SixthNewestEqualsTheFifth", {"1", "1", "2", "3", "4", "5"}, {}, {E, E, E, E, E, E, E}},
    {"SeventhNewestEqualsTheSixth", {"1", "1", "2", "3", "4", "5", "6"}, range(2, 6), {6, 5, 4, 3, 2, E, E}},
    {"EighthNewestEqualsOneOfSeven", {"3", "1", "2", "3", "4", "5", "6", "7"}, range(2, 7), {7, 6, 5, 4, 3, 2, E}},
    {"FortyFiveIsPresentButTakesNoCell", {"1", "2", "45", "4", "5"}, numbers({1, 2, 4, 5}), {5, 4, E, 2, 1, E, E}},
    {"NegativeIsWrittenButMatchesNoCell", {"1", "2", "-3", "4", "5"}, numbers({1, 2, 4, 5}), {5, 4, -3, 2, 1, E, E}},
    {"ThirtySevenIsNoCoup", {"1", "2", "37", "4", "5"}, {}, {E, E, E, E, E, E, E}},
    {"FortyFiveTwiceIsARepeat", {"45", "1", "2", "3", "45"}, {}, {E, E, E, E, E, E, E}},
    {"NegativeTwiceIsARepeat", {"-3", "1", "2", "3", "-3"}, {}, {E, E, E, E, E, E, E}},
    {"HundredTwiceIsARepeat", {"100", "1", "2", "3", "100"}, {}, {E, E, E, E, E, E, E}},
    {"HundredDiffersFromThirtySix", {"100", "1", "2", "3", "36"}, numbers({1, 2, 3, 36}), {36, 3, 2, 1, E, E, E}},
    {"AfterResetFiveNewCoupsAreNeeded", {"1", "2", "3", "4", "5", "R", "6", "7", "8", "9"}, {}, {E, E, E, E, E, E, E}},
};

INSTANTIATE_TEST_SUITE_P(, SevenSignals, ::testing::ValuesIn(signalCases), testing::CaseName{});

// The sleeper game alone: every number missing from the last 80 coups, from the 76th coup on, when at most 30
// distinct numbers came.
struct SleeperCase
{
    const char* name;
    Texts coups; // "x" fails to convert, "R" is "Reset"
    NumberSet bet;
    std::int32_t seen;
};

class SleeperGame : public ::testing::TestWithParam<SleeperCase>
{};

TEST_P(SleeperGame, BetsTheSleepers)
{
    const SleeperCase& c = GetParam();
    Played p;
    p.st().Games = {false, true, false};
    drive(p, c.coups);

    EXPECT_EQ(p.st().BetSet, c.bet);
    EXPECT_EQ(p.st().SleeperSeenCount, c.seen);
    if (p.st().CoupCount > 75) {
        for (std::size_t n = 0; n < NumberCount; ++n) {
            const SleeperMark mark = c.seen > 30     ? SleeperMark::NoSignal
                                     : c.bet.test(n) ? SleeperMark::Sleeper
                                                     : SleeperMark::Seen;
            EXPECT_EQ(p.st().SleeperMarks[n], mark) << n;
        }
    }
}

const SleeperCase sleeperCases[] = {
    {"SeventyFiveCoupsBetNothing", cycleOver(30, 75), {}, 30},
    {"SeventySixthCoupBets", cycleOver(30, 76), range(30, 36), 30},
    {"ThirtyOneDistinctBetNothing", cycleOver(31, 76), {}, 31},
    {"AllNumbersSeen", cycleOver(37, 80), {}, 37},
    {"OneNumberEightyTimes", repeated("17", 80), allNumbers().reset(17), 1},
    {"TwentyNineDistinct", cycleOver(29, 77), range(29, 36), 29},
    {"ASleeperThatComesIsSeenAtOnce", cycleOver(29, 76) + Texts{"29"}, range(30, 36), 30},
    {"PositionEightyStillCounts", Texts{"36"} + cycleOver(30, 79), {}, 31},
    {"BeyondPositionEightyDropsOff", Texts{"36"} + cycleOver(30, 80), range(30, 36), 30},
    {"ZeroIsBetOnceTheStartFillIsGone", cycleOver(30, 76, 1), numbers({0, 31, 32, 33, 34, 35, 36}), 30},
    {"AFailedEntryCountsTowardsTheStart", Texts{"x"} + cycleOver(30, 75), range(30, 36), 30},
    // Fifty failed entries leave the window so short that the 0s of the start fill are still in it: 0 counts as seen.
    {"FailedEntriesKeepTheStartFillInTheWindow", repeated("x", 50) + cycleOver(26, 26, 1), range(27, 36), 27},
    {"ResetKeepsTheWindowAndTheCount", cycleOver(30, 76) + Texts{"R", "3"}, range(30, 36), 30},
    {"ThirtySevenSeenAsNoNumber", repeated("37", 46) + cycleOver(30, 30), range(30, 36), 30},
    {"FortyFiveSeenAsNoNumber", repeated("45", 46) + cycleOver(30, 30), range(30, 36), 30},
    {"NegativeSeenAsNoNumber", repeated("-3", 46) + cycleOver(30, 30), range(30, 36), 30},
};

INSTANTIATE_TEST_SUITE_P(, SleeperGame, ::testing::ValuesIn(sleeperCases), testing::CaseName{});

TEST(SleeperStartFill, CountsZeroAsSeenForTwentyNineCycles)
{
    Played p;
    p.st().Games = {false, true, false};
    drive(p, repeated("5", 29));
    EXPECT_EQ(p.st().SleeperHistory[80], 0);
    EXPECT_EQ(p.st().SleeperCounters[0], 1);
    EXPECT_EQ(p.st().SleeperSeenCount, 2);

    p.play(5);

    EXPECT_EQ(p.st().SleeperCounters[0], 0);
    EXPECT_EQ(p.st().SleeperSeenCount, 1);
    EXPECT_TRUE(p.st().BetSet.none());
}

// The favourite game alone: the numbers that came exactly twice in the last 24 coups, once there are five of them.
// Here 0, 9, 14, 17 and 22 come twice, 31 three times and eleven numbers once; the coup just entered is the second 22.
const Texts twins{"1", "0", "0", "9", "9", "14", "14", "17", "17", "31", "31", "31",
                  "2", "3", "4", "5", "6", "7",  "8",  "10", "11", "12", "22", "22"};

struct FavouriteCase
{
    const char* name;
    Texts coups;
    NumberSet bet;
};

class FavouriteGame : public ::testing::TestWithParam<FavouriteCase>
{};

TEST_P(FavouriteGame, BetsFiveOrMoreTwins)
{
    const FavouriteCase& c = GetParam();
    Played p;
    p.st().Games = {false, false, true};
    drive(p, c.coups);
    EXPECT_EQ(p.st().BetSet, c.bet);
}

const FavouriteCase favouriteCases[] = {
    {"WorkedExample", twins, numbers({0, 9, 14, 17, 22})},
    {"TwentyTwoOnlyOnceLeavesFourTwins", Texts(twins.begin(), twins.end() - 1) + Texts{"13"}, {}},
    {"ThirdTwentyTwoDropsOut", twins + Texts{"22"}, {}},
    {"SingleBecomesASixthTwin", twins + Texts{"5"}, numbers({0, 5, 9, 14, 17, 22})},
    {"ThirtyOneAFourthTimeIsStillOut", twins + Texts{"31"}, numbers({0, 9, 14, 17, 22})},
    {"OldestSingleLeavingChangesNothing", twins + Texts{"13"}, numbers({0, 9, 14, 17, 22})},
    {"TwinLeavingTheWindowDropsOut", twins + Texts{"13", "13"}, numbers({9, 13, 14, 17, 22})},
    {"ResetKeepsTheHistory", Texts(twins.begin(), twins.end() - 1) + Texts{"R", "22"}, numbers({0, 9, 14, 17, 22})},
};

INSTANTIATE_TEST_SUITE_P(, FavouriteGame, ::testing::ValuesIn(favouriteCases), testing::CaseName{});

struct OddCase
{
    const char* name;
    const char* coup;
};

class FavouriteOffTheWheel : public ::testing::TestWithParam<OddCase>
{};

// Four twins and a coup off the wheel twice: the odd coup is no fifth twin.
TEST_P(FavouriteOffTheWheel, CoupTwiceIsNoTwin)
{
    const std::string odd = GetParam().coup;
    Played p;
    p.st().Games = {false, false, true};
    drive(p, cycleOver(14, 14, 23) + Texts{"0", "0", "9", "9", "14", "14", "17", "17", odd, odd});
    EXPECT_TRUE(p.st().BetSet.none());

    drive(p, Texts{"22", "22"}); // a fifth twin; the odd coups stay in the window

    EXPECT_EQ(p.st().BetSet, numbers({0, 9, 14, 17, 22}));
}

const OddCase oddCases[] = {{"ThirtySeven", "37"}, {"FortyFive", "45"}, {"MinusThree", "-3"}};

INSTANTIATE_TEST_SUITE_P(, FavouriteOffTheWheel, ::testing::ValuesIn(oddCases), testing::CaseName{});

TEST(AllThreeGames, BetTheUnionWithOneUnitPerNumber)
{
    Played p;
    p.gamesOff();
    // 52 coups over 0 to 25, then 24 coups in which 0 to 4 come twice and 10 to 23 once, the last being 4.
    const Texts block = Texts{"0", "1", "2", "3", "4"} + cycleOver(14, 14, 10) + Texts{"0", "1", "2", "3"};
    drive(p, cycleOver(26, 52) + block);
    ASSERT_EQ(p.st().CoupCount, 75);
    p.st().Games = {true, true, true};

    p.play(4);

    const NumberSet seven = numbers({4, 3, 2, 1, 0, 23, 22});
    const NumberSet favourites = numbers({0, 1, 2, 3, 4});
    const NumberSet sleepers = range(26, 36);
    EXPECT_EQ(p.st().SevenSignal8, 1);
    EXPECT_EQ(p.st().SleeperSeenCount, 26);
    EXPECT_EQ(p.st().BetSet, seven | favourites | sleepers);
    EXPECT_EQ(p.st().CoupStake, 18);
    EXPECT_EQ(p.st().Display.StakeDisplay, "18");
}

TEST(GameSwitches, TakeEffectAtTheNextCoup)
{
    Played p;
    p.gamesOff();
    drive(p, cycleOver(30, 80, 7)); // the numbers 7 to 36 have come; 0 to 6 are sleepers

    p.st().Games.SleeperGame = true;
    EXPECT_TRUE(p.st().BetSet.none()); // ticking a box runs nothing

    p.play(20); // no new wait of 75 coups
    EXPECT_EQ(p.st().BetSet, range(0, 6));
    EXPECT_EQ(p.st().Display.StakeDisplay, "7");

    p.st().Games.SleeperGame = false;
    p.st().Games.SevenNumberGame = true;
    p.play(21);

    // The sleepers' seven numbers were settled in this coup, so step 36 restarted the seven-number game, which now
    // bets only the five newest coups.
    EXPECT_EQ(p.st().BetSet, numbers({21, 20, 26, 25, 24}));
}

} // namespace
} // namespace vantora
