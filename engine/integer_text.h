// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

// The one rule by which every typed number is read: optional leading blanks, an optional "+" or "-", then decimal
// digits, or hexadecimal digits after "$", "x" or "0x" (either case of x). The whole text must be used and the
// value must fit a 32-bit signed integer. Returns nothing when the text does not convert.
std::optional<std::int32_t> toInteger(std::string_view text) noexcept;

// A coup as it is typed nearly always, one or two decimal digits, read by the same rule without a call: its value,
// or −1 for any other text, which is read the general way. A plain value rather than an optional, so that the caller
// keeps it in a register; an optional joined with toInteger's result went through memory, where the processor had
// to wait for its two parts to be stored before reading them back as one.
inline std::int32_t shortCoup(std::string_view text) noexcept
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() == 1 && isDigit(text[0])) {
        return text[0] - '0';
    }
    if (text.size() == 2 && isDigit(text[0]) && isDigit(text[1])) {
        return (text[0] - '0') * 10 + (text[1] - '0');
    }
    return -1;
}

// Writes the decimal text of the value into `text`, as the program proposes a number in a dialog field or shows the
// start balance: digits, with a leading "-" when negative.
void assignDecimal(std::string& text, std::int64_t value);

// The error text for a text that does not convert, with the full stop that the message box adds:
// "'12a' ist kein gültiger Integerwert."
std::string notAnIntegerMessage(std::string_view text);
// The same text, written over `message` in the room it already has.
void assignNotAnIntegerMessage(std::string& message, std::string_view text);

} // namespace vantora
