// pictureWords.cpp — the painting language, the words' lookup and their fit check.
#include "tools/assetgen/pictureWords.h"

#include <cstdio>
#include <utility>

#include "lang/languages.h"
#include "lang/wrap.h"
#include "resources/glyphSet.h"
#include "resources/utf8.h"

namespace assetgen {

namespace {

// State shared by every call in this file: the language and catalogue set by paintInLanguage, plus
// the boxes and failure messages that build up until takeWordBoxes and takeFitFailures drain them.
struct Painting {
    int language = lang::kEnglish;
    const lang::Catalogue* catalogue = nullptr;
    std::vector<ImageBox> boxes;
    std::vector<std::string> failures;
};

// A function-local static, so the state exists on first use and starts in English with no
// catalogue.
Painting& painting() {
    static Painting p;
    return p;
}

// The painting language's text for `english`, before any fitting.
std::string lookUp(std::string_view english) {
    const Painting& p = painting();
    // The pseudo-language never consults the catalogue; with no catalogue or no entry, the English
    // text is returned unchanged.
    if (p.language == lang::kPseudo) return lang::pseudoWord(english);
    if (p.catalogue != nullptr) {
        const char* t = p.catalogue->find(english);
        if (t != nullptr) return t;
    }
    return std::string(english);
}

// The pseudo-language's fallback: the pseudo-word without its brackets.
std::string unbracketed(const std::string& word) {
    // Drops the first and last byte, so "[abc]" becomes "abc"; a word shorter than two bytes is
    // returned as is.
    return word.size() >= 2 ? word.substr(1, word.size() - 2) : word;
}

bool fontHas(Lettering lettering, char32_t c) {
    return lettering == Lettering::Small ? smallFontHas(c) : mainFontHas(c);
}

// True when the font has a glyph for every character of `text` (UTF-8).
bool hasGlyphs(Lettering lettering, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        // Line breaks are skipped because they are never drawn as glyphs.
        if (c != '\n' && !fontHas(lettering, c)) return false;
    }
    return true;
}

// The text as the fonts take it: UTF-8, as it is.
std::string paintable(std::string_view text) {
    return std::string(text);
}

std::string quoted(std::string_view text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '\n') {
            s += "\\n";
        } else {
            s += c;
        }
    }
    return s + "\"";
}

void fail(std::string_view english, const std::string& painted, const WordBox& box, const std::string& why) {
    const ImageBox& a = box.area;
    char where[96];
    // The box is written into a 96-byte buffer, so snprintf truncates an overly long result rather
    // than overflowing.
    std::snprintf(where, sizeof where, "%d x %d at (%d, %d)", a.width, a.height, a.x, a.y);
    painting().failures.push_back(std::string("the ") +
                                  lang::kLanguages[static_cast<std::size_t>(painting().language)].code +
                                  " text for " + quoted(english) + ", " + quoted(painted) + ", " + why +
                                  " the " + box.what + " (" + where + ")");
}

struct Fit {
    bool ok;
    std::string why;
};

// The checks run in order: line count first, then each line's width, then each line's glyphs. Only
// the first failure is reported, and its reason is worded to be followed by " the <box>" in fail.
Fit fits(const std::vector<std::string>& lines, const WordBox& box, const TextWidth& width) {
    if (static_cast<int>(lines.size()) > box.lines) {
        return {false, "takes " + std::to_string(lines.size()) + " lines, more than the " +
                           std::to_string(box.lines) + " of"};
    }
    for (const std::string& line : lines) {
        const float w = width(line);
        if (w > static_cast<float>(box.area.width)) {
            char why[64];
            std::snprintf(why, sizeof why, "is %g pixels wide, wider than", static_cast<double>(w));
            return {false, why};
        }
        if (!hasGlyphs(box.lettering, line)) return {false, "has a letter without a glyph in the font of"};
    }
    return {true, ""};
}

// The most characters a line of the box holds.
int lineCharacters(const WordBox& box, const TextWidth& width) {
    // Counts how many 'M's fit side by side. With a 6-pixel M in a 40-pixel box, six Ms take 36
    // and seven take 42, so n is 6. If even one M is too wide, n is 0.
    int n = 0;
    while (width(std::string(static_cast<std::size_t>(n + 1), 'M')) <= static_cast<float>(box.area.width))
        ++n;
    return n;
}

std::vector<std::string> wrapped(std::string_view text, int characters) {
    std::vector<std::string> lines;
    for (std::string_view line : lang::wrapLines(text, characters)) lines.emplace_back(line);
    return lines;
}

}  // namespace

void paintInLanguage(int language, const lang::Catalogue* catalogue) {
    painting().language = language;
    // A catalogue is kept only when lang::hasCatalogue accepts the language; otherwise it is
    // stored as null and lookUp returns the English text.
    painting().catalogue = lang::hasCatalogue(language) ? catalogue : nullptr;
}

int paintLanguage() {
    return painting().language;
}

std::string paintedWord(std::string_view english, const WordBox& box, const TextWidth& width) {
    // The box is recorded before anything is checked, so it is kept even when the word fails to
    // fit.
    painting().boxes.push_back(box.area);
    std::string word = lookUp(english);
    // In the pseudo-language, the bracketed word is tried first and the brackets are dropped only
    // if it does not fit. Whichever version results is checked again below, and a failure is
    // recorded but the word is still returned.
    if (painting().language == lang::kPseudo && !fits({word}, box, width).ok) word = unbracketed(word);
    const Fit f = fits({word}, box, width);
    if (!f.ok) fail(english, word, box, f.why);
    return paintable(word);
}

std::vector<std::string> paintedLines(std::string_view english, const WordBox& box, const TextWidth& width) {
    painting().boxes.push_back(box.area);
    const int characters = lineCharacters(box, width);
    std::string text = lookUp(english);
    std::vector<std::string> lines = wrapped(text, characters);
    // Same fallback as paintedWord, but the unbracketed text is wrapped again at the same
    // character count. A failure quotes the whole unwrapped text.
    if (painting().language == lang::kPseudo && !fits(lines, box, width).ok) {
        text = unbracketed(text);
        lines = wrapped(text, characters);
    }
    const Fit f = fits(lines, box, width);
    if (!f.ok) fail(english, text, box, f.why);
    for (std::string& line : lines) line = paintable(line);
    return lines;
}

std::vector<ImageBox> takeWordBoxes() {
    return std::exchange(painting().boxes, {});
}

std::vector<std::string> takeFitFailures() {
    return std::exchange(painting().failures, {});
}

std::string sameWidth(std::string_view text) {
    return std::string(static_cast<std::size_t>(lang::codePoints(text)), 'M');
}

float fittingScale(float scale, float minScale, const std::function<bool(float)>& fits) {
    // Tries eighths of scale from the full size down. With scale 2 and minScale 0.9, it tests 2,
    // 1.75, 1.5, 1.25 and 1.0; 0.75 is below the minimum, so the loop stops and 0.9 is returned
    // untested.
    for (int eighths = 8; eighths > 0; --eighths) {
        const float s = scale * static_cast<float>(eighths) / 8.0f;
        if (s < minScale) break;
        if (fits(s)) return s;
    }
    return minScale;
}

}  // namespace assetgen
