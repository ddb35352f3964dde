// desktopMain.cpp — skytally: the game in a desktop window.
//
// Exit status: 0 after a normal end or when another instance was brought forward instead, 1 when
// the game could not start (the reason also on stderr), 2 for a bad command line.
#include <cstdio>

#include "app/shell.h"
#include "platform/sdl/desktop.h"

int main(int argc, char** argv) {
    const desktop::CommandLine commandLine = desktop::parseCommandLine(argc, argv);
    switch (commandLine.action) {
        case desktop::Action::Help:
            std::fputs(desktop::usageText().c_str(), stdout);
            return 0;
        case desktop::Action::Version:
            std::printf("%s\n", kWindowTitle);
            return 0;
        case desktop::Action::Error:
            std::fprintf(stderr, "skytally: %s\n", commandLine.error.c_str());
            return 2;
        case desktop::Action::Run:
            break;
    }
    desktop::configure(commandLine.options);
    const int result = appMain();
    desktop::shutdown();
    if (result == 0) {
        const std::string reason = startOutcomeText(startOutcome);
        if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
    }
    return processExitStatus(result);
}
