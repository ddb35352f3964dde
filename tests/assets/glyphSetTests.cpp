// The extra glyphs: the UTF-8 decoding of the texts and a shape for every listed code point in
// both pixel fonts.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "resources/glyphSet.h"
#include "resources/utf8.h"
#include "tools/assetgen/rasterFont.h"

namespace {

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) out.push_back(nextCodePoint(text, i));
    EXPECT_EQ(out.size(), codePointCount(text)) << text;
    return out;
}

TEST(Utf8, DecodesWellFormedTextAndStepsOneByteOverEachBadOne) {
    constexpr char32_t bad = kReplacementCharacter;
    const struct {
        std::string_view text;
        std::vector<char32_t> want;
    } cases[] = {
        {"", {}},
        {"A B", {U'A', U' ', U'B'}},
        {"\xC3\x89T\xC3\x89", {U'É', U'T', U'É'}},
        {"\xD0\xAF\xE2\x80\xA6\xE1\xBA\x9E", {U'Я', U'…', U'ẞ'}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\x80Z", {bad, U'Z'}},                      // a stray continuation byte
        {"\xC3", {bad}},                             // cut short at the end
        {"\xC3Z", {bad, U'Z'}},                      // cut short by another character
        {"\xC0\xAF", {bad, bad}},                    // overlong
        {"\xE0\x80\xAF", {bad, bad, bad}},           // overlong
        {"\xED\xA0\x80", {bad, bad, bad}},           // a surrogate
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},  // above U+10FFFF
        {"\xFF\xFE", {bad, bad}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.want) << c.text;
}

template <typename Bit>
int setPixels(const Bit& bit, int width, int height) {
    int n = 0;
    for (int row = -1; row <= height; ++row) {
        for (int col = -1; col <= width; ++col) {
            const bool set = bit(col, row);
            EXPECT_TRUE(!set || (col >= 0 && row >= 0 && col < width && row < height)) << col << "," << row;
            n += set ? 1 : 0;
        }
    }
    return n;
}

// Every extra glyph, written as the translations write it, has a shape in both fonts; the two
// fonts' lists agree with what they draw.
TEST(GlyphSet, EveryExtraCharacterHasAShapeInBothFonts) {
    const std::vector<char32_t> all =
        decode("[]¡«»¿ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜĄĆĘŁŃŒŚŸŹŻЁАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯẞ—“”„…");
    ASSERT_EQ(all, std::vector<char32_t>(std::begin(kExtraGlyphs), std::end(kExtraGlyphs)));
    for (int i = 0; i < kExtraGlyphCount; ++i) {
        const char32_t c = kExtraGlyphs[i];
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
        EXPECT_EQ(extraGlyphIndex(c), i);
        EXPECT_TRUE(mainFontHas(c));
        EXPECT_TRUE(smallFontHas(c));
        const auto main = [c](int col, int row) { return assetgen::glyphBit(c, col, row); };
        const auto small = [c](int col, int row) { return assetgen::smallGlyphBit(c, col, row); };
        EXPECT_GE(setPixels(main, assetgen::kGlyphWidth, assetgen::kGlyphHeight), 4);
        EXPECT_GE(setPixels(small, assetgen::kSmallWidth, assetgen::kSmallHeight), 3);
    }
    // The ASCII the fonts list, and what they lack.
    for (char32_t c = 0; c < 0x500; ++c) {
        const auto main = [c](int col, int row) { return assetgen::glyphBit(c, col, row); };
        const auto small = [c](int col, int row) { return assetgen::smallGlyphBit(c, col, row); };
        const bool space = c == U' ';
        EXPECT_EQ(mainFontHas(c), space || setPixels(main, assetgen::kGlyphWidth, assetgen::kGlyphHeight) > 0)
            << static_cast<unsigned>(c);
        EXPECT_EQ(smallFontHas(c),
                  space || setPixels(small, assetgen::kSmallWidth, assetgen::kSmallHeight) > 0)
            << static_cast<unsigned>(c);
    }
    for (char32_t c : U"()+\"%") EXPECT_TRUE(c == 0 || smallFontHas(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(mainFontHas(U'a'));
    EXPECT_FALSE(smallFontHas(U'é'));
    EXPECT_EQ(extraGlyphIndex(U'\\'), -1);
}

// Texts are drawn per code point: a UTF-8 text is its characters drawn one by one, 8 pixels
// apart (6 in the small font), a malformed byte taking a step of its own.
TEST(GlyphSet, Utf8TextIsItsCharactersOneByOne) {
    const assetgen::TextStyle style{{255, 255, 255}, {200, 200, 255}, {0, 0, 80}, true};
    const std::string_view text =
        "\xC3\x9C"
        "B\xE2\x80\xA6\xD0\x96 \x80Z";  // ÜB…Ж, space, bad byte, Z
    EXPECT_EQ(assetgen::pixelTextWidth(text), 8 * 7 + 3);
    EXPECT_EQ(assetgen::smallTextWidth(text), 6 * 7 - 1);
    assetgen::Canvas whole(80, 30), parts(80, 30);
    assetgen::drawPixelText(whole, 2, 3, text, style);
    assetgen::drawSmallText(whole, 1, 20, text, {255, 255, 0});
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        const std::size_t start = i;
        static_cast<void>(nextCodePoint(text, i));
        const std::string_view one = text.substr(start, i - start);
        assetgen::drawPixelText(parts, 2 + 8 * n, 3, one, style);
        assetgen::drawSmallText(parts, 1 + 6 * n, 20, one, {255, 255, 0});
    }
    EXPECT_EQ(n, 7);
    EXPECT_EQ(whole.toRgb565({}), parts.toRgb565({}));
}

}  // namespace
