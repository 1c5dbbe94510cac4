// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace vantora {

// A history of coups, newest first, read and written as an array of Depth positions. Moving every coup one position
// older moves the start of the array one place down in a longer buffer instead of copying it; only when the start
// reaches the front of the buffer are the coups copied back to its end, once every Slack shifts.
template <std::size_t Depth>
class ShiftingHistory
{
    static constexpr std::size_t Slack = 32;

public:
    using value_type = Coup;
    using iterator = Coup*;
    using const_iterator = const Coup*;

    // Every position holds 0, as a fresh array would.
    constexpr ShiftingHistory() = default;
    constexpr ShiftingHistory(const ShiftingHistory& other) { *this = other; }
    constexpr ShiftingHistory& operator=(const ShiftingHistory& other)
    {
        if (this != &other) {
            std::copy(other.begin(), other.end(), begin());
        }
        return *this;
    }
    constexpr ~ShiftingHistory() = default;

    constexpr Coup& operator[](std::size_t position) { return buffer_[start_ + position]; }
    constexpr Coup operator[](std::size_t position) const { return buffer_[start_ + position]; }
    static constexpr std::size_t size() { return Depth; }
    constexpr iterator begin() { return buffer_.data() + start_; }
    constexpr iterator end() { return begin() + Depth; }
    constexpr const_iterator begin() const { return buffer_.data() + start_; }
    constexpr const_iterator end() const { return begin() + Depth; }

    constexpr void fill(Coup value) { std::fill(begin(), end(), value); }

    // Copies the N positions from first on into an array of N. That array cannot be part of the history, whose buffer
    // is its own, so the block is copied as one of known size, which the compiler writes inline, rather than through
    // a call that allows for an overlap.
    template <std::size_t N>
    void copyTo(std::size_t first, std::array<Coup, N>& out) const
    {
        static_assert(N <= Depth);
        std::memcpy(out.data(), begin() + first, sizeof out);
    }

    // Moves every coup one position older; the oldest drops out and position 0 keeps the newest, now also at 1.
    constexpr void shift()
    {
        if (start_ == 0) {
            std::copy_backward(begin(), end() - 1, buffer_.end());
            start_ = Slack;
        } else {
            --start_;
        }
        buffer_[start_] = buffer_[start_ + 1];
    }

    friend constexpr bool operator==(const ShiftingHistory& a, const ShiftingHistory& b)
    {
        return std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::array<Coup, Depth + Slack> buffer_{};
    std::size_t start_ = Slack;
};

} // namespace vantora
