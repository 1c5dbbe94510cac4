// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/message_catalog.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace vantora::replay {

namespace {

constexpr std::uint32_t Magic = 0x950412de;
constexpr std::uint32_t SwappedMagic = 0xde120495;

// The 32-bit number at this offset, in the catalog's byte order; nothing past the end.
std::optional<std::uint32_t> word(std::string_view bytes, std::size_t offset, bool swapped)
{
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]));
        value |= byte << (swapped ? 8 * (3 - i) : 8 * i);
    }
    return value;
}

// The string that entry `index` of the table at `table` points to, which must end in a zero byte inside the bytes.
std::optional<std::string_view> entry(std::string_view bytes, std::uint32_t table, std::uint32_t index, bool swapped)
{
    const std::size_t at = std::size_t{table} + std::size_t{index} * 8;
    const auto length = word(bytes, at, swapped);
    const auto offset = word(bytes, at + 4, swapped);
    if (!length || !offset || *offset >= bytes.size() || bytes.size() - *offset <= *length ||
        bytes[std::size_t{*offset} + *length] != '\0') {
        return std::nullopt;
    }
    return bytes.substr(*offset, *length);
}

// The value of "Plural-Forms: ... plural=EXPR;" in the header, without blanks and outer parentheses.
std::string pluralExpression(std::string_view header)
{
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos) {
        return {};
    }
    header = header.substr(line, header.find('\n', line) - line);
    const std::size_t start = header.find("plural=");
    if (start == std::string_view::npos) {
        return {};
    }
    header = header.substr(start + 7);
    std::string expression;
    std::copy_if(header.begin(), std::find(header.begin(), header.end(), ';'), std::back_inserter(expression),
                 [](char c) { return c != ' ' && c != '\t'; });
    while (expression.size() >= 2 && expression.front() == '(' && expression.back() == ')') {
        expression = expression.substr(1, expression.size() - 2);
    }
    return expression;
}

} // namespace

std::optional<MessageCatalog> MessageCatalog::parse(std::string bytes)
{
    MessageCatalog catalog;
    catalog.bytes_ = std::move(bytes);
    const std::string_view all = catalog.bytes_;
    const auto magic = word(all, 0, false);
    if (!magic || (*magic != Magic && *magic != SwappedMagic)) {
        return std::nullopt;
    }
    const bool swapped = *magic == SwappedMagic;
    const auto revision = word(all, 4, swapped);
    const auto count = word(all, 8, swapped);
    const auto originals = word(all, 12, swapped);
    const auto translations = word(all, 16, swapped);
    // Only the major revision 0 has this layout; a count larger than the file cannot be.
    if (!revision || (*revision >> 16) != 0 || !count || !originals || !translations || *count > all.size() / 8) {
        return std::nullopt;
    }
    catalog.translations_.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = entry(all, *originals, i, swapped);
        const auto translation = entry(all, *translations, i, swapped);
        if (!original || !translation) {
            return std::nullopt;
        }
        // A plural's original is "singular\0plural"; it is looked up by its singular.
        const std::string_view key = original->substr(0, original->find('\0'));
        if (key.empty()) {
            const std::string expression = pluralExpression(*translation);
            catalog.plural_ = expression == "n>1" ? PluralRule::MoreThanOne
                              : expression == "0" ? PluralRule::Always0
                                                  : PluralRule::NotOne;
            continue;
        }
        catalog.translations_.emplace(key, Translation{translation->data(), translation->size()});
    }
    return catalog;
}

std::optional<MessageCatalog> MessageCatalog::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

const char* MessageCatalog::find(std::string_view text) const
{
    const auto found = translations_.find(text);
    return found == translations_.end() ? nullptr : found->second.text;
}

const char* MessageCatalog::findPlural(std::string_view singular, unsigned long count) const
{
    const auto found = translations_.find(singular);
    if (found == translations_.end()) {
        return nullptr;
    }
    std::size_t form = 0;
    switch (plural_) {
    case PluralRule::NotOne:
        form = count != 1 ? 1 : 0;
        break;
    case PluralRule::MoreThanOne:
        form = count > 1 ? 1 : 0;
        break;
    case PluralRule::Always0:
        break;
    }
    // The forms follow each other, each ending in a zero byte; a catalog with fewer forms gives its last one.
    const std::string_view forms(found->second.text, found->second.size);
    std::size_t start = 0;
    for (; form > 0; --form) {
        const std::size_t end = forms.find('\0', start);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return found->second.text + start;
}

} // namespace vantora::replay
