#include "number_bits.h"
#include "session.h"
#include "steps.h"

#include <algorithm>
#include <numeric>

namespace vantora {

namespace {

// Positions of SevenHistory that hold the 1st to 8th newest coup when the games run: after the shift, [0] and [1]
// both hold the newest.
constexpr std::array<std::size_t, 8> NewestPositions{0, 2, 3, 4, 5, 6, 7, 8};

// How many of the newest coups, counted from the newest, are pairwise different (at most 8).
std::size_t differentNewest(const std::array<Coup, 51>& history)
{
    for (std::size_t j = 1; j < NewestPositions.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (history[NewestPositions[i]] == history[NewestPositions[j]]) {
                return j;
            }
        }
    }
    return NewestPositions.size();
}

// The seven-number signal for K: positions [0] to [K−1] present (the K−1 newest coups, the newest standing at both
// [0] and [1]) and the K newest coups pairwise different. The K-th newest is not tested for presence; as EmptySlot
// it differs from every coup.
std::int32_t sevenSignal(const std::array<Coup, 51>& history, std::size_t different, std::size_t k)
{
    for (std::size_t i = 0; i < k; ++i) {
        if (history[i] == EmptySlot) {
            return 0;
        }
    }
    return different >= k ? 1 : 0;
}

// Bit n for each number n, and no bit for the values that are not numbers.
constexpr auto numberBits = [] {
    std::array<std::uint64_t, NumberCount + 1> bits{};
    for (std::size_t n = 0; n < NumberCount; ++n) {
        bits[n] = std::uint64_t{1} << n;
    }
    return bits;
}();

} // namespace

// "35   Abfrage der Spiele"
void Button35Click(Session& s)
{
    const GameSwitches& games = s.state.Games;
    if (games.SleeperGame) {
        Button39Click(s);
    }
    if (games.SevenNumberGame) {
        Button9Click(s);
    }
    if (games.FavouriteGame) {
        Button5Click(s);
    }
}

// "39  Satzsignal Restanten"
void Button39Click(Session& s)
{
    SessionState& st = s.state;
    // Four accumulators, so that the loop does not wait on itself; every value that is not a number gives no bit.
    std::array<std::uint64_t, 4> seen{};
    for (std::size_t k = 1; k <= 80; k += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            seen[lane] |= numberBits[std::min(static_cast<std::uint32_t>(st.SleeperHistory[k + lane]),
                                              std::uint32_t{NumberCount})];
        }
    }
    spreadNumbers(
        seen[0] | seen[1] | seen[2] | seen[3], st.SleeperCounters, [](Coup) { return 1; }, 0);
    st.SleeperSeenCount = std::accumulate(st.SleeperCounters.begin(), st.SleeperCounters.end(), 0);
    // From the 76th coup on, before the window of 80 is full.
    if (st.CoupCount > 75) {
        Button40Click(s);
    }
}

// "40 Restanten setzen"
void Button40Click(Session& s)
{
    SessionState& st = s.state;
    if (st.SleeperSeenCount >= 31) {
        st.SleeperMarks.fill(SleeperMark::NoSignal);
        return;
    }
    for (Coup n = 0; n < NumberCount; ++n) {
        st.SleeperMarks[n] = st.SleeperCounters[n] != 0 ? SleeperMark::Seen : SleeperMark::Sleeper;
    }
    st.BetSet |= NumberSet(collectNumbers(st.SleeperCounters, [](std::int32_t seen) { return seen == 0; }));
}

// "9  Vergleich der 7 Zahlen"
void Button9Click(Session& s)
{
    SessionState& st = s.state;
    const std::size_t different = differentNewest(st.SevenHistory);
    st.SevenSignal6 = sevenSignal(st.SevenHistory, different, 6);
    st.SevenSignal7 = sevenSignal(st.SevenHistory, different, 7);
    st.SevenSignal8 = sevenSignal(st.SevenHistory, different, 8);
    Button6Click(s);
}

// "6   7 er in Satzanzeige"
void Button6Click(Session& s)
{
    SessionState& st = s.state;
    // The signals are nested, so the widest one decides how many of the newest coups are bet.
    const std::size_t slots = st.SevenSignal8 != 0 ? 7 : st.SevenSignal7 != 0 ? 6 : st.SevenSignal6 != 0 ? 5 : 0;
    for (std::size_t j = 0; j < slots; ++j) {
        const Coup v = st.SevenHistory[NewestPositions[j]];
        if (v < EmptySlot) {
            st.SevenSlots[j] = v;
        }
    }
    // A negative coup stands in its slot but matches no cell.
    for (const Coup v : st.SevenSlots) {
        if (isNumber(v)) {
            st.BetSet[v] = true;
        }
    }
}

// "5 Zwillinge ermitteln"
void Button5Click(Session& s)
{
    SessionState& st = s.state;
    std::array<std::uint8_t, NumberCount> counts{};
    for (std::size_t i = 1; i <= 24; ++i) {
        const Coup v = st.FavouriteHistory[i];
        if (isNumber(v)) {
            ++counts[v];
        }
    }
    // Keep the twins only: a number seen once, or three times and more, drops out.
    std::int32_t total = 0;
    for (Coup n = 0; n < NumberCount; ++n) {
        st.FavouriteCounters[n] = 2 * static_cast<std::int32_t>(counts[n] == 2);
        total += st.FavouriteCounters[n];
    }
    if (total > 9) {
        Button43Click(s);
    }
}

// "43 Zwillinge setzen"
void Button43Click(Session& s)
{
    SessionState& st = s.state;
    st.BetSet |= NumberSet(collectNumbers(st.FavouriteCounters, [](std::int32_t count) { return count == 2; }));
    st.FavouriteCounters.fill(0);
}

} // namespace vantora
