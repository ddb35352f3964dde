// levels.cpp — the level catalogue and loadLevel.
#include "game/gameState.h"

// Width, height, tower kinds, origin column, origin row. The origin always leaves at least
// one free grid cell on every side of the board for the viewpoint digits.
const LevelSpec levelCatalogue[kLevelCount] = {
    {1, 2, 2, 4, 4}, {1, 2, 2, 4, 4}, {2, 2, 2, 4, 4}, {2, 2, 2, 4, 4},  // 1-4
    {3, 2, 2, 4, 4}, {3, 2, 2, 3, 4}, {2, 3, 3, 4, 3}, {3, 2, 3, 4, 4},  // 5-8
    {2, 3, 3, 4, 4}, {3, 2, 3, 3, 4}, {3, 3, 3, 4, 4}, {3, 3, 3, 4, 4},  // 9-12
    {4, 2, 3, 3, 4}, {2, 4, 3, 4, 3}, {4, 2, 3, 3, 4}, {2, 4, 3, 4, 3},  // 13-16
    {3, 4, 3, 3, 3}, {4, 3, 3, 3, 4}, {3, 4, 3, 3, 3}, {4, 3, 3, 3, 4},  // 17-20
    {4, 4, 3, 3, 3}, {4, 4, 3, 3, 3}, {5, 2, 3, 2, 4}, {2, 5, 3, 4, 2},  // 21-24
    {5, 2, 3, 2, 4}, {2, 5, 3, 4, 2}, {3, 5, 3, 3, 2}, {5, 3, 3, 2, 3},  // 25-28
    {3, 5, 3, 3, 2}, {5, 3, 3, 2, 3}, {3, 5, 4, 3, 2}, {5, 3, 4, 2, 3},  // 29-32
    {3, 5, 4, 3, 2}, {5, 3, 4, 2, 3}, {4, 5, 4, 3, 2}, {5, 4, 4, 2, 3},  // 33-36
    {4, 5, 4, 3, 2}, {5, 4, 4, 2, 3}, {5, 5, 4, 2, 2}, {4, 5, 5, 3, 2},  // 37-40
    {5, 4, 5, 2, 3}, {4, 5, 5, 3, 2}, {5, 4, 5, 2, 3}, {5, 5, 5, 2, 2},  // 41-44
    {5, 6, 5, 2, 2}, {6, 5, 5, 2, 2}, {5, 6, 5, 2, 2}, {6, 5, 5, 2, 2},  // 45-48
    {5, 6, 6, 2, 2}, {6, 5, 6, 2, 2}, {5, 6, 6, 2, 2}, {6, 5, 6, 2, 2},  // 49-52
    {6, 6, 6, 2, 2}, {6, 6, 6, 2, 2}, {6, 6, 6, 2, 2}, {6, 6, 6, 2, 2},  // 53-56
};

void loadLevel(int level) {
    if (level < 1 || level > kLevelCount) return;
    const LevelSpec& spec = levelCatalogue[level - 1];
    gameState.boardWidth = spec.width;
    gameState.boardHeight = spec.height;
    gameState.towerKinds = spec.towerKinds;
    gameState.originCol = spec.originCol;
    gameState.originRow = spec.originRow;
    gameState.selectedItem = kNoItem;
}
