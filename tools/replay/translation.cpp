// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/translation.h"

#include <clocale>
#include <filesystem>
#include <mutex>

#ifdef _WIN32
#include "tools/replay/message_catalog.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <windows.h>
#else
#include <libintl.h>
#endif

namespace vantora::replay {

namespace {

constexpr const char* Domain = "vantora-replay";

// The folder of the catalogs: share/locale beside the program's bin/, or the install's when that is missing.
std::filesystem::path catalogFolder()
{
    std::error_code error;
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size < name.size()) {
            name.resize(size);
            break;
        }
        name.resize(name.size() * 2);
    }
    const std::filesystem::path program = name;
#else
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
#endif
    std::filesystem::path folder = program.parent_path() / VANTORA_LOCALEDIR_FROM_BIN;
    if (error || !std::filesystem::is_directory(folder, error)) {
        folder = VANTORA_INSTALL_LOCALEDIR;
    }
    return folder;
}

#ifdef _WIN32

// Windows' C library has no gettext: the catalogs are read by the tool itself, one per language when first needed.
std::filesystem::path catalogs;
std::atomic<const MessageCatalog*> current{nullptr};

const MessageCatalog* catalogOf(const std::string& language)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<MessageCatalog>> loaded;
    const std::scoped_lock lock(mutex);
    auto [place, isNew] = loaded.try_emplace(language);
    if (isNew && !language.empty()) {
        if (auto catalog = MessageCatalog::load(catalogs / language / "LC_MESSAGES" / (std::string(Domain) + ".mo"))) {
            place->second = std::make_unique<MessageCatalog>(std::move(*catalog));
        }
    }
    return place->second.get();
}

// The language that LANGUAGE, LC_ALL, LC_MESSAGES or LANG names, the first of them that is set, as on Linux;
// "C" when one names the C locale; empty when none is set.
std::string languageFromEnvironment()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string_view text = value;
        const std::string_view name = text.substr(0, text.find_first_of(":_.@-"));
        return name == "POSIX" ? "C" : std::string(name);
    }
    return {};
}

// The language of the user's Windows, as "de"; empty when Windows does not say.
std::string languageOfWindows()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return {};
    }
    std::string language;
    for (const wchar_t* c = name; *c != L'\0' && *c != L'-' && *c < 0x80; ++c) {
        language += static_cast<char>(*c);
    }
    return language;
}

// The C library's name of the language's number format ("German"), from Windows' own name of the language.
std::string numberLocaleOf(const std::string& language)
{
    const std::wstring wide(language.begin(), language.end());
    wchar_t name[128] = {};
    if (GetLocaleInfoEx(wide.c_str(), LOCALE_SENGLISHLANGUAGENAME, name, 128) == 0) {
        return "C";
    }
    std::string text;
    for (const wchar_t* c = name; *c != L'\0' && *c < 0x80; ++c) {
        text += static_cast<char>(*c);
    }
    return text;
}

#endif

} // namespace

void useUserLocale()
{
#ifdef _WIN32
    // Windows has no locale for messages: the language comes from the same variables as on Linux, or else from the
    // user's Windows, and the numbers are written as in that language, so that texts and figures agree.
    std::string language = languageFromEnvironment();
    if (language.empty()) {
        language = languageOfWindows();
    }
    useMessageCatalog();
    const MessageCatalog* catalog = language == "C" || language == "en" ? nullptr : catalogOf(language);
    current.store(catalog);
    if (catalog == nullptr || std::setlocale(LC_NUMERIC, numberLocaleOf(language).c_str()) == nullptr) {
        std::setlocale(LC_NUMERIC, "C");
    }
#else
    std::setlocale(LC_ALL, "");
#endif
}

void useMessageCatalog()
{
    static std::once_flag once;
    std::call_once(once, [] {
    // Found from the program's own place, so that the build tree and any install prefix work alike.
#ifdef _WIN32
        catalogs = catalogFolder();
#else
        bindtextdomain(Domain, catalogFolder().c_str());
        // The reports are UTF-8 whatever the locale's character set.
        bind_textdomain_codeset(Domain, "UTF-8");
#endif
    });
}

const char* tr(const char* text)
{
#ifdef _WIN32
    const MessageCatalog* catalog = current.load();
    const char* translation = catalog != nullptr ? catalog->find(text) : nullptr;
    return translation != nullptr ? translation : text;
#else
    return dgettext(Domain, text);
#endif
}

const char* trn(const char* singular, const char* plural, unsigned long count)
{
#ifdef _WIN32
    const MessageCatalog* catalog = current.load();
    const char* translation = catalog != nullptr ? catalog->findPlural(singular, count) : nullptr;
    return translation != nullptr ? translation : count == 1 ? singular : plural;
#else
    return dngettext(Domain, singular, plural, count);
#endif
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
