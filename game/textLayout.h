// textLayout.h — the paragraphs the game paints with its font, in the language in use.
//
// In English every line stands exactly where the code puts it. Another language's translation
// of a paragraph is one text that the layout wraps to the room it has and flows down the
// screen: each paragraph keeps its English place when it fits, moves down when the one above
// grew, and the last ones move up when the screen's text area would overflow. What cannot fit
// (a word longer than a line, more lines than the area holds, a letter the font lacks) is a
// text fault: the runner's dump lists them and the tests fail on any.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kTextLineStep = 15;  // line pitch of painted paragraphs
inline constexpr int kTextLineHeight = 13;
inline constexpr int kMaxParagraphLines = 5;  // English lines of one paragraph
inline constexpr int kFlowingLines = 16;      // "as many as the area holds"

struct Paragraph {
    const char* english;  // marked with TR; '\n' separates the English lines
    int y;                // top of the first line
    int style;            // drawText's style
    bool centred;         // a translation's lines are centred on the screen (else they start at lineX[0])
    int lineX[kMaxParagraphLines];  // left of each English line
    int maxLines = kFlowingLines;   // lines a translation may take (1: a label or title in one line)
    int step = kTextLineStep;
    int block = 0;  // the help page block that shows it (0: always shown)
};

// Where translated paragraphs may go: lines from top to bottom (exclusive), between left and
// right (exclusive).
struct TextArea {
    int top;
    int bottom;
    int left = 0;
    int right = 240;
};

struct PlacedLine {
    std::string text;
    int x;
    int y;
    int style;
    int block;
};

// The lines of `paragraphs` (in top-to-bottom order) in the language in use.
[[nodiscard]] std::vector<PlacedLine> layoutParagraphs(std::span<const Paragraph> paragraphs, TextArea area);
// Draws the lines of the paragraphs whose block is `block` (every one when block is -1).
void drawParagraphs(std::span<const Paragraph> paragraphs, TextArea area, int block = -1);

// The text faults seen since the last clear, each once: "LANG: what: the English text".
[[nodiscard]] const std::vector<std::string>& textFaults();
void clearTextFaults();
// Adds a fault (each distinct one is kept once).
void reportTextFault(std::string fault);
