// modrender — plays a tracker module, and optionally effect WAVEs, through the game's own sound
// engine into a WAV file.
//
//   modrender [--rate 8000|11025|22050|44100] [--mono] [--8bit] [--force]
//             [--loops N | --seconds S] [--effect FILE.wav@SECONDS ...] IN.mod OUT.wav
//   modrender --help
//
// The game's loader plays whatever bytes it is given, as the game must; this tool first checks
// that the input looks like a module at all (kRecognitionRule below), so a wrong file gets a
// message instead of minutes of silence. --force renders it anyway, as the game would.
//
// Without --loops or --seconds the song is rendered once: until it ends, or until a row it has
// already played comes round again (a song that jumps back would otherwise never end), and on
// until the last effect has ended. With them the output has exactly that length.
//
// The sound goes the way the game's does: the engine opens the headless output device, whose
// blocks come back one by one and are refilled by the engine (the music first, then the effect
// voices); every played block's whole frames are written. The two silent blocks the device
// starts with are left out, so the music begins at the file's start. An effect starts with the
// block that covers its time, as a voice the game starts is heard with the next block.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/wavWriter.h"
#include "platform/headless/headless.h"
#include "platform/virtualClock/audioProbe.h"
#include "sound/module/modulePlayer.h"
#include "sound/module/songMeasure.h"
#include "sound/soundEngine.h"

namespace {

constexpr uint8_t kBlocksPerSecond = 10;  // as the sound engine plays: a tenth of a second
constexpr uint32_t kRates[] = {8000, 11025, 22050, 44100};

// An effect WAVE and the time it starts at.
struct Effect {
    std::string path;
    double seconds = 0.0;
    int slot = -1;
};

struct Options {
    bool help = false;
    bool force = false;  // render even what is not recognisably a module
    uint32_t rate = 11025;
    uint8_t channels = 2;
    uint8_t bits = 16;
    int32_t loops = 0;     // 0: once (see above)
    double seconds = 0.0;  // > 0: this long, looping
    std::vector<Effect> effects;
    const char* input = nullptr;
    const char* output = nullptr;
};

// What to render: frames at most, and whether the player loops at the song's end.
struct RenderPlan {
    int64_t frames = 0;
    uint8_t loop = 0;
};

constexpr char kUsage[] =
    "usage: modrender [--rate 8000|11025|22050|44100] [--mono] [--8bit] [--force]\n"
    "                 [--loops N | --seconds S] [--effect FILE.wav@SECONDS ...]\n"
    "                 IN.mod OUT.wav\n"
    "       modrender --help\n";

// What --help says about the check of the input, and what recognised() implements.
constexpr char kRecognitionRule[] =
    "IN.mod must look like a tracker module from its header alone, or modrender stops with\n"
    "status 1 (--force renders any file, as the game's loader would):\n"
    "  - a signature the game knows at bytes 1080..1083 (M.K., FLT4, FLT8, 6CHN, 8CHN: the\n"
    "    31-sample layout) and a song length (byte 950) of 1 to 128; or\n"
    "  - else the 15-sample layout: at least its 600 header bytes; every sample with a volume of\n"
    "    0 to 64, a finetune of 0 to 15 and a length no longer than the file; a song length\n"
    "    (byte 470) of 1 to 128; and all 128 order entries below 128.\n";

void usage() {
    std::fputs(kUsage, stderr);
}

// The 15-sample layout's header: title, 15 sample headers of 30 bytes, song length, restart
// byte, 128 order entries.
constexpr std::size_t kTitleBytes = 20;
constexpr std::size_t kSampleHeaderBytes = 30;
constexpr std::size_t kShortHeaderBytes = kTitleBytes + 15 * kSampleHeaderBytes + 2 + 128;  // 600
constexpr std::size_t kMaxOrderEntries = 128;

// Empty when `image` passes kRecognitionRule, else what failed. `player` has loaded the image:
// its layout is the loader's own choice, so the rule and the game never disagree on it.
std::string recognised(const std::vector<uint8_t>& image, const ModulePlayer& player) {
    const bool longLayout = player.sampleHeaderCount() == 31;
    const std::size_t headerBytes =
        kTitleBytes + kSampleHeaderBytes * static_cast<std::size_t>(player.sampleHeaderCount());
    if (image.size() < headerBytes + 2 + kMaxOrderEntries) {
        return "no known signature, and shorter than the 600 bytes of a 15-sample header";
    }
    const int songLength = image[headerBytes];
    if (songLength < 1 || songLength > static_cast<int>(kMaxOrderEntries)) {
        return "song length " + std::to_string(songLength) + " (1 to 128)";
    }
    if (longLayout) return {};
    for (std::size_t k = 0; k < 15; ++k) {
        const uint8_t* header = image.data() + kTitleBytes + kSampleHeaderBytes * k;
        const std::size_t length = static_cast<std::size_t>((header[22] << 8) | header[23]) * 2;
        const std::string which = "sample " + std::to_string(k + 1);
        if (header[25] > 64) return which + " volume " + std::to_string(header[25]) + " (0 to 64)";
        if (header[24] > 15) return which + " finetune " + std::to_string(header[24]) + " (0 to 15)";
        if (length > image.size()) return which + " is longer than the file";
    }
    for (std::size_t i = 0; i < kMaxOrderEntries; ++i) {
        const int entry = image[headerBytes + 2 + i];
        if (entry >= static_cast<int>(kMaxOrderEntries)) {
            return "order entry " + std::to_string(i) + " is " + std::to_string(entry) + " (0 to 127)";
        }
    }
    return {};
}

bool parseOptions(int argc, char** argv, Options& options) {
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--rate" && hasValue) {
            options.rate = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            bool known = false;
            for (uint32_t rate : kRates) known = known || rate == options.rate;
            if (!known) {
                std::fprintf(stderr, "modrender: unsupported rate %s\n", argv[i]);
                return false;
            }
        } else if (arg == "--mono") {
            options.channels = 1;
        } else if (arg == "--8bit") {
            options.bits = 8;
        } else if (arg == "--loops" && hasValue) {
            options.loops = std::atoi(argv[++i]);
            if (options.loops < 1) {
                std::fprintf(stderr, "modrender: --loops needs a count of 1 or more\n");
                return false;
            }
        } else if (arg == "--seconds" && hasValue) {
            options.seconds = std::atof(argv[++i]);
            if (!(options.seconds > 0.0)) {
                std::fprintf(stderr, "modrender: --seconds needs a positive length\n");
                return false;
            }
        } else if (arg == "--effect" && hasValue) {
            const std::string value = argv[++i];
            const std::size_t at = value.rfind('@');
            char* end = nullptr;
            const double seconds = at == std::string::npos ? -1.0 : std::strtod(value.c_str() + at + 1, &end);
            if (at == 0 || at == std::string::npos || end == value.c_str() + at + 1 || *end != '\0' ||
                !(seconds >= 0.0)) {
                std::fprintf(stderr, "modrender: --effect needs FILE.wav@SECONDS, got %s\n", value.c_str());
                return false;
            }
            options.effects.push_back({value.substr(0, at), seconds, -1});
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "modrender: unknown option %s\n", arg.c_str());
            return false;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2 || (options.loops > 0 && options.seconds > 0.0)) {
        usage();
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

bool readFile(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    // Room for the whole file at once: growing by copies would fault in every page twice.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
    uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// Renders through the engine on the headless output until the plan's frames are written (and,
// without a fixed length, until the song and the last effect have ended). Block b is refilled
// when the clock reaches (b + 1) tenths of a second and played two blocks later; the first two
// played blocks are the silence the device starts with. Returns the frames written; `appended`
// turns false when a block could not be written (a failed write, or past the format's 4 GiB).
int64_t renderSong(SoundEngine& engine, const RenderPlan& plan, bool fixedLength,
                   const std::vector<Effect>& effects, wav::Writer& wav, bool& appended) {
    const ModulePlayer& player = engine.player;
    const int64_t blockFrames = player.blockFrames();
    const uint32_t blockMs = 1000 / kBlocksPerSecond;
    int64_t played = 0;
    int64_t written = 0;
    auto write = [&](const uint8_t* data, std::size_t bytes, const platform::WaveFormat&) {
        if (played++ >= 2) {
            appended = wav.append(data, bytes) && appended;
            written += blockFrames;
        }
    };
    vclock::audio::setPlayedHook(write);
    if (!engine.startMusic(plan.loop)) return 0;
    int64_t refilled = 0;
    bool musicEnded = false;
    for (;;) {
        bool effectsDue = false;
        for (const Effect& e : effects) {
            const auto block = static_cast<int64_t>(e.seconds * kBlocksPerSecond);
            if (block == refilled) engine.playEffect(e.slot, 0, 255, 0);
            effectsDue = effectsDue || block > refilled;
        }
        headless::runFor(blockMs);
        ++refilled;
        musicEnded = musicEnded || engine.musicPlaying() == 0;
        const bool planDone = refilled * blockFrames >= plan.frames;
        const bool effectsOver = !effectsDue && engine.voiceCount() == 0;
        // A fixed length cuts whatever still sounds; otherwise the last effect is heard out.
        const bool done =
            fixedLength ? planDone || (musicEnded && effectsOver) : (planDone || musicEnded) && effectsOver;
        if (done) break;
    }
    // The last two refilled blocks are still queued: let them play.
    headless::runFor(2 * blockMs);
    vclock::audio::setPlayedHook(nullptr);
    engine.stopMusic();
    return written;
}

// Control characters would garble the terminal; they are shown as '?'.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    return out;
}

// The four signature bytes (none in an image too short to have them), with anything
// unprintable as \xNN.
std::string signatureText(const ModulePlayer& player, std::size_t imageSize) {
    std::string out;
    for (int32_t i = 0; imageSize >= 1084 && i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(player.signature()[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    if (options.help) {
        std::printf(
            "modrender — renders a tracker module (and effect WAVEs) through the game's sound engine\n"
            "into a WAV file.\n\n%s\n%s",
            kUsage, kRecognitionRule);
        return 0;
    }

    std::vector<uint8_t> image;
    if (!readFile(options.input, image)) {
        std::fprintf(stderr, "modrender: cannot read %s\n", options.input);
        return 1;
    }
    if (image.empty()) {
        std::fprintf(stderr, "modrender: %s is empty\n", options.input);
        return 1;
    }
    if (image.size() > INT32_MAX) {
        std::fprintf(stderr, "modrender: %s is too large\n", options.input);
        return 1;
    }
    const int32_t size = static_cast<int32_t>(image.size());

    headless::reset();
    vclock::audio::reset();
    auto engine = std::make_unique<SoundEngine>();
    if (engine->openDevice(options.channels, options.rate, options.bits, 0) != 0) {
        std::fprintf(stderr, "modrender: unsupported output format\n");
        return 1;
    }
    engine->loadMusic(image.data(), size);
    ModulePlayer* player = &engine->player;
    if (const std::string why = recognised(image, *player); !why.empty() && !options.force) {
        std::fprintf(stderr,
                     "modrender: %s is not recognisably a module: %s (--force renders it anyway;\n"
                     "modrender --help gives the rule)\n",
                     options.input, why.c_str());
        return 1;
    }
    for (Effect& e : options.effects) {
        e.slot = engine->loadWaveFile(e.path.c_str());
        if (e.slot < 0) {
            std::fprintf(stderr, "modrender: cannot load effect %s (code %d)\n", e.path.c_str(), e.slot);
            return 1;
        }
    }

    const SongMeasure song = measureSong(image.data(), size);
    const int64_t songFrames = song.ticks * player->samplesPerTick();
    RenderPlan plan;
    if (options.seconds > 0.0) {
        plan = {static_cast<int64_t>(options.seconds * options.rate), 1};
    } else if (options.loops > 0) {
        plan = {songFrames * options.loops, 1};
    } else {
        plan = {songFrames, 0};
    }

    wav::Writer wav;
    if (!wav.open(options.output, options.channels, static_cast<int>(options.rate), options.bits)) {
        std::fprintf(stderr, "modrender: cannot create %s\n", options.output);
        return 1;
    }
    const bool fixedLength = options.seconds > 0.0 || options.loops > 0;
    bool appended = true;
    const int64_t frames = renderSong(*engine, plan, fixedLength, options.effects, wav, appended);
    if (!wav.close() || !appended) {
        std::fprintf(stderr, "modrender: cannot write all of %s\n", options.output);
        return 1;
    }

    int32_t withData = 0;
    for (int32_t k = 1; k <= player->sampleHeaderCount(); ++k) {
        if (player->sample(k).length > 0) ++withData;
    }
    std::printf("title:     %s\n", printable(player->title()).c_str());
    std::printf("signature: \"%s\" (%d-sample layout)\n", signatureText(*player, image.size()).c_str(),
                player->sampleHeaderCount());
    std::printf("channels:  %d\n", player->channelCount());
    std::printf("samples:   %d with data of %d\n", withData, player->sampleHeaderCount());
    std::printf("song:      %d positions, %d patterns, %d rows before it repeats (%.2f s)\n",
                player->songLength(), player->patternCount(), song.rows,
                static_cast<double>(songFrames) / options.rate);
    std::printf("rendered:  %.2f s (%lld frames at %u Hz, %d-bit %s)\n",
                static_cast<double>(frames) / options.rate, static_cast<long long>(frames), options.rate,
                options.bits, options.channels == 2 ? "stereo" : "mono");
    for (const Effect& e : options.effects) {
        const SoundSample* sample = engine->sample(e.slot);
        std::printf("effect:    %s at %.2f s (%d frames)\n", e.path.c_str(), e.seconds, sample->frameCount);
    }
    return 0;
}
