// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a number of spin cycles of the engine, or of the floor, on the benchmark's permanence and nothing else, so
// that the difference between two counts of the same program is the cost of those cycles alone:
//   valgrind --tool=callgrind vantora-cycles engine all 200000   (and 0; the difference over 200,000)
// With "check" it plays both side by side and fails at the first coup where they differ.
//   vantora-cycles engine|floor|check none|seven|sleeper|favourite|all COUPS

#include "bench/bench_permanence.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using namespace vantora;

bool gamesNamed(std::string_view name, GameSwitches& games)
{
    games = {name == "seven" || name == "all", name == "sleeper" || name == "all",
             name == "favourite" || name == "all"};
    return name == "none" || name == "seven" || name == "sleeper" || name == "favourite" || name == "all";
}

std::uint64_t bits(const NumberSet& set)
{
    return set.to_ullong();
}

} // namespace

int main(int argc, char** argv)
{
    GameSwitches games;
    if (argc != 4 || !gamesNamed(argv[2], games)) {
        std::fputs("usage: vantora-cycles engine|floor|check none|seven|sleeper|favourite|all COUPS\n", stderr);
        return 2;
    }
    const std::string_view what = argv[1];
    const bool check = what == "check";
    const bool engine = what == "engine" || check;
    const bool floorToo = what == "floor" || check;
    const long cycles = std::strtol(argv[3], nullptr, 10);
    const std::vector<std::string> coups = bench::permanence(4096);

    bench::SilentPort port;
    Session session(port);
    bench::startPlaying(session, games);
    floor::BetFloor bets(bench::floorStart(games));

    std::uint64_t sum = 0;
    std::size_t next = 0;
    for (long i = 0; i < cycles; ++i) {
        const std::string& coup = coups[next];
        next = (next + 1) % coups.size();
        if (engine) {
            session.state.InputBox = coup;
            session.enterCoup();
            sum += bits(session.state.BetSet);
        }
        if (floorToo) {
            const floor::CoupResult r = bets.enter(coup);
            sum += r.shown;
            if (check && (r.bet != bits(session.state.BetTable) || r.shown != bits(session.state.BetSet) ||
                          r.stake != session.state.CoupStake || r.win != session.state.CoupWin ||
                          r.balance != session.state.Balance)) {
                std::fprintf(stderr, "the floor and the engine differ at coup %ld\n", i + 1);
                return 1;
            }
        }
    }
    std::printf("%llu\n", static_cast<unsigned long long>(sum));
    return 0;
}
