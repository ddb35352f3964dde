// levelTimer.cpp — the two timer callbacks; both run on the window's thread between frames.
#include "game/levelTimer.h"

#include "game/gameState.h"

void tickSeconds(int) {
    gameState.elapsedSeconds += 1.0;
}

void toggleRecordDisplay(int) {
    gameState.showRecordName = 1 - gameState.showRecordName;
}
