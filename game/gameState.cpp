// gameState.cpp — owns the game's one state record.
#include "game/gameState.h"

GameState gameState;

void resetGameState() {
    // The default member initialisers are the program-start values.
    gameState = GameState{};
}
