// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/text_escape.h"

#include "tools/replay/output_buffer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vantora::replay {

namespace {

// Turns arbitrary bytes into valid UTF-8 for JSON, CSV, XML and terminal messages. sequenceLength
// judges the bytes at one position, and forEachPart uses it to cut a text into valid runs and
// ill-formed sequences, on which the report writers build. The put functions write through a raw
// pointer without checking the room, so their append counterparts first grow the string to the
// worst case, let them write, then cut it at the returned end. appendEchoed walks the text itself,
// because it counts characters and shows invalid bytes as escapes instead of replacing them.
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of the text, or 0 when it is ill-formed; then
// `maximalSubpart` says how many bytes to replace by one U+FFFD (at least one).
std::size_t sequenceLength(std::string_view text, std::size_t& maximalSubpart)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The text must not be empty; both callers pass a suffix that starts at an existing byte.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    // These bounds hold for the second byte, the only one whose range depends on the lead. E0 80
    // 80 fails at i = 1, since 80 is below A0, and so gives a subpart of 1.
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
        // ASCII would end up here too, so callers must deal with bytes below 0x80 themselves.
        maximalSubpart = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // The size test comes first, so a sequence cut off by the end of the text counts as
        // ill-formed: a final E2 82 fails at i = 2, and both bytes share one replacement.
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
    // `start` is where the run not yet handed out begins, while `i` moves ahead of it. For "a",
    // FF, "b" the calls are plain("a"), invalid(), plain("b").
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
        // The run is empty when two ill-formed sequences adjoin or one opens the text, so `plain`
        // has to accept an empty view.
        plain(text.substr(start, i - start));
        invalid();
        i += subpart;
        start = i;
    }
    plain(text.substr(start));
}

constexpr std::string_view HexDigits = "0123456789abcdef";

// The JSON escape of each byte below 0x80: empty when the byte stands for itself. JSON needs the controls below
// 0x20 escaped; DEL is too, as the C1 controls are, so that a record shown on a terminal acts on none.
constexpr std::array<std::array<char, 7>, 128> JsonEscapes = [] {
    std::array<std::array<char, 7>, 128> table{};
    for (std::size_t c = 0; c < 0x20; ++c) {
        table[c] = {'\\', 'u', '0', '0', HexDigits[c >> 4], HexDigits[c & 0xF], 0};
    }
    table[0x7F] = {'\\', 'u', '0', '0', '7', 'f', 0};
    table['\b'] = {'\\', 'b', 0};
    table['\f'] = {'\\', 'f', 0};
    table['\n'] = {'\\', 'n', 0};
    table['\r'] = {'\\', 'r', 0};
    table['\t'] = {'\\', 't', 0};
    table['"'] = {'\\', '"', 0};
    table['\\'] = {'\\', '\\', 0};
    return table;
}();

// The escape of a C1 control, U+0080 to U+009F, which UTF-8 writes as 0xC2 and `low`, 0x80 to 0x9F.
char* putC1Escaped(char* out, char low)
{
    out = std::copy_n("\\u00", 4, out);
    *out++ = HexDigits[static_cast<std::uint8_t>(low) >> 4];
    *out++ = HexDigits[static_cast<std::uint8_t>(low) & 0xF];
    return out;
}

// Of valid UTF-8. Runs for every string of every jsonl record: kept inline in putJsonString, which a compiler would
// not do by itself for the branch of the C1 controls (2.4 % more instructions for a jsonl report).
[[gnu::always_inline]] inline char* putJsonEscaped(char* out, std::string_view run)
{
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char c = run[i];
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80) {
            if (byte == 0xC2 && static_cast<std::uint8_t>(run[i + 1]) <= 0x9F) {
                out = putC1Escaped(out, run[++i]);
            } else {
                *out++ = c;
            }
            continue;
        }
        if (JsonEscapes[byte][0] == 0) {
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
    // A carriage return, DEL and the C1 controls are written as references: raw, a parser would turn the first into a
    // line feed, and a terminal that shows the file would act on them.
    const auto reference = [&](unsigned code) { out += "&#" + std::to_string(code) + ';'; };
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char c = run[i];
        const auto byte = static_cast<std::uint8_t>(c);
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
        case '\r':
        case '\x7f':
            reference(byte);
            break;
        default:
            if (byte == 0xC2 && i + 1 < run.size() && static_cast<std::uint8_t>(run[i + 1]) <= 0x9F) {
                reference(static_cast<std::uint8_t>(run[++i])); // the run is valid UTF-8: U+0080 to U+009F
            } else if (byte < 0x20 && c != '\t' && c != '\n') {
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
    // Both callbacks hold `out` by reference and move the same pointer on, which keeps the pieces
    // in order.
    forEachPart(
        text, [&](std::string_view run) { out = putJsonEscaped(out, run); },
        [&] { out = std::copy(ReplacementCharacter.begin(), ReplacementCharacter.end(), out); });
    *out++ = '"';
    return out;
}

void appendJsonString(std::string& out, std::string_view text)
{
    // An offset, not a pointer, because resize may move the buffer. For the same reason `text`
    // must not be a view into `out`.
    const std::size_t start = out.size();
    out.resize(start + jsonStringRoom(text.size()));
    const char* end = putJsonString(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* putCsvField(char* out, std::string_view text)
{
    const auto putValid = [&](std::string_view part) {
        forEachPart(
            part, [&](std::string_view run) { out = put(out, run); }, [&] { out = put(out, ReplacementCharacter); });
    };
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        putValid(text);
        return out;
    }
    *out++ = '"';
    std::size_t start = 0;
    // Each piece ends with the quote it found, and a second quote follows: a"b is written as
    // "a""b". Cutting there cannot split a valid character, since an ASCII byte never occurs
    // inside a multi-byte sequence.
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', start)) {
        putValid(text.substr(start, quote + 1 - start));
        *out++ = '"';
        start = quote + 1;
    }
    putValid(text.substr(start));
    *out++ = '"';
    return out;
}

void appendCsvField(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    // The worst case is a text of lone invalid bytes, each growing to the three bytes of U+FFFD; a
    // doubled quote takes only two.
    out.resize(start + csvFieldRoom(text.size()));
    const char* end = putCsvField(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void appendXmlText(std::string& out, std::string_view text)
{
    forEachPart(
        text, [&](std::string_view run) { appendXmlEscaped(out, run); }, [&] { out += ReplacementCharacter; });
}

void appendEchoed(std::string& out, std::string_view text, std::size_t limit)
{
    constexpr std::string_view hex = "0123456789abcdef";
    const auto escapeByte = [&](std::uint8_t byte) {
        // There is no terminator, so sizeof is exactly the four characters to append.
        const char escaped[] = {'\\', 'x', hex[byte >> 4], hex[byte & 0xF]};
        out.append(escaped, sizeof escaped);
    };
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested only while text remains, so a text of exactly `limit` characters gets no
        // ellipsis: with a limit of 3, "abc" stays whole and "abcd" becomes "abc…".
        if (characters == limit) {
            out += "…";
            return;
        }
        // An escape counts as one character however long it is, so the output can be wider than
        // `limit`.
        ++characters;
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte >= 0x80) {
            std::size_t subpart = 0;
            const std::size_t length = sequenceLength(text.substr(i), subpart);
            if (length == 0) {
                // Steps by one byte, not by the subpart, so that every invalid byte is shown: E2
                // 82 at the end gives \xe2\x82 and counts as two.
                escapeByte(byte);
                ++i;
            } else if (byte == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
                // U+0080 to U+009F, the second set of control characters.
                out += "\\u00";
                out += hex[static_cast<std::uint8_t>(text[i + 1]) >> 4];
                out += hex[static_cast<std::uint8_t>(text[i + 1]) & 0xF];
                i += length;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (byte) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                escapeByte(byte);
            } else {
                out += static_cast<char>(byte);
            }
        }
        ++i;
    }
}

std::string echoed(std::string_view text, std::size_t limit)
{
    std::string out;
    appendEchoed(out, text, limit);
    return out;
}

std::string quotedEcho(std::string_view text)
{
    std::string out(1, '\'');
    // The default limit applies to the text alone; the quotes come on top.
    appendEchoed(out, text);
    out += '\'';
    return out;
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
