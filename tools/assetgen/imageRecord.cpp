// imageRecord.cpp — stub
#include "tools/assetgen/rasterArt.h"
namespace assetgen {
Pixels makeRecordPanel() { return Pixels(170 * 187, 0x1234); }
Pixels makeKeyHighlight() { return Pixels(16 * 18, 0x1234); }
Pixels makeOkHighlight() { return Pixels(33 * 25, 0x1234); }
}  // namespace assetgen
