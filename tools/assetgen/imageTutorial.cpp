// imageTutorial.cpp — stub
#include "tools/assetgen/rasterArt.h"
namespace assetgen {
Pixels makeTutorialSheet() { return Pixels(240 * 90, 0); }
}  // namespace assetgen
