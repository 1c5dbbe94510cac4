// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/script_reader.h"

#include <cstdint>
#include <random>

namespace vantora::replay {

// The coups of one random table, fair numbers 0 to 36 handed out as a permanence of one coup a line. The numbers
// depend on the seed and the table's number alone, the same on every platform and with any number of threads: the
// engine is std::mt19937_64 seeded through std::seed_seq with the seed's low and high 32 bits and the table's number,
// and each coup is the engine's next output taken modulo 37, an output at or above the largest multiple of 37 below
// 2^64 being drawn again so that every number is equally likely. The standard lays down every step of both, as it
// does not for std::uniform_int_distribution.
class RandomTable
{
public:
    RandomTable(std::uint64_t seed, std::int64_t table, std::int64_t coups);

    // The next coup.
    int draw();
    // Adds coups to the block until it is full or the table is played.
    void fill(script::ItemBlock& block);
    bool atEnd() const { return left_ == 0; }

private:
    std::mt19937_64 engine_;
    std::int64_t left_;
    std::size_t line_ = 0;
};

} // namespace vantora::replay
