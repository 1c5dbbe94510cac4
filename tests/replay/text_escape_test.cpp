// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/case_name.h"
#include "tools/replay/text_escape.h"

#include <gtest/gtest.h>

namespace vantora::replay {
namespace {

// Checks how text is appended to a string as JSON, CSV or XML, comparing the whole output byte for
// byte. One case type feeds three parameterized suites, each with its own list of cases. A test
// starts from an empty string, appends the case's text once and compares, so any enclosing quotes
// the function adds belong in the expected value. In all three formats, invalid UTF-8 must come
// out as U+FFFD.
struct EscapeCase
{
    const char* name;
    // A std::string, so that a case can hold NUL bytes by giving the length; a bare literal would
    // end at the first one.
    std::string text;
    // The expected output in every suite, so CSV or XML in the later two.
    std::string json;
};

class JsonStrings : public ::testing::TestWithParam<EscapeCase>
{};

TEST_P(JsonStrings, AreValidUtf8WithControlCharactersEscaped)
{
    std::string out;
    appendJsonString(out, GetParam().text);
    EXPECT_EQ(out, GetParam().json);
}

// U+FFFD as UTF-8
#define FFFD "\xEF\xBF\xBD"

// The number of replacements matters: E2 82 is a valid start cut short and gives one, while in ED
// A0 80 the A0 may not follow ED, so each of the three bytes gives its own. Literals are split
// after \x80 or \x7f where the next character is a hex digit, which the escape would otherwise
// swallow.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStrings,
    ::testing::Values(EscapeCase{"Plain", "12a", "\"12a\""}, EscapeCase{"Empty", "", "\"\""},
                      EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                      EscapeCase{"ShortEscapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                      EscapeCase{"OtherControlCharacters", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
                      EscapeCase{"DeleteAndTheC1Controls",
                                 "a\x7f"
                                 "b\xC2\x80\xC2\x85\xC2\x9B\xC2\x9F\xC2\xA0",
                                 "\"a\\u007fb\\u0080\\u0085\\u009b\\u009f\xC2\xA0\""},
                      EscapeCase{"ValidMultiByte", "gültig €𝄞", "\"gültig €𝄞\""},
                      EscapeCase{"LoneContinuationByte",
                                 "1\x80"
                                 "2",
                                 "\"1" FFFD "2\""},
                      EscapeCase{"TruncatedTwoByte", "\xC3", "\"" FFFD "\""},
                      EscapeCase{"TruncatedThreeByteIsOneReplacement",
                                 "\xE2\x82"
                                 "x",
                                 "\"" FFFD "x\""},
                      EscapeCase{"TruncatedFourByteIsOneReplacement", "\xF0\x9F\x98", "\"" FFFD "\""},
                      EscapeCase{"OverlongFormEachByte", "\xC0\xAF", "\"" FFFD FFFD "\""},
                      EscapeCase{"Surrogate", "\xED\xA0\x80", "\"" FFFD FFFD FFFD "\""},
                      EscapeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\""},
                      EscapeCase{"Latin1Text", "M\xFCnchen", "\"M" FFFD "nchen\""}),
    vantora::testing::CaseName{});

class CsvFields : public ::testing::TestWithParam<EscapeCase>
{};

TEST_P(CsvFields, AreQuotedOnlyWhenNeeded)
{
    std::string out;
    appendCsvField(out, GetParam().text);
    EXPECT_EQ(out, GetParam().json);
}

// Spaces and single quotes alone need no quoting. In the last case the quote is doubled and the
// field enclosed, giving three quotes before U+FFFD and one after.
INSTANTIATE_TEST_SUITE_P(Texts, CsvFields,
                         ::testing::Values(EscapeCase{"Plain", "12 13", "12 13"}, EscapeCase{"Comma", "1,2", "\"1,2\""},
                                           EscapeCase{"QuotesDoubled", "'a' \"b\"", "\"'a' \"\"b\"\"\""},
                                           EscapeCase{"CarriageReturn", "12\r", "\"12\r\""},
                                           EscapeCase{"InvalidUtf8Replaced", "\"\xFF", "\"\"\"" FFFD "\""}),
                         vantora::testing::CaseName{});

class XmlTexts : public ::testing::TestWithParam<EscapeCase>
{};

// A name in a plot keeps its characters; those that a parser would change or a terminal act on are references.
TEST_P(XmlTexts, KeepTheirCharactersWithoutRawControls)
{
    std::string out;
    appendXmlText(out, GetParam().text);
    EXPECT_EQ(out, GetParam().json);
}

// XML 1.0 forbids ESC and NUL even as references, hence U+FFFD for each. C2 85 is one character,
// U+0085, and so one reference, &#133;; U+00A0 lies just past the C1 range and stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlTexts,
    ::testing::Values(EscapeCase{"Markup", "<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
                      EscapeCase{"TabAndLineFeedStay", "1\t2\n", "1\t2\n"},
                      EscapeCase{"CarriageReturnAndDelete", "a\rb\x7f", "a&#13;b&#127;"},
                      EscapeCase{"C1Controls", "\xC2\x85\xC2\x9B[2J", "&#133;&#155;[2J"},
                      EscapeCase{"LatinLettersStay", "\xC2\xA0gr\xC3\xBC\xC3\x9F", "\xC2\xA0gr\xC3\xBC\xC3\x9F"},
                      EscapeCase{"ControlsXmlForbidsReplaced", std::string("\x1b\x00", 2), FFFD FFFD},
                      EscapeCase{"InvalidUtf8Replaced", "\xFF", FFFD}),
    vantora::testing::CaseName{});

#undef FFFD

} // namespace
} // namespace vantora::replay
