// wrap.h — breaking a paragraph into the lines of a fixed-pitch text.
#pragma once

#include <string_view>
#include <vector>

namespace lang {

// Characters (UTF-8 code points) in `text`.
[[nodiscard]] int codePoints(std::string_view text);

// The lines of `text` at most `width` characters long: a line break in the text always breaks,
// and otherwise lines break at spaces, as late as they can; the spaces at a break are dropped.
// A word longer than `width` stands alone on an over-long line (the caller's fit check sees it).
// English texts already broken to fit come back line for line.
[[nodiscard]] std::vector<std::string_view> wrapLines(std::string_view text, int width);

}  // namespace lang
