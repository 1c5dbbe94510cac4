// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/case_name.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vantora {
namespace {

using testing::allNumbers;
using testing::numbers;
using testing::Played;

// Every coup settles the bet counted at the end of the previous one. The bets laid out here stand for what the games
// chose.
TEST(Bankroll, WorkedExampleOfFourCoups)
{
    struct Row
    {
        Coup coup;
        Amount coupCount;
        // Checked twice: as CoupStake before the coup is played and as SettledStake after it.
        Amount stakeSettled;
        Amount win;
        // A running total of stakes less wins. The second row settles seven numbers and wins 36,
        // so 0 + 7 - 36 = -29; the third loses five, which gives -24.
        Amount stakeMinusWins;
        // On each row this is 1000 less stakeMinusWins, as in 1000 + 29 = 1029.
        Amount balance;
        // Laid out once the row has been checked, and so settled by the coup of the next row.
        NumberSet betAfter;
    };
    const Row rows[] = {
        {17, 1, 0, 0, 0, 1000, numbers({3, 8, 12, 17, 21, 29, 35})},
        {29, 2, 7, 36, -29, 1029, numbers({1, 2, 3, 5, 6})},
        {4, 3, 5, 0, -24, 1024, numbers({1, 2, 3, 5, 6, 7, 8})},
        {0, 4, 7, 0, -17, 1017, NumberSet{}},
    };
    Played p;
    p.gamesOff();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.coup);
        EXPECT_EQ(p.st().CoupStake, r.stakeSettled);
        p.play(r.coup);
        EXPECT_EQ(p.st().SettledStake, r.stakeSettled);
        EXPECT_EQ(p.st().CoupCount, r.coupCount);
        EXPECT_EQ(p.st().CoupWin, r.win);
        EXPECT_EQ(p.st().StakeMinusWins, r.stakeMinusWins);
        EXPECT_EQ(p.st().Balance, r.balance);
        EXPECT_EQ(p.st().Display.WinDisplay, std::to_string(r.win));
        EXPECT_EQ(p.st().Display.BalanceDisplay, std::to_string(r.balance));
        p.layOut(r.betAfter);
    }
    EXPECT_TRUE(p.port.errors.empty());
}

// One bet and the coup that settles it. The expected balance is 1000 less one for each number bet,
// plus the win: a hit with two numbers gives 1000 - 2 + 36 = 1034.
struct SettlementCase
{
    const char* name;
    NumberSet bet;
    Coup coup;
    Amount win;
    Amount balance;
};

class Settlement : public ::testing::TestWithParam<SettlementCase>
{};

TEST_P(Settlement, PaysThirtySixOnlyForABetNumber)
{
    const SettlementCase& c = GetParam();
    Played p;
    p.gamesOff();
    // The first coup of a session pays no win, so one without a bet goes before the coup under
    // test and leaves the balance at 1000.
    p.play(20);
    p.layOut(c.bet);
    // The stake is shown as soon as the bet is laid out, before any coup settles it.
    EXPECT_EQ(p.st().Display.StakeDisplay, std::to_string(c.bet.count()));

    p.play(c.coup);

    EXPECT_EQ(p.st().CoupWin, c.win);
    EXPECT_EQ(p.st().Display.WinDisplay, std::to_string(c.win));
    EXPECT_EQ(p.st().Balance, c.balance);
    EXPECT_EQ(p.st().Display.BalanceDisplay, std::to_string(c.balance));
}

// Coups outside 0 to 36 match no number, even with all 37 bet, but the stake is still lost: 1000 -
// 37 = 963. The smallest and largest values a Coup can hold are tried as well.
const SettlementCase settlementCases[] = {
    {"HitOnZero", numbers({0, 5}), 0, 36, 1034},
    {"HitOnThirtySix", numbers({36}), 36, 36, 1035},
    {"Miss", numbers({1, 2, 3}), 4, 0, 997},
    {"EmptyBetLeavesTheBalance", NumberSet{}, 5, 0, 1000},
    {"AllNumbersCostOne", allNumbers(), 12, 36, 999},
    {"ThirtySevenNeverPays", allNumbers(), 37, 0, 963},
    {"FortyFiveNeverPays", allNumbers(), 45, 0, 963},
    {"NegativeNeverPays", allNumbers(), -3, 0, 963},
    {"SmallestCoupNeverPays", allNumbers(), std::numeric_limits<Coup>::min(), 0, 963},
    {"LargestCoupNeverPays", allNumbers(), std::numeric_limits<Coup>::max(), 0, 963},
};

INSTANTIATE_TEST_SUITE_P(, Settlement, ::testing::ValuesIn(settlementCases), testing::CaseName{});

TEST(Bankroll, FirstCoupNeverPays)
{
    Played p;
    p.gamesOff();
    p.layOut(numbers({17})); // only a bet counted before the first coup could match it
    p.play(17);
    EXPECT_EQ(p.st().CoupWin, 0);
    EXPECT_EQ(p.st().Display.WinDisplay, "0");
    // The stake of one is taken although 17 was bet and came: only the win is withheld.
    EXPECT_EQ(p.st().Balance, 999);
}

TEST(Bankroll, FailedFirstEntryThenZeroPaysNothing)
{
    Played p;
    p.enter("abc");
    p.play(0);
    // The entry that failed counts as a coup too, but neither of the two takes a stake or pays a
    // win.
    EXPECT_EQ(p.st().CoupCount, 2);
    EXPECT_EQ(p.st().CoupWin, 0);
    EXPECT_EQ(p.st().StakeMinusWins, 0);
    EXPECT_EQ(p.st().Balance, 1000);
}

TEST(Bankroll, NewStartBalanceKeepsTheSessionTotal)
{
    Played p;
    p.gamesOff();
    p.play(20);
    p.layOut(numbers({1, 2, 3, 4, 5, 6, 7}));
    p.play(36);
    // Seven numbers lost, 1000 - 7. The test stops here if this fails, as the figures below build
    // on it.
    ASSERT_EQ(p.st().Balance, 993);
    const SessionState before = p.st();

    // Scripted before the dialog is opened, because the port answers while openDialog() runs.
    p.port.answer(Dialog::Anfangssaldo, {DialogButton::Ok, "2000", {}});
    p.session.openDialog(Dialog::Anfangssaldo);

    EXPECT_EQ(p.st().StartBalance, 2000);
    EXPECT_EQ(p.st().Balance, 2000);
    EXPECT_EQ(p.st().Display.StartBalanceDisplay, "2000");
    EXPECT_EQ(p.st().Display.BalanceDisplay, "993"); // until the next settlement
    // The new start balance replaces the balance but not the session's total, so from here on the
    // balance is no longer the start balance less this total.
    EXPECT_EQ(p.st().StakeMinusWins, 7);
    EXPECT_EQ(p.st().UpperLimit, before.UpperLimit);
    EXPECT_EQ(p.st().LowerLimit, before.LowerLimit);
    EXPECT_EQ(p.st().UpperLimitFallback, before.UpperLimitFallback);

    p.play(8);

    // The seven numbers are still laid out and 8 misses them, so the settlement takes 7 from the
    // new balance: 2000 - 7 = 1993. Only now does the display follow.
    EXPECT_EQ(p.st().Balance, 1993);
    EXPECT_EQ(p.st().Display.BalanceDisplay, "1993");
}

// Money is held in 64 bits: a balance beyond the 32-bit range is neither wrapped nor undefined.
struct WideCase
{
    const char* name;
    // Given as text because it is typed into the dialog's field.
    const char* startBalance;
    NumberSet bet;
    Coup coup;
    Amount balance;
    std::vector<std::string> opened; // after the session start and "Anfangssaldo"
    // Compared with all errors since the session began, so an error while the start balance is set
    // would fail the case too.
    std::vector<std::string> errors;
};

class WideMoney : public ::testing::TestWithParam<WideCase>
{};

TEST_P(WideMoney, BalanceLeavesTheThirtyTwoBitRange)
{
    const WideCase& c = GetParam();
    Played p;
    p.gamesOff();
    p.port.answer(Dialog::Anfangssaldo, {DialogButton::Ok, c.startBalance, {}});
    p.session.openDialog(Dialog::Anfangssaldo);
    p.play(20);
    p.layOut(c.bet);
    // Leaves only the dialogs that the settling coup opens to be compared.
    p.port.opened.clear();

    p.play(c.coup);

    EXPECT_EQ(p.st().Balance, c.balance);
    EXPECT_EQ(p.st().Display.BalanceDisplay, std::to_string(c.balance));
    EXPECT_EQ(p.port.opened, c.opened);
    EXPECT_EQ(p.port.errors, c.errors);
}

// Each case starts at one end of the 32-bit range and steps over it: 2147483647 - 1 + 36 =
// 2147483682 for the win, and -2147483648 - 37 = -2147483685 for the loss.
const WideCase wideCases[] = {
    // The threshold that step 37 proposes is typed text like any other and no longer fits 32 bits.
    {"WinAboveTheLargest",
     "2147483647",
     numbers({29}),
     29,
     2147483682,
     {"Beenden mit Gewinn", "Fiktiver Verlust"},
     {"'2147483682' ist kein gültiger Integerwert."}},
    {"LossBelowTheSmallest", "-2147483648", allNumbers(), 45, -2147483685LL, {"Verlustbegrenzung"}, {}},
};

INSTANTIATE_TEST_SUITE_P(, WideMoney, ::testing::ValuesIn(wideCases), testing::CaseName{});

} // namespace
} // namespace vantora
