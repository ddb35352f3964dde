// pictureWords.h — the words painted into the pictures, in the language the makers paint in.
//
// A maker takes every word it paints from paintedWord or paintedLines, with the English text
// (marked with TR where it is written, so it reaches the translators) and the box it paints it
// in. In English the answer is the English text itself, so the English pictures never change; in
// a language with a catalogue it is the catalogue's translation (the English when there is none);
// in the pseudo-language it is lang::pseudoWord of the English, or the same accented letters
// without the brackets when those do not fit.
//
// The text comes back as the pixel fonts take it (rasterFont.h): until they read UTF-8, each
// character beyond ASCII is one byte that draws nothing.
//
// A word that does not fit its box (wider than the box, or more lines than it holds) is painted
// anyway and recorded as a failure: assetgen then stops the build with the failures' messages.
// Every box asked for is recorded as well: the patches of a language are the parts of these boxes
// where its picture differs from the English one, and nothing outside them may differ.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/catalogue.h"
#include "lang/text.h"
#include "resources/layout.h"

namespace assetgen {

// Which pixel font a word's letters come from (the smooth letters are drawn from the main font).
enum class Lettering { Main, Small };

// Where a word is painted.
struct WordBox {
    const char* what;  // what the word is, for the messages ("home menu button")
    ImageBox area;     // where the word, its outline and shadow, and all that moves with it paint
    Lettering lettering = Lettering::Main;
    int lines = 1;  // how many lines it holds
};

// The width in pixels a line of text takes in its box, as the maker paints it.
using TextWidth = std::function<float(std::string_view)>;

// The language the makers paint in (an index into lang::kLanguages) and, for a language with
// one, its catalogue, which must stay valid while in use. English at start.
void paintInLanguage(int language, const lang::Catalogue* catalogue);
[[nodiscard]] int paintLanguage();

// The text to paint for `english` in its box, in the painting language.
[[nodiscard]] std::string paintedWord(std::string_view english, const WordBox& box, const TextWidth& width);
// The lines to paint for the paragraph `english` (broken with '\n' to fit in English): the
// painting language's text wrapped by lang::wrapLines to as many characters as a line of the box
// holds. At most box.lines lines when it fits.
[[nodiscard]] std::vector<std::string> paintedLines(std::string_view english, const WordBox& box,
                                                    const TextWidth& width);

// The boxes asked for since the last call (the picture being made), in the order asked.
[[nodiscard]] std::vector<ImageBox> takeWordBoxes();
// The messages of the words that did not fit since the last call, each naming the English text,
// the language and the box.
[[nodiscard]] std::vector<std::string> takeFitFailures();

// An ASCII text as wide as `text` in the fixed-pitch fonts, one letter per character: the width
// functions of rasterFont.h count bytes, and a translation's letters may take several.
[[nodiscard]] std::string sameWidth(std::string_view text);

// The largest of `scale` and the smaller steps down to `minScale` (eighths of `scale`) at which
// `fits` accepts a smooth text; minScale when none does. English words fit at full size.
[[nodiscard]] float fittingScale(float scale, float minScale, const std::function<bool(float)>& fits);

}  // namespace assetgen
