// generation.h — random puzzle boards and the viewpoint counting rule.
#pragma once

// Number of towers visible along `line` (tile codes, walked from the viewer outward), 0..length.
// A tower is seen when it is strictly taller than every tower before it; parks (code 5) and
// empty tiles (0) are never counted and hide nothing. `line` may be null when length is 0.
[[nodiscard]] int countVisible(const int* line, int length);

// Makes a new puzzle for a board of width x height (1..6 each; 0 makes no tiles, sizes beyond 6
// are cut to 6), right after loadLevel:
// elapsedSeconds = 0; solution filled with random codes 1..towerKinds (generator seeded from
// the platform's millisecond tick count on every call); placed cleared inside the board;
// viewpoints 0 .. 2(w+h)-1 counted from the solution and their lit flags cleared. Cells and
// entries outside the board keep their values. Timers and selectedItem are not touched.
void generateBoard(int width, int height);
