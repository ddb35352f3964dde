// desktop.h — the desktop program's controls of its backend: command line and window options.
//
// Only app/desktopMain.cpp and the tests include this. It carries no SDL types, so the command
// line parser (commandLine.cpp) can be tested without a display.
#pragma once

#include <string>
#include <vector>

namespace desktop {

inline constexpr int kDefaultScale = 2;
inline constexpr int kMaxScale = 16;

struct Options {
    int scale = 0;            // whole-number window scale 1..kMaxScale; 0 = the default
    bool fullscreen = false;  // start full screen
    std::string saveDir;      // where game.dat lives; empty = the per-user data folder
};

enum class Action {
    Run,      // start the game with the options
    Help,     // print the usage and end with status 0
    Version,  // print the version and end with status 0
    Error,    // print `error` (one line) and end with status 2
};

struct CommandLine {
    Action action = Action::Run;
    Options options;
    std::string error;  // Error only: what was wrong, without the program name
};

// Reads argv[1..argc-1]. Options: --help (-h; on Windows also /?), --version, --fullscreen,
// --scale N, --save-dir DIR (the last two also as --scale=N and --save-dir=DIR). --help and
// --version win over everything else that parses; the first bad argument makes the result an
// Error.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The window scale that fits a display: the largest whole scale up to `scale` (at least 1) at
// which the window, 240 x 320 times the scale plus `frameWidth` x `frameHeight` of title bar and
// borders, fits in the display's usable area (`usableWidth` x `usableHeight`, without task bars).
// An area of 0 or less is unknown: then `scale` is kept.
[[nodiscard]] int fittingScale(int scale, int usableWidth, int usableHeight, int frameWidth, int frameHeight);

// The usage text that --help prints: for a console (lines of at most 79 columns, the options in
// two columns) ...
std::string usageText();
// ... and the same for a message box, which sets it in a proportional font and wraps its lines
// itself: whole paragraphs, each option with its description on one line, no columns.
std::string usageBoxText();

// What a message box shows for a message printed on a console: without the program's name in
// front ("skytally: ", the box's title is the game's name), beginning with a capital, without
// the trailing newline.
std::string messageBoxText(const std::string& text);

// The program's arguments, argv[0] included, as UTF-8. On Windows they are read again from the
// wide command line: argv there is in the ANSI code page, which cannot hold every folder name.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Prints a message of the program (usage, version, an error; UTF-8, ending in a newline) on
// stdout, or stderr when `error`. A Windows GUI program started from the Explorer has neither:
// it then uses the console of the program that started it, when there is one (a command
// prompt), and a message box otherwise, titled with the game's name, showing messageBoxText of
// `boxText` when one is given (a text laid out for the box), else of `text`.
void printMessage(const std::string& text, bool error, const std::string& boxText = {});

// Hands the options to the backend; call before the game starts.
void configure(const Options& options);

// Frames the game presented since the window was created, and how many of them changed the
// picture (only those are uploaded and shown; an unchanged frame costs a comparison).
struct FrameCounts {
    long presented = 0;
    long uploaded = 0;
};
FrameCounts frameCounts();

// Closes what the backend opened for the window (video and timers) after the game has ended.
// The audio device stays open: it belongs to the sound engine (see endProcess).
void shutdown();

// Ends the process with `status` once the game is over (its window is gone already): gives up
// the instance, so a new start finds none, flushes stdout and stderr, and ends there, without
// shutdown and without static destructors. The game has written what it keeps by then (onQuit,
// on the window's close), and the rest only costs time while the program still shows in the task
// list: closing the sound device joins SDL's audio thread after SDL lets the device drain for two
// buffer lengths, and closing SDL's video and timers joins their threads (the renderer's among
// them). The operating system takes all of it back with the process.
[[noreturn]] void endProcess(int status);

}  // namespace desktop
