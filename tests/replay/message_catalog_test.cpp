// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/message_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantora::replay {
namespace {

// A catalog as msgfmt lays it out: header, the two tables of (length, offset), then the zero-ended strings.
std::string catalogBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false)
{
    std::string bytes;
    // Each value goes out byte by byte, so the result does not depend on the machine's own order:
    // 28 becomes 1c 00 00 00, or 00 00 00 1c with bigEndian set.
    const auto put = [&bytes, bigEndian](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((value >> (bigEndian ? 8 * (3 - i) : 8 * i)) & 0xff);
        }
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    // The header is seven 32-bit words, 28 bytes, and a table entry takes eight. With two entries
    // the translations' table starts at 44 and the strings at 60.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t next = translations + 8 * count;
    std::string strings;
    std::vector<std::uint32_t> table;
    // The keys go first, then the values, so one run fills both tables in file order. Entries keep
    // the order given; nothing sorts them by key.
    for (const bool original : {true, false}) {
        for (const auto& [key, value] : entries) {
            const std::string& text = original ? key : value;
            // The stored length leaves out the closing zero byte, while next steps over it. Zeros
            // inside a text, as between plural forms, do count.
            table.push_back(static_cast<std::uint32_t>(text.size()));
            table.push_back(next);
            strings += text + '\0';
            next += static_cast<std::uint32_t>(text.size()) + 1;
        }
    }
    // The magic number is written in the chosen byte order too, which lets a reader tell the
    // order. The last two zeros stand for an absent hash table.
    for (const std::uint32_t value : {0x950412deU, 0U, count, originals, translations, 0U, 0U}) {
        put(value);
    }
    for (const std::uint32_t value : table) {
        put(value);
    }
    return bytes + strings;
}

// Stored as the translation of the empty key, where gettext catalogs keep their header.
const std::string Header = "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n";

TEST(MessageCatalog, FindsTextsAndPluralFormsInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        // The bytes are a temporary, gone before the lookups below, so the texts found must live
        // in the catalog itself.
        const auto catalog = MessageCatalog::parse(
            catalogBytes({{"", Header},
                          {"Hits", "Treffer"},
                          {std::string("%s coup\0%s coups", 16), std::string("%s Coup\0%s Coups", 16)}},
                         bigEndian));
        ASSERT_TRUE(catalog);
        EXPECT_STREQ(catalog->find("Hits"), "Treffer");
        EXPECT_EQ(catalog->find("Misses"), nullptr);
        // The singular alone finds the entry, though its stored key holds both forms.
        EXPECT_STREQ(catalog->findPlural("%s coup", 1), "%s Coup");
        EXPECT_STREQ(catalog->findPlural("%s coup", 0), "%s Coups");
        EXPECT_STREQ(catalog->findPlural("%s coup", 2), "%s Coups");
        EXPECT_EQ(catalog->findPlural("%s spin", 2), nullptr);
    }
}

TEST(MessageCatalog, TakesTheHeadersPluralRule)
{
    // The explicit length keeps the inner zero byte: 3 + 1 + 4 = 8.
    const std::string plural("one\0many", 8);
    // Zero tells the first two rules apart: n != 1 gives form 1, n>1 gives form 0.
    const struct
    {
        const char* rule;
        const char* forZero;
        const char* forOne;
    } rules[] = {{"plural=(n != 1);", "many", "one"}, {"plural=n>1;", "one", "one"}, {"plural=0;", "one", "one"}};
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.rule);
        const auto catalog = MessageCatalog::parse(
            catalogBytes({{"", std::string("Plural-Forms: nplurals=2; ") + rule.rule + "\n"}, {"x", plural}}));
        ASSERT_TRUE(catalog);
        EXPECT_STREQ(catalog->findPlural("x", 0), rule.forZero);
        EXPECT_STREQ(catalog->findPlural("x", 1), rule.forOne);
    }
}

TEST(MessageCatalog, RefusesBytesThatAreNoWholeCatalog)
{
    const std::string good = catalogBytes({{"", Header}, {"Hits", "Treffer"}});
    std::string unterminated = good;
    unterminated.back() = 'x';
    std::string countTooLarge = good;
    // Lowest byte of the little-endian count: 127 entries would need 1016 bytes for each table.
    countTooLarge[8] = '\x7f';
    std::string offsetPastTheEnd = good;
    // Highest byte of the offset of "Hits", the second key: past the header, one entry and the
    // length.
    offsetPastTheEnd[28 + 8 + 4 + 3] = '\x7f';
    std::string newerRevision = good;
    // The upper half of the revision word holds the major number, which becomes 1.
    newerRevision[6] = '\x01';
    // The tables end at byte 60, so 40 bytes stop inside the first one.
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::string>>{{"empty", ""},
                                                          {"no magic number", "not a catalog at all, but long enough"},
                                                          {"cut in the tables", good.substr(0, 40)},
                                                          {"cut in the strings", good.substr(0, good.size() - 3)},
                                                          {"string without its zero byte", unterminated},
                                                          {"count larger than the file", countTooLarge},
                                                          {"offset past the end", offsetPastTheEnd},
                                                          {"unknown major revision", newerRevision}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(MessageCatalog::parse(bytes));
    }
}

TEST(MessageCatalog, ReadsTheGermanCatalogThatTheBuildMakes)
{
    const auto catalog = MessageCatalog::load(VANTORA_GERMAN_CATALOG);
    ASSERT_TRUE(catalog);
    EXPECT_STREQ(catalog->find("Coups entered"), "Coups eingegeben");
    EXPECT_STREQ(catalog->findPlural("%s more coup outside 0–36", 1), "%s weiterer Coup außerhalb 0–36");
    EXPECT_FALSE(MessageCatalog::load(std::string(VANTORA_GERMAN_CATALOG) + ".missing"));
}

} // namespace
} // namespace vantora::replay
