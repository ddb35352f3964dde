// rasterFont.h — the game's two pixel fonts, designed here, and text drawing onto canvases.
//
// The main font has 7 x 9 letter shapes for the characters '!' (33) to 'Z' (90) and the extra
// glyphs of resources/glyphSet.h: vertical strokes two pixels wide, horizontal ones one pixel,
// for an 8-pixel pitch. Inside its 11 x 13 cell a shape sits at (2, 2), ringed by a one-pixel
// outline and a transparent border. The small font (5 x 7, pitch 6) labels captions and fine
// print inside the pictures. Texts are UTF-8; every code point takes one step, and one without a
// glyph (or a malformed byte) draws nothing.
#pragma once

#include <span>
#include <string_view>

#include "tools/assetgen/raster.h"

namespace assetgen {

inline constexpr int kGlyphWidth = 7;  // letter shape
inline constexpr int kGlyphHeight = 9;
inline constexpr int kCellWidth = 11;  // font strip cell
inline constexpr int kCellHeight = 13;
inline constexpr int kGlyphPitch = 8;  // advance per character
inline constexpr int kSmallWidth = 5;
inline constexpr int kSmallHeight = 7;
inline constexpr int kSmallPitch = 6;

// True when pixel (col, row) of the letter shape of code point c is set; false for characters
// without a glyph (mainFontHas) and for positions outside 0..6 x 0..8.
bool glyphBit(char32_t c, int col, int row);
// The same for the small font (0..4 x 0..6): the characters smallFontHas lists.
bool smallGlyphBit(char32_t c, int col, int row);

// What a pixel of an 11 x 13 font cell is: empty, letter, shaded letter, outline.
enum class CellPart { Empty, Fill, Shade, Outline };
// The part at (x, y) of the cell of character c (x 0..10, y 0..12). The outline is every empty
// pixel touching the letter, diagonals included; the shading is the letter's lowest rows.
CellPart cellPart(char32_t c, int x, int y);

// Colours of a text drawn with the main font.
struct TextStyle {
    Color fill;
    Color shade;
    Color outline;
    bool outlined = true;
};
// Draws a hand-drawn shape (rows of '#' set and '.' clear) with its top-left at (x, y), shaded
// and outlined like the main font's letters, for signs that sit among them.
void drawPixelShape(Canvas& canvas, int x, int y, std::span<const char* const> rows, const TextStyle& style);
// Draws text with its first cell's top-left at (x, y), exactly like the game draws its texts:
// 8-pixel steps, cells overlapping, later cells painting over earlier outlines.
void drawPixelText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style);
// Width in pixels of the cells drawPixelText covers: 8 per code point plus 3.
int pixelTextWidth(std::string_view text);
// Draws text in the small font with its top-left at (x, y); with a shadow one pixel down-right
// when shadowAlpha > 0.
void drawSmallText(Canvas& canvas, int x, int y, std::string_view text, Color color, Color shadow = Color{},
                   float shadowAlpha = 0.0f);
int smallTextWidth(std::string_view text);

// Adds the main font's letters, smoothed and scaled, to a mask: each shape pixel becomes a
// scale x scale square, with corners and diagonal steps rounded off. (x, y) is the top-left of
// the first letter; letters advance by (7 + spacing) x scale. Returns the text's width.
float addSmoothText(Mask& mask, float x, float y, std::string_view text, float scale, float spacing);
float smoothTextWidth(std::string_view text, float scale, float spacing);

}  // namespace assetgen
