// keyFocus.cpp — the focus's targets per screen, its walk and its frame.
//
// The targets are rebuilt from the layout and gameState whenever they are needed (at most 48,
// on a key press or a frame with the focus shown), so they always match what a tap would hit:
// a new level's board, the items its palette offers.
#include "game/keyFocus.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "game/boardPlay.h"
#include "game/boardView.h"
#include "game/screens.h"
#include "game/tutorial.h"
#include "game/vocabulary.h"
#include "gfx/frameBuffer.h"

namespace {

struct FocusState {
    bool known = false;  // `screen` holds the screen the focus was last placed on
    ScreenState screen = ScreenState::HomeMenu;
    FocusKind kind = FocusKind::Page;
    int index = 0;
    int shown = 0;
};
FocusState focus;

constexpr TapRect kWholeScreen = {0, 0, kScreenWidth - 1, kScreenHeight - 1};

// Board tile (col, row): the inside of its grid cell, as tileAt finds it.
TapRect tileRect(int col, int row) {
    const GameState& g = gameState;
    const int x = gridLine(g.originCol + col) + 1;
    const int y = gridLine(g.originRow + row) + 1;
    return {x, y, x + kGridCell - 2, y + kGridCell - 2};
}

int findTarget(const FocusTarget* targets, int count, FocusKind kind, int index) {
    for (int i = 0; i < count; ++i) {
        if (targets[i].kind == kind && targets[i].index == index) return i;
    }
    return -1;
}

// The focused target's place in `targets`, moving the focus to the first target when the screen
// changed or its target is gone.
int syncFocus(const FocusTarget* targets, int count) {
    const ScreenState screen = gameState.screen;
    int at = focus.known && focus.screen == screen ? findTarget(targets, count, focus.kind, focus.index) : -1;
    if (at < 0) {
        at = 0;
        focus.known = true;
        focus.screen = screen;
        focus.kind = targets[0].kind;
        focus.index = targets[0].index;
    }
    return at;
}

// How far each corner of a focus frame on `r` reaches along its sides: a quarter of the shorter
// side, 3 to 20 pixels, so every side keeps an open middle at least half its length.
int focusCornerLength(const TapRect& r) {
    const int side = std::min(r.x2 - r.x1, r.y2 - r.y1) + 1;
    return std::clamp(side / 4, 3, 20);
}

int centreX(const TapRect& r) {
    return tapRectCentre(r).x;
}

}  // namespace

int pageFocusTargets(FocusTarget* out) {
    out[0] = {FocusKind::Page, 0, 0, kWholeScreen};
    return 1;
}

int menuFocusTargets(FocusTarget* out) {
    for (int b = 0; b < kMenuButtonCount; ++b) out[b] = {FocusKind::Menu, b, b, kMenuRects[b]};
    return kMenuButtonCount;
}

int boardFocusTargets(FocusTarget* out) {
    const GameState& g = gameState;
    int n = 0;
    for (int row = 0; row < g.boardHeight; ++row) {
        for (int col = 0; col < g.boardWidth; ++col) {
            out[n++] = {FocusKind::Tile, tileIndex(col, row), row, tileRect(col, row)};
        }
    }
    for (int item = 0; item < g.towerKinds && item < kPaletteItems; ++item) {
        out[n++] = {FocusKind::Palette, item, g.boardHeight, kPaletteRects[item]};
    }
    for (int b = 0; b < kPanelButtonCount; ++b) {
        out[n++] = {FocusKind::Panel, b, g.boardHeight + 1, kPanelRects[b]};
    }
    return n;
}

int nameKeyFocusTargets(FocusTarget* out) {
    int n = 0;
    for (int key = 1; key < kKeyOk; ++key)
        out[n++] = {FocusKind::Key, key, (key - 1) / kKeysPerRow, keyRect(key)};
    out[n++] = {FocusKind::Key, kKeyOk, (kKeyOk - 2) / kKeysPerRow + 1, kOkKeyRect};
    return n;
}

int helpFocusTargets(FocusTarget* out) {
    out[0] = {FocusKind::Page, 0, 0, kHelpPageRect};
    out[1] = {FocusKind::Link, 0, 1, kHelpHomeRect};
    for (int link = 0; link < 3; ++link) out[2 + link] = {FocusKind::Link, link + 1, 1, kHelpLinkRects[link]};
    return 5;
}

FocusTarget currentFocus() {
    FocusTarget targets[kMaxFocusTargets];
    const int count = focusTargets(gameState.screen, targets);
    return targets[syncFocus(targets, count)];
}

bool setFocus(FocusKind kind, int index) {
    FocusTarget targets[kMaxFocusTargets];
    const int count = focusTargets(gameState.screen, targets);
    (void)syncFocus(targets, count);
    if (findTarget(targets, count, kind, index) < 0) return false;
    focus.kind = kind;
    focus.index = index;
    return true;
}

bool moveFocus(int dx, int dy) {
    FocusTarget targets[kMaxFocusTargets];
    const int count = focusTargets(gameState.screen, targets);
    const int at = syncFocus(targets, count);
    const FocusTarget& from = targets[at];
    int to = -1;
    if (dx != 0) {
        // Targets of a row are listed left to right, one after another.
        const int next = at + (dx < 0 ? -1 : 1);
        if (next >= 0 && next < count && targets[next].row == from.row) to = next;
    } else if (dy != 0) {
        const int row = from.row + (dy < 0 ? -1 : 1);
        int best = -1;
        for (int i = 0; i < count; ++i) {
            if (targets[i].row != row) continue;
            const int d = std::abs(centreX(targets[i].rect) - centreX(from.rect));
            if (to < 0 || d < best) {
                to = i;
                best = d;
            }
        }
    }
    if (to < 0) return false;
    focus.kind = targets[to].kind;
    focus.index = targets[to].index;
    return true;
}

std::array<int, 5> focusDrawState() {
    return {focus.known ? 1 : 0, static_cast<int>(focus.screen), static_cast<int>(focus.kind), focus.index,
            focus.shown};
}

int focusShown() {
    return focus.shown;
}

void showFocus(int shown) {
    focus.shown = shown != 0 ? 1 : 0;
}

TapRect focusFrameRect(const FocusTarget& t) {
    TapRect r = t.rect;
    constexpr int kPageLinks = static_cast<int>(std::size(kHelpLinkFocusRects));
    if (t.kind == FocusKind::Link && t.index >= 1 && t.index <= kPageLinks)
        r = kHelpLinkFocusRects[t.index - 1];
    return {std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, kScreenWidth - 1),
            std::min(r.y2, kScreenHeight - 1)};
}

void drawFocusFrame() {
    if (focus.shown == 0 || backBuffer == nullptr) return;
    const TapRect r = focusFrameRect(currentFocus());
    const int arm = focusCornerLength(r);
    const uint16_t pen = penColor;
    penColor = kFocusColor;
    // Each corner is an L of two pixels wide strokes: `arm` pixels along each side, on the edge
    // and just inside it. A pressed tile's frame is closed all round; this one is open in the
    // middle of every side, so the two differ in shape and not only in colour.
    const int xs[2][2] = {{r.x1, r.x1 + arm - 1}, {r.x2 - arm + 1, r.x2}};
    const int ys[2][2] = {{r.y1, r.y1 + arm - 1}, {r.y2 - arm + 1, r.y2}};
    for (int right = 0; right < 2; ++right) {
        for (int bottom = 0; bottom < 2; ++bottom) {
            const int edgeX = right == 0 ? r.x1 : r.x2 - 1;   // the vertical stroke's left column
            const int edgeY = bottom == 0 ? r.y1 : r.y2 - 1;  // the horizontal stroke's top row
            fillRect(xs[right][0], edgeY, xs[right][1], edgeY + 1);
            fillRect(edgeX, ys[bottom][0], edgeX + 1, ys[bottom][1]);
        }
    }
    penColor = pen;
}

std::string focusName(const FocusTarget& t) {
    switch (t.kind) {
        case FocusKind::Tile:
            return "tile " + std::to_string(tileColumn(t.index)) + " " + std::to_string(tileRow(t.index));
        case FocusKind::Palette:
            return "palette " + std::to_string(t.index);
        case FocusKind::Panel:
            return std::string("panel ") + kPanelButtonNames[t.index].name;
        case FocusKind::Menu:
            return std::string("menu ") + kMenuItemNames[t.index].name;
        case FocusKind::Key:
            if (const NameKeyName* key = nameKeyName(t.index)) return std::string("key ") + key->name;
            return std::string("key ") + static_cast<char>('A' + t.index - 1);
        case FocusKind::Link:
            return t.index == 0 ? std::string("link HOME") : "link " + std::to_string(t.index);
        case FocusKind::Page:
            break;
    }
    return "page";
}

void resetKeyFocus() {
    focus = FocusState{};
}
