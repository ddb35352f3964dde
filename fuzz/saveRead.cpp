// Fuzzes the save file reader: any bytes must leave a playable, writable state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/gameState.h"
#include "game/saveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetGameState();
    readSaveBytes(std::string(reinterpret_cast<const char*>(data), size));
    const GameState& g = gameState;
    if (g.reachedLevel < 1 || g.reachedLevel > kLevelCount) std::abort();
    if (g.soundOn != 0 && g.soundOn != 1) std::abort();
    if (g.tutorialSeen < 0 || g.tutorialSeen > 9) std::abort();
    for (int i = 0; i < kLevelCount; ++i) {
        if (std::memchr(g.recordNames[i], 0, sizeof g.recordNames[i]) == nullptr) std::abort();
        if (std::memchr(g.recordTimes[i], 0, sizeof g.recordTimes[i]) == nullptr) std::abort();
    }

    // What the game writes back is always a whole file, and reading it again changes nothing.
    const std::string written = saveFileBytes();
    if (written.size() != static_cast<std::size_t>(kSaveFileSize)) std::abort();
    const GameState before = gameState;
    readSaveBytes(written);
    if (saveFileBytes() != written) std::abort();
    if (gameState.reachedLevel != before.reachedLevel || gameState.soundOn != before.soundOn) std::abort();
    return 0;
}
