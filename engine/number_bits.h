// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"

#include <array>
#include <cstdint>

namespace vantora {

namespace detail {
// Bit n of a 32-bit word, for n from 0 to 31.
inline constexpr auto wordBits = [] {
    std::array<std::uint32_t, 32> bits{};
    for (std::uint32_t n = 0; n < 32; ++n) {
        bits[n] = 1U << n;
    }
    return bits;
}();
} // namespace detail

// Spreads a set of numbers, one bit each, over an array with one 32-bit entry per number: ifIn(n) for the numbers in
// the set, ifOut for the others. Branch-free and written so that the compiler can do it a vector at a time: the bits
// of a bet are as good as random, and a branch per number would mostly guess wrong.
template <typename In>
void spreadNumbers(std::uint64_t set, std::array<std::int32_t, NumberCount>& out, In ifIn, std::int32_t ifOut)
{
    const auto low = static_cast<std::uint32_t>(set);
    const auto high = static_cast<std::uint32_t>(set >> 32);
    for (std::uint32_t n = 0; n < 32; ++n) {
        const auto keep = -static_cast<std::int32_t>((low & detail::wordBits[n]) != 0);
        out[n] = (ifIn(static_cast<std::int32_t>(n)) & keep) | (ifOut & ~keep);
    }
    for (std::uint32_t n = 32; n < NumberCount; ++n) {
        const auto keep = -static_cast<std::int32_t>((high & detail::wordBits[n - 32]) != 0);
        out[n] = (ifIn(static_cast<std::int32_t>(n)) & keep) | (ifOut & ~keep);
    }
}

// The numbers whose entry satisfies the test, one bit each: the reverse of spreadNumbers, just as free of branches.
template <typename Test>
std::uint64_t collectNumbers(const std::array<std::int32_t, NumberCount>& entries, Test test)
{
    std::uint32_t low = 0;
    for (std::uint32_t n = 0; n < 32; ++n) {
        low |= detail::wordBits[n] & -static_cast<std::uint32_t>(test(entries[n]));
    }
    std::uint32_t high = 0;
    for (std::uint32_t n = 32; n < NumberCount; ++n) {
        high |= detail::wordBits[n - 32] & -static_cast<std::uint32_t>(test(entries[n]));
    }
    return low | (std::uint64_t{high} << 32);
}

} // namespace vantora
