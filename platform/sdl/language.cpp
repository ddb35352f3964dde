// language.cpp — the language the user's system asks for: the locale variables of a POSIX
// environment, the user's interface languages on Windows. Kept free of SDL, like the command line.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <array>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "lang/languages.h"
#include "platform/files/utf16.h"
#include "platform/sdl/desktop.h"

namespace desktop {

int localeLanguage(const LocaleVariables& variables) {
    std::string_view locale;
    for (const char* value : {variables.lcAll, variables.lcMessages, variables.lang}) {
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // As gettext: the plain C locale speaks English, and LANGUAGE is not asked then.
    const std::string_view plain = locale.substr(0, locale.find_first_of(".@"));
    if (plain == "C" || plain == "POSIX") return lang::kEnglish;
    const std::array<std::string_view, 2> preferences = {
        variables.language != nullptr ? std::string_view(variables.language) : std::string_view(), locale};
    return lang::firstLanguage(preferences);
}

#ifdef _WIN32

int systemLanguage() {
    // The interface languages the user put in order, as names ("de-DE"), one after another, each
    // ending in a zero, and a zero after the last.
    ULONG count = 0;
    ULONG size = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 1) {
        std::wstring names(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            std::vector<std::string> preferences;
            for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1)
                preferences.push_back(utf16::narrow(name));
            return lang::firstLanguage(preferences);
        }
    }
    // Systems without the list: the one interface language.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH,
                         0) > 0) {
        const int i = lang::languageFor(utf16::narrow(name));
        if (i >= 0) return i;
    }
    return lang::kEnglish;
}

#else

int systemLanguage() {
    LocaleVariables variables;
    variables.language = std::getenv("LANGUAGE");
    variables.lcAll = std::getenv("LC_ALL");
    variables.lcMessages = std::getenv("LC_MESSAGES");
    variables.lang = std::getenv("LANG");
    return localeLanguage(variables);
}

#endif

}  // namespace desktop
