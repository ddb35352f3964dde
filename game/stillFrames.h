// stillFrames.h — knowing that a frame would draw exactly the picture already presented.
//
// A screen draws from gameState, the pen colour and the key focus, and from nothing else that
// changes (the images are fixed once loaded). A frame whose inputs equal those the last drawn
// frame started from, when that drawing left them as they were, would therefore draw the same
// picture again. With skipping on, runFrame neither draws nor presents such a frame; the frame
// tick still runs and everything else it does happens as before. A screen that moves on as it
// draws (the tutorial counts its frames while it draws them) changes its inputs every frame and
// so is never skipped. Input, a timer or an animation step that changes anything drawn makes the
// next frame draw.
//
// The desktop and browser programs turn skipping on; the headless runner leaves it off unless a
// script asks (`still-frames on`), so a script can be run both ways and its frames compared.
#pragma once

// 1: frames whose picture would not change are skipped; 0 (the default): every frame draws.
void setStillFrameSkipping(int on);
[[nodiscard]] int stillFrameSkipping();

// For runFrame. True when skipping is on and this frame would draw the picture on screen; the
// frame then counts as skipped. Otherwise the caller draws the frame between frameDrawStarts
// and frameDrawEnds.
[[nodiscard]] bool frameIsStill();
void frameDrawStarts();
void frameDrawEnds();

// The next frame draws, whatever it would skip: a picture was presented from outside runFrame.
void forgetDrawnFrame();

// Frames skipped since program start.
[[nodiscard]] int stillFramesSkipped();

// Back to program start: skipping off, no frame drawn yet.
void resetStillFrames();
