// wrap.cpp — greedy line breaking at spaces.
#include "lang/wrap.h"

namespace lang {

// Counts every byte that is not a UTF-8 continuation byte.
int codePoints(std::string_view text) {
    int n = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::vector<std::string_view> wrapLines(std::string_view text, int width) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        // Each line of the text is wrapped on its own, and an empty one gives an empty line.
        std::string_view part = text.substr(0, end);
        while (true) {
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
            if (codePoints(part) <= width) {
                while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
                lines.push_back(part);
                break;
            }
            // The last space with at most `width` characters before it; for a word longer than
            // `width`, the space after it.
            std::size_t cut = std::string_view::npos;
            int count = 0;
            // count is the number of characters before position i. With width 5, "ab cdefgh ij" is
            // cut at the space after "ab"; "cdefgh" then has no space within 5, so it is cut at
            // the space after it and stands over-long.
            for (std::size_t i = 0; i < part.size(); ++i) {
                if ((static_cast<unsigned char>(part[i]) & 0xC0) == 0x80) continue;
                if (part[i] == ' ') {
                    if (count > width) {
                        if (cut == std::string_view::npos) cut = i;
                        break;
                    }
                    cut = i;
                }
                ++count;
            }
            // With no space at all, the whole rest becomes one line.
            if (cut == std::string_view::npos) {
                lines.push_back(part);
                break;
            }
            std::string_view line = part.substr(0, cut);
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            lines.push_back(line);
            // Only the breaking space is removed here; any further leading spaces are dropped at
            // the top of the loop.
            part.remove_prefix(cut + 1);
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace lang
