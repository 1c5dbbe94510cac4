// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's figures: one spin cycle with every game on, against the floor (bench/bet_floor.h, the least code that
// gives the same bets and settlement) and the bare shift of the four histories, measured in the same run; and the
// cycle with no game or one game on, to show what each game costs, each against the floor with the same game.

#include "bench/bench_permanence.h"
#include "bench/bet_floor.h"
#include "engine/session.h"
#include "engine/steps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace vantora;

// Spin cycles on a fair wheel with these games on, bets shown as while really playing.
void playCycles(benchmark::State& state, const GameSwitches& games)
{
    const std::vector<std::string> coups = bench::permanence(4096);
    bench::SilentPort port;
    Session session(port);
    bench::startPlaying(session, games);
    std::size_t next = 0;
    auto play = [&] {
        session.state.InputBox = coups[next];
        next = (next + 1) % coups.size();
        session.enterCoup();
    };
    for (int i = 0; i < 100; ++i) {
        play();
    }
    for (auto _ : state) {
        play();
        benchmark::DoNotOptimize(session.state.BetSet);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SpinCycleAllGames(benchmark::State& state)
{
    playCycles(state, {true, true, true});
}
BENCHMARK(BM_SpinCycleAllGames);

// The cycle with no game (0) or one game on: 1 the seven-number game, 2 the sleepers, 3 the twins. What a game costs
// includes what its bets bring about: wins, and the restarts of the seven-number history.
void BM_CycleWithOneGame(benchmark::State& state)
{
    const auto game = state.range(0);
    playCycles(state, {game == 1, game == 2, game == 3});
}
BENCHMARK(BM_CycleWithOneGame)->DenseRange(0, 3);

// The floor on the same coups with the same games.
void playFloor(benchmark::State& state, const GameSwitches& games)
{
    const std::vector<std::string> coups = bench::permanence(4096);
    floor::BetFloor bets(bench::floorStart(games));
    std::size_t next = 0;
    auto play = [&] {
        const floor::CoupResult r = bets.enter(coups[next]);
        next = (next + 1) % coups.size();
        return r;
    };
    for (int i = 0; i < 100; ++i) {
        play();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(play());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FloorAllGames(benchmark::State& state)
{
    playFloor(state, {true, true, true});
}
BENCHMARK(BM_FloorAllGames);

void BM_FloorWithOneGame(benchmark::State& state)
{
    const auto game = state.range(0);
    playFloor(state, {game == 1, game == 2, game == 3});
}
BENCHMARK(BM_FloorWithOneGame)->DenseRange(0, 3);

// The bare shift: the four histories, of the session's depths, each moved one position older and nothing else.
void BM_HistoryShift(benchmark::State& state)
{
    struct Histories
    {
        std::array<Coup, 51> seven{};
        std::array<Coup, 81> sleeper{};
        std::array<Coup, 51> favourite{};
        std::array<Coup, 13> display{};
    } histories;
    const auto shift = [](auto& history) { std::copy_backward(history.begin(), history.end() - 1, history.end()); };
    for (auto _ : state) {
        shift(histories.seven);
        shift(histories.sleeper);
        shift(histories.favourite);
        shift(histories.display);
        benchmark::DoNotOptimize(histories);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryShift);

} // namespace

BENCHMARK_MAIN();
