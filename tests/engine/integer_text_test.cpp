// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/field_text.h"
#include "engine/integer_text.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vantora {
namespace {

// One text with the single result its readers must agree on: the general conversion, a dialog
// field and, where it answers at all, the short way for a typed coup.
struct ConversionCase
{
    const char* name;
    // A std::string and not a C string, so that a row can carry a NUL byte and still be compared
    // at its full length.
    std::string text;
    std::optional<std::int32_t> value; // nothing: the text is refused
};

class StrictConversion : public ::testing::TestWithParam<ConversionCase>
{};

TEST_P(StrictConversion, ReadsOrRefuses)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(toInteger(c.text), c.value) << "text: '" << c.text << "'";
    // A dialog field typed with it keeps the text and reads the same value.
    const FieldText field(c.text);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.value(), c.value) << "text: '" << c.text << "'";
    // The short way for a typed coup reads a text the same, or leaves it to the general way.
    const std::int32_t typed = shortCoup(c.text);
    // A negative result means that the short way declined, which is accepted for any text. A
    // result of 0 or more must match, and for a refused text no number does, because an int never
    // equals an empty optional.
    if (typed >= 0) {
        EXPECT_EQ(typed, c.value) << "text: '" << c.text << "'";
    }
}

// The rows fix one grammar: blanks, at most one sign, an optional hexadecimal prefix, then digits
// up to the very end. The sign counts in the range check, so -$80000000 is the smallest value
// while $80000000 is refused instead of wrapping. The smallest value is written as -2147483647 - 1
// because 2147483648 does not fit into a 32-bit int.
const ConversionCase conversionCases[] = {
    {"PlainDecimal", "17", 17},
    {"Zero", "0", 0},
    {"DoubleZero", "00", 0},
    {"OneDigit", "7", 7},
    {"ZeroThenDigit", "09", 9},
    {"TwoNines", "99", 99},
    {"LeadingZeros", "0000000000000000000012", 12},
    {"LeadingBlank", " 12", 12},
    {"ManyLeadingBlanks", "     12", 12},
    {"PlusSign", "+5", 5},
    {"MinusSign", "-3", -3},
    {"BlankThenSign", "  -3", -3},
    {"DollarHex", "$10", 16},
    {"LowerXHex", "x1f", 31},
    {"UpperXHex", "X1F", 31},
    {"ZeroXHex", "0x1F", 31},
    {"ZeroUpperXHex", "0X1f", 31},
    {"SignBeforePrefix", "-$10", -16},
    {"PlusBeforeZeroX", "+0x10", 16},
    {"MaxDecimal", "2147483647", 2147483647},
    {"MinDecimal", "-2147483648", -2147483647 - 1},
    {"MaxHex", "$7FFFFFFF", 2147483647},
    {"MinHex", "-$80000000", -2147483647 - 1},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"TrailingBlank", "12 ", std::nullopt},
    {"TrailingLetter", "12a", std::nullopt},
    {"DigitThenBlank", "7 ", std::nullopt},
    {"DigitThenColon", "1:", std::nullopt}, // the character after '9'
    {"SlashThenDigit", "/1", std::nullopt}, // the character before '0'
    {"DigitThenLetter", "1a", std::nullopt},
    {"LoneMinus", "-", std::nullopt},
    {"LonePlus", "+", std::nullopt},
    {"LoneDollar", "$", std::nullopt},
    {"LoneX", "x", std::nullopt},
    {"LoneZeroX", "0x", std::nullopt},
    {"SignedLonePrefix", "-$", std::nullopt},
    {"DoubleSign", "--5", std::nullopt},
    {"BlankAfterSign", "- 5", std::nullopt},
    {"SignAfterPrefix", "$-5", std::nullopt},
    {"HexDigitWithoutPrefix", "1F", std::nullopt},
    {"LeadingTab", "\t12", std::nullopt},
    {"AboveMaxDecimal", "2147483648", std::nullopt},
    {"BelowMinDecimal", "-2147483649", std::nullopt},
    {"AboveMaxHex", "$80000000", std::nullopt},
    {"AllOnesHex", "$FFFFFFFF", std::nullopt},
    {"HugeDecimal", "99999999999", std::nullopt},
    {"ArabicIndicDigit", "\xd9\xa3", std::nullopt},
    {"FullwidthDigit", "\xef\xbc\x97", std::nullopt},
    {"DecimalPoint", "1.5", std::nullopt},
    {"Separator", "1,000", std::nullopt},
    {"EmbeddedNul", std::string("1\0", 2), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, StrictConversion, ::testing::ValuesIn(conversionCases), testing::CaseName{});

// A number the program proposes in a field reads as its decimal text would, at the edges of 32 bits and of 64, and
// equals that text typed; typing over it leaves no trace of the number.
TEST(ProposedField, ReadsAsItsDecimalText)
{
    // Both sides of the 32-bit edges are here: 2147483647 still converts, while 2147483648 is kept
    // as text but has no value.
    const std::int64_t numbers[] = {0,
                                    -1,
                                    1046,
                                    2147483647,
                                    2147483648,
                                    -2147483648,
                                    -2147483649,
                                    -2147484456,
                                    std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t number : numbers) {
        SCOPED_TRACE(number);
        const std::string decimal = std::to_string(number);
        FieldText field("50");
        field.assignNumber(number);
        EXPECT_EQ(field.text(), decimal);
        // The expected value comes from converting the decimal text, so for a number past 32 bits
        // both sides are empty.
        EXPECT_EQ(field.value(), toInteger(decimal));
        EXPECT_EQ(field, FieldText(decimal));
        EXPECT_TRUE(field == decimal);
        // Equality goes by text and not by value: " 0" also reads as 0, yet it must differ from a
        // field holding 0.
        EXPECT_FALSE(field == FieldText(" " + decimal));
        FieldText other("50");
        other.assignNumber(number == 0 ? 1 : 0);
        EXPECT_FALSE(field == other);
        // A value remembered from the number would show up here, since the new text has none.
        field = "12a";
        EXPECT_EQ(field.text(), "12a");
        EXPECT_EQ(field.value(), std::nullopt);
    }
}

TEST(StrictConversionMessage, QuotesTheTextAsTypedWithTheFullStop)
{
    // The text goes in as it is: an empty one leaves two bare quotes, and markup or a percent sign
    // is neither escaped nor read as a format.
    EXPECT_EQ(notAnIntegerMessage("12a"), "'12a' ist kein gültiger Integerwert.");
    EXPECT_EQ(notAnIntegerMessage(""), "'' ist kein gültiger Integerwert.");
    EXPECT_EQ(notAnIntegerMessage("<b>7</b> %s"), "'<b>7</b> %s' ist kein gültiger Integerwert.");
    // Written over a longer message, it leaves nothing of it.
    std::string message = notAnIntegerMessage("a much longer text than the next");
    assignNotAnIntegerMessage(message, "12a");
    EXPECT_EQ(message, "'12a' ist kein gültiger Integerwert.");
}

} // namespace
} // namespace vantora
