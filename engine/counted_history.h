// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"
#include "engine/shifting_history.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vantora {

// What a counted history keeps of its window besides the counts: the numbers that stand there at all (the sleeper
// game's), or those that stand there exactly twice (the favourite game's).
enum class WindowSet : std::uint8_t { Seen, Twice };

// A history of coups, newest first, that keeps count of how often each number stands at positions 1 to Window, and
// which numbers stand there at all, or exactly twice, and how many.
// A game that looks at such a window reads these instead of walking the window or the counts every coup. The history
// changes only through the members below, so they always agree with it.
template <std::size_t Depth, std::size_t Window, WindowSet Keeps>
class CountedHistory
{
    static_assert(Window >= 1 && Window < Depth);

public:
    using value_type = Coup;
    using const_iterator = typename ShiftingHistory<Depth>::const_iterator;
    using Counts = std::array<std::int32_t, NumberCount>;
    static constexpr WindowSet Kept = Keeps;

    // Every position holds 0, as a fresh array would.
    constexpr CountedHistory() { recount(); }

    constexpr Coup operator[](std::size_t position) const { return coups_[position]; }
    static constexpr std::size_t size() { return Depth; }
    constexpr const_iterator begin() const { return std::as_const(coups_).begin(); }
    constexpr const_iterator end() const { return std::as_const(coups_).end(); }

    // How often each number stands in the window.
    constexpr const Counts& windowCounts() const { return counts_; }
    // The numbers that stand in the window (Seen), or exactly twice (Twice), and how many they are.
    NumberSet windowSet() const { return NumberSet(set_); }
    std::int32_t windowSetSize() const { return countOf(windowSet()); }

    // Writes the newest coup at position 0, just before the window.
    constexpr void setNewest(Coup coup) { coups_[0] = coup; }

    // Moves every coup one position older; the oldest drops out.
    constexpr void shift()
    {
        leave(coups_[Window]);
        enter(coups_[0]);
        coups_.shift();
    }

    // Writes value at positions first to last − 1.
    constexpr void fill(std::size_t first, std::size_t last, Coup value)
    {
        std::fill(coups_.begin() + first, coups_.begin() + last, value);
        recount();
    }

    friend constexpr bool operator==(const CountedHistory&, const CountedHistory&) = default;

private:
    constexpr void recount()
    {
        counts_.fill(0);
        set_ = 0;
        for (std::size_t position = 1; position <= Window; ++position) {
            enter(coups_[position]);
        }
    }

    // A coup enters the window or leaves it: its count changes, and with it whether the number belongs to the set.
    // The set's bit flips without a branch, since whether it does cannot be guessed from one coup to the next: a
    // number is seen from its first coup in the window to its last, a twin while it stands there twice.
    // Values that are not numbers are counted nowhere.
    constexpr void enter(Coup coup)
    {
        if (isNumber(coup)) {
            const auto slot = static_cast<std::size_t>(coup);
            const std::int32_t before = counts_[slot]++;
            if constexpr (Keeps == WindowSet::Seen) {
                set_ |= std::uint64_t{1} << slot;
            } else {
                set_ ^= std::uint64_t{static_cast<std::uint32_t>(before - 1) < 2} << slot;
            }
        }
    }

    constexpr void leave(Coup coup)
    {
        if (isNumber(coup)) {
            const auto slot = static_cast<std::size_t>(coup);
            const std::int32_t after = --counts_[slot];
            if constexpr (Keeps == WindowSet::Seen) {
                set_ &= ~(std::uint64_t{after == 0} << slot);
            } else {
                set_ ^= std::uint64_t{static_cast<std::uint32_t>(after - 1) < 2} << slot;
            }
        }
    }

    ShiftingHistory<Depth> coups_{};
    Counts counts_{};
    std::uint64_t set_ = 0; // bit n: number n belongs to the set
};

} // namespace vantora
