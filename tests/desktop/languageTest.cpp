// languageTest.cpp — which language the desktop game speaks: --lang, else the system's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lang/languages.h"
#include "lang/text.h"
#include "platform/sdl/desktop.h"

namespace {

int code(const char* c) {
    return lang::languageIndex(c);
}

TEST(Language, TheEnvironmentAsGettextReadsIt) {
    const struct {
        desktop::LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* speaks;
    } cases[] = {
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, "de"},
        {{"fr:de", nullptr, nullptr, "de_DE.UTF-8"}, "fr"},
        {{"ja:nl_BE:de", nullptr, nullptr, "en_US.UTF-8"}, "nl"},  // the first of ours, by region fallback
        {{"ja", nullptr, nullptr, "it_IT.UTF-8"}, "it"},           // none of ours: the locale
        {{"", nullptr, nullptr, "es_ES"}, "es"},
        {{nullptr, "pt_BR.UTF-8", "fr_FR", "de_DE"}, "pt_BR"},  // LC_ALL over the rest
        {{nullptr, "", "pl_PL.UTF-8", "de_DE"}, "pl"},          // an empty one counts as unset
        {{nullptr, "ja_JP.UTF-8", nullptr, "de_DE"}, "en"},     // LC_ALL decides, even for a language we lack
        {{nullptr, nullptr, nullptr, "pt_PT.UTF-8"}, "pt_BR"},
        {{nullptr, nullptr, nullptr, "ru_UA.UTF-8@euro"}, "ru"},
        {{"de", "C", nullptr, "fr_FR"}, "en"},  // the C locale speaks English whatever LANGUAGE says
        {{"de", nullptr, nullptr, "C.UTF-8"}, "en"},
        {{nullptr, nullptr, nullptr, "POSIX"}, "en"},
        {{"fr", nullptr, nullptr, nullptr}, "fr"},
        {{nullptr, nullptr, nullptr, nullptr}, "en"},
    };
    for (const auto& c : cases) {
        const desktop::LocaleVariables& v = c.variables;
        const auto shown = [](const char* s) {
            return s == nullptr ? std::string("-") : "'" + std::string(s) + "'";
        };
        SCOPED_TRACE(shown(v.language) + " " + shown(v.lcAll) + " " + shown(v.lcMessages) + " " +
                     shown(v.lang));
        EXPECT_EQ(desktop::localeLanguage(v), code(c.speaks));
    }
}

desktop::CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "skytally");
    return desktop::parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Language, LangWinsOverTheSystemAndAnUnknownCodeIsEnglish) {
    const struct {
        std::vector<const char*> args;
        const char* system;
        const char* speaks;
        std::optional<std::string> unknown;
    } cases[] = {
        {{}, "de", "de", std::nullopt},
        {{"--lang", "fr"}, "de", "fr", std::nullopt},
        {{"--lang=pt_BR"}, "en", "pt_BR", std::nullopt},
        {{"--lang", "qps"}, "en", "qps", std::nullopt},
        {{"--lang", "en"}, "ru", "en", std::nullopt},
        {{"--lang", "xx"}, "de", "en", "xx"},
        {{"--lang", "de_AT"}, "fr", "en", "de_AT"},  // the codes as listed, nothing else
        {{"--lang="}, "de", "en", ""},
        {{"--lang", "xx", "--lang", "it"}, "de", "it", std::nullopt},  // the last counts
        // Read on past a bad argument, so that its message comes in the language asked for.
        {{"--bogus", "--lang", "nl"}, "en", "nl", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const desktop::LanguageChoice choice = desktop::chooseLanguage(parse(c.args).options, code(c.system));
        EXPECT_EQ(choice.language, code(c.speaks));
        EXPECT_EQ(choice.unknownCode, c.unknown);
    }
    const std::string told = desktop::unknownLanguageText("xx");
    EXPECT_NE(told.find("'xx'"), std::string::npos) << told;
    EXPECT_NE(told.find("en de fr es it pt_BR nl pl ru"), std::string::npos) << told;
    EXPECT_EQ(told.find('\n'), std::string::npos) << told;
}

// In another language the messages and the help are that language's (here the pseudo-language's
// longer words), the option names stay as typed, and the help still fits the console.
TEST(Language, MessagesAndHelpComeInTheLanguageInUse) {
    ASSERT_TRUE(lang::useLanguage(lang::kPseudo, {}));
    const std::string error = parse({"--bogus"}).error;
    const std::string usage = desktop::usageText();
    lang::useLanguage(lang::kEnglish, {});
    EXPECT_TRUE(error.starts_with("[")) << error;
    EXPECT_NE(error.find("'--bogus'"), std::string::npos) << error;
    for (std::size_t at = 0, end; at < usage.size(); at = end + 1) {
        end = usage.find('\n', at);
        const std::string line = usage.substr(at, end - at);
        std::size_t columns = 0;
        for (char ch : line) columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        EXPECT_LE(columns, 79u) << line;
    }
    for (const char* option : {"  --scale N ", "  --lang CODE ", "  --help "})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
