// commandLineTest.cpp — the desktop program's options.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/desktop.h"

namespace {

desktop::CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "skytally");
    return desktop::parseCommandLine(static_cast<int>(args.size()), args.data());
}

struct Accepted {
    std::vector<const char*> args;
    desktop::Action action;
    int scale;
    bool fullscreen;
    const char* saveDir;
};

TEST(CommandLine, AcceptsEveryOptionInBothSpellings) {
    const Accepted cases[] = {
        {{}, desktop::Action::Run, 0, false, ""},
        {{"--scale", "3"}, desktop::Action::Run, 3, false, ""},
        {{"--scale=1"}, desktop::Action::Run, 1, false, ""},
        {{"--scale", "16"}, desktop::Action::Run, 16, false, ""},
        {{"--fullscreen"}, desktop::Action::Run, 0, true, ""},
        {{"--save-dir", "/tmp/a b"}, desktop::Action::Run, 0, false, "/tmp/a b"},
        {{"--save-dir=rel/dir"}, desktop::Action::Run, 0, false, "rel/dir"},
        {{"--fullscreen", "--scale", "4", "--save-dir", "x"}, desktop::Action::Run, 4, true, "x"},
        // A folder whose name looks like an option is still the folder.
        {{"--save-dir", "--help"}, desktop::Action::Run, 0, false, "--help"},
        // The last of a repeated option counts.
        {{"--scale", "2", "--scale", "5"}, desktop::Action::Run, 5, false, ""},
        {{"--help"}, desktop::Action::Help, 0, false, ""},
        {{"-h"}, desktop::Action::Help, 0, false, ""},
        {{"--version"}, desktop::Action::Version, 0, false, ""},
        {{"--version", "--help"}, desktop::Action::Help, 0, false, ""},
#ifdef _WIN32
        // As every Windows program takes it.
        {{"/?"}, desktop::Action::Help, 0, false, ""},
        {{"--scale", "3", "/?"}, desktop::Action::Help, 3, false, ""},
#endif
    };
    for (const Accepted& c : cases) {
        const desktop::CommandLine r = parse(c.args);
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.options.scale, c.scale);
        EXPECT_EQ(r.options.fullscreen, c.fullscreen);
        EXPECT_EQ(r.options.saveDir, c.saveDir);
        EXPECT_EQ(r.error, "");
    }
}

TEST(CommandLine, RefusesWithOneLineNamingTheProblem) {
    const struct {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"level3"}, "unexpected argument 'level3'"},
        {{"--scale"}, "'--scale' needs a value"},
        {{"--save-dir"}, "'--save-dir' needs a value"},
        {{"--lang"}, "'--lang' needs a value"},
        {{"--save-dir="}, "--save-dir needs a folder"},
        {{"--scale", "0"}, "not '0'"},
        {{"--scale", "17"}, "not '17'"},
        {{"--scale", "-2"}, "not '-2'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale", ""}, "not ''"},
        {{"--scale=+3"}, "not '+3'"},
        {{"--fullscreen=yes"}, "'--fullscreen' takes no value"},
        // An error wins over --help: the user typed something wrong.
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
#ifndef _WIN32
        // Elsewhere a slash begins a path, and a path is no argument of the game.
        {{"/?"}, "unexpected argument '/?'"},
#endif
    };
    for (const auto& c : cases) {
        const desktop::CommandLine r = parse(c.args);
        SCOPED_TRACE(c.mentions);
        EXPECT_EQ(r.action, desktop::Action::Error);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// The window never outgrows the display's usable area, title bar and borders included: the
// scale shrinks to the largest whole one that fits, and an unknown area keeps it.
TEST(CommandLine, TheWindowScaleShrinksToFitTheDisplay) {
    const struct {
        int scale, usableWidth, usableHeight, frameWidth, frameHeight, fitting;
    } cases[] = {
        {16, 1366, 728, 16, 39, 2},   // a small laptop: 720 + 39 > 728, 640 + 39 fits
        {16, 3840, 2100, 16, 39, 6},  // 4K: 1920 + 39 fits, 2240 + 39 does not
        {2, 1920, 1040, 16, 39, 2},   // what fits stays
        {3, 240, 320, 0, 0, 1},       // exactly the picture
        {4, 200, 200, 16, 39, 1},     // never below 1
        {5, 0, 0, 16, 39, 5},         // unknown area
        {16, 1024, 768, 0, 0, 2},     // no frame (full screen, no window manager)
        {16, 2000, 720, 0, 0, 2},     // the height decides
        {16, 700, 5000, 0, 0, 2},     // the width decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
        EXPECT_EQ(desktop::fittingScale(c.scale, c.usableWidth, c.usableHeight, c.frameWidth, c.frameHeight),
                  c.fitting);
    }
}

// Lines of a text, without their line breaks.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The console's help: every option, every line within 79 columns, the descriptions in one column.
// The message box's: the description as one paragraph (the box wraps it), each option with its
// description on one line, no column padding a proportional font would misalign.
TEST(CommandLine, UsageListsEveryOptionLaidOutForConsoleAndBox) {
    const std::string usage = desktop::usageText();
    const std::string box = desktop::usageBoxText();
    const std::vector<std::string> boxLines = linesOf(box);
    std::size_t column = 0;
    for (const char* option :
         {"--scale N", "--fullscreen", "--save-dir DIR", "--lang CODE", "--version", "--help"}) {
        SCOPED_TRACE(option);
        const auto line = std::find_if(boxLines.begin(), boxLines.end(),
                                       [&](const std::string& l) { return l.starts_with(option); });
        ASSERT_NE(line, boxLines.end());
        EXPECT_GT(line->size(), std::string(option).size() + 10) << "the description is on the option's line";
        EXPECT_EQ(line->find("  "), std::string::npos) << "no padding";
        for (const std::string& l : linesOf(usage)) {
            if (!l.starts_with(std::string("  ") + option + " ")) continue;
            const std::size_t at = l.find_first_not_of(' ', 2 + std::string(option).size());
            if (column == 0) column = at;
            EXPECT_EQ(at, column) << l;
        }
    }
    EXPECT_GT(column, 0u);
    for (const std::string& l : linesOf(usage)) EXPECT_LE(l.size(), 79u) << l;
    EXPECT_NE(std::find(boxLines.begin(), boxLines.end(),
                        "A logic puzzle: fill the board with towers and parks so that every number around it "
                        "equals the towers seen from that side."),
              boxLines.end());
}

TEST(CommandLine, MessageBoxesLeaveTheProgramNameToTheTitle) {
    struct Case {
        const char* printed;
        const char* shown;
    };
    const Case cases[] = {
        {"skytally: unknown option '--x' (try --help)\n", "Unknown option '--x' (try --help)"},
        {"skytally: Progress cannot be saved now.\n", "Progress cannot be saved now."},
        {"Skytally v1.0\n", "Skytally v1.0"},
        {"usage: skytally [OPTION]...", "usage: skytally [OPTION]..."},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::messageBoxText(c.printed), c.shown);
}

}  // namespace
