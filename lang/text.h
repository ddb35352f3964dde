// text.h — the texts a player reads or hears, in the language the game speaks.
//
// Every such text is written in English in the code and marked where it is written: TR("...")
// for a text, TRN("...", "...") for one that counts something (singular and plural, with the
// count in {1}). The markers change nothing in the code; xgettext finds them (`make pot`) and
// puts the texts into po/skytally.pot for the translators. A marked text is looked up where it
// is used, with tr() or trn(); the lookup of a text never marked simply finds nothing, and the
// pseudo-language (qps) shows such a text unbracketed on every screen.
//
// A comment starting "TRANSLATORS:" just before a marked text reaches the translators with it:
// say there what the text is for and how much room it has.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#define TR(english) english
#define TRN(one, many) (::lang::Counted{one, many})

namespace lang {

// A counted text: its singular and plural English forms.
struct Counted {
    const char* one;
    const char* many;
};

// The language in use, an index into kLanguages (lang/languages.h); English at program start.
[[nodiscard]] int currentLanguage();
[[nodiscard]] const char* currentLanguageCode();
// Switches to language i (an index into kLanguages) with its compiled catalogue, which must stay
// valid while it is in use (empty for English and the pseudo-language). False, and English in
// use, when i is unknown or the catalogue is not a well-formed .mo file.
bool useLanguage(int i, std::span<const unsigned char> catalogue);

// `english` in the current language: the catalogue's translation, the pseudo-language's form,
// or `english` itself (the same pointer) in English or when the catalogue has no translation.
// The result stays valid until the language changes.
[[nodiscard]] const char* tr(const char* english);
// The form of `text` for the count n, in the current language.
[[nodiscard]] const char* trn(Counted text, long n);

// `pattern` with each {N} (1..9) replaced by the Nth of `parts` (nothing when there are fewer):
// translations put the places where their language wants them.
[[nodiscard]] std::string fill(std::string_view pattern, std::initializer_list<std::string_view> parts);

// The pseudo-language's form of an English text: "[" + the text with every letter that has an
// accented form accented + about 40 % more in filler words + "]"; its {N} places are kept and
// its line breaks become spaces (the layout wraps it). pseudoWord is the same without the
// filler, for words whose box is fixed.
[[nodiscard]] std::string pseudo(std::string_view english);
[[nodiscard]] std::string pseudoWord(std::string_view english);

}  // namespace lang
