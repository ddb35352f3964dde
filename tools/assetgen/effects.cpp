// effects.cpp — the game's sound effects (being made).
#include "tools/assetgen/assetgen.h"

namespace assetgen {
void makeEffects(AssetList&) {}
}  // namespace assetgen
