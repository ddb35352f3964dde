// textLayout.cpp — English line by line; translations wrapped and flowed.
#include "game/textLayout.h"

#include <algorithm>

#include "gfx/image.h"
#include "lang/languages.h"
#include "lang/text.h"
#include "lang/wrap.h"
#include "resources/glyphSet.h"
#include "resources/utf8.h"

namespace {

constexpr int kGlyphStep = 8;
constexpr int kCellOverhang = 3;  // a text's last cell reaches 3 pixels past its 8-pixel steps

std::vector<std::string> faults;

int textWidthOf(std::string_view text) {
    return kGlyphStep * lang::codePoints(text) + kCellOverhang;
}

struct Block {
    std::vector<std::string_view> lines;
    int y = 0;
};

std::vector<PlacedLine> englishLines(std::span<const Paragraph> paragraphs) {
    std::vector<PlacedLine> out;
    for (const Paragraph& p : paragraphs) {
        std::string_view text = p.english;
        for (int i = 0; i < kMaxParagraphLines; ++i) {
            const std::size_t end = text.find('\n');
            out.push_back({std::string(text.substr(0, end)), p.lineX[i], p.y + p.step * i, p.style, p.block});
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }
    return out;
}

int englishLineCount(const Paragraph& p) {
    return 1 + static_cast<int>(
                   std::count(p.english, p.english + std::char_traits<char>::length(p.english), '\n'));
}

int height(const Paragraph& p, std::size_t lines) {
    return p.step * (static_cast<int>(lines) - 1) + kTextLineHeight;
}

// What did not fit, and in which paragraph (-1: the paragraphs together).
struct Fault {
    int paragraph;
    std::string text;
};

// The translated layout; faults are added to `found` (none: it fits).
std::vector<PlacedLine> flowed(std::span<const Paragraph> paragraphs, std::span<const std::string> texts,
                               TextArea area, std::vector<Fault>& found) {
    const std::string code = lang::currentLanguageCode();
    std::vector<Block> blocks(paragraphs.size());
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        const int left = p.centred ? area.left : std::max(p.lineX[0], area.left);
        const int width = (area.right - left - kCellOverhang) / kGlyphStep;
        blocks[i].lines = lang::wrapLines(texts[i], width);
        for (std::string_view line : blocks[i].lines) {
            if (lang::codePoints(line) > width) {
                found.push_back(
                    {static_cast<int>(i), code + ": a word is wider than its line: " + p.english});
            }
        }
        for (std::size_t k = 0; k < texts[i].size();) {
            const std::size_t at = k;
            if (const char32_t c = nextCodePoint(texts[i], k); c != '\n' && !mainFontHas(c)) {
                found.push_back(
                    {static_cast<int>(i),
                     code + ": the font has no '" + texts[i].substr(at, k - at) + "' in: " + p.english});
            }
        }
        if (static_cast<int>(blocks[i].lines.size()) > p.maxLines) {
            found.push_back({static_cast<int>(i),
                             code + ": more than " + std::to_string(p.maxLines) + " line(s): " + p.english});
        }
    }
    // Down: each keeps its place unless the one above reaches it, keeping the English gap up to a line.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        blocks[i].y = p.y;
        if (i == 0) continue;
        const Paragraph& above = paragraphs[i - 1];
        const int englishGap = p.y - (above.y + above.step * englishLineCount(above));
        const int gap = std::clamp(englishGap, 0, p.step);
        blocks[i].y =
            std::max(p.y, blocks[i - 1].y + above.step * static_cast<int>(blocks[i - 1].lines.size()) + gap);
    }
    // Up: the last ones move up as far as the area's bottom needs.
    int limit = area.bottom;
    for (std::size_t k = blocks.size(); k-- > 0;) {
        const Paragraph& p = paragraphs[k];
        blocks[k].y = std::min(blocks[k].y, limit - height(p, blocks[k].lines.size()));
        if (k > 0) {
            const Paragraph& above = paragraphs[k - 1];
            const int englishGap = p.y - (above.y + above.step * englishLineCount(above));
            limit = blocks[k].y - std::clamp(englishGap, 0, p.step) - (above.step - kTextLineHeight);
        }
    }
    if (!blocks.empty() && blocks.front().y < area.top) {
        found.push_back({-1, code + ": the texts do not fit the screen from: " + paragraphs.front().english});
    }
    std::vector<PlacedLine> out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        for (std::size_t l = 0; l < blocks[i].lines.size(); ++l) {
            const std::string_view line = blocks[i].lines[l];
            const int x = p.centred ? area.left + (area.right - area.left - textWidthOf(line)) / 2
                                    : std::max(p.lineX[0], area.left);
            out.push_back(
                {std::string(line), x, blocks[i].y + p.step * static_cast<int>(l), p.style, p.block});
        }
    }
    return out;
}

}  // namespace

std::vector<PlacedLine> layoutParagraphs(std::span<const Paragraph> paragraphs, TextArea area) {
    const int language = lang::currentLanguage();
    if (language == lang::kEnglish) return englishLines(paragraphs);
    std::vector<std::string> texts;
    for (const Paragraph& p : paragraphs) texts.emplace_back(lang::tr(p.english));
    std::vector<Fault> found;
    std::vector<PlacedLine> lines = flowed(paragraphs, texts, area, found);
    if (!found.empty() && language == lang::kPseudo) {
        // The pseudo-language's filler is there to find room; where there is none, a text goes
        // without it (the one that did not fit, or all when together they do not), and only
        // what does not fit even then is a fault.
        const bool all =
            std::any_of(found.begin(), found.end(), [](const Fault& f) { return f.paragraph < 0; });
        for (const Fault& f : found) {
            if (all) break;
            texts[static_cast<std::size_t>(f.paragraph)] = lang::pseudoWord(paragraphs[f.paragraph].english);
        }
        if (all) {
            for (std::size_t i = 0; i < paragraphs.size(); ++i)
                texts[i] = lang::pseudoWord(paragraphs[i].english);
        }
        found.clear();
        lines = flowed(paragraphs, texts, area, found);
        if (!found.empty() && !all) {
            for (std::size_t i = 0; i < paragraphs.size(); ++i)
                texts[i] = lang::pseudoWord(paragraphs[i].english);
            found.clear();
            lines = flowed(paragraphs, texts, area, found);
        }
        // A label in a box just as long as its English keeps its accents only.
        if (!found.empty()) {
            for (const Fault& f : found) {
                if (f.paragraph < 0) continue;
                std::string& t = texts[static_cast<std::size_t>(f.paragraph)];
                if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = t.substr(1, t.size() - 2);
            }
            found.clear();
            lines = flowed(paragraphs, texts, area, found);
        }
    }
    for (Fault& f : found) reportTextFault(std::move(f.text));
    return lines;
}

void drawParagraphs(std::span<const Paragraph> paragraphs, TextArea area, int block) {
    for (const PlacedLine& line : layoutParagraphs(paragraphs, area)) {
        if (block < 0 || line.block == block) drawText(line.text.c_str(), line.x, line.y, line.style);
    }
}

const std::vector<std::string>& textFaults() {
    return faults;
}

void clearTextFaults() {
    faults.clear();
}

void reportTextFault(std::string fault) {
    if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(std::move(fault));
}
