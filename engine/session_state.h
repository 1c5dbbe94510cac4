#pragma once

#include "display_text.h"

#include <algorithm>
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

// A history of coups, newest first, that keeps count of how often each number stands at positions 1 to Window (the
// values that are not numbers share one more count). A game that looks at such a window reads the counts instead of
// walking the window every coup. The history changes only through the members below, so the counts always agree
// with it.
template <std::size_t Depth, std::size_t Window>
class CountedHistory
{
    static_assert(Window >= 1 && Window < Depth);

public:
    using value_type = Coup;
    using const_iterator = typename std::array<Coup, Depth>::const_iterator;
    using Counts = std::array<std::int32_t, NumberCount + 1>;

    // Every position holds 0, as a fresh array would.
    constexpr CountedHistory() { counts_[0] = Window; }

    constexpr Coup operator[](std::size_t position) const { return coups_[position]; }
    static constexpr std::size_t size() { return Depth; }
    constexpr const_iterator begin() const { return coups_.begin(); }
    constexpr const_iterator end() const { return coups_.end(); }

    // How often each number stands in the window; entry NumberCount counts every other value.
    constexpr const Counts& windowCounts() const { return counts_; }

    // Writes the newest coup at position 0, just before the window.
    constexpr void setNewest(Coup coup) { coups_[0] = coup; }

    // Moves every coup one position older; the oldest drops out.
    constexpr void shift()
    {
        --counts_[countSlot(coups_[Window])];
        ++counts_[countSlot(coups_[0])];
        std::copy_backward(coups_.begin(), coups_.end() - 1, coups_.end());
    }

    // Writes value at positions first to last − 1.
    constexpr void fill(std::size_t first, std::size_t last, Coup value)
    {
        std::fill(coups_.begin() + static_cast<std::ptrdiff_t>(first),
                  coups_.begin() + static_cast<std::ptrdiff_t>(last), value);
        counts_.fill(0);
        for (std::size_t position = 1; position <= Window; ++position) {
            ++counts_[countSlot(coups_[position])];
        }
    }

    friend constexpr bool operator==(const CountedHistory&, const CountedHistory&) = default;

private:
    // A negative value, seen unsigned, is as large as any other value that is not a number.
    static constexpr std::size_t countSlot(Coup value)
    {
        return std::min(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(NumberCount));
    }

    std::array<Coup, Depth> coups_{};
    Counts counts_{};
};

enum class SleeperMark : std::uint8_t {
    NoSignal, // "--"
    Sleeper,  // "0": not seen in the window, to be bet
    Seen,     // "1"
};

enum class CellColour : std::uint8_t { Black, Red, Lime };

// Aligned so that a cell is copied in one move.
struct alignas(16) HistoryCell
{
    CellText text{"--"};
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
    // The permanence, newest first. Step 18 writes position 0, step 8 shifts. The sleeper game looks at positions 1
    // to 80, the favourite game at 1 to 24.
    std::array<Coup, 51> SevenHistory{};
    CountedHistory<81, 80> SleeperHistory{};
    CountedHistory<51, 24> FavouriteHistory{};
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

    // What the cycles decided, recorded as they decide it for whoever reports on the session. Step 19 writes the
    // first two as it books the bet counted in the previous cycle, step 14 the third as it counts the next one.
    Amount SettledStake = 0;       // the stake booked by the last complete cycle
    bool SettledBetHidden = false; // whether that bet had been hidden when it was counted
    bool BetHidden = false;        // whether step 14 hid the bet counted by the last complete cycle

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
