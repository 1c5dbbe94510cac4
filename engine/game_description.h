// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_state.h"

#include <array>
#include <string_view>

namespace vantora {

// What a game is to those who switch it: the program's one list of the games, from which every other list of them is
// read. Whether a game is on at the program start is what GameSwitches{} says.
struct GameDescription
{
    bool GameSwitches::*on;
    std::string_view caption; // of the game's check box in the main window
    std::string_view word;    // in :games and --games
};

// In the order of the check boxes, which is the order a :games list names them in.
inline constexpr std::array<GameDescription, 3> GameDescriptions{{
    {&GameSwitches::SevenNumberGame, "Vantora", "seven"},
    {&GameSwitches::SleeperGame, "Restanten setzen", "sleeper"},
    {&GameSwitches::FavouriteGame, "Favoriten setzen", "favourite"},
}};

// Each switch of GameSwitches belongs to one game.
static_assert(sizeof(GameSwitches) == GameDescriptions.size() * sizeof(bool));

} // namespace vantora
