// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/translation.h"

#include <filesystem>
#include <libintl.h>
#include <mutex>

namespace vantora::replay {

namespace {

constexpr const char* Domain = "vantora-replay";

} // namespace

void useMessageCatalog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Found from the program's own place, so that the build tree and any install prefix work alike.
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        std::filesystem::path folder = program.parent_path() / VANTORA_LOCALEDIR_FROM_BIN;
        if (error || !std::filesystem::is_directory(folder, error)) {
            folder = VANTORA_INSTALL_LOCALEDIR;
        }
        bindtextdomain(Domain, folder.c_str());
        // The reports are UTF-8 whatever the locale's character set.
        bind_textdomain_codeset(Domain, "UTF-8");
    });
}

const char* tr(const char* text)
{
    return dgettext(Domain, text);
}

const char* trn(const char* singular, const char* plural, unsigned long count)
{
    return dngettext(Domain, singular, plural, count);
}

std::string format(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size() + 32);
    const std::string_view* next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char following = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && following == 's' && next != values.end()) {
            text += *next++;
            ++i;
            continue;
        }
        text += pattern[i];
        // "%%" is one percent sign.
        i += pattern[i] == '%' && following == '%' ? 1 : 0;
    }
    return text;
}

} // namespace vantora::replay
