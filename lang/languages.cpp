// languages.cpp — matching locale names and language preferences to the languages we have.
#include "lang/languages.h"

#include <string>

namespace lang {

namespace {

// Only ASCII letters change; every other byte passes through unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "de_AT.UTF-8@euro" -> language "de", region "AT".
void splitLocale(std::string_view locale, std::string& language, std::string& region) {
    // The encoding and the modifier are cut off at whichever comes first.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t cut = locale.find_first_of("-_");
    for (char c : locale.substr(0, cut)) language += lower(c);
    if (cut == std::string_view::npos) return;
    std::string_view rest = locale.substr(cut + 1);
    // Only the part up to the next separator is the region, so "zh-Hant-TW" gives the region
    // "HANT".
    rest = rest.substr(0, rest.find_first_of("-_"));
    for (char c : rest) region += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

int languageFor(std::string_view locale) {
    std::string language;
    std::string region;
    splitLocale(locale, language, region);
    // A locale such as "_US" has no language part and matches nothing; "C" becomes "c" and misses
    // the table.
    if (language.empty()) return -1;
    const std::string exact = region.empty() ? language : language + "_" + region;
    const int found = languageIndex(exact);
    if (found >= 0) return found;
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        const std::string_view code = kLanguages[i].code;
        // When several codes share this language, the first table entry wins.
        if (code.substr(0, code.find('_')) == language) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace lang
