// The language layer: matching locales, counting forms, wrapping, the pseudo-language, and the
// embedded catalogues as msgfmt made them, whole and damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameLanguage.h"
#include "lang/catalogue.h"
#include "lang/languages.h"
#include "lang/text.h"
#include "lang/wrap.h"
#include "resources/resources.h"

namespace {

// Turns a language code into its index so the cases below need not hard-code positions in
// lang::kLanguages.
int index(const char* code) {
    return lang::languageIndex(code);
}

// languageFor ignores region, encoding and @modifier suffixes, treats '-' like '_' and ignores
// case; pt_PT still lands on pt_BR, and C, POSIX, unknown or empty locales give -1.
TEST(Languages, LocaleNamesAndPreferencesFindTheLanguage) {
    struct Case {
        const char* locale;
        int language;
    };
    const Case cases[] = {
        {"de", index("de")},
        {"de_AT.UTF-8", index("de")},
        {"fr_CA@euro", index("fr")},
        {"pt_PT", index("pt_BR")},
        {"pt-br", index("pt_BR")},
        {"pt_BR.UTF-8", index("pt_BR")},
        {"RU", index("ru")},
        {"nl-BE", index("nl")},
        {"en_GB", lang::kEnglish},
        {"qps-ploc", lang::kPseudo},
        {"C", -1},
        {"POSIX", -1},
        {"ja_JP", -1},
        {"", -1},
        {".UTF-8", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(lang::languageFor(c.locale), c.language) << c.locale;

    // A colon-separated entry is split, and unknown or empty entries are skipped; with no match,
    // even in an empty list, the result is English.
    EXPECT_EQ(lang::firstLanguage(std::vector<std::string>{"ja:fr:de"}), index("fr"));
    EXPECT_EQ(lang::firstLanguage(std::vector<std::string>{"xx", "", "pl_PL"}), index("pl"));
    EXPECT_EQ(lang::firstLanguage(std::vector<std::string>{"ja", "zh"}), lang::kEnglish);
    EXPECT_EQ(lang::firstLanguage(std::vector<std::string>{}), lang::kEnglish);
}

TEST(Languages, CountedTextsTakeTheLanguagesForms) {
    struct Case {
        const char* code;
        long n;
        int form;
    };
    // Worked cases: Polish 22 ends in 2 but not 12, so form 1, while 21 and 12 take form 2;
    // Russian 21 takes form 0 like 1, but 111 takes form 2; English 0 takes the plural form 1,
    // French 0 the singular 0.
    const Case cases[] = {
        {"en", 0, 1},    {"en", 1, 0},  {"en", 5, 1},   {"fr", 0, 0},   {"fr", 1, 0},  {"fr", 2, 1},
        {"pt_BR", 0, 0}, {"pl", 1, 0},  {"pl", 2, 1},   {"pl", 4, 1},   {"pl", 5, 2},  {"pl", 12, 2},
        {"pl", 22, 1},   {"pl", 25, 2}, {"pl", 21, 2},  {"ru", 1, 0},   {"ru", 21, 0}, {"ru", 11, 2},
        {"ru", 3, 1},    {"ru", 14, 2}, {"ru", 104, 1}, {"ru", 111, 2},
    };
    for (const Case& c : cases) {
        // pluralForm takes the language's rule, not its code, so the code goes through index() to
        // kLanguages.
        const auto& info = lang::kLanguages[static_cast<std::size_t>(index(c.code))];
        EXPECT_EQ(lang::pluralForm(info.plural, c.n), c.form) << c.code << " " << c.n;
    }
}

TEST(Wrap, BreaksAtSpacesAsLateAsTheWidthAllows) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Each text is split at spaces into lines of at most `width` characters; runs of spaces never
    // reach a line.
    const Case cases[] = {
        // English broken to fit comes back line for line.
        {"A PUZZLE GAME THAT REQUIRES\nSIMPLE MATH LOGIC AND",
         29,
         {"A PUZZLE GAME THAT REQUIRES", "SIMPLE MATH LOGIC AND"}},
        {"ONE TWO THREE FOUR", 9, {"ONE TWO", "THREE", "FOUR"}},
        {"ONE TWO", 7, {"ONE TWO"}},
        {"  SPACED   OUT  ", 6, {"SPACED", "OUT"}},
        {"ABCDEFGHIJ KL", 4, {"ABCDEFGHIJ", "KL"}},  // a word longer than a line stands alone
        {"ÄÖÜ ÄÖÜ ÄÖÜ", 7, {"ÄÖÜ ÄÖÜ", "ÄÖÜ"}},      // characters, not bytes
        {"", 5, {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // wrapLines yields views into c.text, so they are copied to strings before the text goes
        // away.
        for (std::string_view line : lang::wrapLines(c.text, c.width)) got.emplace_back(line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(Text, PlacesAndThePseudoLanguage) {
    EXPECT_EQ(lang::fill("Level {1}, {2} by {3}", {"4", "2", "3"}), "Level 4, 2 by 3");
    // Placeholders are 1-based and may come in any order; a missing argument fills in nothing,
    // leaving the two spaces around it.
    EXPECT_EQ(lang::fill("{2} before {1}, {3} missing", {"a", "b"}), "b before a,  missing");

    ASSERT_TRUE(setGameLanguage(lang::kEnglish));
    const char* english = "LEVEL COMPLETE";
    EXPECT_EQ(lang::tr(english), english);  // the same pointer: English is the code's own text
    EXPECT_STREQ(lang::trn(TRN("{1} viewpoint lit", "{1} viewpoints lit"), 1), "{1} viewpoint lit");

    ASSERT_TRUE(setGameLanguage("qps"));
    const std::string pseudo = lang::tr("Row {1}: left {2}");
    EXPECT_EQ(pseudo.front(), '[');
    EXPECT_EQ(pseudo.back(), ']');
    EXPECT_NE(pseudo.find("{1}"), std::string::npos);
    EXPECT_NE(pseudo.find("{2}"), std::string::npos);
    // The pseudo text keeps placeholders intact but replaces every ASCII vowel, so untranslated
    // English stands out.
    EXPECT_EQ(pseudo.find_first_of("AEIOUaeiou"), std::string::npos) << pseudo;
    const int length = lang::codePoints(pseudo);
    // The source has 17 code points, so the pseudo text must be from 22 (17 * 1.3) to 29 (17 * 1.6
    // plus the two brackets) long.
    EXPECT_GE(length, 17 * 13 / 10);
    EXPECT_LE(length, 17 * 16 / 10 + 2);
    EXPECT_EQ(lang::tr("Row {1}: left {2}"), lang::tr("Row {1}: left {2}"));  // made once, kept
    EXPECT_TRUE(setGameLanguage(lang::kEnglish));
}

// The catalogues msgfmt compiled and the build embedded, each a well-formed catalogue of its
// language that translates the game's texts.
TEST(Catalogues, EveryEmbeddedCatalogueIsItsLanguages) {
    int found = 0;
    for (int i = 0; i < static_cast<int>(lang::kLanguages.size()); ++i) {
        const resources::ResourceEntry* e =
            resources::findResource(lang::kCatalogueFirstId + i, lang::kCatalogueType);
        if (e == nullptr) continue;
        ++found;
        lang::Catalogue c;
        // The entry's bytes are loaded as they were embedded, without a copy by the test.
        ASSERT_TRUE(c.load({e->data, e->size})) << lang::kLanguages[i].code;
        EXPECT_EQ(c.headerField("Language"), lang::kLanguages[i].code);
        EXPECT_EQ(c.headerField("Plural-Forms"), lang::kLanguages[i].pluralForms);
        ASSERT_TRUE(setGameLanguage(i));
        // A text of the game must change in every catalogue, while an unknown text comes back
        // unchanged.
        EXPECT_STRNE(lang::tr("LEVEL COMPLETE"), "LEVEL COMPLETE") << lang::kLanguages[i].code;
        EXPECT_STREQ(lang::tr("not a text of the game"), "not a text of the game");
    }
    EXPECT_TRUE(setGameLanguage(lang::kEnglish));
    EXPECT_GE(found, 8);
}

// Damaged catalogues (cut short, offsets pointing away, no terminating zero) read as empty:
// nothing is read outside the bytes, every lookup misses.
TEST(Catalogues, DamagedBytesReadAsEmpty) {
    // The German catalogue serves as the known-good source for every kind of damage.
    const resources::ResourceEntry* e = resources::findResource(lang::kCatalogueFirstId + index("de"), "MO");
    ASSERT_NE(e, nullptr);
    const std::vector<unsigned char> whole(e->data, e->data + e->size);
    lang::Catalogue c;
    // A gettext MO header is 28 bytes, so a 27-byte cut breaks the header and a 28-byte cut keeps
    // it whole but drops the tables; the same Catalogue is reused, so a failed load must leave it
    // empty.
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{27}, std::size_t{28}, whole.size() / 2, whole.size() - 1}) {
        const std::vector<unsigned char> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_FALSE(c.load(bytes)) << cut;
        EXPECT_EQ(c.find("LEVEL COMPLETE"), nullptr);
    }
    for (std::size_t at :
         {std::size_t{8}, std::size_t{12}, std::size_t{16}, std::size_t{31}, std::size_t{35}}) {
        std::vector<unsigned char> bytes = whole;
        bytes[at] = 0xFF;  // a count or an offset far beyond the end
        EXPECT_FALSE(c.load(bytes)) << at;
    }
    std::vector<unsigned char> unterminated = whole;
    unterminated.back() = 'x';  // the last string's zero
    EXPECT_FALSE(c.load(unterminated));
    // Switching to the damaged catalogue fails, and the language stays English as the earlier
    // tests left it.
    EXPECT_FALSE(lang::useLanguage(index("de"), unterminated));
    EXPECT_EQ(lang::currentLanguage(), lang::kEnglish);
}

}  // namespace
