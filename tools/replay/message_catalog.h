// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantora::replay {

// One compiled message catalog (a .mo file as msgfmt writes it), for the systems whose C library has no gettext:
// the tool's translations come from the same po/ files everywhere. Knows the plural rules "n != 1", "n > 1" and "0";
// a catalog with another rule is taken with the first of them.
class MessageCatalog
{
public:
    // The catalog in these bytes; nothing when they are not a whole, well-formed catalog.
    static std::optional<MessageCatalog> parse(std::string bytes);
    // The catalog in this file; nothing when it cannot be read or is no catalog.
    static std::optional<MessageCatalog> load(const std::filesystem::path& file);

    // The translation of the text; null when the catalog has none.
    const char* find(std::string_view text) const;
    // The translation of the text that has this singular, in the form for this count; null when there is none.
    const char* findPlural(std::string_view singular, unsigned long count) const;

    MessageCatalog(const MessageCatalog&) = delete;
    MessageCatalog& operator=(const MessageCatalog&) = delete;
    MessageCatalog(MessageCatalog&&) = default;
    MessageCatalog& operator=(MessageCatalog&&) = default;
    ~MessageCatalog() = default;

private:
    enum class PluralRule { NotOne, MoreThanOne, Always0 };

    MessageCatalog() = default;

    // Views into bytes_, which the object keeps; each translation ends in a zero byte, and a plural's forms are
    // separated by zero bytes.
    struct Translation
    {
        const char* text = nullptr;
        std::size_t size = 0;
    };

    std::string bytes_;
    std::unordered_map<std::string_view, Translation> translations_;
    PluralRule plural_ = PluralRule::NotOne;
};

} // namespace vantora::replay
