// assetgen.h — the generator of every picture, sound and song the game embeds.
//
// Each maker appends its resources to the list; main.cpp writes them as raw files and as the
// embedded resource table. Every maker is deterministic: the same bytes on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/catalogue.h"

namespace assetgen {

// One made resource. Id, type, name and size are its entry in resources/catalogue.h.
struct Asset {
    int id = 0;                  // numeric resource id
    std::string type;            // "IMAGE", "WAVE", "MOD" or "ICON"
    std::string name;            // for file names and the previews
    int width = 0;               // images and the icon: pixels per row
    int height = 0;              // images and the icon: rows
    std::vector<uint8_t> bytes;  // the resource exactly as the game reads it
};
using AssetList = std::vector<Asset>;

// A translation's compiled catalogue (po/CODE.mo), as read.
struct LanguageCatalogue {
    int language;  // index into lang::kLanguages
    std::string bytes;
};

// images.cpp: the catalogue's IMAGE resources (raw RGB565, little-endian, row-major), painted in
// English. Stops the build when a picture comes out at another size or an English word does not
// fit its box (tools/assetgen/pictureWords.h).
void makeImages(AssetList& out);
// images.cpp: the PATCH resources (resources/patches.h) of the pictures with words, painted again
// in the pseudo-language and in each language of `catalogues`: for each picture that comes out
// different from its English one in `images`, the parts of its words' boxes that differ. False,
// with every message on stderr, when words do not fit their boxes.
bool makePatches(const AssetList& images, const std::vector<LanguageCatalogue>& catalogues, AssetList& out);
// images.cpp: every IMAGE of `assets` as a PNG at twice its size, its transparent pixels as a
// checkerboard, into `dir`/<id>_<name>.png, and each PATCH applied to its picture as
// `dir`/<picture id>_<name>_<language>.png. False (with a line on stderr) when one cannot be
// written. The screens composed from them are the runner's to show (tools/CMakeLists.txt, target
// preview).
bool writeImagePreviews(const AssetList& assets, const std::string& dir);
// effects.cpp: the four WAVE resources.
void makeEffects(AssetList& out);
// music.cpp: the MOD resource.
void makeMusic(AssetList& out);

}  // namespace assetgen
