// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as the reports write it. Scripts and file names may hold any bytes; every report is UTF-8, so each maximal
// ill-formed sequence of the input becomes one U+FFFD.
namespace vantora::replay {

// Appends the text with every invalid UTF-8 sequence replaced by U+FFFD.
void appendValidUtf8(std::string& out, std::string_view text);

// Writes the text as a JSON string, quotes included: valid UTF-8, control characters escaped. Needs
// jsonStringRoom(text.size()) bytes at `out`; returns the end.
char* putJsonString(char* out, std::string_view text);
constexpr std::size_t jsonStringRoom(std::size_t textSize)
{
    return 6 * textSize + 2;
}
void appendJsonString(std::string& out, std::string_view text);

// Writes the text as one CSV field (RFC 4180): valid UTF-8, quoted when it holds a comma, a quote, CR or LF. Needs
// csvFieldRoom(text.size()) bytes at `out`; returns the end.
char* putCsvField(char* out, std::string_view text);
constexpr std::size_t csvFieldRoom(std::size_t textSize)
{
    return 3 * textSize + 2;
}
void appendCsvField(std::string& out, std::string_view text);

// Appends the text for XML character data or an attribute value: valid UTF-8, markup characters escaped, and
// the control characters that XML does not allow replaced by U+FFFD.
void appendXmlText(std::string& out, std::string_view text);

// Appends the text as a message on a terminal may echo it: control characters, backslashes and invalid UTF-8 bytes
// escaped in the manner of C (\t, \x1b, \u0085, \\), and cut after `limit` characters with "…".
void appendEchoed(std::string& out, std::string_view text, std::size_t limit = 80);
std::string echoed(std::string_view text, std::size_t limit = 80);
// The same in single quotes, as a message quotes what the user gave: 'text'.
std::string quotedEcho(std::string_view text);

// The number of characters of a valid UTF-8 text, for aligning columns.
std::size_t characterCount(std::string_view text);

} // namespace vantora::replay
