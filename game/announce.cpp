// announce.cpp — the screen reader's texts, built from gameState and the focus.
//
// What was said is kept as a small snapshot of the visible state; each call compares the game
// with it field by field, so the texts follow every way a change can come (tap, key, pad,
// timer, frame) without the handlers knowing about speech. The words are the tables at the top
// (the tutorial's own are beside its pages, game/tutorial.cpp): whole phrases with numbered
// places ({1}, {2}, ...) that the functions below fill, so a phrase reads as one piece.
#include "game/announce.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "game/boardView.h"
#include "game/gameState.h"
#include "game/screens.h"
#include "game/tutorial.h"
#include "game/vocabulary.h"
#include "lang/text.h"
#include "platform/platform.h"

namespace {

// ---------------------------------------------------------------- the words

// The board's sides, in viewpoint order (gameState.h: top, right, bottom, left). Tiles, palette
// items, buttons and keys are named in game/vocabulary.h.
constexpr const char* kSideWords[4] = {TR("top"), TR("right"), TR("bottom"), TR("left")};

// Screens as they open.
constexpr char kHomeMenuWords[] = TR("Home menu: Play, Help, Quit");
constexpr char kCreditsWords[] =
    TR("Credits. Programming and design: the Skytally team; code, art and levels. Sound engine: built "
       "in-house. Original music: the Skytally team. Thanks to every player and every tester. Tap or press "
       "Enter to end the game.");
constexpr char kBoardWords[] = TR("Level {1}, {2} by {3}, time {4}. palette: {5}");
constexpr char kNewRecordWords[] = TR("Level {1} complete in {2}, a new record. Type your name, then Enter");
constexpr char kBackspaceWords[] = TR("Backspace deletes a letter");
constexpr char kNoRecordWords[] = TR("Level {1} complete in {2}, no new record. Press Enter to go on");
constexpr char kGameCompleteWords[] =
    TR("Congratulations! You have completed the entire game. You can repeat from level 1 and beat the time "
       "record for each level. Press Enter for the home menu.");
// What the palette offers, by how many towers (1, 2, more), with the park after them.
constexpr char kOneTowerWords[] = TR("tower 1");
constexpr char kTwoTowersWords[] = TR("towers 1 and 2");
constexpr char kTowersWords[] = TR("towers 1 to {1}");
constexpr char kAndParkWords[] = TR("{1} and the park");

// The focused target.
constexpr char kTileAtWords[] = TR("row {1}, column {2}: {3}");
constexpr char kPaletteItemWords[] = TR("palette: {1}");
constexpr char kSelectedItemWords[] = TR("palette: {1}, selected");
constexpr const char* kSwitchWords[2] = {TR("{1}, off"), TR("{1}, on")};
constexpr char kLetterWords[] = TR("letter {1}");
constexpr char kHomeLinkWords[] = TR("Home");
constexpr char kPageLinkWords[] = TR("page {1}");
constexpr char kPageWords[] = TR("continue");

// Changes: a viewpoint (its line, side and number) that lit or went dark, many at once, the
// selection, the sound, the name.
constexpr char kRowClueWords[] = TR("row {1}, {2} clue {3}");
constexpr char kColumnClueWords[] = TR("column {1}, {2} clue {3}");
constexpr char kLitNowWords[] = TR("{1}, lit");
constexpr char kDarkNowWords[] = TR("{1}, dark");
constexpr char kAllLitWords[] = TR("every viewpoint lit");
constexpr lang::Counted kSomeLitWords = TRN("{1} viewpoint lit", "{1} viewpoints lit");
constexpr lang::Counted kSomeDarkWords = TRN("{1} viewpoint dark", "{1} viewpoints dark");
constexpr lang::Counted kLitAndDarkWords = TRN("{1} viewpoint lit, {2} dark", "{1} viewpoints lit, {2} dark");
constexpr char kSelectedWords[] = TR("selected: {1}");
constexpr char kNothingSelectedWords[] = TR("nothing selected");
constexpr const char* kSoundWords[2] = {TR("sound off"), TR("sound on")};
constexpr char kNameWords[] = TR("Name: {1}");
constexpr char kEmptyNameWords[] = TR("Name: empty");

// The V key: the whole board.
constexpr char kLevelWords[] = TR("Level {1}, {2} by {3}");
constexpr char kTopWords[] = TR("Top: {1}");
constexpr char kRowWords[] = TR("Row {1}: left {2}, {3}, right {4}");
constexpr char kBottomWords[] = TR("Bottom: {1}");
constexpr char kNumberWords[] = TR("{1}");
constexpr char kLitNumberWords[] = TR("{1} lit");
constexpr char kListSeparator[] = ", ";

// The C key: the focused tile's row and column with their clues.
constexpr char kCluesWords[] = TR("row {1}: {2}, {3}. column {4}: {5}, {6}");
constexpr char kClueWords[] = TR("{1} clue {2}");
constexpr char kLitClueWords[] = TR("{1} clue {2} lit");
constexpr char kNoTileWords[] = TR("no tile focused");

// More viewpoints than this changing at once (SOLVE) are said as a count.
constexpr int kViewpointsSaidOneByOne = 4;

// ---------------------------------------------------------------- what was said

struct Said {
    bool any = false;  // false until something was said (program start)
    ScreenState screen = ScreenState::HomeMenu;
    int level = 0;
    int32_t solution[kMaxBoardSize][kMaxBoardSize] = {};
    int32_t placed[kMaxBoardSize][kMaxBoardSize] = {};
    int32_t viewpointLit[kViewpointCount] = {};
    int selectedItem = kNoItem;
    int soundOn = 1;
    std::string focus;  // focusName of the target said last, empty while the focus is hidden
    char typedName[kNameLength + 1] = {};
    int helpFrame = 0;
    int32_t helpBlock[kHelpBlockCount] = {};
};
Said said;

using lang::tr;

// The phrase `pattern` in the language in use with each {N} replaced by the Nth of `parts`.
std::string fill(const char* pattern, std::initializer_list<std::string_view> parts) {
    return lang::fill(tr(pattern), parts);
}
// The same for a counted phrase, counting `n`.
std::string fill(lang::Counted pattern, long n, std::initializer_list<std::string_view> parts) {
    return lang::fill(lang::trn(pattern, n), parts);
}

std::string num(int n) {
    return std::to_string(n);
}

// "01:05" from the clock's seconds.
std::string clockText(double seconds) {
    const std::string t = formatTime(seconds);
    const std::size_t first = t.find_first_not_of(' ');
    return first == std::string::npos ? t : t.substr(first);
}

std::string levelText() {
    const GameState& g = gameState;
    return fill(kLevelWords, {num(g.currentLevel), num(g.boardWidth), num(g.boardHeight)});
}

// Adds `part` to `text` as a sentence of its own (nothing for an empty part).
void add(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) {
        const char last = text.back();
        text += last == '.' || last == '!' || last == '?' ? " " : ". ";
    }
    text += part;
}

// What the palette offers: "towers 1 to 4 and the park". Items come in the order tower 1..4,
// park, tower 5, and a level offers the first towerKinds of them.
std::string paletteText() {
    const int kinds = gameState.towerKinds;
    const int towers = std::min(kinds, kTilePark - 1) + (kinds > kTileTower5 - 1 ? 1 : 0);
    const std::string text = towers <= 1   ? tr(kOneTowerWords)
                             : towers == 2 ? tr(kTwoTowersWords)
                                           : fill(kTowersWords, {num(towers)});
    return kinds > kTilePark - 1 ? fill(kAndParkWords, {text}) : text;
}

// Viewpoint v (gameState.h's numbering) in words: "row 1, right clue 2", "column 3, top clue 2".
std::string viewpointText(int v) {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    const int sideStart[4] = {0, w, w + h, 2 * w + h};
    int side = 3;
    while (side > 0 && v < sideStart[side]) --side;
    const bool isRow = side == 1 || side == 3;
    return fill(isRow ? kRowClueWords : kColumnClueWords,
                {num(v - sideStart[side] + 1), tr(kSideWords[side]), num(g.viewpoints[v])});
}

// The viewpoints in reading order: each row's left and right, then each column's top and bottom.
int viewpointsInReadingOrder(int* out) {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    int n = 0;
    for (int r = 0; r < h; ++r) {
        out[n++] = 2 * w + h + r;
        out[n++] = w + r;
    }
    for (int c = 0; c < w; ++c) {
        out[n++] = c;
        out[n++] = w + h + c;
    }
    return n;
}

// The viewpoints that lit up or went dark since the last text; empty when none.
std::string viewpointChanges() {
    const GameState& g = gameState;
    int order[kViewpointCount];
    const int count = viewpointsInReadingOrder(order);
    int lit = 0;
    int dark = 0;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int v = order[i];
        if (g.viewpointLit[v] == said.viewpointLit[v]) continue;
        (g.viewpointLit[v] == 1 ? lit : dark) += 1;
        if (!text.empty()) text += "; ";
        text += fill(g.viewpointLit[v] == 1 ? kLitNowWords : kDarkNowWords, {viewpointText(v)});
    }
    if (lit + dark <= kViewpointsSaidOneByOne) return text;
    int allLit = 1;
    for (int i = 0; i < count; ++i) allLit &= g.viewpointLit[order[i]] == 1 ? 1 : 0;
    if (allLit == 1) return tr(kAllLitWords);
    if (dark == 0) return fill(kSomeLitWords, lit, {num(lit)});
    if (lit == 0) return fill(kSomeDarkWords, dark, {num(dark)});
    return fill(kLitAndDarkWords, lit, {num(lit), num(dark)});
}

std::string nameText() {
    return gameState.typedName[0] == '\0' ? tr(kEmptyNameWords) : fill(kNameWords, {gameState.typedName});
}

// Tile `index` (tileIndex) in words: "row 2, column 3: tower 3".
std::string tileText(int index) {
    const int col = tileColumn(index);
    const int row = tileRow(index);
    return fill(kTileAtWords, {num(row + 1), num(col + 1), tr(tileWords(gameState.placed[col][row]))});
}

// The one tile of the board changed since the last text (its tileIndex); -1 when
// none or several changed (SOLVE, said by its viewpoints).
int placedTile() {
    const GameState& g = gameState;
    int found = -1;
    for (int c = 0; c < g.boardWidth; ++c) {
        for (int r = 0; r < g.boardHeight; ++r) {
            if (g.placed[c][r] == said.placed[c][r]) continue;
            if (found >= 0) return -1;
            found = tileIndex(c, r);
        }
    }
    return found;
}

bool sameBoard() {
    const GameState& g = gameState;
    return std::memcmp(said.solution, g.solution, sizeof said.solution) == 0 && said.level == g.currentLevel;
}

// Whether the current screen is new to the listener: another screen, another board, or a help
// page started again (its frame count went back).
bool screenEntered() {
    const GameState& g = gameState;
    if (!said.any || said.screen != g.screen) return true;
    const ScreenSpeech& speech = screenSpeech(g.screen);
    return speech.renewed != nullptr && speech.renewed();
}

// The help page's words that appeared since the last text: page 2's captions, and how to go on
// once the last block is shown.
std::string helpChanges() {
    const GameState& g = gameState;
    const HelpSpeech* speech = helpSpeech(g.screen);
    const int last = helpBlockCount(g.screen) - 1;
    std::string text;
    for (int b = 0; b <= last; ++b) {
        if (g.helpBlock[b] != 1 || said.helpBlock[b] == 1) continue;
        if (speech->captions && speech->blocks[b] != nullptr) add(text, tr(speech->blocks[b]));
        if (b == last) add(text, tr(kHelpContinueWords));
    }
    return text;
}

// A help page as it opens: where it is, then its words (all of them unless they come as captions).
std::string helpOpening(ScreenState page) {
    const HelpSpeech* speech = helpSpeech(page);
    std::string text = tr(speech->opening);
    if (speech->captions) return text;
    for (const char* block : speech->blocks) {
        if (block != nullptr) add(text, tr(block));
    }
    return text;
}

// ---------------------------------------------------------------- each screen's speech

std::string homeMenuOpening(ScreenState) {
    return tr(kHomeMenuWords);
}

std::string creditsOpening(ScreenState) {
    return tr(kCreditsWords);
}

std::string boardOpening(ScreenState) {
    const GameState& g = gameState;
    return fill(kBoardWords, {num(g.currentLevel), num(g.boardWidth), num(g.boardHeight),
                              clockText(g.elapsedSeconds), paletteText()});
}

// A tile placed by a tap (unless the focus on it has said it), the viewpoints, the selection and
// the sound.
std::string boardChanges(bool focusedTileSaid) {
    const GameState& g = gameState;
    std::string text;
    const int placed = placedTile();
    if (placed >= 0 && !focusedTileSaid) add(text, tileText(placed));
    add(text, viewpointChanges());
    if (g.selectedItem != said.selectedItem) {
        add(text, g.selectedItem == kNoItem
                      ? std::string(tr(kNothingSelectedWords))
                      : fill(kSelectedWords, {tr(kPaletteItemNames[g.selectedItem].words)}));
    }
    if (g.soundOn != said.soundOn) add(text, tr(kSoundWords[g.soundOn == 1 ? 1 : 0]));
    return text;
}

// Another board (a level changed, the board made anew) is a new board screen.
bool boardRenewed() {
    return !sameBoard();
}

std::string newRecordOpening(ScreenState) {
    const GameState& g = gameState;
    std::string text = fill(kNewRecordWords, {num(g.currentLevel), clockText(g.elapsedSeconds)});
    add(text, nameText());
    // A name left from the last record is in the field: typing adds to it.
    if (g.typedName[0] != '\0') add(text, tr(kBackspaceWords));
    return text;
}

std::string newRecordChanges(bool) {
    return std::strcmp(gameState.typedName, said.typedName) != 0 ? nameText() : std::string();
}

std::string levelCompleteOpening(ScreenState) {
    const GameState& g = gameState;
    return fill(kNoRecordWords, {num(g.currentLevel), clockText(g.elapsedSeconds)});
}

std::string gameCompleteOpening(ScreenState) {
    return tr(kGameCompleteWords);
}

std::string helpPageChanges(bool) {
    return helpChanges();
}

// A help page started again (its frame count went back) opens anew.
bool helpPageRenewed() {
    return gameState.helpFrame < said.helpFrame;
}

void remember() {
    const GameState& g = gameState;
    said.any = true;
    said.screen = g.screen;
    said.level = g.currentLevel;
    std::memcpy(said.solution, g.solution, sizeof said.solution);
    std::memcpy(said.placed, g.placed, sizeof said.placed);
    std::memcpy(said.viewpointLit, g.viewpointLit, sizeof said.viewpointLit);
    said.selectedItem = g.selectedItem;
    said.soundOn = g.soundOn;
    said.focus = focusShown() == 1 ? focusName(currentFocus()) : std::string();
    std::memcpy(said.typedName, g.typedName, sizeof said.typedName);
    said.helpFrame = g.helpFrame;
    std::memcpy(said.helpBlock, g.helpBlock, sizeof said.helpBlock);
}

}  // namespace

const ScreenSpeech kHomeMenuSpeech = {homeMenuOpening, nullptr, nullptr};
const ScreenSpeech kCreditsSpeech = {creditsOpening, nullptr, nullptr};
const ScreenSpeech kBoardSpeech = {boardOpening, boardChanges, boardRenewed};
const ScreenSpeech kNewRecordSpeech = {newRecordOpening, newRecordChanges, nullptr};
const ScreenSpeech kLevelCompleteSpeech = {levelCompleteOpening, nullptr, nullptr};
const ScreenSpeech kGameCompleteSpeech = {gameCompleteOpening, nullptr, nullptr};
const ScreenSpeech kHelpPageSpeech = {helpOpening, helpPageChanges, helpPageRenewed};

std::string screenText(ScreenState screen) {
    return screenSpeech(screen).opening(screen);
}

std::string targetText(const FocusTarget& t) {
    const GameState& g = gameState;
    switch (t.kind) {
        case FocusKind::Tile:
            return tileText(t.index);
        case FocusKind::Palette:
            return fill(g.selectedItem == t.index ? kSelectedItemWords : kPaletteItemWords,
                        {tr(kPaletteItemNames[t.index].words)});
        case FocusKind::Panel:
            if (t.index == kPanelSound)
                return fill(kSwitchWords[g.soundOn == 1 ? 1 : 0], {tr(kPanelButtonNames[t.index].words)});
            return tr(kPanelButtonNames[t.index].words);
        case FocusKind::Menu:
            return tr(kMenuItemNames[t.index].words);
        case FocusKind::Key:
            if (const NameKeyName* key = nameKeyName(t.index)) return tr(key->words);
            return fill(kLetterWords, {std::string(1, static_cast<char>('A' + t.index - 1))});
        case FocusKind::Link:
            return t.index == 0 ? std::string(tr(kHomeLinkWords)) : fill(kPageLinkWords, {num(t.index)});
        case FocusKind::Page:
            break;
    }
    return tr(kPageWords);
}

std::string boardReading() {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    auto view = [&](int v) {
        return fill(g.viewpointLit[v] == 1 ? kLitNumberWords : kNumberWords, {num(g.viewpoints[v])});
    };
    // Viewpoints first + 0 .. first + w - 1 as a list.
    auto views = [&](int first) {
        std::string list;
        for (int c = 0; c < w; ++c) list += (c == 0 ? "" : kListSeparator) + view(first + c);
        return list;
    };
    std::string text = levelText();
    add(text, fill(kTopWords, {views(0)}));
    for (int r = 0; r < h; ++r) {
        std::string tiles;
        for (int c = 0; c < w; ++c)
            tiles += std::string(c == 0 ? "" : kListSeparator) + tr(tileWords(g.placed[c][r]));
        add(text, fill(kRowWords, {num(r + 1), view(2 * w + h + r), tiles, view(w + r)}));
    }
    add(text, fill(kBottomWords, {views(w + h)}));
    return text;
}

std::string cluesReading() {
    const GameState& g = gameState;
    const FocusTarget t = currentFocus();
    if (t.kind != FocusKind::Tile) return tr(kNoTileWords);
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    const int col = tileColumn(t.index);
    const int row = tileRow(t.index);
    auto clue = [&](int side, int v) {
        return fill(g.viewpointLit[v] == 1 ? kLitClueWords : kClueWords,
                    {tr(kSideWords[side]), num(g.viewpoints[v])});
    };
    return fill(kCluesWords, {num(row + 1), clue(3, 2 * w + h + row), clue(1, w + row), num(col + 1),
                              clue(0, col), clue(2, w + h + col)});
}

std::string takeChanges() {
    const GameState& g = gameState;
    if (g.startUpPending == 1) return {};
    std::string text;
    const bool entered = screenEntered();
    const FocusTarget t = currentFocus();
    const std::string focus = focusShown() == 1 ? focusName(t) : std::string();
    if (entered) {
        add(text, screenText(g.screen));
        // A page that takes a tap anywhere has said what the tap does.
        if (!focus.empty() && t.kind != FocusKind::Page) add(text, targetText(t));
        remember();
        return text;
    }
    // First the place under the focus when it moved or its tile changed, or else a tile placed
    // by a tap; then what followed.
    bool tileChanged = false;
    if (t.kind == FocusKind::Tile) {
        const int col = tileColumn(t.index);
        const int row = tileRow(t.index);
        tileChanged = g.placed[col][row] != said.placed[col][row];
    }
    const bool focusSaid = !focus.empty() && (focus != said.focus || tileChanged);
    if (focusSaid) add(text, targetText(t));
    const ScreenSpeech& speech = screenSpeech(g.screen);
    if (speech.changes != nullptr) add(text, speech.changes(focusSaid && t.kind == FocusKind::Tile));
    remember();
    return text;
}

void announceChanges() {
    const std::string text = takeChanges();
    if (!text.empty()) platform::announce(text.c_str());
}

void resetAnnouncer() {
    said = Said{};
}
