// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace vantora {

// A history of coups, newest first, that keeps count of how often each number stands at positions 1 to Window (the
// values that are not numbers share one more count). A game that looks at such a window reads the counts instead of
// walking the window every coup. The history changes only through the members below, so the counts always agree
// with it.
template <std::size_t Depth, std::size_t Window>
class CountedHistory
{
    static_assert(Window >= 1 && Window < Depth);

public:
    using value_type = Coup;
    using const_iterator = typename std::array<Coup, Depth>::const_iterator;
    using Counts = std::array<std::int32_t, NumberCount + 1>;

    // Every position holds 0, as a fresh array would.
    constexpr CountedHistory() { counts_[0] = Window; }

    constexpr Coup operator[](std::size_t position) const { return coups_[position]; }
    static constexpr std::size_t size() { return Depth; }
    constexpr const_iterator begin() const { return coups_.begin(); }
    constexpr const_iterator end() const { return coups_.end(); }

    // How often each number stands in the window; entry NumberCount counts every other value.
    constexpr const Counts& windowCounts() const { return counts_; }

    // Writes the newest coup at position 0, just before the window.
    constexpr void setNewest(Coup coup) { coups_[0] = coup; }

    // Moves every coup one position older; the oldest drops out.
    constexpr void shift()
    {
        --counts_[countSlot(coups_[Window])];
        ++counts_[countSlot(coups_[0])];
        std::copy_backward(coups_.begin(), coups_.end() - 1, coups_.end());
    }

    // Writes value at positions first to last − 1.
    constexpr void fill(std::size_t first, std::size_t last, Coup value)
    {
        std::fill(coups_.begin() + static_cast<std::ptrdiff_t>(first),
                  coups_.begin() + static_cast<std::ptrdiff_t>(last), value);
        counts_.fill(0);
        for (std::size_t position = 1; position <= Window; ++position) {
            ++counts_[countSlot(coups_[position])];
        }
    }

    friend constexpr bool operator==(const CountedHistory&, const CountedHistory&) = default;

private:
    // A negative value, seen unsigned, is as large as any other value that is not a number.
    static constexpr std::size_t countSlot(Coup value)
    {
        return std::min(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(NumberCount));
    }

    std::array<Coup, Depth> coups_{};
    Counts counts_{};
};

} // namespace vantora
