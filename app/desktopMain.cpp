// desktopMain.cpp — skytally: the game in a desktop window.
//
// The game speaks the language --lang names, else the system's (desktop::systemLanguage), from
// the first message on: the command line is read once for --lang, and again in that language.
//
// Exit status: 0 after a normal end or when another instance was brought forward instead, 1 when
// the game could not start (the reason also on stderr), 2 for a bad command line. Where a Windows
// program has no console, these messages come in a message box (desktop::printMessage).
#include <string>
#include <vector>

#include "app/shell.h"
#include "game/gameLanguage.h"
#include "game/stillFrames.h"
#include "platform/sdl/desktop.h"

namespace {

constexpr char kProgramPrefix[] = "skytally: ";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = desktop::utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& a : arguments) pointers.push_back(a.c_str());
    const int count = static_cast<int>(pointers.size());
    const desktop::LanguageChoice language = desktop::chooseLanguage(
        desktop::parseCommandLine(count, pointers.data()).options, desktop::systemLanguage());
    if (language.unknownCode) {
        // Said in the system's language, which the player reads; the game then speaks English.
        setGameLanguage(desktop::systemLanguage());
        desktop::printMessage(kProgramPrefix + desktop::unknownLanguageText(*language.unknownCode) + "\n",
                              true);
    }
    setGameLanguage(language.language);
    const desktop::CommandLine commandLine = desktop::parseCommandLine(count, pointers.data());
    switch (commandLine.action) {
        case desktop::Action::Help:
            desktop::printMessage(desktop::usageText(), false, desktop::usageBoxText());
            return 0;
        case desktop::Action::Version:
            desktop::printMessage(std::string(kWindowTitle) + "\n", false);
            return 0;
        case desktop::Action::Error:
            desktop::printMessage(kProgramPrefix + commandLine.error + "\n", true);
            return 2;
        case desktop::Action::Run:
            break;
    }
    desktop::configure(commandLine.options);
    setStillFrameSkipping(1);  // a picture that stands still is not drawn again
    const int result = appMain();
    if (result == 0) {
        const std::string reason = startOutcomeText(startOutcome);
        if (!reason.empty()) desktop::printMessage(reason + "\n", true);
    }
    desktop::endProcess(processExitStatus(result));
}
