// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vantora {

// The text of the main window's input, as the user typed it. A coup is typed into it for every spin cycle, so a text
// of up to ShortSize bytes, as every coup is typed, is held in place and copied in one or two pieces of a fixed size:
// the general replace of a std::string and its call of memcpy cost more than the rest of typing a coup. A longer text,
// a paste, is held in a std::string. Whichever holds it, the text is the same: view() gives it, and only it is
// compared.
class InputText
{
public:
    // The longest text held in place.
    static constexpr std::size_t ShortSize = 15;

    InputText() = default;
    explicit InputText(std::string_view text) { assign(text); }
    InputText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    void assign(std::string_view text)
    {
        if (text.size() > ShortSize) {
            assignLong(text);
            return;
        }
        copyShort(short_.data(), text.data(), text.size());
        size_ = static_cast<std::uint8_t>(text.size());
        long_.clear();
    }
    void clear()
    {
        size_ = 0;
        long_.clear();
    }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_ <= ShortSize ? size_ : long_.size(); }
    std::string_view view() const { return size_ <= ShortSize ? std::string_view(short_.data(), size_) : long_; }
    operator std::string_view() const { return view(); } // NOLINT(google-explicit-constructor)

    friend bool operator==(const InputText& a, const InputText& b) { return a.view() == b.view(); }
    friend bool operator==(const InputText& a, std::string_view b) { return a.view() == b; }

private:
    // Out of line, so that typing a coup inlines no std::string::assign.
    void assignLong(std::string_view text);
    // Copies `size` bytes, at most ShortSize, as two copies of a fixed size that overlap where the size is not one of
    // them, written in place: std::copy_n and memcpy of a size known only when typing become a call, and a loop a
    // byte at a time is compiled into a vector loop whose set-up costs more than the one or two bytes of a coup.
    static void copyShort(char* to, const char* from, std::size_t size)
    {
        static_assert(ShortSize < 16);
        const auto copyTwo = [to, from, size]<typename Word>(Word) {
            std::memcpy(to, from, sizeof(Word));
            std::memcpy(to + size - sizeof(Word), from + size - sizeof(Word), sizeof(Word));
        };
        if (size >= 8) {
            copyTwo(std::uint64_t{});
        } else if (size >= 4) {
            copyTwo(std::uint32_t{});
        } else if (size >= 2) {
            copyTwo(std::uint16_t{});
        } else if (size == 1) {
            to[0] = from[0];
        }
    }

    // ShortSize or less: the text is the first size_ bytes of short_, and long_ is empty; LongSize: it is long_.
    static constexpr std::uint8_t LongSize = ShortSize + 1;
    std::array<char, ShortSize> short_{};
    std::uint8_t size_ = 0;
    std::string long_;
};

} // namespace vantora
