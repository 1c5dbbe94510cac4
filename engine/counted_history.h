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

// A history of coups, newest first, that keeps count of how often each number stands at positions 1 to Window (the
// values that are not numbers share one more count), which numbers stand there at all and which exactly twice, and
// how many of each.
// A game that looks at such a window reads these instead of walking the window or the counts every coup. The history
// changes only through the members below, so they always agree with it.
template <std::size_t Depth, std::size_t Window>
class CountedHistory
{
    static_assert(Window >= 1 && Window < Depth);

public:
    using value_type = Coup;
    using const_iterator = typename ShiftingHistory<Depth>::const_iterator;
    using Counts = std::array<std::int32_t, NumberCount + 1>;

    // Every position holds 0, as a fresh array would.
    constexpr CountedHistory() { counts_[0] = Window; }

    constexpr Coup operator[](std::size_t position) const { return coups_[position]; }
    static constexpr std::size_t size() { return Depth; }
    constexpr const_iterator begin() const { return std::as_const(coups_).begin(); }
    constexpr const_iterator end() const { return std::as_const(coups_).end(); }

    // How often each number stands in the window; entry NumberCount counts every other value.
    constexpr const Counts& windowCounts() const { return counts_; }
    // The numbers that stand in the window.
    NumberSet seenInWindow() const { return NumberSet(seen_); }
    // The numbers that stand exactly twice in the window.
    NumberSet twiceInWindow() const { return NumberSet(twice_); }
    // How many numbers stand in the window, and how many exactly twice.
    constexpr std::int32_t seenCount() const { return seenCount_; }
    constexpr std::int32_t twiceCount() const { return twiceCount_; }

    // Writes the newest coup at position 0, just before the window.
    constexpr void setNewest(Coup coup) { coups_[0] = coup; }

    // Moves every coup one position older; the oldest drops out.
    constexpr void shift()
    {
        recount(countSlot(coups_[Window]), -1);
        recount(countSlot(coups_[0]), +1);
        coups_.shift();
    }

    // Writes value at positions first to last − 1.
    constexpr void fill(std::size_t first, std::size_t last, Coup value)
    {
        std::fill(coups_.begin() + first, coups_.begin() + last, value);
        counts_.fill(0);
        seen_ = 0;
        twice_ = 0;
        seenCount_ = 0;
        twiceCount_ = 0;
        for (std::size_t position = 1; position <= Window; ++position) {
            recount(countSlot(coups_[position]), +1);
        }
    }

    friend constexpr bool operator==(const CountedHistory&, const CountedHistory&) = default;

private:
    // A negative value, seen unsigned, is as large as any other value that is not a number.
    static constexpr std::size_t countSlot(Coup value)
    {
        return std::min(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(NumberCount));
    }

    // Adds change to a count and marks the number as seen or not, twice or not, counting the numbers that become or
    // stop being either.
    constexpr void recount(std::size_t slot, std::int32_t change)
    {
        const std::int32_t before = counts_[slot];
        const std::int32_t count = counts_[slot] += change;
        if (slot < NumberCount) {
            // Each bit is cleared and set again to what the count says, without a branch: whether a number becomes
            // or stops being seen or a twin cannot be guessed from one coup to the next.
            const std::uint64_t bit = std::uint64_t{1} << slot;
            seen_ = (seen_ & ~bit) | (std::uint64_t{count > 0} << slot);
            twice_ = (twice_ & ~bit) | (std::uint64_t{count == 2} << slot);
            seenCount_ += static_cast<std::int32_t>(count > 0) - static_cast<std::int32_t>(before > 0);
            twiceCount_ += static_cast<std::int32_t>(count == 2) - static_cast<std::int32_t>(before == 2);
        }
    }

    ShiftingHistory<Depth> coups_{};
    Counts counts_{};
    std::uint64_t seen_ = 0;      // bit n: number n stands in the window
    std::uint64_t twice_ = 0;     // bit n: number n stands there exactly twice
    std::int32_t seenCount_ = 0;  // the numbers of seen_
    std::int32_t twiceCount_ = 0; // the numbers of twice_
};

} // namespace vantora
