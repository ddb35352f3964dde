// stillFrames.cpp — the inputs of the last drawn frame, and the frames skipped since.
#include "game/stillFrames.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "game/gameState.h"
#include "game/keyFocus.h"
#include "gfx/frameBuffer.h"

namespace {

// What a frame is drawn from. The game record is kept as its bytes, so a frame is still only
// when not one of them changed.
struct DrawInputs {
    std::array<unsigned char, sizeof(GameState)> game{};
    uint16_t pen = 0;
    std::array<int, 5> focus{};

    bool operator==(const DrawInputs&) const = default;
};

DrawInputs currentInputs() {
    DrawInputs in;
    std::memcpy(in.game.data(), &gameState, sizeof(GameState));
    in.pen = penColor;
    in.focus = focusDrawState();
    return in;
}

struct StillFrames {
    int skipping = 0;
    bool drawn = false;    // a frame was drawn since program start
    bool settled = false;  // the last drawn frame left its inputs as it found them
    DrawInputs start;      // the inputs the last drawn frame started from
    int skipped = 0;
};
StillFrames still;

}  // namespace

void setStillFrameSkipping(int on) {
    still.skipping = on != 0 ? 1 : 0;
}

int stillFrameSkipping() {
    return still.skipping;
}

bool frameIsStill() {
    if (still.skipping == 0 || !still.drawn || !still.settled) return false;
    if (!(currentInputs() == still.start)) return false;
    ++still.skipped;
    return true;
}

void frameDrawStarts() {
    still.start = currentInputs();
    still.drawn = false;
}

void frameDrawEnds() {
    still.settled = currentInputs() == still.start;
    still.drawn = true;
}

void forgetDrawnFrame() {
    still.drawn = false;
}

int stillFramesSkipped() {
    return still.skipped;
}

void resetStillFrames() {
    still = StillFrames{};
}
