// desktop.h — the desktop program's controls of its backend: command line and window options.
//
// Only app/desktopMain.cpp and the tests include this. It carries no SDL types, so the command
// line parser (commandLine.cpp) can be tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

inline constexpr int kDefaultScale = 2;
inline constexpr int kMaxScale = 16;

struct Options {
    int scale = 0;                        // whole-number window scale 1..kMaxScale; 0 = the default
    bool fullscreen = false;              // start full screen
    std::string saveDir;                  // where game.dat lives; empty = the per-user data folder
    std::optional<std::string> language;  // --lang's code as given; none = the system's language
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
// --scale N, --save-dir DIR, --lang CODE (the last three also as --scale=N, --save-dir=DIR and
// --lang=CODE). --help and --version win over everything else that parses; the first bad
// argument makes the result an Error, in the language in use (lang/text.h), and the arguments
// after it are still read for --lang, so that the program can choose its language first and
// then read the command line again to say what is wrong in that language.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The language the desktop game speaks (an index into lang::kLanguages): the one --lang names
// (any code of the table, the pseudo-language's too), else `systemLanguage`. An unknown code
// means English, and `unknownCode` holds it so the player is told once (unknownLanguageText).
struct LanguageChoice {
    int language = 0;
    std::optional<std::string> unknownCode;
};
[[nodiscard]] LanguageChoice chooseLanguage(const Options& options, int systemLanguage);
// The line that tells of an unknown --lang code, in the language in use, without the program's
// name: which codes there are and that the game speaks English.
[[nodiscard]] std::string unknownLanguageText(std::string_view code);

// The locale variables of a POSIX environment; null when unset.
struct LocaleVariables {
    const char* language = nullptr;    // LANGUAGE: preferences apart by colons ("fr:de")
    const char* lcAll = nullptr;       // LC_ALL
    const char* lcMessages = nullptr;  // LC_MESSAGES
    const char* lang = nullptr;        // LANG
};
// The language they ask for, as gettext reads them: the locale of messages is the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty. "C" or "POSIX" there means English,
// whatever LANGUAGE says; otherwise the first language of ours among LANGUAGE's preferences,
// then the locale, with the region fallbacks of lang::languageFor ("de_AT" is German). English
// when none names one of ours.
[[nodiscard]] int localeLanguage(const LocaleVariables& variables);
// The user's language on this system: on Windows the first of the user's interface languages
// that is one of ours, elsewhere localeLanguage of the process's environment.
[[nodiscard]] int systemLanguage();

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
