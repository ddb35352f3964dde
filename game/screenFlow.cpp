// screenFlow.cpp — a test frame that exercises the drawing pipeline until the screens exist.
#include "game/screenFlow.h"

#include "gfx/frameBuffer.h"

namespace {
int pressedX = -1;
int pressedY = -1;
}

void runFrame() {
    fillScreen(16, 32, 96);
    penColor = rgb565(60, 90, 180);
    for (int x = 0; x < kScreenWidth; x += 29) drawLine(x, 0, x, kScreenHeight - 1);
    for (int y = 0; y < kScreenHeight; y += 29) drawLine(0, y, kScreenWidth - 1, y);
    penColor = rgb565(255, 200, 40);
    fillRect(20, 20, 219, 60);
    penColor = rgb565(255, 255, 255);
    drawRect(10, 10, 229, 309);
    drawLine(10, 309, 229, 10);
    if (pressedX >= 0) {
        penColor = rgb565(0, 255, 0);
        fillRect(pressedX - 3, pressedY - 3, pressedX + 3, pressedY + 3);
    }
    present();
}

void onStylusDown(int x, int y) {
    pressedX = x;
    pressedY = y;
}

void onStylusUp(int, int) {
    pressedX = -1;
    pressedY = -1;
}

void onKeyDown() {}

void onFocusChanged(int) {}
