// records.cpp — the per-level time records.
#include "game/records.h"

#include <cstdio>

#include "game/gameState.h"

int recordSeconds(const char* text) {
    // Stored times are at most 8 digits, so the value always fits.
    int i = 0;
    while (text[i] == ' ') ++i;
    int value = 0;
    for (int digits = 0; digits < kRecordFieldLength && text[i] >= '0' && text[i] <= '9'; ++digits) {
        value = value * 10 + (text[i++] - '0');
    }
    return value;
}

int isNewRecord() {
    const GameState& g = gameState;
    if (g.currentLevel < 1 || g.currentLevel > kLevelCount) return 0;
    const int record = recordSeconds(g.recordTimes[g.currentLevel - 1]);
    // A stored 0 means no record (also a level once finished within its first second).
    return (record == 0 || g.elapsedSeconds < record) ? 1 : 0;
}

void storeRecord() {
    GameState& g = gameState;
    if (g.currentLevel < 1 || g.currentLevel > kLevelCount) return;
    const int index = g.currentLevel - 1;
    std::snprintf(g.recordNames[index], sizeof g.recordNames[index], "%8.8s", g.typedName);
    std::snprintf(g.recordTimes[index], sizeof g.recordTimes[index], "%8i",
                  static_cast<int>(g.elapsedSeconds));
}
