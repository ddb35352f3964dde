// glyphSet.h — the characters both pixel fonts draw beyond ASCII '!' to 'Z'.
//
// One list for the sides that must agree: assetgen draws a shape for every code point here (in
// both fonts) and lays the runtime font's extra glyphs out in this order in the ExtraFontStrip
// image; the game's drawText finds them there by extraGlyphIndex; the translations are checked
// against mainFontHas and smallFontHas. The shapes themselves are drawn in tools/assetgen.
#pragma once

#include <cstddef>
#include <iterator>

// The extra code points, sorted: the square brackets, the capitals of the Latin-script
// languages the game speaks, Cyrillic А to Я and Ё, and the quotes, dashes and marks their
// texts use.
inline constexpr char32_t kExtraGlyphs[] = {
    U'[', U']', U'¡', U'«', U'»', U'¿',                                                  //
    U'À', U'Á', U'Â', U'Ã', U'Ä', U'Ç', U'È', U'É', U'Ê', U'Ë', U'Ì', U'Í', U'Î', U'Ï',  //
    U'Ñ', U'Ò', U'Ó', U'Ô', U'Õ', U'Ö', U'Ù', U'Ú', U'Û', U'Ü',                          //
    U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Œ', U'Ś', U'Ÿ', U'Ź', U'Ż',                          //
    U'Ё', U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М',  //
    U'Н', U'О', U'П', U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ',  //
    U'Ы', U'Ь', U'Э', U'Ю', U'Я',                                                        //
    U'ẞ', U'—', U'“', U'”', U'„', U'…',
};
inline constexpr int kExtraGlyphCount = static_cast<int>(std::size(kExtraGlyphs));

// The position of c in kExtraGlyphs; -1 when it is not there.
[[nodiscard]] constexpr int extraGlyphIndex(char32_t c) {
    int lo = 0, hi = kExtraGlyphCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (kExtraGlyphs[mid] < c) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < kExtraGlyphCount && kExtraGlyphs[lo] == c ? lo : -1;
}

// True when the main font (the game's texts, 7 x 9) draws c, or c is the space.
[[nodiscard]] constexpr bool mainFontHas(char32_t c) {
    return c == U' ' || (c >= U'!' && c <= U'Z') || extraGlyphIndex(c) >= 0;
}

// True when the small font (captions inside the pictures, 5 x 7) draws c, or c is the space:
// the letters, digits and . : - / ! ? ' , ( ) + " % ; = of ASCII and every extra glyph.
[[nodiscard]] constexpr bool smallFontHas(char32_t c) {
    if (c == U' ' || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    for (char32_t p : U".:-/!?',()+\"%;=") {
        if (p != 0 && p == c) return true;
    }
    return extraGlyphIndex(c) >= 0;
}

namespace glyphSetChecks {
constexpr bool sorted() {
    for (int i = 1; i < kExtraGlyphCount; ++i) {
        if (kExtraGlyphs[i - 1] >= kExtraGlyphs[i]) return false;
    }
    return true;
}
static_assert(sorted(), "kExtraGlyphs must be sorted and free of repeats");
}  // namespace glyphSetChecks
