// text.cpp — the language in use and the lookups of texts in it.
#include "lang/text.h"

#include <memory>
#include <unordered_map>

#include "lang/catalogue.h"
#include "lang/languages.h"

namespace lang {

namespace {

// One process-wide state, built on the first call of inUse; every lookup and useLanguage work on
// it.
struct InUse {
    int language = kEnglish;
    Catalogue catalogue;
    // The pseudo-language's forms, made on first use; the map's nodes keep them in place.
    std::unordered_map<std::string, std::string> pseudoForms;
};
InUse& inUse() {
    static InUse state;
    return state;
}

// The accented capital and small letter of each letter that has one in our fonts and alphabets.
struct Accent {
    char plain;
    const char* accented;
};
constexpr Accent kAccents[] = {
    {'A', "Â"}, {'C', "Ç"}, {'E', "É"}, {'I', "Î"}, {'L', "Ł"}, {'N', "Ñ"}, {'O', "Ô"}, {'S', "Ś"},
    {'U', "Û"}, {'Y', "Ÿ"}, {'Z', "Ż"}, {'a', "â"}, {'c', "ç"}, {'e', "é"}, {'i', "î"}, {'l', "ł"},
    {'n', "ñ"}, {'o', "ô"}, {'s', "ś"}, {'u', "û"}, {'y', "ÿ"}, {'z', "ż"},
};

// Counts in letters the code points it copies, leaving out kept {x} places and line breaks: "Hi
// {1}" followed by a newline gives "Hî {1} " with 3 letters.
std::string accented(std::string_view english, std::size_t& letters) {
    std::string out;
    letters = 0;
    for (std::size_t i = 0; i < english.size(); ++i) {
        const char c = english[i];
        // Any single character between braces is kept, not only the digits that fill replaces.
        if (c == '{' && i + 2 < english.size() && english[i + 2] == '}') {
            out.append(english.substr(i, 3));
            i += 2;
            continue;
        }
        if (c == '\n') {
            out += ' ';
            continue;
        }
        // Continuation bytes are not counted; every plain letter in kAccents is ASCII, so the
        // bytes of multi-byte characters are copied unchanged.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
        const char* a = nullptr;
        for (const Accent& k : kAccents) {
            if (k.plain == c) a = k.accented;
        }
        if (a != nullptr) {
            out += a;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int currentLanguage() {
    return inUse().language;
}

const char* currentLanguageCode() {
    return kLanguages[static_cast<std::size_t>(inUse().language)].code;
}

// English is set before any check, so every failure leaves English in use; clearing pseudoForms
// ends the life of every pseudo text returned so far.
bool useLanguage(int i, std::span<const unsigned char> catalogue) {
    InUse& s = inUse();
    s.language = kEnglish;
    s.catalogue = Catalogue();
    s.pseudoForms.clear();
    if (i < 0 || i >= static_cast<int>(kLanguages.size())) return false;
    if (hasCatalogue(i) && !s.catalogue.load(catalogue)) return false;
    s.language = i;
    return true;
}

const char* tr(const char* english) {
    InUse& s = inUse();
    if (english == nullptr || s.language == kEnglish) return english;
    if (s.language == kPseudo) {
        // The key is the text's content, so equal texts at different addresses share one form.
        auto [at, added] = s.pseudoForms.try_emplace(english);
        if (added) at->second = pseudo(english);
        return at->second.c_str();
    }
    const char* t = s.catalogue.find(english);
    return t != nullptr ? t : english;
}

const char* trn(Counted text, long n) {
    InUse& s = inUse();
    // English and the pseudo-language both use OneOther, so tr gets the singular only for n == 1.
    const int form = pluralForm(kLanguages[static_cast<std::size_t>(s.language)].plural, n);
    if (s.language == kEnglish || s.language == kPseudo) return tr(form == 0 ? text.one : text.many);
    const char* t = s.catalogue.findPlural(text.one, form);
    if (t != nullptr) return t;
    // The fallback chooses by n == 1, not by form: French with n = 0 takes form 0, yet a missing
    // translation falls back to the English plural.
    return n == 1 ? text.one : text.many;
}

// Only a single digit from 1 to 9 is a place, so {0} and {10} are copied as written; fill("{2} of
// {1}", {"3", "5"}) gives "5 of 3".
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < parts.size()) out += parts.begin()[k];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string pseudoWord(std::string_view english) {
    std::size_t letters = 0;
    std::string out(1, '[');
    out += accented(english, letters);
    out += ']';
    return out;
}

std::string pseudo(std::string_view english) {
    std::size_t letters = 0;
    std::string out(1, '[');
    out += accented(english, letters);
    // About 40 % more, as words of up to five '=' so a wrapping layout can break between them.
    std::size_t extra = (letters * 2 + 4) / 5;
    while (extra > 0) {
        const std::size_t n = extra > 6 ? 5 : extra;
        if (n > 1) out += ' ';
        out.append(n > 1 ? n - 1 : 1, '=');
        extra -= n;
    }
    out += ']';
    return out;
}

}  // namespace lang
