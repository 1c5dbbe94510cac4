// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/session.h"
#include "engine/steps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vantora {

void runGames(Session& s)
{
    const GameSwitches& games = s.state.Games;
    if (games.SleeperGame) {
        signalSleepers(s);
    }
    if (games.SevenNumberGame) {
        compareSevenNumbers(s);
    }
    if (games.FavouriteGame) {
        findTwins(s);
    }
}

// "39  Satzsignal Restanten" (Button39Click)
void signalSleepers(Session& s)
{
    SessionState& st = s.state;
    // Which numbers stand at positions 1 to 80: the history keeps them.
    st.SleeperCounters = st.SleeperHistory.windowSet();
    st.SleeperSeenCount = st.SleeperHistory.windowSetSize();
    // From the 76th coup on, before the window of 80 is full.
    if (st.CoupCount > 75) {
        betSleepers(s);
    }
}

// "40 Restanten setzen" (Button40Click)
void betSleepers(Session& s)
{
    SessionState& st = s.state;
    if (st.SleeperSeenCount >= 31) {
        st.SleeperMarks.clear();
        return;
    }
    // A number seen is marked "1", a sleeper "0"; the sleepers are bet.
    st.SleeperMarks.mark(st.SleeperCounters);
    st.BetSet |= ~st.SleeperCounters;
}

// "9  Vergleich der 7 Zahlen" (Button9Click)
void compareSevenNumbers(Session& s)
{
    SessionState& st = s.state;
    // The history keeps how many of its newest coups are present and different.
    const std::size_t run = st.SevenHistory.signalRun();
    st.SevenSignal6 = static_cast<std::int32_t>(run >= 6);
    st.SevenSignal7 = static_cast<std::int32_t>(run >= 7);
    st.SevenSignal8 = static_cast<std::int32_t>(run >= 8);
    betSevenNumbers(s);
}

// "6   7 er in Satzanzeige" (Button6Click)
void betSevenNumbers(Session& s)
{
    SessionState& st = s.state;
    // The signals are nested, so the widest one decides how many of the newest coups are bet. Step 13 emptied the
    // slots and the bet.
    const std::size_t slots = st.SevenSignal8 != 0 ? 7 : st.SevenSignal7 != 0 ? 6 : st.SevenSignal6 != 0 ? 5 : 0;
    if (slots == 0) {
        return;
    }
    // The numbers of the slots, which the history keeps for its run; a negative coup stands in its slot but matches
    // no cell.
    st.BetSet |= NumberSet{st.SevenHistory.newestNumbers(slots)};
    for (std::size_t j = 0; j < slots; ++j) {
        // A slot shows its coup unless that is the empty place ("--") or above it.
        st.SevenSlots[j] = std::min(st.SevenHistory[SevenNumberHistory::NewestPositions[j]], EmptySlot);
    }
}

// "5 Zwillinge ermitteln" (Button5Click)
void findTwins(Session& s)
{
    SessionState& st = s.state;
    // Keep the twins only: a number seen once, or three times and more, drops out. The history keeps which numbers
    // stand exactly twice at positions 1 to 24.
    st.FavouriteCounters = st.FavouriteHistory.windowSet();
    // The counters add up to 2 for each twin.
    if (2 * st.FavouriteHistory.windowSetSize() > 9) {
        betTwins(s);
    }
}

// "43 Zwillinge setzen" (Button43Click)
void betTwins(Session& s)
{
    SessionState& st = s.state;
    st.BetSet |= st.FavouriteCounters;
    st.FavouriteCounters.reset();
}

} // namespace vantora
