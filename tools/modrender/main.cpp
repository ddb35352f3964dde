// modrender — plays a tracker module through the game's module player into a WAV file.
//
//   modrender [--rate 8000|11025|22050|44100] [--mono] [--8bit]
//             [--loops N | --seconds S] IN.mod OUT.wav
//
// Without --loops or --seconds the song is rendered once: until it ends, or until a row it has
// already played comes round again (a song that jumps back would otherwise never end).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/wavWriter.h"
#include "sound/module/modulePlayer.h"
#include "sound/module/songMeasure.h"

namespace {

constexpr uint8_t kBlocksPerSecond = 10;  // as the sound engine plays: a tenth of a second
constexpr uint32_t kRates[] = {8000, 11025, 22050, 44100};

struct Options {
    uint32_t rate = 11025;
    uint8_t channels = 2;
    uint8_t bits = 16;
    int32_t loops = 0;      // 0: once (see above)
    double seconds = 0.0;   // > 0: this long, looping
    const char* input = nullptr;
    const char* output = nullptr;
};

// What to render: frames at most, and whether the player loops at the song's end.
struct RenderPlan {
    int64_t frames = 0;
    uint8_t loop = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: modrender [--rate 8000|11025|22050|44100] [--mono] [--8bit]\n"
                 "                 [--loops N | --seconds S] IN.mod OUT.wav\n");
}

bool parseOptions(int argc, char** argv, Options& options) {
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rate" && hasValue) {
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
    uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// Fills one output block the way the sound engine's refill does for the music alone: the player
// renders into it, and a block after which the player no longer plays is silence. Returns
// whether the song goes on. To mix effects on top, replace this with the engine's refill.
bool fillBlock(ModulePlayer& player, uint8_t* block, std::size_t dataBytes) {
    player.renderBlock(block);
    if (player.playing()) return true;
    const uint8_t silence = player.bitsPerSample() == 8 ? 128 : 0;
    std::memset(block + ModulePlayer::kBlockHeaderBytes, silence, dataBytes);
    return false;
}

// Renders blocks into `wav` until the plan's frames are written or the song stops; the whole
// frames of every block are written, so the length is a whole number of blocks. Returns the
// frames written.
int64_t renderSong(ModulePlayer& player, const RenderPlan& plan, headless::WavWriter& wav) {
    const std::size_t dataBytes = player.blockDataBytes();
    const int32_t frames = player.blockFrames();
    const std::size_t frameBytes =
        static_cast<std::size_t>(player.outputChannels()) * (player.bitsPerSample() / 8);
    std::vector<uint8_t> block(ModulePlayer::kBlockHeaderBytes + dataBytes, 0);
    int64_t written = 0;
    if (!player.start(plan.loop)) return 0;
    while (written < plan.frames) {
        const bool goesOn = fillBlock(player, block.data(), dataBytes);
        wav.append(block.data() + ModulePlayer::kBlockHeaderBytes, frames * frameBytes);
        written += frames;
        if (!goesOn) break;
    }
    player.stop();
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

    auto player = std::make_unique<ModulePlayer>();
    if (!player->setOutputFormat(options.channels, options.rate, options.bits, kBlocksPerSecond)) {
        std::fprintf(stderr, "modrender: unsupported output format\n");
        return 1;
    }
    player->loadFromMemory(image.data(), size);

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

    headless::WavWriter wav;
    if (!wav.open(options.output, options.channels, static_cast<int>(options.rate), options.bits)) {
        std::fprintf(stderr, "modrender: cannot create %s\n", options.output);
        return 1;
    }
    const int64_t frames = renderSong(*player, plan, wav);
    wav.close();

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
                static_cast<double>(frames) / options.rate, static_cast<long long>(frames),
                options.rate, options.bits, options.channels == 2 ? "stereo" : "mono");
    return 0;
}
