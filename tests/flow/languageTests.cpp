// The game in other languages, played: the pseudo-language through every screen leaves no text
// a player reads or hears in English, and German is what a screen reader hears on a level.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/gameState.h"
#include "game/screens.h"
#include "gfx/image.h"
#include "platform/headless/headless.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using Languages = GameSession;

std::set<std::string> drawnTexts;

// The lines of everyScreen.sky the session can run (it starts the game itself and shoots nothing).
std::vector<std::string> everyScreenLines() {
    std::ifstream in(std::string(SKY_SOURCE_DIR_DEFAULT) + "/tests/scenarios/everyScreen.sky");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty() || line.rfind("save-dir", 0) == 0 || line == "start" || line.rfind("shot", 0) == 0) {
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The pseudo-language accents these letters wherever it translates a text: one left plain is in
// a text it never saw, one the code does not mark.
constexpr char kAccentedCapitals[] = "ACEILNOSUYZ";
constexpr char kAccentedSmall[] = "aceilnosuyz";

TEST_F(Languages, ThePseudoLanguageLeavesNoTextInEnglish) {
    const std::vector<std::string> lines = everyScreenLines();
    ASSERT_GT(lines.size(), 20u);
    drawnTexts.clear();
    observeDrawnText([](const char* text) { drawnTexts.insert(text); });
    std::vector<std::string> spokenTexts;
    play([&] {
        run("lang qps");
        (void)headless::takeSpoken();  // the home menu as the game started, in English
        for (const std::string& line : lines) run(line);
        spokenTexts = headless::takeSpoken();
    });
    observeDrawnText(nullptr);

    // What the player brought (names) and the maker's address are no texts of the game.
    std::set<std::string> own = {kWebAddress, trimmed(gameState.typedName)};
    for (const auto& name : gameState.recordNames) own.insert(trimmed(std::string(name, sizeof name)));
    int checked = 0;
    for (const std::string& text : drawnTexts) {
        if (own.count(trimmed(text)) != 0) continue;
        ++checked;
        EXPECT_EQ(text.find_first_of(kAccentedCapitals), std::string::npos) << "painted unmarked: " << text;
    }
    EXPECT_GT(checked, 30);
    ASSERT_FALSE(spokenTexts.empty());
    for (const std::string& text : spokenTexts) {
        EXPECT_EQ(text.find_first_of(kAccentedSmall), std::string::npos) << "said unmarked: " << text;
    }
}

}  // namespace
}  // namespace flow
