// image.h — the game's images (raw RGB565 resources used in place) and the bitmap font.
#pragma once

#include <cstdint>
#include <iterator>

#include "resources/catalogue.h"

// An image is the resource's pixel data used in place: never copied or freed. Null draws nothing.
using Image = const uint16_t*;

struct ImageSize {
    int id;
    int width;
    int height;
};
// Every picture of resources/catalogue.h, with its size, in the catalogue's order: the game
// loads them all at start-up.
inline constexpr ImageSize kImageCatalogue[] = {
#define SKY_IMAGE_SIZE(id, number, name, width, height) {id, width, height},
    SKY_IMAGES(SKY_IMAGE_SIZE)
#undef SKY_IMAGE_SIZE
};
inline constexpr int kImageCount = static_cast<int>(std::size(kImageCatalogue));

// Finds the "IMAGE" resource `id`; null when there is none.
Image loadImage(int id);

// The images loaded at start-up, by id (103..122); null until loaded or when missing.
// Owned here; the start-up sequence fills it with loadGameImages.
Image& gameImage(int id);
// Clears every loaded image (tests start from program start).
void resetGameImages();

// The words painted into the pictures follow the game's language: a picture with a patch for the
// language (resources/patches.h) is a copy of the English one with the patch applied, made when
// the language is chosen and owned here; every other picture is the embedded one.
//
// Switches the pictures to language i (an index into lang::kLanguages; English, or any language
// without patches, gives the embedded pictures): the copies of the previous language are freed,
// those of this one made, and every loaded slot of gameImage now holds its picture in this
// language. Slots still empty are left for loadGameImages, so the language may be chosen before
// the images are loaded or after.
void usePictureLanguage(int language);
// Picture `id` in the pictures' language: the patched copy, or the embedded picture (loadImage).
Image languageImage(int id);
// Fills gameImage with every picture of the catalogue in the pictures' language (start-up).
void loadGameImages();

// Draws a zero-terminated UTF-8 text with its first glyph's top-left at (x, y), 8 pixels per
// code point, glyphs 11 x 13; each glyph overlaps the previous one's last 3 columns. ASCII '!'
// to 'Z' come from the loaded font strip (gameImage(FontStrip)), the extra glyphs of
// resources/glyphSet.h from gameImage(ExtraFontStrip). Style 0 white, any other value green.
// A code point without a glyph (the space, control codes, lower case, anything the fonts lack)
// draws nothing but keeps its 8-pixel step; so does each byte of a malformed sequence. A null
// text draws nothing; a strip that is not loaded leaves its glyphs out.
void drawText(const char* text, int x, int y, int style);
// For tests: a function told each text drawText draws, before it draws it (null: none).
using DrawnTextObserver = void (*)(const char* text);
void observeDrawnText(DrawnTextObserver observer);
// The width in pixels of the cells drawText covers: 8 per code point plus 3 (0 for null), for
// callers that centre a text.
int textWidth(const char* text);
