// The module player: rendering 0.1 s blocks of music at 11025 Hz, 16-bit stereo, reported as a
// real-time factor (seconds of music per CPU second), beside a baseline from the same run:
// copying the same 4408 bytes per block. Also loading the module.
//
// The music is the game's module (resource 120, "MOD") when the build carries it; otherwise an
// 8-channel module of the same shape made here. "Shared" renders the largest module of
// SKY_SHARED_DIR/refdata/mods when that folder is there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "resources/catalogue.h"
#include "resources/resources.h"
#include "sound/module/modulePlayer.h"

namespace {

constexpr uint32_t kRate = 11025;
constexpr double kBlockSeconds = 1102.0 / kRate;

void putWord(std::vector<uint8_t>& image, std::size_t at, int value) {
    image[at] = static_cast<uint8_t>(value >> 8);
    image[at + 1] = static_cast<uint8_t>(value);
}

// An 8-channel module like the game's: 12 samples (one looping... here half of them, so every
// channel keeps sounding), speed 3, a note on every channel every other row, Cxx and Axy.
std::vector<uint8_t> craftModule() {
    constexpr int kChannels = 8, kPatterns = 8, kSongLength = 16, kSamples = 12;
    std::vector<uint8_t> image(1084 + kPatterns * 64 * kChannels * 4, 0);
    std::memcpy(image.data(), "bench module", 12);
    std::vector<std::vector<uint8_t>> data(kSamples);
    for (int k = 0; k < kSamples; ++k) {
        const int words = 2000 + 400 * k;
        const std::size_t header = 20 + 30 * k;
        putWord(image, header + 22, words);
        image[header + 25] = 64;
        const bool loops = k % 2 == 0;
        putWord(image, header + 26, loops ? words / 2 : 0);
        putWord(image, header + 28, loops ? words / 2 : 1);
        data[k].resize(static_cast<std::size_t>(words) * 2);
        for (std::size_t i = 0; i < data[k].size(); ++i) {
            const double phase = static_cast<double>(i) * (k + 1) * 0.01;
            data[k][i] = static_cast<uint8_t>(static_cast<int>(std::lround(100 * std::sin(phase))));
        }
    }
    image[950] = kSongLength;
    for (int p = 0; p < kSongLength; ++p) image[952 + p] = static_cast<uint8_t>(p % kPatterns);
    std::memcpy(image.data() + 1080, "8CHN", 4);
    static const int kPeriods[] = {856, 762, 678, 640, 570, 508, 453, 428, 381, 339, 320, 285};
    for (int p = 0; p < kPatterns; ++p) {
        for (int r = 0; r < 64; ++r) {
            for (int c = 0; c < kChannels; ++c) {
                uint8_t* cell = image.data() + 1084 + ((p * 64 + r) * kChannels + c) * 4;
                int sample = 0, period = 0, command = 0, parameter = 0;
                if ((r + c) % 2 == 0) {
                    sample = 1 + (c + p + r / 8) % kSamples;
                    period = kPeriods[(r + 3 * c + p) % 12];
                    command = 0xC;
                    parameter = 32 + (r % 32);
                } else if (r % 4 == 1) {
                    command = 0xA;
                    parameter = 0x02;
                }
                if (p == 0 && r == 0 && c == 7) command = 0xF, parameter = 3, sample = 0, period = 0;
                cell[0] = static_cast<uint8_t>((sample & 0xF0) | (period >> 8));
                cell[1] = static_cast<uint8_t>(period & 0xFF);
                cell[2] = static_cast<uint8_t>(((sample & 0x0F) << 4) | command);
                cell[3] = static_cast<uint8_t>(parameter);
            }
        }
    }
    for (const auto& bytes : data) image.insert(image.end(), bytes.begin(), bytes.end());
    return image;
}

// The game's module when the resource table carries it, else the crafted one.
const std::vector<uint8_t>& gameModule(std::string& label) {
    static std::string source;
    static const std::vector<uint8_t> image = [] {
        if (const resources::ResourceEntry* e = resources::findResource(MusicModule, "MOD")) {
            source = "game module";
            return std::vector<uint8_t>(e->data, e->data + e->size);
        }
        source = "crafted 8-channel module";
        return craftModule();
    }();
    label = source;
    return image;
}

// The largest module of the shared reference set; empty without it.
std::vector<uint8_t> largestSharedModule(std::string& label) {
    const char* shared = std::getenv("SKY_SHARED_DIR");
    if (shared == nullptr) return {};
    const std::filesystem::path dir = std::filesystem::path(shared) / "refdata" / "mods";
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) return {};
    std::filesystem::path best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() != ".mod") continue;
        const std::uintmax_t size = entry.file_size(error);
        if (size > bestSize) bestSize = size, best = entry.path();
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(bestSize));
    std::FILE* file = std::fopen(best.string().c_str(), "rb");
    if (file == nullptr) return {};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    label = best.filename().string();
    return bytes;
}

void setRealTimeFactor(benchmark::State& state) {
    // Seconds of music per second of CPU time.
    state.counters["realTimeFactor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlockSeconds, benchmark::Counter::kIsRate);
}

void renderBlocks(benchmark::State& state, const std::vector<uint8_t>& image) {
    auto player = std::make_unique<ModulePlayer>();
    if (!player->setOutputFormat(2, kRate, 16, 10)) {
        state.SkipWithError("output format refused");
        return;
    }
    player->loadFromMemory(image.data(), static_cast<int32_t>(image.size()));
    player->start(1);
    std::vector<uint8_t> block(ModulePlayer::kBlockHeaderBytes + player->blockDataBytes());
    for (auto _ : state) {
        player->renderBlock(block.data());
        if (!player->playing()) player->start(1);  // a song that stops itself (speed 0)
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    setRealTimeFactor(state);
}

// Baseline: copying one block's 1102 frames (4408 bytes) per iteration.
void BM_BaselineBlockCopy(benchmark::State& state) {
    std::vector<uint8_t> from(4408, 0x5A), to(4408);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setRealTimeFactor(state);
}
BENCHMARK(BM_BaselineBlockCopy);

void BM_RenderGameMusic(benchmark::State& state) {
    std::string label;
    const std::vector<uint8_t>& image = gameModule(label);
    renderBlocks(state, image);
    state.SetLabel(label);
}
BENCHMARK(BM_RenderGameMusic);

void BM_RenderSharedModule(benchmark::State& state) {
    std::string label;
    const std::vector<uint8_t> image = largestSharedModule(label);
    if (image.empty()) {
        state.SkipWithError("no SKY_SHARED_DIR/refdata/mods");
        return;
    }
    renderBlocks(state, image);
    state.SetLabel(label);
}
BENCHMARK(BM_RenderSharedModule);

void BM_LoadGameMusic(benchmark::State& state) {
    std::string label;
    const std::vector<uint8_t>& image = gameModule(label);
    auto player = std::make_unique<ModulePlayer>();
    for (auto _ : state) {
        player->loadFromMemory(image.data(), static_cast<int32_t>(image.size()));
        benchmark::DoNotOptimize(player->patternRow(0, 0));
    }
    state.SetLabel(label);
}
BENCHMARK(BM_LoadGameMusic);

}  // namespace
