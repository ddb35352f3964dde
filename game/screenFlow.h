// screenFlow.h — the game's event entry points, called by the shell.
#pragma once

// One frame: draws the current screen completely and presents it.
void runFrame();
// The stylus went down / up at (x, y) in screen pixels.
void onStylusDown(int x, int y);
void onStylusUp(int x, int y);
// Any hardware key.
void onKeyDown();
// The window gained (1) or lost (0) the input focus.
void onFocusChanged(int gained);
