// moduleLoad — libFuzzer target: loads arbitrary bytes as a module and renders a few blocks.
// The loader must accept any image without reading past its end, and no song may crash or hang
// the player. Seeds: fuzz/corpus/moduleLoad/ and the shared reference modules.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/module/modulePlayer.h"

namespace {

// Output formats to vary the conversion paths; a low rate gives many ticks per block, so the
// sequencer gets far into the song within the few blocks rendered.
struct Format {
    uint8_t channels;
    uint32_t rate;
    uint8_t bits;
};
constexpr Format kFormats[] = {{2, 11025, 16}, {1, 8000, 8}, {2, 4000, 8}, {1, 2000, 16}};
constexpr int kBlocks = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > (1u << 22)) return 0;
    // One player for all inputs, so its pattern storage is reused instead of faulting in fresh
    // pages each time; an empty 31-sample image first clears every record, so each input runs
    // from the same state and a crash reproduces on its own.
    static ModulePlayer* player = new ModulePlayer();
    static const std::vector<uint8_t> blank = [] {
        std::vector<uint8_t> image(1084, 0);
        image[1080] = 'M';
        image[1081] = '.';
        image[1082] = 'K';
        image[1083] = '.';
        return image;
    }();
    player->loadFromMemory(blank.data(), static_cast<int32_t>(blank.size()));
    const Format& format = kFormats[size % 4];
    if (!player->setOutputFormat(format.channels, format.rate, format.bits, 10)) return 0;
    player->loadFromMemory(data, static_cast<int32_t>(size));
    if (player->start(size % 3 != 0) != 1) return 0;
    std::vector<uint8_t> block(ModulePlayer::kBlockHeaderBytes + player->blockDataBytes());
    for (int b = 0; b < kBlocks && player->playing(); ++b) player->renderBlock(block.data());
    player->stop();
    return 0;
}
