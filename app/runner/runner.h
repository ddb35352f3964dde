// runner.h — the headless runner: runs the real game from a script of commands.
#pragma once

#include <string>
#include <vector>

namespace runner {

struct ScriptLine {
    int number = 0;                  // 1-based line in the script
    std::vector<std::string> words;  // command and arguments
};

// Splits a script into commands; '#' starts a comment, blank lines are skipped.
std::vector<ScriptLine> parseScript(const std::string& text);

// Runs a whole script against a fresh headless platform and game. Returns 0 when every command
// succeeded; otherwise prints "LINE: reason" to stderr and returns 1.
int runScript(const std::vector<ScriptLine>& script);

// Puts the platform, the shell and every registered subsystem back to program start.
void resetAll();

}  // namespace runner
