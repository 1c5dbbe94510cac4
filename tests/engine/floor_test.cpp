// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the benchmarks (bench/bet_floor.h) must give what the engine gives, or its figures compare the engine
// with something else: after every coup the same bet, shown bet, stake, win, balance, win goal and dialogs, for every
// combination of games, on a fair wheel with coups of 37, 45, −3 and texts that fail among them, with limits that open
// and virtual play, and on a real table.

#include "bench/bet_floor.h"
#include "engine/session.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vantora {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long Coups = 100'000;
#else
constexpr long Coups = 1'000'000;
#endif

// Closes every dialog by its close box, or plays on at the limits and confirms every proposal; notes which dialogs
// opened during a coup.
class ClosingPort : public SessionPort
{
public:
    explicit ClosingPort(bool playOn = false) : playOn_(playOn) {}

    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        winGoal |= dialog == Dialog::BeendenMitGewinn;
        loss |= dialog == Dialog::Verlustbegrenzung;
        playStart |= dialog == Dialog::FiktiverVerlust;
        if (!playOn_) {
            return DialogButton::CloseBox;
        }
        const bool limit = dialog == Dialog::BeendenMitGewinn || dialog == Dialog::Verlustbegrenzung;
        const DialogButton button = limit ? DialogButton::Weiterspielen : DialogButton::Ok;
        // An OK whose field is refused is followed by the close box, as vantora-replay does.
        if (!session.press(dialog, button)) {
            ++failedFields;
            return DialogButton::CloseBox;
        }
        return button;
    }
    void showError(std::string_view) override {}
    void focusInput() override {}

    void beginCoup()
    {
        winGoal = loss = playStart = false;
        failedFields = 0;
    }

    bool winGoal = false;
    bool loss = false;
    bool playStart = false;
    std::int64_t failedFields = 0;

private:
    bool playOn_;
};

struct Setting
{
    const char* name;
    std::int64_t maxLoss; // the Hub confirmed before the first coup, or not when 0
    std::int64_t winGoal;
    std::int64_t playStart;
    bool opens;  // a limit dialog opens on a fair wheel whatever the games, when there are bets
    bool playOn; // the player goes on at the limits and confirms every proposal, as vantora-replay does
};

const Setting settings[] = {
    {"NoLimits", 0, 0, 1000, false, false},           {"LimitsThatOpen", 60, 40, 1000, true, false},
    {"VirtualPlay", 200, 150, 985, false, false},     {"PlayingOnAtLimitsThatOpen", 60, 40, 1000, true, true},
    {"PlayingOnWithoutHub", 0, 0, 1000, false, true},
};

// Plays the coups on both, with these games, and compares after every one. Returns in how many coups a limit dialog
// opened.
long playBoth(const std::vector<std::string>& coups, const GameSwitches& games, const Setting& setting)
{
    ClosingPort port(setting.playOn);
    Session session(port);
    session.state.Fields.PlayStartField = std::to_string(setting.playStart);
    session.startSession();
    session.state.PlayStartBalance = setting.playStart; // the dialog was closed at once: set it as confirmed
    session.setGames(games);
    floor::Start start;
    start.seven = games.SevenNumberGame;
    start.sleeper = games.SleeperGame;
    start.favourite = games.FavouriteGame;
    start.playStart = setting.playStart;
    start.playOn = setting.playOn;
    start.confirmWin = setting.playOn;
    if (setting.maxLoss != 0) {
        session.state.Fields.MaxLossField = std::to_string(setting.maxLoss);
        session.state.Fields.WinGoalField = std::to_string(setting.winGoal);
        EXPECT_TRUE(session.press(Dialog::Hub, DialogButton::Ok));
        start.lower = session.state.StartBalance - setting.maxLoss;
        start.upper = setting.winGoal + session.state.StartBalance;
        start.fallback = session.state.Balance + start.upper;
        start.maxLossField = setting.maxLoss;
        start.winGoalField = setting.winGoal;
    }
    floor::BetFloor bets(start);

    long opened = 0;
    for (std::size_t i = 0; i < coups.size(); ++i) {
        port.beginCoup();
        session.enterCoup(coups[i]);
        const floor::CoupResult r = bets.enter(coups[i]);
        const SessionState& st = session.state;
        const bool same = r.entered == !st.EntryFailed && r.bet == st.BetTable.to_ullong() &&
                          r.shown == st.BetSet.to_ullong() && r.stake == st.CoupStake && r.win == st.CoupWin &&
                          r.balance == st.Balance && r.upper == st.UpperLimit && r.winGoalDialog == port.winGoal &&
                          r.lossDialog == port.loss && r.playStartDialog == port.playStart &&
                          r.failedFields == port.failedFields &&
                          (!r.entered || (r.settled == st.SettledStake && r.settledHidden == st.SettledBetHidden));
        if (!same) {
            ADD_FAILURE() << "coup " << i + 1 << " \"" << coups[i] << "\"";
            break;
        }
        opened += port.winGoal || port.loss ? 1 : 0;
    }
    return opened;
}

// A fair wheel, with now and then a coup that is no number or a text that fails.
std::vector<std::string> wheel(long count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pocket(0, 36);
    std::uniform_int_distribution<int> odd(0, 199);
    const std::string odds[] = {"37", "45", "-3", " 12", "$1A", "x", "0x10", "+7", "2147483648"};
    std::vector<std::string> coups;
    coups.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const int o = odd(random);
        coups.push_back(o < 9 ? odds[o] : std::to_string(pocket(random)));
    }
    return coups;
}

class FloorAgrees : public ::testing::TestWithParam<int>
{};

GameSwitches gamesOf(int bits)
{
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

TEST_P(FloorAgrees, OnAFairWheelWithOddCoups)
{
    const std::vector<std::string> coups = wheel(Coups / 8, 20270103U + static_cast<unsigned>(GetParam()));
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        const long opened = playBoth(coups, gamesOf(GetParam()), setting);
        if (setting.opens && GetParam() != 0) {
            EXPECT_GT(opened, 0) << "the limits should open";
        }
    }
}

TEST_P(FloorAgrees, OnARealTable)
{
    std::ifstream table(VANTORA_SOURCE_DIR "/examples/tisch-1.txt");
    std::vector<std::string> coups;
    for (std::string line; std::getline(table, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        coups.push_back(line);
    }
    ASSERT_GT(coups.size(), 1000U);
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        playBoth(coups, gamesOf(GetParam()), setting);
    }
}

// Bit 0 the seven-number game, 1 the sleepers, 2 the twins.
INSTANTIATE_TEST_SUITE_P(EveryCombination, FloorAgrees, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const GameSwitches g = gamesOf(info.param);
                             std::string name = g.SevenNumberGame ? "Seven" : "";
                             name += g.SleeperGame ? "Sleeper" : "";
                             name += g.FavouriteGame ? "Favourite" : "";
                             return name.empty() ? std::string("NoGame") : name;
                         });

} // namespace
} // namespace vantora
