// runner.cpp — the script interpreter of the headless runner and the shell's own fields.
#include "app/runner/runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/runner/dump.h"
#include "app/shell.h"
#include "game/levelTimer.h"
#include "gfx/frameBuffer.h"
#include "platform/headless/headless.h"
#include "platform/inputNames.h"

namespace runner {

namespace {

constexpr int kAppMainRunning = -1;
int appMainResult = kAppMainRunning;
bool started = false;

platform::Event makeEvent(platform::EventType type, int x = 0, int y = 0) {
    platform::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

std::string needArgs(const std::vector<std::string>& a, std::size_t n, const char* usage) {
    return a.size() == n ? std::string() : std::string("usage: ") + usage;
}

// The bounds of every number a command takes. Time: what a test can mean, about four hours of
// game time (a frame costs real time to draw; a script must end in seconds, not hours). Stylus:
// any place a pointer can report, on the screen or beyond its edges. Display: a geometry the
// frame memory can hold (at most 64 MiB) with rows that never overlap.
struct Range {
    const char* what;
    long long low;
    long long high;
};
constexpr Range kFrames{"N", 0, 1000000};
constexpr Range kWaitMs{"MS", 0, 16000000};
constexpr Range kStylus{"X and Y", -32768, 32767};
constexpr Range kDisplaySide{"WIDTH and HEIGHT", 1, 4096};
constexpr Range kPixelStep{"PIXELSTEP", 1, 8};
constexpr Range kBitsPerPixel{"BPP", 1, 32};
constexpr Range kFormatFlags{"FLAGS", 0, 0x7fffffff};
constexpr Range kRepeats{"N", 0, 100000};
constexpr const char* kRepeatUsage = "repeat N COMMAND [; COMMAND ...]";
constexpr long long kMaxFrameBytes = 64ll << 20;

// `text` as a number within `range`; false (and `error` says why) otherwise. Values too large
// for any integer come back from the parser clamped, so they fail here too. `usage` is the
// message for a text that is no number at all.
bool numberIn(const std::string& command, const std::string& text, const Range& range, long long& value,
              std::string& error, const std::string& usage) {
    long long v = 0;
    if (!parseNumber(text, v)) {
        error = usage;
        return false;
    }
    if (v < range.low || v > range.high) {
        error = command + ": " + range.what + " must be a whole number from " + std::to_string(range.low) +
                " to " + std::to_string(range.high) + ", not " + text;
        return false;
    }
    value = v;
    return true;
}

// The command's name: the first word of its usage.
std::string nameOf(const char* usage) {
    const std::string text = usage;
    return text.substr(0, text.find(' '));
}

// The X Y of a stylus command; an empty text when they are fine, else the message.
std::string stylusPoint(const std::vector<std::string>& a, const char* usage, long long& x, long long& y) {
    if (a.size() != 2) return std::string("usage: ") + usage;
    std::string error;
    const std::string usageText = std::string("usage: ") + usage;
    const std::string name = nameOf(usage);
    if (!numberIn(name, a[0], kStylus, x, error, usageText) ||
        !numberIn(name, a[1], kStylus, y, error, usageText)) {
        return error;
    }
    return {};
}

std::string stylus(platform::EventType type, const std::vector<std::string>& a, const char* usage) {
    long long x = 0, y = 0;
    if (auto e = stylusPoint(a, usage, x, y); !e.empty()) return e;
    headless::queueEvent(makeEvent(type, static_cast<int>(x), static_cast<int>(y)));
    headless::runFor(0);
    return {};
}

// The key code of a `key` argument, case-insensitive: a letter, a digit, a named key or a bracket.
bool keyCodeOf(const std::string& text, int& code) {
    std::string name;
    for (char c : text) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        code = name[0] - 'a' + platform::kKeyCodeA;
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        code = name[0] - '0' + platform::kKeyCode0;
        return true;
    }
    for (const platform::NamedKey& k : platform::kNamedKeys) {
        if (name == k.name) {
            code = k.code;
            return true;
        }
    }
    return false;
}

// The pad button of a `pad` argument, by SDL's game controller button names, case-insensitive.
bool padButtonOf(const std::string& text, int& button) {
    std::string name;
    for (char c : text) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const platform::NamedPadButton& b : platform::kNamedPadButtons) {
        if (name == b.name) {
            button = b.button;
            return true;
        }
    }
    return false;
}

// The usage texts of `key` and `pad`: every name the commands take.
std::string keyUsage() {
    std::string text = "usage: key [A..Z|0..9";
    for (const platform::NamedKey& k : platform::kNamedKeys) text += std::string("|") + k.name;
    return text + "]";
}

std::string padUsage() {
    std::string text = "usage: pad ";
    for (const platform::NamedPadButton& b : platform::kNamedPadButtons)
        text += std::string(b.button == 0 ? "" : "|") + b.name;
    return text;
}

std::string advance(const std::vector<std::string>& a, long long unit, const Range& range,
                    const char* usage) {
    long long n = 0;
    if (a.size() != 1) return std::string("usage: ") + usage;
    std::string error;
    if (!numberIn(nameOf(usage), a[0], range, n, error, std::string("usage: ") + usage)) return error;
    headless::runFor(static_cast<uint32_t>(n * unit));
    return {};
}

// The display's six values checked against each other: rows hold their pixels and the frame
// memory stays allocatable. An empty text when the geometry is usable.
std::string checkDisplay(const platform::DisplayProperties& p) {
    const long long rowBytes = static_cast<long long>(p.width) * p.pixelStep;
    if (p.rowStep < rowBytes) {
        return "display: ROWSTEP must be at least WIDTH x PIXELSTEP (" + std::to_string(rowBytes) + ")";
    }
    if (static_cast<long long>(p.rowStep) * p.height > kMaxFrameBytes) {
        return "display: ROWSTEP x HEIGHT must be at most " + std::to_string(kMaxFrameBytes) + " bytes";
    }
    return {};
}

// The shell's fields of the dump: the table every virtual-clock backend shares, then the
// runner's own (the game's run and result, what it showed outside the screen).
void registerShellDump(Extensions& ext) {
    registerShellExtensions(ext);
    ext.dumpers.push_back([](Value& root) {
        root.set("started", Value::num(started ? 1 : 0));
        root.set("running", Value::num(started && appMainResult == kAppMainRunning ? 1 : 0));
        root.set("appMainResult", Value::num(appMainResult));
        root.set("exitStatus",
                 Value::num(appMainResult == kAppMainRunning ? -1 : processExitStatus(appMainResult)));
        root.set("instanceBroughtForward", Value::num(headless::instanceBroughtForward() ? 1 : 0));
        std::vector<Value> boxes;
        for (const auto& b : headless::messageBoxes()) {
            Value box;
            box.set("text", Value::str(b.text));
            box.set("caption", Value::str(b.caption));
            box.set("style", Value::num(b.style));
            boxes.push_back(box);
        }
        root.set("messageBoxes", Value::array(boxes));
        // The last text handed to the screen reader, and how many were handed.
        root.set("spoken", Value::str(headless::spoken()));
        root.set("spokenCount", Value::num(headless::spokenCount()));
    });
}

// `start`: runs the game's appMain, whose message loop runs the script's next commands (the
// driver) until the game quits. The text says why it cannot start; empty once the game ran.
std::string startGame(const std::vector<std::string>& args) {
    if (started) return "start: the game has started already";
    if (!args.empty()) return "usage: start";
    started = true;
    // The first frame comes with the first frame tick.
    appMainResult = appMain();
    return {};
}

// The program's time besides `start`: frames and milliseconds passing, focus, quit.
void registerProgramCommands(std::map<std::string, Command>& c) {
    c["frames"] = [](const std::vector<std::string>& a) {
        return advance(a, kFramePeriodMs, kFrames, "frames N");
    };
    c["wait"] = [](const std::vector<std::string>& a) { return advance(a, 1, kWaitMs, "wait MS"); };
    c["focus"] = [](const std::vector<std::string>& a) {
        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained"))
            return std::string("usage: focus lost|gained");
        headless::queueEvent(
            makeEvent(a[0] == "lost" ? platform::EventType::FocusLost : platform::EventType::FocusGained));
        headless::runFor(0);
        return std::string();
    };
    c["quit"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 0, "quit"); !e.empty()) return e;
        if (headless::windowExists()) requestQuit();
        headless::runFor(0);
        return std::string();
    };
}

// The user's hands: the stylus, the keys and the game pad.
void registerInputCommands(std::map<std::string, Command>& c) {
    c["down"] = [](const std::vector<std::string>& a) {
        return stylus(platform::EventType::StylusDown, a, "down X Y");
    };
    c["up"] = [](const std::vector<std::string>& a) {
        return stylus(platform::EventType::StylusUp, a, "up X Y");
    };
    c["tap"] = [](const std::vector<std::string>& a) {
        long long x = 0, y = 0;
        if (auto e = stylusPoint(a, "tap X Y", x, y); !e.empty()) return e;
        headless::queueEvent(
            makeEvent(platform::EventType::StylusDown, static_cast<int>(x), static_cast<int>(y)));
        headless::runFor(kFramePeriodMs);
        headless::queueEvent(
            makeEvent(platform::EventType::StylusUp, static_cast<int>(x), static_cast<int>(y)));
        headless::runFor(0);
        return std::string();
    };
    c["key"] = [](const std::vector<std::string>& a) {
        int code = platform::kKeyCodeOther;
        if (a.size() > 1 || (a.size() == 1 && !keyCodeOf(a[0], code))) {
            return keyUsage();
        }
        platform::Event e = makeEvent(platform::EventType::KeyDown);
        e.id = code;
        headless::queueEvent(e);
        e.type = platform::EventType::KeyUp;
        headless::queueEvent(e);
        headless::runFor(0);
        return std::string();
    };
    c["pad"] = [](const std::vector<std::string>& a) {
        int button = 0;
        if (a.size() != 1 || !padButtonOf(a[0], button)) {
            return padUsage();
        }
        platform::Event e = makeEvent(platform::EventType::PadDown);
        e.id = button;
        headless::queueEvent(e);
        e.type = platform::EventType::PadUp;
        headless::queueEvent(e);
        headless::runFor(0);
        return std::string();
    };
}

// What a script reads of the run: the files it writes (shots, dumps) and the dump's checks.
void registerOutputCommands(std::map<std::string, Command>& c) {
    c["shot"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 1, "shot FILE.png"); !e.empty()) return e;
        if (!headless::writePresentedPng(a[0])) return "shot: cannot write " + a[0];
        return std::string();
    };
    c["dump"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 1, "dump FILE.json"); !e.empty()) return e;
        std::ofstream out(a[0]);
        out << dumpAll().json() << "\n";
        if (!out) return "dump: cannot write " + a[0];
        return std::string();
    };
    c["expect"] = [](const std::vector<std::string>& a) {
        if (a.size() < 2) return std::string("usage: expect FIELD VALUE");
        std::string want = a[1];
        for (std::size_t i = 2; i < a.size(); ++i) want += " " + a[i];
        const Value root = dumpAll();
        const Value* v = root.find(a[0]);
        if (v == nullptr) return "expect: no field " + a[0];
        const std::string got = v->plain();
        if (got != want) return "expect " + a[0] + ": wanted " + want + ", got " + got;
        return std::string();
    };
}

// The machine the game runs on: the save folder, the display's geometry and format, and
// another instance of the game already running.
void registerSettingCommands(std::map<std::string, Command>& c) {
    c["save-dir"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 1, "save-dir DIR"); !e.empty()) return e;
        std::error_code error;
        std::filesystem::create_directories(a[0], error);
        if (!std::filesystem::is_directory(a[0])) return "save-dir: cannot make the folder " + a[0];
        headless::setDataFolder(a[0]);
        return std::string();
    };
    c["display"] = [](const std::vector<std::string>& a) {
        // display BPP FLAGS, or all six values: WIDTH HEIGHT PIXELSTEP ROWSTEP BPP FLAGS
        const Range kRowStep{"ROWSTEP", 1, kMaxFrameBytes};
        const Range* ranges2[] = {&kBitsPerPixel, &kFormatFlags};
        const Range* ranges6[] = {&kDisplaySide, &kDisplaySide,  &kPixelStep,
                                  &kRowStep,     &kBitsPerPixel, &kFormatFlags};
        const Range* const* ranges = a.size() == 2 ? ranges2 : ranges6;
        std::vector<long long> n;
        for (std::size_t i = 0; i < a.size() && (a.size() == 2 || a.size() == 6); ++i) {
            long long v = 0;
            std::string error;
            if (!numberIn("display", a[i], *ranges[i], v, error, "display: not a number: " + a[i]))
                return error;
            n.push_back(v);
        }
        platform::DisplayProperties p = platform::kScreenDisplay;
        if (n.size() == 2) {
            p.bitsPerPixel = static_cast<int32_t>(n[0]);
            p.formatFlags = static_cast<int32_t>(n[1]);
        } else if (n.size() == 6) {
            p = {static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]), static_cast<int32_t>(n[2]),
                 static_cast<int32_t>(n[3]), static_cast<int32_t>(n[4]), static_cast<int32_t>(n[5])};
        } else {
            return std::string("usage: display BPP FLAGS | display W H PIXELSTEP ROWSTEP BPP FLAGS");
        }
        if (auto e = checkDisplay(p); !e.empty()) return e;
        headless::setDisplayProperties(p);
        return std::string();
    };
    c["instance-running"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 0, "instance-running"); !e.empty()) return e;
        headless::setInstanceRunning(true);
        return std::string();
    };
    // What happens to the save folder behind the game's back while it runs: a file deleted, a
    // drive pulled out and plugged in again.
    c["remove"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 1, "remove PATH"); !e.empty()) return e;
        std::error_code error;
        std::filesystem::remove_all(a[0], error);
        if (error) return "remove: cannot remove " + a[0] + " (" + error.message() + ")";
        return std::string();
    };
    c["make-folder"] = [](const std::vector<std::string>& a) {
        if (auto e = needArgs(a, 1, "make-folder DIR"); !e.empty()) return e;
        std::error_code error;
        std::filesystem::create_directories(a[0], error);
        if (!std::filesystem::is_directory(a[0])) return "make-folder: cannot make the folder " + a[0];
        return std::string();
    };
}

// Back to before `start`: no game has run, none has a result.
void resetProgram() {
    appMainResult = kAppMainRunning;
    started = false;
}

// The shell's part of the runner: its dump fields, its commands by group, and its reset.
void registerShell(Extensions& ext) {
    registerShellDump(ext);
    registerProgramCommands(ext.commands);
    registerInputCommands(ext.commands);
    registerOutputCommands(ext.commands);
    registerSettingCommands(ext.commands);
    ext.resets.push_back(resetProgram);
}

// Splits on blanks; a word in double quotes may hold blanks.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') w += line[i++];
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

// `repeat N COMMAND [; COMMAND ...]`: the commands N times over, each as a line of its own at the
// repeat's line number. Empty with the lines in `out`, or why the line is refused.
std::string expandRepeat(const ScriptLine& line, std::vector<ScriptLine>& out) {
    const std::vector<std::string>& w = line.words;
    if (w.size() < 3) return std::string("usage: ") + kRepeatUsage;
    long long n = 0;
    std::string error;
    if (!numberIn("repeat", w[1], kRepeats, n, error, std::string("usage: ") + kRepeatUsage)) return error;
    std::vector<ScriptLine> body;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == ";") {
            body.push_back(ScriptLine{line.number, {}});
        } else {
            if (body.empty()) body.push_back(ScriptLine{line.number, {}});
            body.back().words.push_back(w[i]);
        }
    }
    for (const ScriptLine& command : body) {
        if (command.words.empty()) return std::string("usage: ") + kRepeatUsage;
        if (command.words[0] == "repeat" || command.words[0] == "start") {
            return "repeat: " + command.words[0] + " cannot be repeated";
        }
    }
    out.clear();
    for (long long i = 0; i < n; ++i) out.insert(out.end(), body.begin(), body.end());
    return {};
}

}  // namespace

std::vector<ScriptLine> parseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> words = splitWords(line);
        if (!words.empty()) lines.push_back(ScriptLine{number, std::move(words)});
    }
    return lines;
}

void resetAll() {
    Extensions& ext = extensions();
    if (ext.commands.empty()) {
        registerShell(ext);
        registerGameExtensions(ext);
        registerSoundExtensions(ext);
    }
    headless::reset();
    resetShell();
    for (auto& r : ext.resets) r();
}

int runScript(const std::vector<ScriptLine>& lines) {
    resetAll();
    // A repeat is replaced by its commands when it is reached, so they run one step each.
    std::vector<ScriptLine> script = lines;
    Extensions& ext = extensions();
    std::size_t next = 0;
    std::string failure;
    int failedLine = 0;

    // Runs one command; false when the script must stop.
    auto step = [&]() -> bool {
        if (next >= script.size() || !failure.empty()) return false;
        while (script[next].words[0] == "repeat") {
            std::vector<ScriptLine> commands;
            if (auto e = expandRepeat(script[next], commands); !e.empty()) {
                failure = e;
                failedLine = script[next].number;
                return false;
            }
            script.erase(script.begin() + static_cast<std::ptrdiff_t>(next));
            script.insert(script.begin() + static_cast<std::ptrdiff_t>(next), commands.begin(),
                          commands.end());
            if (next >= script.size()) return false;
        }
        const ScriptLine line = script[next++];
        const std::string& name = line.words[0];
        const std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        if (name == "start") {
            // A command run inside the game's loop may have failed already: keep its failure.
            if (auto e = startGame(args); !e.empty()) failure = e;
        } else {
            auto it = ext.commands.find(name);
            if (it == ext.commands.end()) {
                failure = "unknown command: " + name;
            } else {
                failure = it->second(args);
            }
        }
        if (!failure.empty() && failedLine == 0) failedLine = line.number;
        return failure.empty();
    };

    // Commands after `start` run inside the game's message loop (the driver); what is left when
    // the loop ends (the game quit) runs after it.
    headless::setDriver([&]() { return step(); });
    while (step()) {
    }
    headless::setDriver(nullptr);
    if (!failure.empty()) {
        std::fprintf(stderr, "%d: %s\n", failedLine, failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace runner
