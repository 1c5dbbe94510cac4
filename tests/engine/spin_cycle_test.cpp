// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/steps.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace vantora {
namespace {

using testing::allNumbers;
using testing::numbers;
using testing::Played;

// The cycle's steps are known to the user by their numbers, in this order; each name starts with its number, and
// each handler carries the same number.
TEST(SpinCycle, StepsStandInTheOrderOfTheirNumbers)
{
    constexpr std::array<int, 16> Numbers{15, 13, 16, 17, 18, 24, 19, 20, 37, 36, 8, 11, 35, 7, 14, 23};
    ASSERT_EQ(SpinCycle.size(), Numbers.size());
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        const Step& step = SpinCycle[i];
        SCOPED_TRACE(std::string(step.name));
        int number = 0;
        const auto [end, error] = std::from_chars(step.name.data(), step.name.data() + step.name.size(), number);
        EXPECT_EQ(error, std::errc{});
        EXPECT_EQ(number, Numbers[i]);
        ASSERT_NE(end, step.name.data() + step.name.size());
        EXPECT_EQ(*end, ' ');
        EXPECT_EQ(step.handler, "Button" + std::to_string(number) + "Click");
        EXPECT_NE(step.run, nullptr);
        // Only the reading of the coup can refuse the entry; the cycle asks for a refusal after it alone.
        EXPECT_EQ(step.canFail, number == 18);
    }
}

TEST(SpinCycle, OneCoupStandsAtPositionsZeroAndOneOfEveryHistory)
{
    Played p;
    p.play(5);
    const SessionState& st = p.st();
    EXPECT_EQ(st.SevenHistory[0], 5);
    EXPECT_EQ(st.SevenHistory[1], 5);
    EXPECT_EQ(st.SevenHistory[2], EmptySlot);
    EXPECT_EQ(st.FavouriteHistory[1], 5);
    EXPECT_EQ(st.FavouriteHistory[2], EmptySlot);
    EXPECT_EQ(st.DisplayHistory[1], 5);
    EXPECT_EQ(st.DisplayHistory[2], EmptySlot);
    EXPECT_EQ(st.SleeperHistory[0], 5);
    EXPECT_EQ(st.SleeperHistory[1], 5);
    EXPECT_EQ(st.SleeperHistory[51], EmptySlot);
    EXPECT_EQ(st.SleeperHistory[52], 0);
    EXPECT_EQ(st.SleeperHistory[80], 0);
    EXPECT_EQ(st.Display.CoupDisplay, "1");
    EXPECT_EQ(historyCell(st.Display.HistoryColumn[0]).text, "5");
    EXPECT_EQ(historyCell(st.Display.HistoryColumn[1]).text, "--");
    EXPECT_EQ(st.InputBox, "");
}

TEST(SpinCycle, SameCoupTwice)
{
    Played p;
    p.enterAll("7", "7");
    const auto expectSevenTwice = [](const auto& history) {
        EXPECT_EQ(history[0], 7);
        EXPECT_EQ(history[1], 7);
        EXPECT_EQ(history[2], 7);
        EXPECT_EQ(history[3], EmptySlot);
    };
    expectSevenTwice(p.st().SevenHistory);
    expectSevenTwice(p.st().FavouriteHistory);
    EXPECT_EQ(p.st().DisplayHistory[2], 7);
    EXPECT_EQ(p.st().SleeperHistory[2], 7);
    EXPECT_EQ(p.st().CoupCount, 2);
    EXPECT_EQ(p.st().InputBox, "");
}

TEST(SpinCycle, HistoriesKeepTheirDepth)
{
    Played p;
    p.gamesOff();
    const Coup first = 101; // values outside the wheel are stored unchanged and are easy to follow
    for (Coup k = 0; k < 51; ++k) {
        p.play(first + k);
        const Amount coups = k + 1;
        if (coups == 12) {
            EXPECT_EQ(p.st().DisplayHistory[12], first);
        }
        if (coups == 13) {
            EXPECT_NE(p.st().DisplayHistory[12], first);
            EXPECT_EQ(p.st().DisplayHistory[12], first + 1);
        }
        if (coups == 50) {
            EXPECT_EQ(std::count(p.st().SevenHistory.begin(), p.st().SevenHistory.end(), EmptySlot), 0);
            EXPECT_EQ(p.st().SevenHistory[50], first);
        }
    }
    EXPECT_EQ(std::count(p.st().SevenHistory.begin(), p.st().SevenHistory.end(), first), 0);
    EXPECT_EQ(p.st().SevenHistory[50], first + 1);
    EXPECT_EQ(p.st().SleeperHistory[51], first);
    EXPECT_EQ(p.st().SleeperHistory[52], EmptySlot);
}

// The sleeper and favourite histories keep counts of their windows, and which numbers stand there once or more (the
// sleeper history) or exactly twice (the favourite one); whatever the coups and commands, these must agree with what
// the windows hold.
TEST(SpinCycle, WindowCountsAgreeWithTheHistories)
{
    const auto expectCountsAgree = [](const auto& history, std::size_t window) {
        std::array<std::int32_t, NumberCount> counted{};
        for (std::size_t position = 1; position <= window; ++position) {
            const Coup v = history[position];
            if (isNumber(v)) {
                ++counted[static_cast<std::size_t>(v)];
            }
        }
        EXPECT_EQ(history.windowCounts(), counted);
        NumberSet seen;
        NumberSet twice;
        for (std::size_t n = 0; n < NumberCount; ++n) {
            seen.set(n, counted[n] > 0);
            twice.set(n, counted[n] == 2);
        }
        const NumberSet& kept = std::decay_t<decltype(history)>::Kept == WindowSet::Seen ? seen : twice;
        EXPECT_EQ(history.windowSet(), kept);
        EXPECT_EQ(history.windowSetSize(), static_cast<std::int32_t>(kept.count()));
    };
    Played p;
    p.st().Games = {true, true, true};
    expectCountsAgree(p.st().SleeperHistory, 80);
    expectCountsAgree(p.st().FavouriteHistory, 24);
    const std::vector<std::string> texts{"0", "36", "37", "45", "-3", "x", "17", "17", "2147483647", "-2147483648"};
    for (int k = 0; k < 400; ++k) {
        SCOPED_TRACE(k);
        if (k % 97 == 50) {
            p.session.reset();
        } else {
            p.enter(texts[static_cast<std::size_t>(k * 7 + k / 10) % texts.size()]);
        }
        expectCountsAgree(p.st().SleeperHistory, 80);
        expectCountsAgree(p.st().FavouriteHistory, 24);
    }
}

// The seven-number history keeps the run of its newest coups that are present and different as coups enter it, as
// it is cleared after a win or a bet of seven, and as "Reset" fills it; whatever the coups, the run must be the one
// the positions give: the largest K with positions 0 to K − 1 present and the coups at 0, 2, … K pairwise different.
// The numbers it keeps for the game's slots must be those among the newest coups, for every count the game can bet.
TEST(SpinCycle, SevenNumberRunAgreesWithTheHistory)
{
    constexpr std::array<std::size_t, 8> newest{0, 2, 3, 4, 5, 6, 7, 8};
    const auto runOf = [&newest](const SevenNumberHistory& h) {
        std::size_t run = 0;
        for (std::size_t k = 1; k <= 8; ++k) {
            bool holds = true;
            for (std::size_t position = 0; position < k; ++position) {
                holds = holds && h[position] != EmptySlot;
            }
            for (std::size_t i = 0; i < k; ++i) {
                for (std::size_t j = i + 1; j < k; ++j) {
                    const Coup a = h[newest[i]];
                    holds = holds && (a == EmptySlot || a != h[newest[j]]);
                }
            }
            run = holds ? k : run;
        }
        return run;
    };
    Played p;
    p.st().Games = {true, false, false};
    EXPECT_EQ(p.st().SevenHistory.signalRun(), runOf(p.st().SevenHistory));
    // Few numbers, so that repeats, wins and bets of seven come often, and coups that are no number.
    const std::vector<std::string> texts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "37", "45", "-3", "x", "3"};
    std::mt19937 random(35);
    for (int k = 0; k < 2000; ++k) {
        SCOPED_TRACE(k);
        if (k % 211 == 100) {
            p.session.reset();
        } else {
            p.enter(texts[random() % (k % 3 == 0 ? texts.size() : 9)]);
        }
        const SevenNumberHistory& h = p.st().SevenHistory;
        ASSERT_EQ(h.signalRun(), runOf(h));
        std::uint64_t numbers = 0;
        for (std::size_t count = 0; count < std::min<std::size_t>(h.signalRun(), 8); ++count) {
            ASSERT_EQ(h.newestNumbers(count), numbers) << count;
            const Coup coup = h[newest[count]];
            numbers |= isNumber(coup) ? std::uint64_t{1} << coup : 0;
        }
    }
}

// A history moves its start instead of its coups, and copies them back now and then; read as an array it must hold
// what a plain array moved position by position holds, across those copies, and so must a copy taken at any point
// and a block copied out of it.
TEST(SpinCycle, ShiftingHistoryReadsAsAMovedArray)
{
    ShiftingHistory<13> history;
    std::array<Coup, 13> plain{};
    std::optional<ShiftingHistory<13>> copy;
    std::array<Coup, 13> plainAtCopy{};
    for (Coup k = 1; k <= 200; ++k) {
        SCOPED_TRACE(k);
        history[0] = k;
        plain[0] = k;
        if (k % 45 == 0) {
            history.fill(EmptySlot);
            plain.fill(EmptySlot);
        }
        history.shift();
        std::copy_backward(plain.begin(), plain.end() - 1, plain.end());
        ASSERT_TRUE(std::equal(history.begin(), history.end(), plain.begin(), plain.end()));
        // The permanence column's block, positions 1 to 12.
        std::array<Coup, 12> column{};
        history.copyTo(1, column);
        ASSERT_TRUE(std::equal(column.begin(), column.end(), plain.begin() + 1, plain.end()));
        if (k % 29 == 0) {
            copy = history;
            plainAtCopy = plain;
        }
        if (copy) {
            copy->shift();
            std::copy_backward(plainAtCopy.begin(), plainAtCopy.end() - 1, plainAtCopy.end());
            ASSERT_TRUE(std::equal(copy->begin(), copy->end(), plainAtCopy.begin(), plainAtCopy.end()));
            EXPECT_EQ(*copy == history, plainAtCopy == plain);
        }
    }
}

// What step 18 makes of a typed text: stored unchanged when it converts, otherwise the error message.
struct InputCase
{
    const char* name;
    std::string text;
    std::optional<Coup> stored;
    std::string shown; // the permanence column's top cell, or the error text
};

class CoupInput : public ::testing::TestWithParam<InputCase>
{};

TEST_P(CoupInput, IsStoredOrRefused)
{
    const InputCase& c = GetParam();
    Played p;
    p.enter(c.text);
    if (c.stored) {
        EXPECT_TRUE(p.port.errors.empty());
        EXPECT_EQ(p.st().SevenHistory[1], *c.stored);
        EXPECT_EQ(p.st().SleeperHistory[1], *c.stored);
        EXPECT_EQ(p.st().FavouriteHistory[1], *c.stored);
        EXPECT_EQ(p.st().DisplayHistory[1], *c.stored);
        EXPECT_EQ(historyCell(p.st().Display.HistoryColumn[0]).text, c.shown);
        EXPECT_EQ(p.st().InputBox, "");
    } else {
        EXPECT_EQ(p.port.errors, std::vector<std::string>{c.shown});
        EXPECT_EQ(p.st().SevenHistory[0], EmptySlot);
        EXPECT_EQ(p.st().InputBox, c.text);
    }
    EXPECT_EQ(p.st().CoupCount, 1);
}

const InputCase inputCases[] = {
    {"Plain", "12", 12, "12"},
    {"LeadingBlank", " 12", 12, "12"},
    {"DollarHex", "$10", 16, "16"},
    {"Zero", "0", 0, "0"},
    {"ThirtySevenIsNoNumber", "37", 37, "--"},
    {"FortyFiveOffTheWheel", "45", 45, "--"},
    {"NegativeShownAsTyped", "-3", -3, "-3"},
    {"TrailingBlank", "12 ", std::nullopt, "'12 ' ist kein gültiger Integerwert."},
    {"TrailingLetter", "12a", std::nullopt, "'12a' ist kein gültiger Integerwert."},
    {"Empty", "", std::nullopt, "'' ist kein gültiger Integerwert."},
    {"AboveThirtyTwoBits", "2147483648", std::nullopt, "'2147483648' ist kein gültiger Integerwert."},
    // The input holds fifteen bytes in place and a longer text apart: either way it reads and keeps the same text.
    {"FiveBytes", "00012", 12, "12"},
    {"FifteenBytes", "000000000000012", 12, "12"},
    {"SixteenBytes", "0000000000000012", 12, "12"},
    {"LongRefused", "00000000000000012a", std::nullopt, "'00000000000000012a' ist kein gültiger Integerwert."},
};

TEST(TypedInput, ATextTypedOverALongerOneIsItselfAlone)
{
    Played p;
    p.enter("0000000000000000000012a");
    p.enter("7");
    EXPECT_EQ(p.st().SevenHistory[1], 7);
    p.session.typeInput("0000000000000000000012a");
    p.session.typeInput("12a");
    SessionState typedShort = p.st();
    typedShort.InputBox = "12a";
    EXPECT_EQ(p.st().InputBox, "12a");
    EXPECT_EQ(p.st(), typedShort);
}

INSTANTIATE_TEST_SUITE_P(, CoupInput, ::testing::ValuesIn(inputCases), testing::CaseName{});

TEST(FailedEntry, EndsTheCycleAfterTheFocusAndTheNextCoupSettlesTheOldBet)
{
    Played p;
    p.playAll({1, 2, 3, 4, 5, 6, 2}); // the last coup hits the bet of six: a win, and a bet of five is out
    ASSERT_EQ(p.st().CoupWin, 36);
    ASSERT_EQ(p.st().BetSet, numbers({2, 3, 4, 5, 6}));
    const SessionState before = p.st();
    const int focusBefore = p.port.focusCount;

    p.enter("12a");

    const SessionState& st = p.st();
    EXPECT_EQ(p.port.errors, std::vector<std::string>{"'12a' ist kein gültiger Integerwert."});
    // Steps 15, 13, 16 and 17 have run.
    EXPECT_EQ(st.CoupWin, 0);
    EXPECT_TRUE(st.BetSet.none());
    for (const Coup slot : st.SevenSlots) {
        EXPECT_EQ(slot, EmptySlot);
    }
    EXPECT_EQ(st.CoupCount, 8);
    EXPECT_EQ(st.Display.CoupDisplay, "8");
    EXPECT_EQ(p.port.focusCount, focusBefore + 1);
    // The text that failed is selected once the message has closed, so that the next coup replaces it.
    EXPECT_EQ(p.port.selectCount, 1);
    // Nothing else has.
    EXPECT_EQ(st.SevenHistory, before.SevenHistory);
    EXPECT_EQ(st.SleeperHistory, before.SleeperHistory);
    EXPECT_EQ(st.FavouriteHistory, before.FavouriteHistory);
    EXPECT_EQ(st.DisplayHistory, before.DisplayHistory);
    EXPECT_EQ(st.BetTable, before.BetTable);
    EXPECT_EQ(st.CoupStake, 5);
    EXPECT_EQ(st.StakeMinusWins, before.StakeMinusWins);
    EXPECT_EQ(st.Balance, before.Balance);
    EXPECT_EQ(st.Display.WinDisplay, "36");
    EXPECT_EQ(st.Display.StakeDisplay, "5");
    EXPECT_EQ(st.Display.BalanceDisplay, before.Display.BalanceDisplay);
    EXPECT_EQ(historyCell(st.Display.HistoryColumn[0]).text, "2");
    EXPECT_EQ(st.InputBox, "12a");
    EXPECT_EQ(p.port.opened, (std::vector<std::string>{"Fiktiver Verlust", "Fiktiver Verlust"})); // start, win

    p.play(4); // on the bet that the grid no longer shows

    EXPECT_EQ(st.CoupCount, 9);
    EXPECT_EQ(st.CoupWin, 36);
    EXPECT_EQ(st.Balance, before.Balance - 5 + 36);
    EXPECT_EQ(st.FavouriteHistory[1], 4);
    EXPECT_EQ(st.FavouriteHistory[2], 2);
    EXPECT_EQ(st.FavouriteHistory[8], 1);
}

TEST(SpinCycle, RestartClearsTheSevenHistoryBeforeTheShift)
{
    Played p;
    p.gamesOff();
    for (Coup k = 1; k <= 30; ++k) {
        p.play(k);
    }
    p.layOut(numbers({5}));

    p.play(5); // a win: step 37 clears positions 5 to 26, then step 8 shifts

    const auto& h = p.st().SevenHistory;
    EXPECT_EQ(h[0], 5);
    EXPECT_EQ(h[1], 5);
    EXPECT_EQ(h[2], 30);
    EXPECT_EQ(h[5], 27);
    for (std::size_t k = 6; k <= 27; ++k) {
        EXPECT_EQ(h[k], EmptySlot) << k;
    }
    EXPECT_EQ(h[28], 4);
    EXPECT_EQ(h[31], 1);
    EXPECT_EQ(h[32], EmptySlot);
    EXPECT_EQ(p.st().FavouriteHistory[6], 26); // no other history is touched
}

// Steps 37 and 36: a win, or a settled bet whose stake display reads "7", restarts the seven-number history.
struct RestartCase
{
    const char* name;
    int betSize; // the numbers 0 to betSize - 1 are bet
    Coup coup;
    bool cleared;
};

class SevenRestart : public ::testing::TestWithParam<RestartCase>
{};

TEST_P(SevenRestart, ClearsOnAWinOrOnAStakeDisplayOfSeven)
{
    const RestartCase& c = GetParam();
    Played p;
    p.gamesOff();
    for (Coup k = 1; k <= 30; ++k) {
        p.play(k);
    }
    NumberSet bet;
    for (int n = 0; n < c.betSize; ++n) {
        bet.set(static_cast<std::size_t>(n));
    }
    p.layOut(bet);

    p.play(c.coup);

    EXPECT_EQ(p.st().SevenHistory[6] == EmptySlot, c.cleared);
    EXPECT_EQ(p.st().SevenHistory[27] == EmptySlot, c.cleared);
    EXPECT_EQ(p.st().SevenHistory[28], 4);
}

const RestartCase restartCases[] = {
    {"SevenNumbersMissed", 7, 36, true},
    {"EightNumbersMissed", 8, 36, false},
    {"SeventeenNumbersMissed", 17, 36, false},
    {"TwentySevenNumbersMissed", 27, 36, false},
    {"WinOnSeventeenNumbers", 17, 3, true},
    {"WinOnSevenNumbersClearsOnce", 7, 3, true},
    {"NoBet", 0, 36, false},
};

INSTANTIATE_TEST_SUITE_P(, SevenRestart, ::testing::ValuesIn(restartCases), testing::CaseName{});

// "Beenden" pressed in a limit dialog of step 20: the rest of the cycle runs, a later dialog of the cycle stays
// shut, and the program ends afterwards.
struct EndCase
{
    const char* name;
    const char* maxLoss;
    const char* winGoal;
    NumberSet bet;
    Coup coup;
    Dialog endIn;
    Amount balance;
    const char* thresholdField; // step 37 still writes the balance into the field of the dialog it cannot open
};

class EndInsideCycle : public ::testing::TestWithParam<EndCase>
{};

TEST_P(EndInsideCycle, RunsTheRestOfTheCycle)
{
    const EndCase& c = GetParam();
    Played p;
    p.gamesOff();
    p.play(20);
    p.port.answer(Dialog::Hub, {DialogButton::Ok, c.maxLoss, c.winGoal});
    p.session.openDialog(Dialog::Hub);
    p.layOut(c.bet);
    p.port.answer(c.endIn, {DialogButton::Beenden, {}, {}});

    p.play(c.coup);

    EXPECT_TRUE(p.session.ended());
    EXPECT_EQ(p.port.opened, (std::vector<std::string>{"Fiktiver Verlust", "Hub", std::string(caption(c.endIn))}));
    const SessionState& st = p.st();
    EXPECT_EQ(st.Balance, c.balance);
    EXPECT_EQ(st.Display.BalanceDisplay, std::to_string(c.balance));
    EXPECT_EQ(st.SevenHistory[1], c.coup);
    EXPECT_EQ(historyCell(st.Display.HistoryColumn[0]).text, std::to_string(c.coup));
    EXPECT_EQ(st.CoupStake, 0); // step 7 counted the empty bet of this cycle
    EXPECT_EQ(st.Display.StakeDisplay, "0");
    EXPECT_EQ(st.PlayStartBalance, 1000); // step 37's dialog, if any, closed without its OK
    EXPECT_EQ(st.Fields.PlayStartField, c.thresholdField);
    EXPECT_EQ(st.InputBox, "");
}

const EndCase endCases[] = {
    {"WinGoalThenThresholdDialogStaysShut", "100", "10", numbers({3, 8, 12, 17, 21, 29, 35}), 29,
     Dialog::BeendenMitGewinn, 1029, "1029"},
    {"LossLimit", "3", "50", numbers({1, 2, 3, 4, 5, 6, 7}), 9, Dialog::Verlustbegrenzung, 993, "1000"},
    {"WinGoalThenLossLimitStaysShut", "-600", "-500", NumberSet{}, 9, Dialog::BeendenMitGewinn, 1000, "1000"},
};

INSTANTIATE_TEST_SUITE_P(, EndInsideCycle, ::testing::ValuesIn(endCases), testing::CaseName{});

} // namespace
} // namespace vantora
