// headlessMain.cpp — skytally-headless SCRIPT: the real game on the headless platform.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/runner/runner.h"

int main(int argc, char** argv) {
    // One argument only; a first word beginning with a dash, such as --help, is refused with exit
    // status 2.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: skytally-headless SCRIPT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "skytally-headless: cannot read %s\n", argv[1]);
        return 2;
    }
    // Binary mode keeps the script's bytes unchanged, and runScript's result becomes the process's
    // exit status.
    std::stringstream text;
    text << in.rdbuf();
    return runner::runScript(runner::parseScript(text.str()));
}
