// commandLine.cpp — the desktop program's options and messages. Kept free of SDL so the tests
// can link it alone.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// After windows.h, which it builds on.
#include <shellapi.h>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "lang/languages.h"
#include "lang/text.h"
#include "platform/files/utf16.h"
#include "platform/platform.h"
#include "platform/sdl/desktop.h"

namespace desktop {

namespace {

// Windows programs show their help for /?, and a player there may well try it.
#ifdef _WIN32
constexpr bool kSlashHelp = true;
#else
constexpr bool kSlashHelp = false;
#endif

// The codes --lang takes, apart by spaces; the pseudo-language is for tests and not listed.
std::string languageCodes() {
    std::string codes;
    for (int i = 0; i < static_cast<int>(lang::kLanguages.size()); ++i) {
        if (i == lang::kPseudo) continue;
        if (!codes.empty()) codes += ' ';
        codes += lang::kLanguages[static_cast<std::size_t>(i)].code;
    }
    return codes;
}

// A whole number 1..kMaxScale with nothing around it; 0 when the text is anything else.
int parseScale(std::string_view text) {
    if (text.empty() || text.size() > 2) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxScale ? value : 0;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool help = false;
    bool version = false;
    // The first problem is the one told; the rest is read on for --lang.
    const auto fail = [&result](std::string message) {
        if (result.error.empty()) result.error = std::move(message);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options that take a value accept it both as the next argument and after '='.
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const bool takesValue = name == "--scale" || name == "--save-dir" || name == "--lang";
        if (!takesValue && inlineValue) {
            fail(lang::fill(lang::tr(TR("option '{1}' takes no value")), {name}));
            continue;
        }
        if (takesValue && !inlineValue) {
            if (i + 1 >= argc) {
                fail(lang::fill(lang::tr(TR("option '{1}' needs a value")), {name}));
                break;
            }
            value = argv[++i];
        }
        if (name == "--help" || name == "-h" || (kSlashHelp && name == "/?")) {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--fullscreen") {
            result.options.fullscreen = true;
        } else if (name == "--scale") {
            result.options.scale = parseScale(value);
            if (result.options.scale == 0) {
                // TRANSLATORS: {1} is the option's name (--scale), {3} what was typed after it.
                fail(lang::fill(lang::tr(TR("{1} needs a whole number from 1 to {2}, not '{3}'")),
                                {name, std::to_string(kMaxScale), value}));
            }
        } else if (name == "--save-dir") {
            if (value.empty()) {
                // TRANSLATORS: {1} is the option's name (--save-dir).
                fail(lang::fill(lang::tr(TR("{1} needs a folder")), {name}));
            } else {
                result.options.saveDir = std::string(value);
            }
        } else if (name == "--lang") {
            result.options.language = std::string(value);
        } else if (arg.starts_with("-")) {
            // TRANSLATORS: --help is the option's name: keep it as it is.
            fail(lang::fill(lang::tr(TR("unknown option '{1}' (try --help)")), {arg}));
        } else {
            // TRANSLATORS: --help is the option's name: keep it as it is.
            fail(lang::fill(lang::tr(TR("unexpected argument '{1}' (try --help)")), {arg}));
        }
    }
    if (!result.error.empty())
        result.action = Action::Error;
    else if (help)
        result.action = Action::Help;
    else if (version)
        result.action = Action::Version;
    return result;
}

LanguageChoice chooseLanguage(const Options& options, int systemLanguage) {
    LanguageChoice choice;
    if (!options.language) {
        choice.language = systemLanguage;
        return choice;
    }
    choice.language = lang::languageIndex(*options.language);
    if (choice.language < 0) {
        choice.language = lang::kEnglish;
        choice.unknownCode = options.language;
    }
    return choice;
}

std::string unknownLanguageText(std::string_view code) {
    return lang::fill(lang::tr(TR("unknown language '{1}' (there are {2}); the game speaks English")),
                      {code, languageCodes()});
}

int fittingScale(int scale, int usableWidth, int usableHeight, int frameWidth, int frameHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) return std::max(1, scale);
    int fitting = std::max(1, scale);
    while (fitting > 1 && (platform::kScreenWidth * fitting + frameWidth > usableWidth ||
                           platform::kScreenHeight * fitting + frameHeight > usableHeight)) {
        --fitting;
    }
    return fitting;
}

namespace {

// TRANSLATORS: the first line of --help; "skytally" is the program's name, keep it.
constexpr char kUsageLine[] = TR("usage: skytally [OPTION]...");
constexpr char kAbout[] =
    TR("A logic puzzle: fill the board with towers and parks so that every number around it equals the "
       "towers seen from that side.");
// Console lines stay within 79 columns: a line that fills all 80 makes some consoles (Windows'
// own among them) add an empty line after it.
constexpr std::size_t kConsoleColumns = 79;
constexpr char kProgramPrefix[] = "skytally: ";

struct OptionHelp {
    std::string name;
    std::string what;
};

std::vector<OptionHelp> optionHelp() {
    using lang::fill;
    using lang::tr;
    // The descriptions of the options in --help. N, DIR and CODE stand for what follows the option.
    return {
        // TRANSLATORS: --help's description of --scale N: keep the N.
        {"--scale N", fill(tr(TR("window size, N times {1} x {2} (1 to {3}, default {4})")),
                           {std::to_string(platform::kScreenWidth), std::to_string(platform::kScreenHeight),
                            std::to_string(kMaxScale), std::to_string(kDefaultScale)})},
        {"--fullscreen", tr(TR("start full screen (F11 or Alt+Enter toggles)"))},
        // TRANSLATORS: --help's description of --save-dir DIR: keep the DIR.
        {"--save-dir DIR", tr(TR("keep game.dat in DIR instead of the per-user data folder"))},
        // TRANSLATORS: --help's description of --lang CODE; {1} is the list of the codes.
        {"--lang CODE", fill(tr(TR("the game's language: {1}")), {languageCodes()})},
        {"--version", tr(TR("print the version and end"))},
        {"--help", tr(TR("print this help and end"))},
    };
}

// The columns a UTF-8 text takes on a console: one per character.
std::size_t columnsOf(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` broken at spaces into lines of at most `columns` - `indent` characters, each ending in
// '\n', the lines after the first behind `indent` spaces (the first follows what is already
// there).
std::string wrapped(std::string_view text, std::size_t columns, std::size_t indent = 0) {
    std::string out;
    std::string line;
    std::size_t lineColumns = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        const std::size_t wordColumns = columnsOf(word);
        if (!line.empty() && lineColumns + 1 + wordColumns > columns - indent) {
            out += (out.empty() ? "" : std::string(indent, ' ')) + line + "\n";
            line.clear();
            lineColumns = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++lineColumns;
        }
        line += word;
        lineColumns += wordColumns;
    }
    return line.empty() ? out : out + (out.empty() ? "" : std::string(indent, ' ')) + line + "\n";
}

}  // namespace

std::string usageText() {
    std::size_t nameWidth = 0;
    const std::vector<OptionHelp> options = optionHelp();
    for (const OptionHelp& o : options) nameWidth = std::max(nameWidth, o.name.size());
    std::string out =
        std::string(lang::tr(kUsageLine)) + "\n" + wrapped(lang::tr(kAbout), kConsoleColumns) + "\n";
    // A description too long for its line goes on below, in its column.
    const std::size_t column = nameWidth + 4;
    for (const OptionHelp& o : options) {
        const std::string name = "  " + o.name + std::string(nameWidth + 2 - o.name.size(), ' ');
        out += name + wrapped(o.what, kConsoleColumns, column);
    }
    return out;
}

std::string usageBoxText() {
    // A box sets its text in a proportional font and breaks the lines itself: whole paragraphs,
    // and each option with its description on a line of its own, as no columns could line up.
    std::string out = std::string(lang::tr(kUsageLine)) + "\n\n" + lang::tr(kAbout) + "\n";
    for (const OptionHelp& o : optionHelp()) out += "\n" + o.name + " \u2013 " + o.what;
    return out;
}

std::string messageBoxText(const std::string& text) {
    std::string shown = text;
    if (shown.starts_with(kProgramPrefix)) {
        shown.erase(0, std::string_view(kProgramPrefix).size());
        if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z')
            shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    }
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
}

#ifdef _WIN32

namespace {

using utf16::narrow;
using utf16::widen;

// The handle the message goes to: the standard one when it leads somewhere (a console, a file,
// a pipe), else the console of the parent process when it has one; null when there is neither.
HANDLE outputHandle(bool error) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE h = GetStdHandle(which);
    if (h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) return h;
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached) return nullptr;
    h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    SetStdHandle(which, h);
    return h;
}

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count); wide != nullptr) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
        LocalFree(wide);
        return arguments;
    }
    return std::vector<std::string>(argv, argv + argc);
}

void printMessage(const std::string& text, bool error, const std::string& boxText) {
    HANDLE h = outputHandle(error);
    if (h == nullptr) {
        // No console anywhere: the Explorer, a shortcut. The box's title is the game's name.
        const std::string shown = messageBoxText(boxText.empty() ? text : boxText);
        MessageBoxW(nullptr, widen(shown).c_str(), L"Skytally",
                    MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
        return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(h, &mode)) {
        // A console shows UTF-16 as it is, whatever its code page.
        const std::wstring wide = widen(text);
        WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

#else

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void printMessage(const std::string& text, bool error, const std::string&) {
    std::FILE* stream = error ? stderr : stdout;
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

#endif

}  // namespace desktop
