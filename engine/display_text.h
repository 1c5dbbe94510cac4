// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>

namespace vantora {

// A short display text held in place, so that writing a number to a display never allocates. Capacity is the
// longest text it holds; a number written to it must fit whatever its value (checked when compiling).
template <std::size_t Capacity>
class BasicDisplayText
{
public:
    // The longest text it holds.
    static constexpr std::size_t MaxSize = Capacity;

    constexpr BasicDisplayText() = default;
    constexpr BasicDisplayText(std::string_view text) { assign(text); } // NOLINT(google-explicit-constructor)

    constexpr void assign(std::string_view text)
    {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
        std::copy_n(text.begin(), size_, chars_.begin());
    }

    template <std::integral Integer>
    void assignNumber(Integer value)
    {
        // The digits, and a sign for negative values.
        static_assert(std::numeric_limits<Integer>::digits10 + 2 <= Capacity);
        const auto result = std::to_chars(chars_.data(), chars_.data() + Capacity, value);
        size_ = static_cast<std::uint8_t>(result.ptr - chars_.data());
    }

    constexpr std::string_view view() const { return {chars_.data(), size_}; }
    constexpr operator std::string_view() const { return view(); } // NOLINT(google-explicit-constructor)

    friend constexpr bool operator==(const BasicDisplayText& a, const BasicDisplayText& b)
    {
        return a.view() == b.view();
    }
    friend constexpr bool operator==(const BasicDisplayText& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, Capacity> chars_{};
    std::uint8_t size_ = 0;
};

// The text of a display: long enough for any 64-bit integer with its sign.
using DisplayText = BasicDisplayText<23>;

// The text of a cell of the permanence column: long enough for any coup. With its colour a cell takes 16 bytes.
using CellText = BasicDisplayText<14>;

} // namespace vantora
