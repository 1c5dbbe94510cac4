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

// The text of a cell of the permanence column: long enough for any coup.
using CellText = BasicDisplayText<14>;

// A display that shows a number, or "--" until a number is first written to it. It keeps the number, not its text:
// the digits are written only when someone reads the display, which a backtest never does.
class NumberDisplay
{
public:
    // Shows "--".
    constexpr NumberDisplay() = default;
    constexpr explicit NumberDisplay(std::int64_t value) : value_(value), blank_(false) {}

    constexpr void show(std::int64_t value)
    {
        value_ = value;
        blank_ = false;
    }

    // Whether its text is that of the number.
    constexpr bool shows(std::int64_t value) const { return !blank_ && value_ == value; }

    // The text as the window shows it.
    DisplayText text() const
    {
        DisplayText text{"--"};
        if (!blank_) {
            text.assignNumber(value_);
        }
        return text;
    }

    // Two displays are equal when their texts are.
    friend constexpr bool operator==(const NumberDisplay&, const NumberDisplay&) = default;
    friend bool operator==(const NumberDisplay& display, std::string_view text) { return display.text() == text; }

private:
    std::int64_t value_ = 0; // 0 while blank, so that equal texts mean equal members
    bool blank_ = true;
};

} // namespace vantora
