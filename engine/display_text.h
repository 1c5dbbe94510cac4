#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace vantora {

// A short display text held in place, so that writing a number to a display never allocates. Long enough for any
// 64-bit integer with its sign.
class DisplayText
{
public:
    static constexpr std::size_t Capacity = 23;

    constexpr DisplayText() = default;
    constexpr DisplayText(std::string_view text) { assign(text); } // NOLINT(google-explicit-constructor)

    constexpr void assign(std::string_view text)
    {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
        std::copy_n(text.begin(), size_, chars_.begin());
    }

    void assignNumber(std::int64_t value)
    {
        const auto result = std::to_chars(chars_.data(), chars_.data() + Capacity, value);
        size_ = static_cast<std::uint8_t>(result.ptr - chars_.data());
    }

    constexpr std::string_view view() const { return {chars_.data(), size_}; }
    constexpr operator std::string_view() const { return view(); } // NOLINT(google-explicit-constructor)

    friend constexpr bool operator==(const DisplayText& a, const DisplayText& b) { return a.view() == b.view(); }
    friend constexpr bool operator==(const DisplayText& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, Capacity> chars_{};
    std::uint8_t size_ = 0;
};

} // namespace vantora
