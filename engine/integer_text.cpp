// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/integer_text.h"

#include <charconv>
#include <iterator>

namespace vantora {

namespace {

// A character that is no digit keeps 99, above either base, so the final comparison refuses it
// just as it refuses a letter in decimal text: 'a' is 10, valid in base 16, −1 in base 10.
int digitValue(char c, int base) noexcept
{
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

} // namespace

std::optional<std::int32_t> toInteger(std::string_view text) noexcept
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Without this, "", "-" or "$" would skip the loop and read as 0.
    if (i == n) {
        return std::nullopt;
    }
    // One past the largest magnitude, so that any longer run of digits stops early.
    constexpr std::uint64_t limit = 2147483648ULL;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) {
            return std::nullopt;
        }
        // Cannot wrap: the magnitude is at most 2147483648 before each step, and 16 times that
        // fits easily in 64 bits.
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negated in 64 bits, because 2147483648 itself does not fit 32 bits while -2147483648 does.
    if (negative) {
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude == limit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(magnitude);
}

std::string notAnIntegerMessage(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    assignNotAnIntegerMessage(message, text);
    return message;
}

void assignNotAnIntegerMessage(std::string& message, std::string_view text)
{
    // Overwrites the message before the text is read, so the text must not be a view into it.
    message.assign(1, '\'');
    message += text;
    message += "' ist kein gültiger Integerwert.";
}

void assignDecimal(std::string& text, std::int64_t value)
{
    char digits[20]; // any 64-bit integer with its sign
    // to_chars writes no terminating zero; the returned end bounds the copy.
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    text.assign(digits, end);
}

} // namespace vantora
