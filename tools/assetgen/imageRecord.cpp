// imageRecord.cpp — the new-record panel (111) with its keyboard, and the pressed key (112) and
// pressed OK (113) drawn over it.
//
// The panel is drawn at (35, 66) over the dimmed board; the game draws the key letters and the
// typed name on top of it, so the panel carries only the key caps, the name box and OK. The
// caps sit exactly under the keys' tap areas and have the pressed pictures' sizes, so a pressed
// key covers its cap and nothing else.
#include <string>
#include <string_view>
#include <vector>

#include "lang/text.h"
#include "tools/assetgen/pictureWords.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

constexpr int kPanelW = imageWidth(RecordPanel);
constexpr int kPanelH = imageHeight(RecordPanel);
// The layout draws the panel, the pressed key and the pressed OK at these sizes.
static_assert(kPanelW == kRecordPanelWidth && kPanelH == kRecordPanelHeight);
static_assert(imageWidth(KeyHighlight) == kKeyWidth && imageHeight(KeyHighlight) == kKeyHeight);
static_assert(imageWidth(OkHighlight) == kOkButton.width && imageHeight(OkHighlight) == kOkButton.height);
constexpr int kDeleteKey = 26;

// The screen's places in panel coordinates: key k's top-left (k 0..26), OK, the typed name.
constexpr int keyX(int k) {
    return recordKeyX(k) - kRecordPanelX;
}
constexpr int keyY(int k) {
    return recordKeyY(k) - kRecordPanelY;
}
constexpr int kOkX = kOkButton.x - kRecordPanelX;
constexpr int kOkY = kOkButton.y - kRecordPanelY;
constexpr int kOkWidth = kOkButton.width;
constexpr int kOkHeight = kOkButton.height;
constexpr int kNameTextX = kNameX - kRecordPanelX;
constexpr int kNameTextY = kNameY - kRecordPanelY;

struct CapColors {
    Color top, bottom, lip, rim;
};

constexpr uint32_t kKeyTop = 0x3F72E0, kKeyBottom = 0x1E46A8;

CapColors capColors(int key, bool pressed) {
    if (pressed) return {hexColor(0xFFE27A), hexColor(0xF09028), hexColor(0xF09028), hexColor(0x3A1800)};
    if (key == kDeleteKey)
        return {hexColor(0xF06A5A), hexColor(0xB02A2A), hexColor(0x5A0E12), hexColor(0x1A0208)};
    return {hexColor(kKeyTop), hexColor(kKeyBottom), hexColor(0x0E2260), hexColor(0x030A26)};
}

// A key cap of 16 x 18 at (x, y): a rounded top surface with a darker front lip below it. A
// pressed cap has no lip: it sits two rows lower.
void drawKeyCap(Canvas& c, int x, int y, const CapColors& k, bool pressed) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    Mask rim(c.width(), c.height()), lip(c.width(), c.height()), top(c.width(), c.height());
    addRoundRect(rim, fx, fy, fx + kKeyWidth, fy + kKeyHeight, 3);
    c.fill(rim, k.rim);
    const float surfaceTop = pressed ? fy + 3 : fy + 1;
    const float surfaceBottom = pressed ? fy + kKeyHeight - 1 : fy + kKeyHeight - 4;
    if (!pressed) {
        addRoundRect(lip, fx + 1, fy + 3, fx + kKeyWidth - 1, fy + kKeyHeight - 1, 2.5f);
        c.fill(lip, k.lip);
    }
    addRoundRect(top, fx + 1, surfaceTop, fx + kKeyWidth - 1, surfaceBottom, 2.5f);
    c.fill(top, verticalPaint(surfaceTop, k.top, surfaceBottom, k.bottom));
    c.rect(x + 3, static_cast<int>(surfaceTop), x + kKeyWidth - 4, static_cast<int>(surfaceTop),
           mix(k.top, kWhite, 0.55f), 0.8f);
}

// The OK button, 33 x 25 at (x, y).
void drawOkButton(Canvas& c, int x, int y, bool pressed) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float w = kOkWidth, h = kOkHeight;
    Mask rim(c.width(), c.height()), lip(c.width(), c.height()), top(c.width(), c.height());
    addRoundRect(rim, fx, fy, fx + w, fy + h, 5);
    c.fill(rim, pressed ? hexColor(0x3A1800) : hexColor(0x03200A));
    const float surfaceTop = pressed ? fy + 3 : fy + 1;
    const float surfaceBottom = pressed ? fy + h - 1 : fy + h - 4;
    if (!pressed) {
        addRoundRect(lip, fx + 1, fy + 3, fx + w - 1, fy + h - 1, 4);
        c.fill(lip, hexColor(0x0E5A22));
    }
    addRoundRect(top, fx + 1, surfaceTop, fx + w - 1, surfaceBottom, 4);
    c.fill(top, pressed ? verticalPaint(surfaceTop, hexColor(0xFFE27A), surfaceBottom, hexColor(0xF09028))
                        : verticalPaint(surfaceTop, hexColor(0x6AE27A), surfaceBottom, hexColor(0x22A040)));
    c.rect(x + 4, static_cast<int>(surfaceTop), x + kOkWidth - 5, static_cast<int>(surfaceTop), kWhite, 0.6f);
    // The word's cells (their outline one pixel inside them) stay inside the button's rim.
    const std::string word = paintedWord(
        // TRANSLATORS: the button that confirms the name typed for a new record: at most 3
        // letters.
        TR("OK"), {"record panel's OK button", {x + 1, y + 1, kOkWidth - 2, kOkHeight - 2}},
        [](std::string_view text) { return static_cast<float>(pixelTextWidth(sameWidth(text)) - 2); });
    const int textX = x + (kOkWidth - pixelTextWidth(sameWidth(word))) / 2;
    const int textY = static_cast<int>((surfaceTop + surfaceBottom) / 2 - 6.5f + 0.5f);
    drawPixelText(c, textX, textY, word, TextStyle{kWhite, hexColor(0xE8FFE8), hexColor(0x03200A), true});
}

void drawCentred(Canvas& c, int y, std::string_view text, const TextStyle& style) {
    drawPixelText(c, (kPanelW - pixelTextWidth(sameWidth(text))) / 2, y, text, style);
}

// The width of a line of the main font in the panel's boxes: its cells less the transparent
// column at each end.
float panelLineWidth(std::string_view text) {
    return static_cast<float>(pixelTextWidth(sameWidth(text)) - 2);
}

// The panel's texts: lines of the main font across the body, between the rim's columns.
constexpr int kTextLeft = 4;
constexpr int kTextWidth = kPanelW - 2 * kTextLeft;
constexpr int kLineStep = 11;

}  // namespace

Pixels makeRecordPanel() {
    Canvas c(kPanelW, kPanelH);
    // The panel: a light rim, a dark body, a brighter title band.
    Mask outer(kPanelW, kPanelH), body(kPanelW, kPanelH), band(kPanelW, kPanelH);
    addRoundRect(outer, 0, 0, kPanelW, kPanelH, 9);
    addRoundRect(body, 2, 2, kPanelW - 2, kPanelH - 2, 7);
    addRoundRect(band, 2, 2, kPanelW - 2, 20, 7);
    band.add([](float, float y) { return y >= 10 && y < 20; }, 2, 10, kPanelW - 2, 20);
    c.fill(outer, verticalPaint(0, hexColor(0x8AB8FF), kPanelH, hexColor(0x2A4AB0)));
    c.fill(body, verticalPaint(0, hexColor(0x142A6E), kPanelH, hexColor(0x08123C)));
    c.fill(band, verticalPaint(2, hexColor(0x2E5CC8), 20, hexColor(0x1A3A94)));
    c.rect(2, 20, kPanelW - 3, 20, hexColor(0x0A1640));

    const std::string title = paintedWord(
        // TRANSLATORS: the title of the panel where a player who beat a level's time record types
        // a name: at most 20 characters.
        TR("CONGRATULATIONS!"), {"record panel's title", {kTextLeft, 5, kTextWidth, 13}}, panelLineWidth);
    drawCentred(c, 5, title, TextStyle{hexColor(0xFFEA8A), hexColor(0xFFC040), kInk, true});
    // The paragraph's lines centred on the rows of its three, fewer lines in the middle of them.
    const std::vector<std::string> lines = paintedLines(
        // TRANSLATORS: the record panel's message under its title: up to 3 lines of at most 20
        // characters, broken where the text has line breaks and otherwise between words.
        TR("YOU HAVE BEATEN THE\nTIME RECORD FOR\nTHIS LEVEL!"),
        {"record panel's message", {kTextLeft, 23, kTextWidth, 3 * kLineStep + 2}, Lettering::Main, 3},
        panelLineWidth);
    const int firstY = 23 + (3 - static_cast<int>(lines.size())) * kLineStep / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawCentred(c, firstY + kLineStep * static_cast<int>(i), lines[i], whiteText());
    }

    // The name box around the typed name (8 characters at most).
    const float bx0 = kNameTextX - 5, bx1 = kNameTextX + 8 * kGlyphPitch + 3 + 5;
    const float by0 = kNameTextY - 4, by1 = kNameTextY + kCellHeight + 4;
    Mask boxRim(kPanelW, kPanelH), box(kPanelW, kPanelH);
    addRoundRect(boxRim, bx0, by0, bx1, by1, 4);
    addRoundRect(box, bx0 + 1.5f, by0 + 1.5f, bx1 - 1.5f, by1 - 1.5f, 3);
    c.fill(boxRim.dilated(1.5f), hexColor(0x3AA8FF), 0.35f);
    c.fill(boxRim, hexColor(0x7CD0FF));
    c.fill(box, verticalPaint(by0, hexColor(0x010418), by1, hexColor(0x0A1A4A)));
    const int hintY = static_cast<int>(by1) + 2;
    const std::string hint = paintedWord(
        // TRANSLATORS: the hint under the record panel's name box, small letters: at most 27.
        TR("ENTER YOUR NAME"), {"record panel's hint", {kTextLeft, hintY, kTextWidth, 8}, Lettering::Small},
        [](std::string_view text) { return static_cast<float>(smallTextWidth(sameWidth(text)) + 1); });
    drawSmallText(c, (kPanelW - smallTextWidth(sameWidth(hint))) / 2, hintY, hint, hexColor(0x8FD8FF),
                  hexColor(0x000000), 0.6f);

    // The keyboard bed and the caps.
    Mask bed(kPanelW, kPanelH);
    addRoundRect(bed, 5, static_cast<float>(keyY(0) - 3), kPanelW - 5, static_cast<float>(kOkY - 2), 5);
    c.fill(bed, hexColor(0x050B2C), 0.85f);
    for (int k = 0; k < 27; ++k) drawKeyCap(c, keyX(k), keyY(k), capColors(k, false), false);
    drawOkButton(c, kOkX, kOkY, false);
    return c.toRgb565({});
}

Pixels makeKeyHighlight() {
    Canvas c(imageWidth(KeyHighlight), imageHeight(KeyHighlight));
    drawKeyCap(c, 0, 0, capColors(0, true), true);
    return c.toRgb565({});
}

Pixels makeOkHighlight() {
    Canvas c(imageWidth(OkHighlight), imageHeight(OkHighlight));
    drawOkButton(c, 0, 0, true);
    return c.toRgb565({});
}

}  // namespace assetgen
