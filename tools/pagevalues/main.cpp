// pagevalues — prints what the browser page's scripts must agree on with the game, taken from
// platform/platform.h and platform/inputNames.h, as one JavaScript constant: skyPlatform. scripts/web.sh puts
// it at the top of the page's page.js, which access.js (inside the game's script) reads as well, so the page
// never copies a number of the platform's: the event types skyInput takes, the key codes, the
// pad buttons, the stick's thresholds and the screen's size; and the languages (lang/languages.h)
// with the page's own texts (platform/web/pageTexts.h) in each, from the compiled catalogues.
//
//   pagevalues MO_DIR               the script's constant (MO_DIR holds the build's CODE.mo files)
//   pagevalues --noscript MO_DIR    index.html's sentence for a browser without JavaScript, one
//                                   paragraph per language that has it
//   pagevalues --manifest MO_DIR    the manifest's description, and its "translations" member:
//                                   the description in each language that has it, as JSON
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "lang/catalogue.h"
#include "lang/languages.h"
#include "lang/text.h"
#include "platform/inputNames.h"
#include "platform/platform.h"
#include "platform/web/pageTexts.h"

namespace {

struct Named {
    const char* name;
    int value;
};

// Each group's names are the C++ names without their prefix.
// clang-format off
#define SKY_EVENT(name) {#name, static_cast<int>(platform::EventType::name)}
#define SKY_KEY(name) {#name, platform::kKeyCode##name}
#define SKY_PAD(name) {#name, platform::kPad##name}
constexpr Named kEvents[] = {
    SKY_EVENT(Create), SKY_EVENT(FocusGained), SKY_EVENT(FocusLost), SKY_EVENT(Timer),
    SKY_EVENT(StylusDown), SKY_EVENT(StylusUp), SKY_EVENT(StylusMove), SKY_EVENT(KeyDown),
    SKY_EVENT(KeyUp), SKY_EVENT(Activate), SKY_EVENT(Close), SKY_EVENT(Destroy),
    SKY_EVENT(PadDown), SKY_EVENT(PadUp), SKY_EVENT(SessionEnd),
};
constexpr Named kKeys[] = {
    SKY_KEY(Other), SKY_KEY(Backspace), SKY_KEY(Enter), SKY_KEY(Escape), SKY_KEY(Space),
    SKY_KEY(PageUp), SKY_KEY(PageDown), SKY_KEY(Left), SKY_KEY(Up), SKY_KEY(Right), SKY_KEY(Down),
    SKY_KEY(Delete), SKY_KEY(0), SKY_KEY(9), SKY_KEY(A), SKY_KEY(Z), SKY_KEY(OpenBracket),
    SKY_KEY(CloseBracket),
};
constexpr Named kPads[] = {
    SKY_PAD(A), SKY_PAD(B), SKY_PAD(X), SKY_PAD(Y), SKY_PAD(Back), SKY_PAD(Start),
    SKY_PAD(LeftShoulder), SKY_PAD(RightShoulder), SKY_PAD(DpadUp), SKY_PAD(DpadDown),
    SKY_PAD(DpadLeft), SKY_PAD(DpadRight),
};
#undef SKY_EVENT
#undef SKY_KEY
#undef SKY_PAD
// clang-format on
static_assert(std::size(kEvents) == static_cast<size_t>(platform::EventType::SessionEnd) + 1,
              "every event type is listed");
static_assert(std::size(kPads) == platform::kPadButtonCount, "every pad button is listed");

void printGroup(const char* group, const Named* values, size_t count) {
    std::printf("  %s: Object.freeze({\n", group);
    for (size_t i = 0; i < count; ++i) std::printf("    '%s': %d,\n", values[i].name, values[i].value);
    std::printf("  }),\n");
}

// The page's texts in one language: the English, the pseudo-language's forms, or what the
// language's catalogue in `moDir` translates (nothing when the build has no catalogue for it).
class PageLanguage {
public:
    PageLanguage(int language, const std::string& moDir) : language_(language) {
        if (!lang::hasCatalogue(language)) return;
        std::ifstream in(moDir + "/" + lang::kLanguages[language].code + ".mo", std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        catalogue_.load({reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size()});
    }
    // The text in this language; empty when it has none but the English.
    [[nodiscard]] std::string text(const char* english) const {
        if (language_ == lang::kEnglish) return english;
        if (language_ == lang::kPseudo) return lang::pseudo(english);
        const char* found = catalogue_.find(english);
        return found != nullptr && std::strcmp(found, english) != 0 ? found : "";
    }
    [[nodiscard]] const char* english(const char* name) const {
        for (const web::PageText& t : web::kPageTexts) {
            if (std::strcmp(t.name, name) == 0) return t.english;
        }
        return "";
    }

private:
    int language_;
    std::vector<char> bytes_;
    lang::Catalogue catalogue_;
};

// `text` as a double-quoted JavaScript and JSON string.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// `text` for HTML's text and attribute values.
std::string html(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Whether the browser build has a pack for language i (resources.h; scripts/web.sh puts it in the
// site as lang-CODE.pack): every language whose catalogue the build has, and the pseudo-language.
bool hasPack(int i, const std::string& moDir) {
    if (i == lang::kPseudo) return true;
    if (!lang::hasCatalogue(i)) return false;
    std::ifstream in(moDir + "/" + lang::kLanguages[static_cast<std::size_t>(i)].code + ".mo");
    return static_cast<bool>(in);
}

void printLanguages(const std::string& moDir) {
    // Each language's pack by its file name in the site, which the site's stamp turns into the
    // hashed name; none for English, which the game has built in.
    std::printf("  languages: Object.freeze([\n");
    for (std::size_t i = 0; i < lang::kLanguages.size(); ++i) {
        const lang::LanguageInfo& l = lang::kLanguages[i];
        if (hasPack(static_cast<int>(i), moDir))
            std::printf("    { code: '%s', tag: '%s', pack: 'lang-%s.pack' },\n", l.code, l.tag, l.code);
        else
            std::printf("    { code: '%s', tag: '%s' },\n", l.code, l.tag);
    }
    std::printf("  ]),\n");
    // By language code, the page's texts by name; a text (or a language) missing is English.
    std::printf("  text: Object.freeze({\n");
    for (std::size_t i = 0; i < lang::kLanguages.size(); ++i) {
        const PageLanguage language(static_cast<int>(i), moDir);
        std::string texts;
        for (const web::PageText& t : web::kPageTexts) {
            const std::string text = language.text(t.english);
            if (!text.empty()) texts += "      " + std::string(t.name) + ": " + quoted(text) + ",\n";
        }
        if (!texts.empty()) {
            std::printf("    %s: Object.freeze({\n%s    }),\n", quoted(lang::kLanguages[i].code).c_str(),
                        texts.c_str());
        }
    }
    std::printf("  }),\n");
}

// The Latin letters with marks a name takes as their base letter (baseLetter), by code point
// from `first`; '.' for a character that enters no letter.
void printBaseLetters() {
    constexpr char32_t kFirst = 0xC0;
    char32_t last = kFirst;
    for (char32_t c = kFirst; c < 0x3000; ++c) {
        if (platform::baseLetter(c) != 0) last = c;
    }
    std::string letters;
    for (char32_t c = kFirst; c <= last; ++c) {
        const char letter = platform::baseLetter(c);
        letters += letter != 0 ? letter : '.';
    }
    std::printf("  baseLetters: Object.freeze({ first: %u, letters: '%s' }),\n",
                static_cast<unsigned>(kFirst), letters.c_str());
}

void printNoScript(const std::string& moDir) {
    for (std::size_t i = 0; i < lang::kLanguages.size(); ++i) {
        if (static_cast<int>(i) == lang::kPseudo) continue;
        const PageLanguage language(static_cast<int>(i), moDir);
        const std::string text = language.text(language.english("noScript"));
        if (!text.empty())
            std::printf("<p lang=\"%s\">%s</p>\n", lang::kLanguages[i].tag, html(text).c_str());
    }
}

void printManifestTranslations(const std::string& moDir) {
    const PageLanguage english(lang::kEnglish, moDir);
    std::printf("{\"description\": %s, \"translations\": ", quoted(english.english("description")).c_str());
    std::string out = "{";
    for (std::size_t i = 0; i < lang::kLanguages.size(); ++i) {
        if (!lang::hasCatalogue(static_cast<int>(i))) continue;
        const PageLanguage language(static_cast<int>(i), moDir);
        const std::string text = language.text(language.english("description"));
        if (text.empty()) continue;
        if (out.size() > 1) out += ", ";
        out += quoted(lang::kLanguages[i].tag) + ": {\"description\": " + quoted(text) + "}";
    }
    std::printf("%s}}\n", out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && mode != "--noscript" && mode != "--manifest")) {
        std::fprintf(stderr, "usage: pagevalues [--noscript | --manifest] MO_DIR\n");
        return 2;
    }
    const std::string moDir = argv[argc - 1];
    if (mode == "--noscript") {
        printNoScript(moDir);
        return 0;
    }
    if (mode == "--manifest") {
        printManifestTranslations(moDir);
        return 0;
    }
    std::printf("// The platform's values (platform/platform.h), written by the build (tools/pagevalues).\n");
    std::printf("const skyPlatform = Object.freeze({\n");
    std::printf("  screen: Object.freeze({ width: %d, height: %d }),\n", platform::kScreenWidth,
                platform::kScreenHeight);
    printGroup("event", kEvents, std::size(kEvents));
    printGroup("key", kKeys, std::size(kKeys));
    printGroup("pad", kPads, std::size(kPads));
    // The named keys by the browser's KeyboardEvent.key (letters and digits go by their range).
    std::printf("  webKey: Object.freeze({\n");
    for (const platform::NamedKey& k : platform::kNamedKeys) std::printf("    '%s': %d,\n", k.webKey, k.code);
    std::printf("  }),\n");
    std::printf("  padCount: %d,\n", platform::kPadButtonCount);
    std::printf("  stick: Object.freeze({ pressAt: %g, releaseAt: %g }),\n", platform::kStickPressAt,
                platform::kStickReleaseAt);
    printBaseLetters();
    printLanguages(moDir);
    std::printf("});\n");
    return 0;
}
