// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/counted_history.h"
#include "engine/coup.h"
#include "engine/display_text.h"
#include "engine/field_text.h"
#include "engine/input_text.h"
#include "engine/seven_number_history.h"
#include "engine/sleeper_marks.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantora {

enum class CellColour : std::uint8_t { Black, Red, Lime };

// A cell of the permanence column as the window shows it.
struct HistoryCell
{
    CellText text{"--"};
    CellColour colour = CellColour::Black;

    friend bool operator==(const HistoryCell&, const HistoryCell&) = default;
};

// What a cell of the permanence column shows for a coup: a number of the wheel in its colour (0 in lime), a negative
// coup its value in black, 37 and above "--".
inline HistoryCell historyCell(Coup coup)
{
    HistoryCell cell;
    if (coup < NumberCount) {
        cell.text.assignNumber(coup);
        cell.colour = coup == 0 ? CellColour::Lime : isRed(coup) ? CellColour::Red : CellColour::Black;
    }
    return cell;
}

// What the main window's displays show. Each is written only by the step or command that owns it. The numbers are
// kept as numbers, their texts made when read (historyCell, NumberDisplay::text).
struct Displays
{
    // The coups of the permanence column, cell 0 the newest; EmptySlot reads "--".
    std::array<Coup, 12> HistoryColumn{EmptySlot, EmptySlot, EmptySlot, EmptySlot, EmptySlot, EmptySlot,
                                       EmptySlot, EmptySlot, EmptySlot, EmptySlot, EmptySlot, EmptySlot};
    NumberDisplay CoupDisplay{};          // "--"
    std::string StartBalanceDisplay{"0"}; // may show the typed text of "Anfangssaldo", blanks included
    NumberDisplay StakeDisplay{0};
    NumberDisplay WinDisplay{0};
    NumberDisplay BalanceDisplay{0};

    friend bool operator==(const Displays&, const Displays&) = default;
};

// The input fields of the dialogs. They keep their texts between openings, whatever the user typed or the
// program put there.
struct DialogFields
{
    FieldText StartBalanceField{"1000"}; // "Anfangssaldo"
    FieldText PlayStartField{"1000"};    // "Fiktiver Verlust"
    FieldText MaxLossField{"100"};       // "Hub", "Maximalverlust"
    FieldText WinGoalField{"50"};        // "Hub", "Gewinnziel"

    friend bool operator==(const DialogFields&, const DialogFields&) = default;
};

// The three game check boxes of the main window.
struct GameSwitches
{
    bool SevenNumberGame = true; // "Vantora"
    bool SleeperGame = false;    // "Restanten setzen"
    bool FavouriteGame = false;  // "Favoriten setzen"

    friend bool operator==(const GameSwitches&, const GameSwitches&) = default;
};

// The seven-number slots, empty ("--").
inline constexpr std::array<Coup, 7> NoSevenSlots{EmptySlot, EmptySlot, EmptySlot, EmptySlot,
                                                  EmptySlot, EmptySlot, EmptySlot};

// All state of one run of the program: histories, bet, bankroll, the games' fields, and the texts the window shows
// and edits. Plain data with fixed sizes; a spin cycle allocates nothing. The values here are those of the program
// start; the session start sets its own.
struct SessionState
{
    // The permanence, newest first. Step 18 writes position 0, step 8 shifts. The sleeper game looks at positions 1
    // to 80, for the numbers seen there, the favourite game at 1 to 24, for those that stand there twice.
    SevenNumberHistory SevenHistory{};
    CountedHistory<81, 80, WindowSet::Seen> SleeperHistory{};
    CountedHistory<51, 24, WindowSet::Twice> FavouriteHistory{};
    ShiftingHistory<13> DisplayHistory{};

    // The numbers to bet one unit each on for the next coup; the number grid lights exactly these. Before the session
    // start it is the grid as laid out: every number but 1.
    NumberSet BetSet{NumberSet{}.set().reset(1)};
    NumberSet BetTable{}; // the numbers that were bet at the last count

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
    std::array<Coup, 7> SevenSlots = NoSevenSlots; // EmptySlot reads "--"

    // Sleeper game
    NumberSet SleeperCounters{}; // the numbers seen in the window (counter 1), the others' counters are 0
    std::int32_t SleeperSeenCount = 0;
    vantora::SleeperMarks SleeperMarks{};

    // Favourite game
    NumberSet FavouriteCounters{}; // the twins (counter 2), the others' counters are 0

    GameSwitches Games{};
    InputText InputBox{"00"};
    Displays Display{};
    DialogFields Fields{};

    // Set by a "Beenden" button; the program ends once the running command is over.
    bool EndRequested = false;
    // Set by step 18 when the input does not convert; ends the running cycle.
    bool EntryFailed = false;

    friend bool operator==(const SessionState&, const SessionState&) = default;
};

} // namespace vantora
