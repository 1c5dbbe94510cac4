// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/case_name.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantora {
namespace {

using testing::allNumbers;
using testing::FakePort;
using testing::numbers;
using testing::Played;

// A session with the games off, one coup played and the Hub confirmed with the given fields.
struct Limited : Played
{
    // Both arguments are distances from the start balance of 1000: "100" and "50" give the limits
    // 900 and 1050. The logs are cleared last, so a test sees only the dialogs its own coups open.
    Limited(const char* maxLoss, const char* winGoal)
    {
        gamesOff();
        play(20);
        port.answer(Dialog::Hub, {DialogButton::Ok, maxLoss, winGoal});
        session.openDialog(Dialog::Hub);
        port.opened.clear();
        port.fieldsSeen.clear();
        // Set after the Hub has closed, so that visit is not recorded. The hook holds this
        // object's address, so a Limited must stay where it was built and not be copied or moved.
        port.onOpen = [this](Dialog, const SessionState& st) {
            balanceShown.emplace_back(st.Display.BalanceDisplay.text());
        };
    }

    std::vector<std::string> balanceShown; // what the balance display read when each dialog opened
};

struct LimitCase
{
    const char* name;
    const char* maxLoss;
    const char* winGoal;
    NumberSet bet;
    Coup coup;
    // Titles in the order of opening; balanceShown has one entry for each of them.
    std::vector<std::string> opened;
    std::vector<std::string> balanceShown;
};

class LimitDialogs : public ::testing::TestWithParam<LimitCase>
{};

TEST_P(LimitDialogs, OpenOnlyWhenALimitIsPassed)
{
    const LimitCase& c = GetParam();
    Limited p{c.maxLoss, c.winGoal};
    p.layOut(c.bet);

    p.play(c.coup);

    EXPECT_EQ(p.port.opened, c.opened);
    // The limit dialogs open before the balance is shown; the threshold dialog of a win after it.
    EXPECT_EQ(p.balanceShown, c.balanceShown);
}

// A hit costs the stake of 7 and pays 36, so the balance goes from 1000 to 1029.
const NumberSet sevenWith29 = numbers({3, 8, 12, 17, 21, 29, 35});

// Each limit is tried at equality and one unit past it. 1029 against a goal of 1029 opens nothing,
// against 1028 it does; three lost units give 997, which a limit of 997 allows and one of 998 does
// not. In the last row the negative amounts put the lower limit at 1600 and the upper at 500, so
// 1000 passes both without a bet.
const LimitCase limitCases[] = {
    {"EqualToUpperLimit", "100", "29", sevenWith29, 29, {"Fiktiver Verlust"}, {"1029"}},
    {"OneAboveUpperLimit", "100", "28", sevenWith29, 29, {"Beenden mit Gewinn", "Fiktiver Verlust"}, {"1000", "1029"}},
    {"EqualToLowerLimit", "3", "50", numbers({1, 2, 3}), 4, {}, {}},
    {"OneBelowLowerLimit", "2", "50", numbers({1, 2, 3}), 4, {"Verlustbegrenzung"}, {"1000"}},
    {"BothWinGoalFirst", "-600", "-500", NumberSet{}, 9, {"Beenden mit Gewinn", "Verlustbegrenzung"}, {"1000", "1000"}},
};

INSTANTIATE_TEST_SUITE_P(, LimitDialogs, ::testing::ValuesIn(limitCases), testing::CaseName{});

TEST(BothLimits, LossLimitTestReadsTheLimitTheWinDialogLeft)
{
    Limited p{"-600", "-500"}; // UpperLimit 500, LowerLimit 1600: a balance of 1000 passes both
    p.port.answer(Dialog::BeendenMitGewinn, {DialogButton::Weiterspielen, {}, {}});
    // Only the maximum loss is typed; the win goal stays as the Hub proposes it. The new lower
    // limit of 900 is in force before the loss test runs, so 1000 no longer passes it and
    // "Verlustbegrenzung" stays shut.
    p.port.answer(Dialog::Hub, {DialogButton::Ok, "100", {}});

    p.play(9);

    EXPECT_EQ(p.port.opened, (std::vector<std::string>{"Beenden mit Gewinn", "Hub"}));
    // Entry 0 belongs to the win dialog, entry 1 to the Hub. The proposed goal is the passed limit
    // plus 36, here 500 + 36 = 536, and OK adds it to the start balance: 1000 + 536 = 1536.
    EXPECT_EQ(p.port.fieldsSeen[1], "-600|536");
    EXPECT_EQ(p.st().LowerLimit, 900);
    EXPECT_EQ(p.st().UpperLimit, 1536);
}

TEST(UpperLimitFallback, TakesOverOnlyBelowTheStartBalance)
{
    // The Hub also sets the fallback to the new upper limit plus the current balance: 1050 + 1000
    // = 2050.
    Limited p{"100", "50"};
    ASSERT_EQ(p.st().UpperLimit, 1050);
    p.layOut(numbers({1}));
    p.play(1); // 1035, above the start balance
    p.layOut(numbers({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                      19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}));
    // All 35 units are lost, from 1035 back to exactly 1000. Equality must not trigger the
    // fallback.
    p.play(0); // 1000, equal to it
    EXPECT_EQ(p.st().Balance, 1000);
    EXPECT_EQ(p.st().UpperLimit, 1050);

    p.layOut(numbers({1}));
    p.play(2); // 999

    EXPECT_EQ(p.st().UpperLimit, 2050);
}

TEST(UpperLimitFallback, WithoutAHubTheWinGoalStaysAtTheStartValue)
{
    Played p;
    p.gamesOff();
    p.play(20);
    p.layOut(numbers({1}));
    p.play(2); // 999: the win goal falls back
    // The takeover has happened, yet the value is unchanged, so the fallback must start out equal
    // to the limit. A fallback starting at 0 would make the next win, to 1034, open the win
    // dialog.
    EXPECT_EQ(p.st().UpperLimit, 100000);

    p.layOut(numbers({5}));
    p.play(5); // 1034

    EXPECT_EQ(p.port.opened, (std::vector<std::string>{"Fiktiver Verlust", "Fiktiver Verlust"}));
}

TEST(Hub, WorkedExampleThroughBothLimitDialogs)
{
    // One coup and the state expected after it, dialogs included. The rows build on each other, so
    // a changed row shifts all that follow.
    struct Row
    {
        const char* event;
        NumberSet bet;
        Coup coup;
        Amount balance;
        Amount lower;
        Amount upper;
        Amount fallback;
    };
    const NumberSet five = numbers({1, 2, 3, 4, 5});
    // A hit on five numbers brings 36 - 5 = 31 units. Coup 45 is off the wheel, so a bet on all 37
    // numbers loses in full. At 985 the balance first drops below 1000 and the fallback 3148
    // becomes the upper limit. In the last row OK sets 1000 + 1086 = 2086 with the fallback 2086 +
    // 899 = 2985, which takes over in the same coup because 899 is below the start balance.
    const Row rows[] = {
        {"first win", five, 1, 1031, 900, 1050, 2050},
        {"second win passes the win goal", five, 1, 1062, 900, 2086, 3148},
        {"loss of 37", allNumbers(), 45, 1025, 900, 2086, 3148},
        {"loss of 3", numbers({1, 2, 3}), 4, 1022, 900, 2086, 3148},
        {"loss of 37 below the start balance", allNumbers(), 45, 985, 900, 3148, 3148},
        {"loss of 37", allNumbers(), 45, 948, 900, 3148, 3148},
        {"loss of 37", allNumbers(), 45, 911, 900, 3148, 3148},
        {"loss of 12 passes the loss limit", numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 36, 899, 80, 2985, 2985},
    };

    Played p;
    p.gamesOff();
    p.port.answer(Dialog::Hub, {DialogButton::Ok, "100", "50"});
    p.session.openDialog(Dialog::Hub); // before any coup: the fallback is twice the start balance plus the goal
    EXPECT_EQ(p.st().LowerLimit, 900);
    EXPECT_EQ(p.st().UpperLimit, 1050);
    EXPECT_EQ(p.st().UpperLimitFallback, 2050);
    p.play(20);
    p.port.answer(Dialog::BeendenMitGewinn, {DialogButton::Weiterspielen, {}, {}});
    p.port.answer(Dialog::Verlustbegrenzung, {DialogButton::Weiterspielen, {}, {}});
    // One answer for the Hub behind each of the two limit dialogs; they are used in the order they
    // were queued.
    p.port.answer(Dialog::Hub, {DialogButton::Ok, {}, {}}); // the proposal as it stands
    p.port.answer(Dialog::Hub, {DialogButton::Ok, {}, {}});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.event);
        p.layOut(r.bet);
        p.play(r.coup);
        EXPECT_EQ(p.st().Balance, r.balance);
        EXPECT_EQ(p.st().LowerLimit, r.lower);
        EXPECT_EQ(p.st().UpperLimit, r.upper);
        EXPECT_EQ(p.st().UpperLimitFallback, r.fallback);
    }
    // The field log runs parallel to the list of opened dialogs, so 4 and 7 are the second and
    // third Hub. Inserting a dialog earlier in the run moves these indexes.
    const std::vector<std::string> hubShowed{p.port.fieldsSeen[4], p.port.fieldsSeen[7]};
    EXPECT_EQ(p.port.opened,
              (std::vector<std::string>{"Fiktiver Verlust", "Hub", "Fiktiver Verlust", "Beenden mit Gewinn", "Hub",
                                        "Fiktiver Verlust", "Verlustbegrenzung", "Hub"}));
    EXPECT_EQ(hubShowed, (std::vector<std::string>{"100|1086", "920|1086"}));
    EXPECT_TRUE(p.port.errors.empty());
}

TEST(Hub, ClosedByItsCloseBoxInsideTheWinDialogChangesNoLimit)
{
    Limited p{"100", "10"};
    p.port.answer(Dialog::BeendenMitGewinn, {DialogButton::Weiterspielen, {}, {}});
    p.port.answer(Dialog::Hub, {DialogButton::CloseBox, {}, {}});
    p.layOut(numbers({1}));
    p.play(1); // 1035 > 1010

    EXPECT_EQ(p.st().UpperLimit, 1010);
    EXPECT_EQ(p.st().LowerLimit, 900);
    // 1010 + 36. Only OK turns a field into a limit, so the field and the limit may differ from
    // here on.
    EXPECT_EQ(p.st().Fields.WinGoalField, "1046"); // the proposal stays in the field

    // There is no bet, so the balance stays at 1035 and no threshold dialog follows. The unchanged
    // limit of 1010 is passed again, which shows that the win dialog comes back at each coup until
    // the goal moves.
    p.play(2); // still above the goal

    EXPECT_EQ(p.port.opened,
              (std::vector<std::string>{"Beenden mit Gewinn", "Hub", "Fiktiver Verlust", "Beenden mit Gewinn"}));
}

struct HubCase
{
    const char* name;
    // Kept apart from the balance because both limits count from the start balance, while the
    // fallback also adds the current one.
    Amount startBalance;
    Amount balance;
    const char* maxLoss;
    const char* winGoal;
    Amount lower;
    Amount upper;
    Amount fallback;
};

class HubArithmetic : public ::testing::TestWithParam<HubCase>
{};

TEST_P(HubArithmetic, OkSetsBothLimitsAndTheFallback)
{
    const HubCase& c = GetParam();
    Played p;
    p.st().StartBalance = c.startBalance;
    p.st().Balance = c.balance;
    p.st().Fields.MaxLossField = c.maxLoss;
    p.st().Fields.WinGoalField = c.winGoal;

    // Presses OK directly on the prepared fields, without opening the dialog.
    EXPECT_TRUE(p.session.press(Dialog::Hub, DialogButton::Ok));

    EXPECT_EQ(p.st().LowerLimit, c.lower);
    EXPECT_EQ(p.st().UpperLimit, c.upper);
    EXPECT_EQ(p.st().UpperLimitFallback, c.fallback);
}

// Lower is start minus loss, upper is start plus goal, and the fallback is upper plus balance.
// With a balance of 950 that is 1050 + 950 = 2000. The last two rows need 64-bit sums: the fields
// are bound to 32 bits, but 2147483647 + 2147483648 = 4294967295 is not.
const HubCase hubCases[] = {
    {"Defaults", 1000, 1000, "100", "50", 900, 1050, 2050},
    {"FallbackFromTheCurrentBalance", 1000, 950, "100", "50", 900, 1050, 2000},
    {"HexFields", 1000, 1000, "$64", "0x32", 900, 1050, 2050},
    {"NegativeAmounts", 1000, 1000, "-600", "-500", 1600, 500, 1500},
    {"BeyondThirtyTwoBits", 2147483647, 2147483647, "-2147483648", "2147483647", 4294967295LL, 4294967294LL,
     6442450941LL},
    {"BelowThirtyTwoBits", -2147483647 - 1LL, -2147483647 - 1LL, "2147483647", "-2147483648", -4294967295LL,
     -4294967296LL, -6442450944LL},
};

INSTANTIATE_TEST_SUITE_P(, HubArithmetic, ::testing::ValuesIn(hubCases), testing::CaseName{});

// An OK whose field does not convert shows the error of the first bad field, stores nothing and keeps the dialog
// open.
struct RefusedCase
{
    const char* name;
    Dialog dialog;
    const char* field1;
    const char* field2;
    const char* error;
};

class RefusedField : public ::testing::TestWithParam<RefusedCase>
{};

TEST_P(RefusedField, ChangesNothing)
{
    const RefusedCase& c = GetParam();
    Played p;
    // A full copy taken before the fields are written, so the comparisons below see just what the
    // refused OK did.
    const SessionState before = p.st();
    const auto fields = fieldsOf(c.dialog);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The first field gets field1 and any further one field2, so a dialog with a single field
        // ignores field2.
        p.st().Fields.*fields[i] = i == 0 ? c.field1 : c.field2;
    }

    EXPECT_FALSE(p.session.press(c.dialog, DialogButton::Ok));

    EXPECT_EQ(p.port.errors, std::vector<std::string>{c.error});
    const SessionState& st = p.st();
    EXPECT_EQ(st.LowerLimit, before.LowerLimit);
    EXPECT_EQ(st.UpperLimit, before.UpperLimit);
    EXPECT_EQ(st.UpperLimitFallback, before.UpperLimitFallback);
    EXPECT_EQ(st.StartBalance, before.StartBalance);
    EXPECT_EQ(st.Balance, before.Balance);
    EXPECT_EQ(st.Display.StartBalanceDisplay, before.Display.StartBalanceDisplay);
    EXPECT_EQ(st.PlayStartBalance, before.PlayStartBalance);
}

// In "HubBadWinGoal" the first field converts, yet the lower limit must not move: both fields have
// to be read before either result is stored.
const RefusedCase refusedCases[] = {
    {"HubBadMaxLoss", Dialog::Hub, "1OO", "50", "'1OO' ist kein gültiger Integerwert."},
    {"HubBadWinGoal", Dialog::Hub, "100", "5O", "'5O' ist kein gültiger Integerwert."},
    {"HubBothBadReportsTheFirst", Dialog::Hub, "x", "", "'x' ist kein gültiger Integerwert."},
    {"AnfangssaldoBad", Dialog::Anfangssaldo, " 5x", "", "' 5x' ist kein gültiger Integerwert."},
    {"FiktiverVerlustBad", Dialog::FiktiverVerlust, "12 ", "", "'12 ' ist kein gültiger Integerwert."},
};

INSTANTIATE_TEST_SUITE_P(, RefusedField, ::testing::ValuesIn(refusedCases), testing::CaseName{});

// Refusals one after another, a proposal past 32 bits among them as a table past its limits gives at every coup: each
// message names the text refused then, never one refused before it.
TEST(RefusedFields, EachMessageNamesItsOwnText)
{
    Played p;
    FieldText& field = p.st().Fields.MaxLossField;
    // Writes the field, presses OK and hands back the one error shown. The marker text makes a
    // missing or second message fail the comparison instead of reading past the list.
    const auto refuse = [&](auto write) {
        write();
        p.port.errors.clear();
        EXPECT_FALSE(p.session.press(Dialog::Hub, DialogButton::Ok));
        return p.port.errors.size() == 1 ? p.port.errors[0] : std::string("(not one error)");
    };
    // The number is captured by value because the returned lambda outlives this call's parameter.
    const auto propose = [&](std::int64_t number) { return [&field, number] { field.assignNumber(number); }; };
    const auto type = [&](const char* text) { return [&field, text] { field = text; }; };
    EXPECT_EQ(refuse(propose(-2147484456)), "'-2147484456' ist kein gültiger Integerwert.");
    EXPECT_EQ(refuse(propose(-2147484456)), "'-2147484456' ist kein gültiger Integerwert.");
    // The same digits come first as a number, then as text, then with a trailing blank, so a
    // message kept from the previous refusal would show in the last step.
    EXPECT_EQ(refuse(propose(2147483648)), "'2147483648' ist kein gültiger Integerwert.");
    EXPECT_EQ(refuse(type("2147483648")), "'2147483648' ist kein gültiger Integerwert.");
    EXPECT_EQ(refuse(type("2147483648 ")), "'2147483648 ' ist kein gültiger Integerwert.");
    EXPECT_EQ(refuse(type("12a")), "'12a' ist kein gültiger Integerwert.");
    EXPECT_EQ(refuse(propose(-2147484456)), "'-2147484456' ist kein gültiger Integerwert.");
    p.st().Fields.WinGoalField = "5x";
    // Once the first field reads, the error must move on to the second field and its text.
    EXPECT_EQ(refuse(type("7")), "'5x' ist kein gültiger Integerwert.");
}

TEST(HubDialog, StaysOpenUntilACorrectOk)
{
    Played p;
    p.port.answer(Dialog::Hub, {DialogButton::Ok, "100", "5O"});
    // The second try retypes only the goal; the "100" of the refused try is still in its field and
    // gives 900. The Hub is logged as opened once, although OK was pressed twice.
    p.port.answer(Dialog::Hub, {DialogButton::Ok, {}, "60"});

    EXPECT_EQ(p.session.openDialog(Dialog::Hub), DialogButton::Ok);

    EXPECT_EQ(p.port.opened, (std::vector<std::string>{"Fiktiver Verlust", "Hub"}));
    EXPECT_EQ(p.port.errors, std::vector<std::string>{"'5O' ist kein gültiger Integerwert."});
    EXPECT_EQ(p.st().LowerLimit, 900);
    EXPECT_EQ(p.st().UpperLimit, 1060);
}

// The play-start threshold: bets are shown while the balance is at or below it, and hidden, but still counted,
// booked and paid, while it is above.
struct ThresholdCase
{
    const char* name;
    FakePort::Answer atStart;
    bool shown;
};

class PlayStart : public ::testing::TestWithParam<ThresholdCase>
{};

TEST_P(PlayStart, ShowsTheBetOnlyAtOrBelowTheThreshold)
{
    const ThresholdCase& c = GetParam();
    // Built by hand instead of through Played, because the answer must be queued before the
    // session starts and asks for the threshold.
    FakePort port;
    port.answer(Dialog::FiktiverVerlust, c.atStart);
    Session session{port};
    session.startSession();
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        session.state.InputBox = coup;
        session.enterCoup();
    }
    const SessionState& st = session.state;
    ASSERT_EQ(st.Balance, 1000);

    // Hiding empties only the shown set. The stake and BetTable keep the real bet, and the next
    // coup is settled from them: 1000 - 5 + 36 = 1031.
    EXPECT_EQ(st.BetSet, c.shown ? testing::numbers({1, 2, 3, 4, 5}) : NumberSet{});
    EXPECT_EQ(st.BetHidden, !c.shown);
    EXPECT_EQ(st.CoupStake, 5);
    EXPECT_EQ(st.Display.StakeDisplay, "5");
    EXPECT_TRUE(st.BetTable.test(3));
    EXPECT_FALSE(st.BetTable.test(6));

    session.state.InputBox = "3";
    session.enterCoup(); // a hit on the bet, shown or not

    EXPECT_EQ(st.CoupWin, 36);
    EXPECT_EQ(st.Balance, 1031);
    // The cycle records what it settled: the bet of five, hidden or not when it was counted.
    EXPECT_EQ(st.SettledStake, 5);
    EXPECT_EQ(st.SettledBetHidden, !c.shown);
}

// The proposed threshold is the balance of 1000, and equality still shows the bet; 999 is already
// below it. The close box stores nothing, so the threshold stays 0.
const ThresholdCase playStartCases[] = {
    {"DefaultThresholdEqualsTheBalance", {DialogButton::Ok, {}, {}}, true},
    {"OneUnitAboveHides", {DialogButton::Ok, "999", {}}, false},
    {"CloseBoxLeavesZero", {DialogButton::CloseBox, {}, {}}, false},
};

INSTANTIATE_TEST_SUITE_P(, PlayStart, ::testing::ValuesIn(playStartCases), testing::CaseName{});

TEST(VirtualPlay, EachCycleRecordsWhatItHidAndWhatItSettled)
{
    Played p;
    p.gamesOff();
    p.st().PlayStartBalance = 999; // every bet is hidden while the balance is above it
    p.play(20);
    EXPECT_FALSE(p.st().BetHidden); // no bet, nothing hidden
    p.layOut(numbers({4, 5}));
    EXPECT_TRUE(p.st().BetHidden);

    p.enter("x"); // a failed entry settles nothing and changes no record

    EXPECT_EQ(p.st().SettledStake, 0);
    EXPECT_FALSE(p.st().SettledBetHidden);
    EXPECT_TRUE(p.st().BetHidden);

    p.play(4);

    // 1000 - 2 + 36. The hidden bet is settled in full, and its record now differs from BetHidden,
    // which already describes the next coup, where nothing is bet.
    EXPECT_EQ(p.st().Balance, 1034);
    EXPECT_EQ(p.st().SettledStake, 2);
    EXPECT_TRUE(p.st().SettledBetHidden);
    EXPECT_FALSE(p.st().BetHidden);
}

struct WinThresholdCase
{
    const char* name;
    FakePort::Answer afterWin;
    Amount playStart;
    bool shown;
};

class ThresholdAfterAWin : public ::testing::TestWithParam<WinThresholdCase>
{};

TEST_P(ThresholdAfterAWin, IsAskedWithTheNewBalanceAndUsedAtOnce)
{
    const WinThresholdCase& c = GetParam();
    FakePort port;
    port.answer(Dialog::FiktiverVerlust, {DialogButton::CloseBox, {}, {}}); // virtual play from the start
    port.answer(Dialog::FiktiverVerlust, c.afterWin);
    Session session{port};
    session.startSession();
    // Coup 6 misses the bet on 1 to 5 and leaves 995. The bet then has six numbers, and the 2 hits
    // it: 995 - 6 + 36 = 1025.
    for (const char* coup : {"1", "2", "3", "4", "5", "6", "2"}) { // the last one wins against a hidden bet
        session.state.InputBox = coup;
        session.enterCoup();
    }

    EXPECT_EQ(session.state.Balance, 1025);
    EXPECT_EQ(port.fieldsSeen, (std::vector<std::string>{"1000", "1025"}));
    EXPECT_EQ(session.state.PlayStartBalance, c.playStart);
    // The win restarts the game from the five newest coups, 2 to 6. This new bet is already shown
    // or hidden by the threshold just entered, so the dialog has to come before the bet is
    // displayed.
    EXPECT_EQ(session.state.BetSet, c.shown ? testing::numbers({2, 3, 4, 5, 6}) : NumberSet{});
    EXPECT_EQ(session.state.CoupStake, 5);
}

const WinThresholdCase winThresholdCases[] = {
    {"ProposalConfirmed", {DialogButton::Ok, {}, {}}, 1025, true},
    {"LowerValueKeepsPlayingVirtually", {DialogButton::Ok, "900", {}}, 900, false},
    {"CloseBoxKeepsTheOldThreshold", {DialogButton::CloseBox, {}, {}}, 0, false},
};

INSTANTIATE_TEST_SUITE_P(, ThresholdAfterAWin, ::testing::ValuesIn(winThresholdCases), testing::CaseName{});

} // namespace
} // namespace vantora
