// imageHome.cpp — stub
#include "tools/assetgen/rasterArt.h"
namespace assetgen {
Pixels makeHomeBackground() { return Pixels(240 * 320, 0x1234); }
Pixels makeTitleArt() { return Pixels(240 * 188, 0); }
Pixels makeMenuButtons() { return Pixels(216 * 125, 0); }
}  // namespace assetgen
