// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/session.h"
#include "engine/steps.h"

#include <algorithm>
#include <bit>

namespace vantora {

namespace {

// Positions of SevenHistory that hold the 1st to 8th newest coup when the games run: after the shift, [0] and [1]
// both hold the newest.
constexpr std::array<std::size_t, 8> NewestPositions{0, 2, 3, 4, 5, 6, 7, 8};

// How many of the newest coups, counted from the newest, are pairwise different (at most 8).
std::size_t differentNewest(const ShiftingHistory<51>& history)
{
    for (std::size_t j = 1; j < NewestPositions.size(); ++j) {
        const Coup coup = history[NewestPositions[j]];
        for (std::size_t i = 0; i < j; ++i) {
            if (history[NewestPositions[i]] == coup) {
                return j;
            }
        }
    }
    return NewestPositions.size();
}

// How many positions from [0] on hold a coup before the first EmptySlot (at most 8). The newest coup stands at both
// [0] and [1], so these are the newest coups but one.
std::size_t presentNewest(const ShiftingHistory<51>& history)
{
    std::uint32_t empty = 1U << 8;
    for (std::size_t i = 0; i < 8; ++i) {
        empty |= static_cast<std::uint32_t>(history[i] == EmptySlot) << i;
    }
    return static_cast<std::size_t>(std::countr_zero(empty));
}

// The seven-number signal for K: positions [0] to [K−1] present and the K newest coups pairwise different. The K-th
// newest is not tested for presence; as EmptySlot it differs from every coup.
std::int32_t sevenSignal(std::size_t present, std::size_t different, std::size_t k)
{
    return static_cast<std::int32_t>(present >= k && different >= k);
}

} // namespace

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
    st.SleeperCounters = st.SleeperHistory.seenInWindow();
    st.SleeperSeenCount = static_cast<std::int32_t>(st.SleeperCounters.count());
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
        st.SleeperMarks.fill(SleeperMark::NoSignal);
        return;
    }
    for (std::size_t n = 0; n < NumberCount; ++n) {
        st.SleeperMarks[n] = st.SleeperCounters.test(n) ? SleeperMark::Seen : SleeperMark::Sleeper;
    }
    st.BetSet |= ~st.SleeperCounters;
}

// "9  Vergleich der 7 Zahlen" (Button9Click)
void compareSevenNumbers(Session& s)
{
    SessionState& st = s.state;
    const std::size_t present = presentNewest(st.SevenHistory);
    const std::size_t different = differentNewest(st.SevenHistory);
    st.SevenSignal6 = sevenSignal(present, different, 6);
    st.SevenSignal7 = sevenSignal(present, different, 7);
    st.SevenSignal8 = sevenSignal(present, different, 8);
    betSevenNumbers(s);
}

// "6   7 er in Satzanzeige" (Button6Click)
void betSevenNumbers(Session& s)
{
    SessionState& st = s.state;
    // The signals are nested, so the widest one decides how many of the newest coups are bet.
    const std::size_t slots = st.SevenSignal8 != 0 ? 7 : st.SevenSignal7 != 0 ? 6 : st.SevenSignal6 != 0 ? 5 : 0;
    // Written without branches: how many slots are filled changes from coup to coup and cannot be guessed.
    std::uint64_t lit = 0;
    for (std::size_t j = 0; j < st.SevenSlots.size(); ++j) {
        const Coup v = st.SevenHistory[NewestPositions[j]];
        st.SevenSlots[j] = j < slots && v < EmptySlot ? v : st.SevenSlots[j];
        // A negative coup stands in its slot but matches no cell.
        const Coup slot = st.SevenSlots[j];
        lit |= isNumber(slot) ? std::uint64_t{1} << slot : 0;
    }
    st.BetSet |= NumberSet(lit);
}

// "5 Zwillinge ermitteln" (Button5Click)
void findTwins(Session& s)
{
    SessionState& st = s.state;
    // Keep the twins only: a number seen once, or three times and more, drops out. The history keeps which numbers
    // stand exactly twice at positions 1 to 24.
    st.FavouriteCounters = st.FavouriteHistory.twiceInWindow();
    // The counters add up to 2 for each twin.
    if (2 * st.FavouriteCounters.count() > 9) {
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
