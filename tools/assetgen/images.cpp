// images.cpp — the game's pictures and font (being drawn).
#include "tools/assetgen/assetgen.h"

namespace assetgen {
void makeImages(AssetList&) {}
void writeImagePreviews(const AssetList&, const std::string&) {}
}  // namespace assetgen
