// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_escape.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vantora::replay {

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of the text, or 0 when it is ill-formed; then
// `maximalSubpart` says how many bytes to replace by one U+FFFD (at least one).
std::size_t sequenceLength(std::string_view text, std::size_t& maximalSubpart)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        maximalSubpart = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool inRange = i < text.size() && byte(i) >= low && byte(i) <= high;
        if (!inRange) {
            maximalSubpart = i;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Calls plain(run) for every run of ASCII or valid multi-byte text and invalid() for every ill-formed sequence.
template <typename Plain, typename Invalid>
void forEachPart(std::string_view text, Plain plain, Invalid invalid)
{
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<std::uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t subpart = 0;
        const std::size_t length = sequenceLength(text.substr(i), subpart);
        if (length > 0) {
            i += length;
            continue;
        }
        plain(text.substr(start, i - start));
        invalid();
        i += subpart;
        start = i;
    }
    plain(text.substr(start));
}

// The JSON escape of each byte below 0x80: empty when the byte stands for itself.
constexpr std::array<std::array<char, 7>, 128> JsonEscapes = [] {
    std::array<std::array<char, 7>, 128> table{};
    constexpr std::string_view hex = "0123456789abcdef";
    for (std::size_t c = 0; c < 0x20; ++c) {
        table[c] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF], 0};
    }
    table['\b'] = {'\\', 'b', 0};
    table['\f'] = {'\\', 'f', 0};
    table['\n'] = {'\\', 'n', 0};
    table['\r'] = {'\\', 'r', 0};
    table['\t'] = {'\\', 't', 0};
    table['"'] = {'\\', '"', 0};
    table['\\'] = {'\\', '\\', 0};
    return table;
}();

char* putJsonEscaped(char* out, std::string_view run)
{
    for (const char c : run) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80 || JsonEscapes[byte][0] == 0) {
            *out++ = c;
            continue;
        }
        for (const char* e = JsonEscapes[byte].data(); *e != 0; ++e) {
            *out++ = *e;
        }
    }
    return out;
}

void appendXmlEscaped(std::string& out, std::string_view run)
{
    for (const char c : run) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (static_cast<std::uint8_t>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                out += ReplacementCharacter;
            } else {
                out += c;
            }
        }
    }
}

} // namespace

void appendValidUtf8(std::string& out, std::string_view text)
{
    forEachPart(
        text, [&](std::string_view run) { out.append(run); }, [&] { out += ReplacementCharacter; });
}

char* putJsonString(char* out, std::string_view text)
{
    *out++ = '"';
    forEachPart(
        text, [&](std::string_view run) { out = putJsonEscaped(out, run); },
        [&] { out = std::copy(ReplacementCharacter.begin(), ReplacementCharacter.end(), out); });
    *out++ = '"';
    return out;
}

void appendJsonString(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + jsonStringRoom(text.size()));
    const char* end = putJsonString(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void appendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        appendValidUtf8(out, text);
        return;
    }
    out += '"';
    std::size_t start = 0;
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', start)) {
        appendValidUtf8(out, text.substr(start, quote + 1 - start));
        out += '"';
        start = quote + 1;
    }
    appendValidUtf8(out, text.substr(start));
    out += '"';
}

void appendXmlText(std::string& out, std::string_view text)
{
    forEachPart(
        text, [&](std::string_view run) { appendXmlEscaped(out, run); }, [&] { out += ReplacementCharacter; });
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        // Every byte but a continuation byte starts a character.
        if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace vantora::replay
