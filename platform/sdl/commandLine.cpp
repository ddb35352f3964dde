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

CommandLine failure(std::string message) {
    CommandLine result;
    result.action = Action::Error;
    result.error = std::move(message);
    return result;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool help = false;
    bool version = false;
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
        const bool takesValue = name == "--scale" || name == "--save-dir";
        if (!takesValue && inlineValue) return failure("option '" + std::string(name) + "' takes no value");
        if (takesValue && !inlineValue) {
            if (i + 1 >= argc) return failure("option '" + std::string(name) + "' needs a value");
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
                return failure("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                               ", not '" + std::string(value) + "'");
            }
        } else if (name == "--save-dir") {
            if (value.empty()) return failure("--save-dir needs a folder");
            result.options.saveDir = std::string(value);
        } else if (arg.starts_with("-")) {
            return failure("unknown option '" + std::string(arg) + "' (try --help)");
        } else {
            return failure("unexpected argument '" + std::string(arg) + "' (try --help)");
        }
    }
    if (help)
        result.action = Action::Help;
    else if (version)
        result.action = Action::Version;
    return result;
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

constexpr char kUsageLine[] = "usage: skytally [OPTION]...";
constexpr char kAbout[] =
    "A logic puzzle: fill the board with towers and parks so that every number around it equals the "
    "towers seen from that side.";
// Console lines stay within 79 columns: a line that fills all 80 makes some consoles (Windows'
// own among them) add an empty line after it.
constexpr std::size_t kConsoleColumns = 79;
constexpr char kProgramPrefix[] = "skytally: ";

struct OptionHelp {
    std::string name;
    std::string what;
};

std::vector<OptionHelp> optionHelp() {
    return {
        {"--scale N", "window size, N times " + std::to_string(platform::kScreenWidth) + " x " +
                          std::to_string(platform::kScreenHeight) + " (1 to " + std::to_string(kMaxScale) +
                          ", default " + std::to_string(kDefaultScale) + ")"},
        {"--fullscreen", "start full screen (F11 or Alt+Enter toggles)"},
        {"--save-dir DIR", "keep game.dat in DIR instead of the per-user data folder"},
        {"--version", "print the version and end"},
        {"--help", "print this help and end"},
    };
}

// `text` broken at spaces into lines of at most `columns` characters, each ending in '\n'.
std::string wrapped(std::string_view text, std::size_t columns) {
    std::string out;
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    return line.empty() ? out : out + line + "\n";
}

}  // namespace

std::string usageText() {
    std::size_t nameWidth = 0;
    for (const OptionHelp& o : optionHelp()) nameWidth = std::max(nameWidth, o.name.size());
    std::string out = std::string(kUsageLine) + "\n" + wrapped(kAbout, kConsoleColumns) + "\n";
    for (const OptionHelp& o : optionHelp()) {
        const std::string name = "  " + o.name + std::string(nameWidth + 2 - o.name.size(), ' ');
        out += name + o.what + "\n";
    }
    return out;
}

std::string usageBoxText() {
    // A box sets its text in a proportional font and breaks the lines itself: whole paragraphs,
    // and each option with its description on a line of its own, as no columns could line up.
    std::string out = std::string(kUsageLine) + "\n\n" + kAbout + "\n";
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
