// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The tool's own texts in the user's language: German under a German locale, English otherwise, from the message
// catalog "vantora-replay" (the catalogs are built from po/; gettext reads them on Linux, the tool itself on Windows).
// The program's own texts that the tool quotes (dialog captions, the conversion error) stay as the program shows them,
// and so do the keys of jsonl and csv.
namespace vantora::replay {

// Takes the user's locale: the language of the texts and the decimal point of the figures. On Linux that is the C
// library's locale; on Windows the language comes from LANGUAGE, LC_ALL, LC_MESSAGES or LANG when one is set, else
// from the user's Windows, and the figures are written as in that language. Called again, it looks anew.
void useUserLocale();

// Binds the catalog, which lies beside the program (share/locale next to bin/); later calls do nothing. The locale
// itself is the caller's: main() takes the user's, a test may set its own.
void useMessageCatalog();

// Marks a text to translate where it is used later, for the catalog's extraction.
constexpr const char* N_(const char* text)
{
    return text;
}

// The text in the language of the current locale's messages.
const char* tr(const char* text);
// The same for a text about a count, in its singular or plural form.
const char* trn(const char* singular, const char* plural, unsigned long count);

// The pattern with each "%s" replaced by the next value, in order; "%%" is a percent sign.
std::string format(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace vantora::replay
