// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace vantora {

class Session;

// The steps, each an operation without arguments on the session and named for what it does; a step may run another
// one. The spin cycle's steps carry the names they are known by, and their handlers' names, in the SpinCycle table
// below; the steps outside the cycle carry them in a comment at their definition.

// Spin cycle and histories (spin_cycle.cpp)
void runSpinCycle(Session& s);
void clearBet(Session& s);
void countCoup(Session& s);
void focusOnInput(Session& s);
void readCoup(Session& s);
void shiftHistories(Session& s);
void restartSevenHistory(Session& s);
void showPermanence(Session& s);
void clearInput(Session& s);
void resetPlay(Session& s);

// Bankroll (bankroll.cpp)
void clearWin(Session& s);
void settleWin(Session& s);
void bookStake(Session& s);
void updateBalance(Session& s);
void restartAfterWin(Session& s);
void restartAfterSevenNumbers(Session& s);
void countBet(Session& s);
void hideVirtualBet(Session& s);

// Games (games.cpp)
void runGames(Session& s);
void signalSleepers(Session& s);
void betSleepers(Session& s);
void compareSevenNumbers(Session& s);
void betSevenNumbers(Session& s);
void findTwins(Session& s);
void betTwins(Session& s);

struct Step
{
    std::string_view name;    // as the user knows it, blanks included
    std::string_view handler; // the name of the handler that runs it
    void (*run)(Session&);
    // Whether the step can refuse the entry (EntryFailed), which ends the cycle after it; only these are asked.
    bool canFail = false;
};

// The spin cycle: what one coup runs through, in this order.
inline constexpr std::array<Step, 16> SpinCycle{{
    {"15 Gewinn zurücksetzen", "Button15Click", clearWin},
    {"13 Labels ausblenden", "Button13Click", clearBet},
    {"16 Zähler weiter", "Button16Click", countCoup},
    {"17 Focus in Eingabefeld", "Button17Click", focusOnInput},
    {"18 Zahl 1 ermitteln", "Button18Click", readCoup, true},
    {"24 Gewinnermittlung", "Button24Click", settleWin},
    {"19 Gesamteinsatz errechnen", "Button19Click", bookStake},
    {"20 Endsaldo errechnen", "Button20Click", updateBalance},
    {"37 bei Gewinnzurück auf 5", "Button37Click", restartAfterWin},
    {"36 Stop bei 8 Zahlen", "Button36Click", restartAfterSevenNumbers},
    {"8  Permanenzverschiebung", "Button8Click", shiftHistories},
    {"11  Permanenzanzeige", "Button11Click", showPermanence},
    {"35   Abfrage der Spiele", "Button35Click", runGames},
    {"7  Einsatzberechnung", "Button7Click", countBet},
    {"14  Gewinnvorermittlung", "Button14Click", hideVirtualBet},
    {"23   Edit 1 zurücksetzen", "Button23Click", clearInput},
}};

} // namespace vantora
