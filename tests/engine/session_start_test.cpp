// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/case_name.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantora {
namespace {

using testing::FakePort;
using testing::Played;

// Both ends count: the range runs from position `from` to position `to` itself, so 0 to 50 covers
// 51 positions.
bool allEqual(const auto& history, std::size_t from, std::size_t to, Coup value)
{
    // The end iterator stands one past `to`. Without the + 1 the last position, such as 80 of the
    // sleeper history, would go unchecked.
    return std::all_of(history.begin() + static_cast<std::ptrdiff_t>(from),
                       history.begin() + static_cast<std::ptrdiff_t>(to) + 1, [value](Coup v) { return v == value; });
}

TEST(SessionStart, GivesTheStartingValues)
{
    // `Played` has already run the session start when its constructor returns, which is why the
    // dialog list below holds one entry before the test does anything.
    Played p;
    const SessionState& st = p.st();

    EXPECT_EQ(p.port.opened, std::vector<std::string>{"Fiktiver Verlust"});
    EXPECT_EQ(st.StartBalance, 1000);
    EXPECT_EQ(st.Balance, 1000);
    EXPECT_EQ(st.Display.StartBalanceDisplay, "1000");
    // The session start writes no other display: the balance reads "0" while it is already 1000.
    EXPECT_EQ(st.Display.BalanceDisplay, "0");
    EXPECT_EQ(st.Display.StakeDisplay, "0");
    EXPECT_EQ(st.Display.WinDisplay, "0");
    EXPECT_EQ(st.Display.CoupDisplay, "--");
    // The column stores coups, not texts. `historyCell` turns each into what the grid shows, and
    // an empty slot reads "--".
    for (const Coup coup : st.Display.HistoryColumn) {
        EXPECT_EQ(historyCell(coup).text, "--");
    }
    EXPECT_TRUE(st.BetSet.none());
    EXPECT_EQ(st.UpperLimit, 100000);
    EXPECT_EQ(st.LowerLimit, -100000);
    EXPECT_EQ(st.UpperLimitFallback, 100000); // not 0: a first loss must not pull the win goal down to 0
    EXPECT_EQ(st.PlayStartBalance, 1000);     // "Fiktiver Verlust" confirmed as it stands
    EXPECT_EQ(st.CoupCount, 0);
    EXPECT_EQ(st.CoupStake, 0);
    EXPECT_EQ(st.StakeMinusWins, 0);

    EXPECT_TRUE(allEqual(st.SevenHistory, 0, 50, EmptySlot));
    EXPECT_TRUE(allEqual(st.FavouriteHistory, 0, 50, EmptySlot));
    EXPECT_TRUE(allEqual(st.DisplayHistory, 0, 12, EmptySlot));
    EXPECT_TRUE(allEqual(st.SleeperHistory, 0, 50, EmptySlot));
    // These 30 positions hold 0, which is a pocket of the wheel and not the empty mark, so they
    // look like coups that were entered.
    EXPECT_TRUE(allEqual(st.SleeperHistory, 51, 80, 0)); // the start fill that the sleeper game has to live with
    EXPECT_TRUE(st.BetTable.none());
    EXPECT_TRUE(st.SleeperCounters.none());
}

// Looks at the state from inside the dialog's opening, the one moment that shows which steps of
// the start came before it and which come after.
TEST(SessionStart, OpensFiktiverVerlustAfterTheLimitsAndBeforeTheHistories)
{
    // Built by hand rather than through `Played`, because the callback has to be in place before
    // the start runs.
    FakePort port;
    Session session{port};
    // Guards the expectations in the callback: if no dialog opened, they would not run and the
    // test would pass without having checked them.
    bool looked = false;
    port.onOpen = [&looked](Dialog dialog, const SessionState& st) {
        looked = true;
        EXPECT_EQ(dialog, Dialog::FiktiverVerlust);
        EXPECT_EQ(st.UpperLimit, 100000);
        EXPECT_EQ(st.LowerLimit, -100000);
        EXPECT_EQ(st.SevenHistory[0], 0);  // not filled yet
        EXPECT_EQ(st.BetSet.count(), 36U); // the grid as laid out, every number but 1
        // The balance gets its 1000 only after the dialog has closed, although the dialog's field
        // already reads "1000".
        EXPECT_EQ(st.StartBalance, 0);
    };
    session.startSession();
    EXPECT_TRUE(looked);
}

// One way through the threshold dialog: the answers are given in order, one for each button press,
// followed by the threshold and the error messages that must result.
struct ThresholdCase
{
    const char* name;
    std::vector<FakePort::Answer> answers;
    Amount playStart;
    std::vector<std::string> errors;
};

class SessionStartThreshold : public ::testing::TestWithParam<ThresholdCase>
{};

TEST_P(SessionStartThreshold, SetsPlayStartBalanceOnlyByOk)
{
    const ThresholdCase& c = GetParam();
    FakePort port;
    // The answers are queued before the start, since the dialog opens and closes within
    // `startSession`.
    for (const auto& a : c.answers) {
        port.answer(Dialog::FiktiverVerlust, a);
    }
    Session session{port};
    session.startSession();

    EXPECT_EQ(session.state.PlayStartBalance, c.playStart);
    EXPECT_EQ(port.errors, c.errors);
    // One opening even in the cases with two answers: a refused OK keeps the same dialog open
    // instead of opening it again.
    EXPECT_EQ(port.opened, std::vector<std::string>{"Fiktiver Verlust"});
    EXPECT_EQ(port.fieldsSeen, std::vector<std::string>{"1000"});
    // The rest of the start runs whichever way the dialog closed.
    EXPECT_EQ(session.state.Balance, 1000);
    EXPECT_EQ(session.state.SevenHistory[0], EmptySlot);
}

// An empty `{}` leaves the field as the program filled it, so OK gives 1000, while "" types an
// empty text, which is refused. "8OO" has two letters O. The close box drops even a valid 800, and
// the threshold keeps its 0.
const ThresholdCase thresholdCases[] = {
    {"OkWith800", {{DialogButton::Ok, "800", {}}}, 800, {}},
    {"OkAsItStands", {{DialogButton::Ok, {}, {}}}, 1000, {}},
    {"CloseBox", {{DialogButton::CloseBox, "800", {}}}, 0, {}},
    {"BadTextStaysOpenThenOk",
     {{DialogButton::Ok, "8OO", {}}, {DialogButton::Ok, "800", {}}},
     800,
     {"'8OO' ist kein gültiger Integerwert."}},
    {"BadTextThenCloseBox",
     {{DialogButton::Ok, "", {}}, {DialogButton::CloseBox, {}, {}}},
     0,
     {"'' ist kein gültiger Integerwert."}},
};

INSTANTIATE_TEST_SUITE_P(, SessionStartThreshold, ::testing::ValuesIn(thresholdCases), testing::CaseName{});

// A second start must change nothing. Run again, it would open "Fiktiver Verlust" once more,
// refill the histories and put the limits back to 100000 and -100000.
TEST(SessionStart, RunsOnlyOnce)
{
    Played p;
    p.enterAll("5", "6", "7");
    // Loss 10 and goal 20 are distances from the start balance of 1000, giving the limits 990 and
    // 1020 checked below.
    p.port.answer(Dialog::Hub, {DialogButton::Ok, "10", "20"});
    p.session.openDialog(Dialog::Hub);
    p.session.openDialog(Dialog::Info);
    const SessionState before = p.st();

    p.session.startSession();

    EXPECT_EQ(p.port.opened, (std::vector<std::string>{"Fiktiver Verlust", "Hub", "Vantora 3.0"}));
    EXPECT_EQ(p.st().CoupCount, 3);
    EXPECT_EQ(p.st().SevenHistory, before.SevenHistory);
    EXPECT_EQ(p.st().SleeperHistory, before.SleeperHistory);
    EXPECT_EQ(p.st().UpperLimit, 1020);
    EXPECT_EQ(p.st().LowerLimit, 990);
}

// The box holds "00" before the user types, and that converts to 0, so Enter alone counts as a
// coup on zero. The cycle then leaves the box empty, not at "00".
TEST(SessionStart, FirstEnterReadsTheUntouchedDoubleZero)
{
    Played p;
    ASSERT_EQ(p.st().InputBox, "00");
    p.session.enterCoup();
    EXPECT_EQ(p.st().SevenHistory[0], 0);
    EXPECT_EQ(p.st().SevenHistory[1], 0);
    EXPECT_EQ(p.st().CoupCount, 1);
    EXPECT_EQ(p.st().InputBox, "");
    EXPECT_TRUE(p.port.errors.empty());
}

TEST(Reset, AfterTenCoupsClearsOnlyTheSevenHistoryAndTheBet)
{
    Played p;
    p.playAll({1, 2, 3, 4, 5, 6, 8, 9, 10, 11}); // the seven-number game has a bet of seven out
    ASSERT_EQ(p.st().CoupStake, 7);
    // A copy, because `p.st()` refers to the live state that the reset is about to change.
    const SessionState before = p.st();
    const int focusBefore = p.port.focusCount;

    p.session.reset();

    const SessionState& st = p.st();
    EXPECT_TRUE(allEqual(st.SevenHistory, 0, 50, EmptySlot));
    EXPECT_EQ(st.SleeperHistory, before.SleeperHistory);
    EXPECT_EQ(st.FavouriteHistory, before.FavouriteHistory);
    EXPECT_EQ(st.DisplayHistory, before.DisplayHistory);
    // The newest coup stands at position 1 and the oldest of the ten at position 10.
    EXPECT_EQ(st.FavouriteHistory[1], 11);
    EXPECT_EQ(st.FavouriteHistory[10], 1);
    EXPECT_EQ(st.CoupCount, 10);
    EXPECT_TRUE(st.BetSet.none());
    EXPECT_EQ(st.CoupStake, 0);
    EXPECT_EQ(st.Display.StakeDisplay, "7"); // still the stake counted before the reset
    // The counted bet outlives the reset although the grid is empty and the stake is 0. The next
    // coup is settled against this table.
    EXPECT_EQ(st.BetTable, before.BetTable);
    EXPECT_EQ(st.Balance, before.Balance);
    EXPECT_EQ(st.StakeMinusWins, before.StakeMinusWins);
    EXPECT_EQ(st.UpperLimit, before.UpperLimit);
    EXPECT_EQ(st.LowerLimit, before.LowerLimit);
    EXPECT_EQ(st.Display.BalanceDisplay, before.Display.BalanceDisplay);
    EXPECT_EQ(st.Display.CoupDisplay, "10");
    EXPECT_EQ(p.port.focusCount, focusBefore + 1);
}

// Settlement takes the win from `BetTable`, which the reset keeps, and the stake from `CoupStake`,
// which it sets to 0. Without the reset the same coup would book 5 - 36 = -31 and leave 1031
// instead of 1036.
TEST(Reset, ThenAHitOnTheOldBetPaysAndBooksNoStake)
{
    Played p;
    p.playAll({1, 2, 3, 4, 5}); // bet {1, 2, 3, 4, 5}, stake 5
    // The stake of 5 is not yet deducted: a bet counted in one cycle is booked by the next.
    ASSERT_EQ(p.st().Balance, 1000);
    p.session.reset();

    p.play(3);

    EXPECT_EQ(p.st().CoupWin, 36);
    EXPECT_EQ(p.st().StakeMinusWins, -36); // stake 0 booked, win 36
    EXPECT_EQ(p.st().Balance, 1036);
    EXPECT_EQ(p.st().Display.WinDisplay, "36");
}

// OK copies the typed text to the display as it stands, blank included, while the reset writes the
// display anew from the converted number. The balance itself is 500 both times.
TEST(Reset, RewritesTheTypedStartBalanceAsPlainDecimal)
{
    Played p;
    p.port.answer(Dialog::Anfangssaldo, {DialogButton::Ok, " 500", {}});
    p.session.openDialog(Dialog::Anfangssaldo);
    EXPECT_EQ(p.st().Display.StartBalanceDisplay, " 500");
    EXPECT_EQ(p.st().StartBalance, 500);

    p.session.reset();

    EXPECT_EQ(p.st().Display.StartBalanceDisplay, "500");
}

} // namespace
} // namespace vantora
