// patches.h — the words painted into the pictures in the other languages: patches over the
// English pictures.
//
// Every picture is embedded once, with its words in English. For each further language whose
// words make a picture differ, assetgen embeds one resource of type "PATCH" for that picture, id
// patchId(language, picture). Its bytes are little-endian 16-bit words:
//
//   [0] the picture's id    [1] n, the number of rectangles
//   then n rectangles of four words: x, y, width, height (pixels of the picture)
//   then the rectangles' RGB565 pixels, one rectangle after the other, each row by row.
//
// The picture in that language is a copy of the English one with each rectangle's pixels copied
// over it; the rectangles hold the words' areas only. Sizes, tap areas and the layout are the
// same in every language.
#pragma once

#include "resources/catalogue.h"

inline constexpr char kPatchType[] = "PATCH";
inline constexpr int kPatchFirstId = 400;
// Ids per language: one for each picture of the catalogue.
inline constexpr int kPatchIdsPerLanguage = 16;
inline constexpr int kPatchHeaderWords = 2;
inline constexpr int kPatchRectWords = 4;

// The picture's index among the catalogue's pictures; -1 for an id that is none.
[[nodiscard]] constexpr int pictureIndex(int imageId) {
    int i = 0;
    for (const ResourceInfo& r : kResourceCatalogue) {
        if (r.kind != ResourceKind::Image) continue;
        if (r.id == imageId) return i;
        ++i;
    }
    return -1;
}

// The id of the patch of picture `imageId` for language `language` (an index into
// lang::kLanguages).
[[nodiscard]] constexpr int patchId(int language, int imageId) {
    return kPatchFirstId + kPatchIdsPerLanguage * language + pictureIndex(imageId);
}
static_assert(pictureIndex(TutorialSheet) < kPatchIdsPerLanguage);
