// utf8.h — decoding the UTF-8 of the game's texts, one code point at a time.
//
// Texts are drawn per code point: every code point takes one character step, whether or not the
// font has a glyph for it. A malformed sequence is never skipped silently: each bad byte stands
// for U+FFFD (no glyph) and takes its own step, so a wrong encoding shows as gaps, not as a
// shorter text.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The code point starting at byte i of text, moving i past it. A byte that does not start a
// well-formed sequence (a stray continuation byte, a truncated or overlong sequence, a surrogate,
// a value above U+10FFFF) gives U+FFFD and moves i by one byte. Requires i < text.size().
[[nodiscard]] constexpr char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;  // the smallest value this length may encode
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07u, least = 0x10000;
    } else {
        ++i;
        return kReplacementCharacter;
    }
    if (text.size() - i < static_cast<std::size_t>(length)) {
        ++i;
        return kReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0u) != 0x80u) {
            ++i;
            return kReplacementCharacter;
        }
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacementCharacter;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

// The number of code points nextCodePoint reads from text: the number of character steps.
[[nodiscard]] constexpr std::size_t codePointCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) static_cast<void>(nextCodePoint(text, i));
    return n;
}
