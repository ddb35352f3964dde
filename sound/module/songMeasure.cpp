// songMeasure.cpp — steps a song's sequencer to find its length; used by tools, tests, benchmarks.
#include "sound/module/songMeasure.h"

#include <bitset>
#include <memory>

#include "sound/module/modulePlayer.h"

SongMeasure measureSong(const uint8_t* image, int32_t size) {
    SongMeasure result;
    // A player of its own: the sequencer changes state (finetunes set by E5y last until the next
    // load), which must not leak into the player that renders the song.
    auto player = std::make_unique<ModulePlayer>();
    player->loadFromMemory(image, size);
    if (!player->setOutputFormat(2, 11025, 16, 10) || !player->start(1)) return result;

    auto played = std::make_unique<std::bitset<ModulePlayer::kOrderEntries * 64>>();
    for (;;) {
        if (player->tick() == 0) {
            // This tick fetches the row at (position, row).
            const int32_t key = player->position() * 64 + player->row();
            if (played->test(static_cast<std::size_t>(key))) break;
            played->set(static_cast<std::size_t>(key));
            ++result.rows;
        }
        player->runTick();
        ++result.ticks;
    }
    return result;
}
