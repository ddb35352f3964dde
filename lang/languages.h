// languages.h — the languages the game speaks, in one table: English (the texts as written in
// the code) and one catalogue per further language, compiled from po/CODE.po, plus the
// pseudo-language qps that tests run to find unmarked texts and layouts too tight for longer
// words.
#pragma once

#include <array>
#include <string_view>

namespace lang {

// How a language picks the form of a counted word (the catalogue's Plural-Forms).
enum class PluralRule {
    OneOther,   // n == 1 takes the first form
    ZeroOne,    // n == 0 and n == 1 take the first form
    Slavic,     // one, few (2-4, 22-24, ...), many
    EastSlavic  // one (1, 21, ...), few, many
};

struct LanguageInfo {
    const char* code;        // the catalogue's name (po/CODE.po) and what --lang, ?lang= and the runner take
    const char* nativeName;  // the language's name in itself, for --help
    const char* tag;         // the BCP 47 tag (<html lang>)
    PluralRule plural;
    const char* pluralForms;  // the catalogue header's Plural-Forms, exactly
};

inline constexpr std::array<LanguageInfo, 10> kLanguages = {{
    {"en", "English", "en", PluralRule::OneOther, "nplurals=2; plural=(n != 1);"},
    {"de", "Deutsch", "de", PluralRule::OneOther, "nplurals=2; plural=(n != 1);"},
    {"fr", "Français", "fr", PluralRule::ZeroOne, "nplurals=2; plural=(n > 1);"},
    {"es", "Español", "es", PluralRule::OneOther, "nplurals=2; plural=(n != 1);"},
    {"it", "Italiano", "it", PluralRule::OneOther, "nplurals=2; plural=(n != 1);"},
    {"pt_BR", "Português (Brasil)", "pt-BR", PluralRule::ZeroOne, "nplurals=2; plural=(n > 1);"},
    {"nl", "Nederlands", "nl", PluralRule::OneOther, "nplurals=2; plural=(n != 1);"},
    {"pl", "Polski", "pl", PluralRule::Slavic,
     "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"ru", "Русский", "ru", PluralRule::EastSlavic,
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
     "2);"},
    {"qps", "Pseudo-language", "qps-ploc", PluralRule::OneOther, "nplurals=2; plural=(n != 1);"},
}};
inline constexpr int kEnglish = 0;
inline constexpr int kPseudo = static_cast<int>(kLanguages.size()) - 1;

// Languages with a catalogue: every one but English and the pseudo-language, which is made from
// the English texts as they are looked up.
[[nodiscard]] constexpr bool hasCatalogue(int language) {
    return language != kEnglish && language != kPseudo;
}

// The embedded catalogue of language i is resource (kCatalogueFirstId + i, "MO").
inline constexpr int kCatalogueFirstId = 300;
inline constexpr char kCatalogueType[] = "MO";

// Index into kLanguages of the code, exactly as listed; -1 when unknown.
[[nodiscard]] constexpr int languageIndex(std::string_view code) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (code == kLanguages[i].code) return static_cast<int>(i);
    }
    return -1;
}

// Which form (0-based) of a counted word language i uses for n.
[[nodiscard]] constexpr int pluralForm(PluralRule rule, long n) {
    if (n < 0) n = -n;
    const long last = n % 10;
    const long lastTwo = n % 100;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 10 || lastTwo >= 20);
    switch (rule) {
        case PluralRule::OneOther:
            return n == 1 ? 0 : 1;
        case PluralRule::ZeroOne:
            return n > 1 ? 1 : 0;
        case PluralRule::Slavic:
            return n == 1 ? 0 : few ? 1 : 2;
        case PluralRule::EastSlavic:
            return last == 1 && lastTwo != 11 ? 0 : few ? 1 : 2;
    }
    return 0;
}

// The language a locale name or language preference means: an exact code ("pt_BR"), then the
// code's language alone ("de_AT" -> "de", "pt_PT" -> "pt_BR"), case and '-' or '_' aside, with
// any ".encoding" or "@modifier" dropped. -1 when it names none of ours ("C", "POSIX", "ja").
[[nodiscard]] int languageFor(std::string_view locale);

// The first of a list of preferences that names one of ours; English when none does.
// `LANGUAGE`-style lists ("fr:de") count as several preferences.
template <typename Range>
[[nodiscard]] int firstLanguage(const Range& preferences) {
    for (std::string_view p : preferences) {
        while (!p.empty()) {
            const std::size_t colon = p.find(':');
            const int i = languageFor(p.substr(0, colon));
            if (i >= 0) return i;
            if (colon == std::string_view::npos) break;
            p.remove_prefix(colon + 1);
        }
    }
    return kEnglish;
}

}  // namespace lang
