#include "session.h"
#include "steps.h"

#include <numeric>

namespace vantora {

namespace {

// Positions of SevenHistory that hold the 1st to 8th newest coup when the games run: after the shift, [0] and [1]
// both hold the newest.
constexpr std::array<std::size_t, 8> NewestPositions{0, 2, 3, 4, 5, 6, 7, 8};

// The seven-number signal for K: the K−1 newest coups present ([0] to [K−1]) and the K newest pairwise different.
// The K-th newest is not tested for presence; as EmptySlot it differs from every coup.
std::int32_t sevenSignal(const std::array<Coup, 51>& history, std::size_t k)
{
    for (std::size_t i = 0; i < k; ++i) {
        if (history[i] == EmptySlot) {
            return 0;
        }
    }
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = a + 1; b < k; ++b) {
            if (history[NewestPositions[a]] == history[NewestPositions[b]]) {
                return 0;
            }
        }
    }
    return 1;
}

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
    st.SleeperCounters.fill(0);
    for (std::size_t k = 1; k <= 80; ++k) {
        const Coup v = st.SleeperHistory[k];
        if (isNumber(v)) {
            st.SleeperCounters[v] = 1;
        }
    }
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
    for (Coup n = 0; n < NumberCount; ++n) {
        if (st.SleeperSeenCount >= 31) {
            st.SleeperMarks[n] = SleeperMark::NoSignal;
        } else {
            st.SleeperMarks[n] = st.SleeperCounters[n] != 0 ? SleeperMark::Seen : SleeperMark::Sleeper;
        }
    }
    for (Coup n = 0; n < NumberCount; ++n) {
        if (st.SleeperMarks[n] == SleeperMark::Sleeper) {
            st.BetSet.set(n);
        }
    }
}

// "9  Vergleich der 7 Zahlen"
void Button9Click(Session& s)
{
    SessionState& st = s.state;
    st.SevenSignal6 = sevenSignal(st.SevenHistory, 6);
    st.SevenSignal7 = sevenSignal(st.SevenHistory, 7);
    st.SevenSignal8 = sevenSignal(st.SevenHistory, 8);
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
            st.BetSet.set(v);
        }
    }
}

// "5 Zwillinge ermitteln"
void Button5Click(Session& s)
{
    SessionState& st = s.state;
    st.FavouriteCounters.fill(0);
    for (std::size_t i = 1; i <= 24; ++i) {
        const Coup v = st.FavouriteHistory[i];
        if (isNumber(v)) {
            ++st.FavouriteCounters[v];
        }
    }
    // Keep the twins only: a number seen once or three times and more drops out.
    for (std::int32_t& counter : st.FavouriteCounters) {
        if (counter != 2) {
            counter = 0;
        }
    }
    const std::int32_t total = std::accumulate(st.FavouriteCounters.begin(), st.FavouriteCounters.end(), 0);
    if (total > 9) {
        Button43Click(s);
    }
}

// "43 Zwillinge setzen"
void Button43Click(Session& s)
{
    SessionState& st = s.state;
    for (Coup n = 0; n < NumberCount; ++n) {
        if (st.FavouriteCounters[n] == 2) {
            st.BetSet.set(n);
        }
    }
    st.FavouriteCounters.fill(0);
}

} // namespace vantora
