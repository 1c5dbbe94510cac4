// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/bet_floor.h"
#include "engine/session.h"

#include <random>
#include <string>
#include <vector>

namespace vantora::bench {

// A fair wheel, fixed seed: the same permanence on every run, as typed.
inline std::vector<std::string> permanence(std::size_t length)
{
    std::mt19937 wheel(20261215);
    std::uniform_int_distribution<int> pocket(0, 36);
    std::vector<std::string> coups;
    coups.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        coups.push_back(std::to_string(pocket(wheel)));
    }
    return coups;
}

// A player who closes every dialog at once.
class SilentPort : public SessionPort
{
public:
    DialogButton openDialog(Dialog, Session&) override { return DialogButton::CloseBox; }
    void showError(std::string_view) override {}
    void focusInput() override {}
};

// The bets are shown, as while really playing.
inline constexpr Amount ShownBelow = 1'000'000'000;

// The engine's session as the figures play it: started, these games on, bets shown.
inline void startPlaying(Session& session, const GameSwitches& games)
{
    session.startSession();
    session.state.Games = games;
    session.state.PlayStartBalance = ShownBelow;
}

// The floor's session that plays alike.
inline floor::Start floorStart(const GameSwitches& games)
{
    floor::Start start;
    start.seven = games.SevenNumberGame;
    start.sleeper = games.SleeperGame;
    start.favourite = games.FavouriteGame;
    start.playStart = ShownBelow;
    return start;
}

} // namespace vantora::bench
