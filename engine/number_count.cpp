// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/coup.h"

namespace vantora::detail {

namespace {

int countByArithmetic(std::uint64_t word) noexcept
{
    std::uint64_t v = word - ((word >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
}

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__POPCNT__)
[[gnu::target("popcnt")]] int countByInstruction(std::uint64_t word) noexcept
{
    return __builtin_popcountll(word);
}

// Before any of the program's code runs: the processors that lack the instruction are those of before 2008.
[[maybe_unused]] const bool chosen = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt")) {
        countBits = countByInstruction;
    }
    return true;
}();
#endif

} // namespace

// The arithmetic until the start of the program has asked the processor, so that a count is right at any time.
constinit BitCount countBits = countByArithmetic;

} // namespace vantora::detail
