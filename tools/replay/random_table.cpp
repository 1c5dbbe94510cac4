// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/random_table.h"

#include <array>
#include <limits>
#include <string_view>

namespace vantora::replay {

namespace {

// Makes a random table look like a script that was read: each coup drawn becomes an item with a
// line number and a text. The engine, the coups left and the line number carry over from one fill
// to the next, so blocks must be filled in order.
constexpr std::uint64_t Numbers = 37;
// Outputs from here up would favour the lowest numbers.
constexpr std::uint64_t FairLimit =
    std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % Numbers;

// Indexed by the number drawn; the views point at literals, which outlive every block.
constexpr std::array<std::string_view, Numbers> Texts{
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16", "17", "18",
    "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36"};

std::mt19937_64 seeded(std::uint64_t seed, std::int64_t table)
{
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(table)};
    return std::mt19937_64(sequence);
}

} // namespace

RandomTable::RandomTable(std::uint64_t seed, std::int64_t table, std::int64_t coups)
    : engine_(seeded(seed, table)), left_(coups)
{}

int RandomTable::draw()
{
    std::uint64_t value = engine_();
    // 2^64 leaves 12 modulo 37, so the top 12 outputs are redrawn; they would give 0 to 11 once
    // more.
    while (value >= FairLimit) {
        value = engine_();
    }
    return static_cast<int>(value % Numbers);
}

void RandomTable::fill(script::ItemBlock& block)
{
    while (left_ > 0 && !block.full()) {
        block.add({script::ScriptItem::Kind::Coup, ++line_, Texts[static_cast<std::size_t>(draw())]});
        --left_;
    }
}

} // namespace vantora::replay
