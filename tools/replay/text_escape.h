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

// Appends the text as one CSV field (RFC 4180): quoted when it holds a comma, a quote, CR or LF.
void appendCsvField(std::string& out, std::string_view text);

// Appends the text for XML character data or an attribute value: valid UTF-8, markup characters escaped, and
// the control characters that XML does not allow replaced by U+FFFD.
void appendXmlText(std::string& out, std::string_view text);

// The number of characters of a valid UTF-8 text, for aligning columns.
std::size_t characterCount(std::string_view text);

} // namespace vantora::replay
