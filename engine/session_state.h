#pragma once

#include "display_text.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace vantora {

// A coup value as typed: any 32-bit integer, not only the pockets 0 to 36.
using Coup = std::int32_t;
// Money and counters are held in 64 bits so that large start balances and limits cannot wrap.
using Amount = std::int64_t;

inline constexpr int NumberCount = 37; // the pockets 0 to 36
// Stands for "no number" in every history and in the bet table. A coup typed as 37 is indistinguishable from it.
inline constexpr Coup EmptySlot = 37;

constexpr bool isNumber(Coup value) noexcept
{
    return value >= 0 && value < NumberCount;
}

// The red numbers of the table, used by the permanence column and the number grid.
constexpr bool isRed(Coup value) noexcept
{
    constexpr std::uint64_t redMask = (1ULL << 1) | (1ULL << 3) | (1ULL << 5) | (1ULL << 7) | (1ULL << 9) |
                                      (1ULL << 12) | (1ULL << 14) | (1ULL << 16) | (1ULL << 18) | (1ULL << 19) |
                                      (1ULL << 21) | (1ULL << 23) | (1ULL << 25) | (1ULL << 27) | (1ULL << 30) |
                                      (1ULL << 32) | (1ULL << 34) | (1ULL << 36);
    return isNumber(value) && ((redMask >> value) & 1U) != 0;
}

// A set of numbers 0 to 36, one flag each.
using NumberSet = std::bitset<NumberCount>;

enum class SleeperMark : std::uint8_t {
    NoSignal, // "--"
    Sleeper,  // "0": not seen in the window, to be bet
    Seen,     // "1"
};

enum class CellColour : std::uint8_t { Black, Red, Lime };

struct HistoryCell
{
    DisplayText text{"--"};
    CellColour colour = CellColour::Black;
};

// The texts of the main window's displays. Each is written only by the step or command that owns it.
struct Displays
{
    std::array<HistoryCell, 12> HistoryColumn{}; // cell 0 is the newest coup
    DisplayText CoupDisplay{"--"};
    std::string StartBalanceDisplay{"0"}; // may show the typed text of "Anfangssaldo", blanks included
    DisplayText StakeDisplay{"0"};
    DisplayText WinDisplay{"0"};
    DisplayText BalanceDisplay{"0"};
};

// The input fields of the dialogs. They keep their texts between openings, whatever the user typed or the
// program put there.
struct DialogFields
{
    std::string StartBalanceField{"1000"}; // "Anfangssaldo"
    std::string PlayStartField{"1000"};    // "Fiktiver Verlust"
    std::string MaxLossField{"100"};       // "Hub", "Maximalverlust"
    std::string WinGoalField{"50"};        // "Hub", "Gewinnziel"
};

// The three game check boxes of the main window.
struct GameSwitches
{
    bool SevenNumberGame = true; // "Vantora"
    bool SleeperGame = false;    // "Restanten setzen"
    bool FavouriteGame = false;  // "Favoriten setzen"
};

// All state of one run of the program: histories, bet, bankroll, the games' fields, and the texts the window shows
// and edits. Plain data with fixed sizes; a spin cycle allocates nothing. The values here are those of the program
// start; the session start sets its own.
struct SessionState
{
    // The permanence, newest first. Step 18 writes position 0, step 8 shifts.
    std::array<Coup, 51> SevenHistory{};
    std::array<Coup, 81> SleeperHistory{};
    std::array<Coup, 51> FavouriteHistory{};
    std::array<Coup, 13> DisplayHistory{};

    // The numbers to bet one unit each on for the next coup; the number grid lights exactly these. Before the session
    // start it is the grid as laid out: every number but 1.
    NumberSet BetSet{NumberSet{}.set().reset(1)};
    std::array<Coup, NumberCount> BetTable{}; // slot n holds n when n was bet at the last count

    Amount CoupStake = 0;
    Amount CoupWin = 0;
    Amount StakeMinusWins = 0;
    Amount Balance = 0;
    Amount StartBalance = 0;
    Amount UpperLimit = 0;
    Amount LowerLimit = 0;
    Amount UpperLimitFallback = 0;
    Amount PlayStartBalance = 0;
    Amount CoupCount = 0;

    // Seven-number game
    std::int32_t SevenSignal6 = 0;
    std::int32_t SevenSignal7 = 0;
    std::int32_t SevenSignal8 = 0;
    std::array<Coup, 7> SevenSlots{EmptySlot, EmptySlot, EmptySlot, EmptySlot,
                                   EmptySlot, EmptySlot, EmptySlot}; // EmptySlot reads "--"

    // Sleeper game
    std::array<std::int32_t, NumberCount> SleeperCounters{};
    std::int32_t SleeperSeenCount = 0;
    std::array<SleeperMark, NumberCount> SleeperMarks{};

    // Favourite game
    std::array<std::int32_t, NumberCount> FavouriteCounters{};

    GameSwitches Games{};
    std::string InputBox{"00"};
    Displays Display{};
    DialogFields Fields{};

    // Set by a "Beenden" button; the program ends once the running command is over.
    bool EndRequested = false;
    // Set by step 18 when the input does not convert; ends the running cycle.
    bool EntryFailed = false;
};

} // namespace vantora
