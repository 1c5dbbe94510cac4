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

// How many numbers the set holds. Where the build may use the processor's population count, it does; the x86-64
// baseline of Debian and of MinGW has none, and there std::bitset::count calls libgcc's table-driven count, which
// costs more than counting the word by pairs, nibbles and bytes.
inline int countOf(const NumberSet& set) noexcept
{
    const std::uint64_t word = set.to_ullong();
#if defined(__POPCNT__)
    return std::popcount(word);
#else
    std::uint64_t v = word - ((word >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
#endif
}

} // namespace vantora
