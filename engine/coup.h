// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <bitset>
#include <cstdint>

namespace vantora {

// A coup value as typed: any 32-bit integer, not only the pockets 0 to 36.
using Coup = std::int32_t;
// Money and counters are held in 64 bits so that large start balances and limits cannot wrap.
using Amount = std::int64_t;

inline constexpr int NumberCount = 37; // the pockets 0 to 36
// Stands for "no number" in every history and in the seven-number slots.
// A coup typed as 37 is indistinguishable from it.
inline constexpr Coup EmptySlot = 37;

constexpr bool isNumber(Coup value) noexcept
{
    return value >= 0 && value < NumberCount;
}

// The red numbers of the table, used by the permanence column and the number grid.
constexpr bool isRed(Coup value) noexcept
{
    constexpr std::uint64_t redMask = (1ULL << 1) | (1ULL << 3) | (1ULL << 5) | (1ULL << 7) | (1ULL << 9) |
                                      (1ULL << 12) | (1ULL << 14) | (1ULL << 16) | (1ULL << 18) | (1ULL << 19) |
                                      (1ULL << 21) | (1ULL << 23) | (1ULL << 25) | (1ULL << 27) | (1ULL << 30) |
                                      (1ULL << 32) | (1ULL << 34) | (1ULL << 36);
    return isNumber(value) && ((redMask >> value) & 1U) != 0;
}

// A set of numbers 0 to 36, one flag each.
using NumberSet = std::bitset<NumberCount>;

namespace detail {
// Counts the bits of a word: by the processor's population count where it has one, else by pairs, nibbles and bytes
// (number_count.cpp). Chosen when the program starts.
using BitCount = int (*)(std::uint64_t word) noexcept;
extern BitCount countBits;
} // namespace detail

// How many numbers the set holds. A build for a processor with a population count uses it directly; the x86-64
// baseline of Debian and of MinGW has none, and there std::bitset::count calls libgcc's table-driven count, so the
// count asks the processor when the program starts.
inline int countOf(const NumberSet& set) noexcept
{
#if defined(__POPCNT__)
    return std::popcount(set.to_ullong());
#else
    return detail::countBits(set.to_ullong());
#endif
}

} // namespace vantora
