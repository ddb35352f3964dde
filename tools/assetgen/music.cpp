// music.cpp — the game's music module (being composed).
#include "tools/assetgen/assetgen.h"

namespace assetgen {
void makeMusic(AssetList&) {}
}  // namespace assetgen
