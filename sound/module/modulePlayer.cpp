// modulePlayer.cpp — construction, tables, control and the output format of the module player.
#include "sound/module/modulePlayer.h"

#include <cmath>

ModulePlayer::ModulePlayer() {
    static const auto noPatterns = std::make_shared<const std::vector<PatternCell>>();
    patterns_ = noPatterns;
    buildPeriodTable();
    setMasterVolume(255);
}

// The owned buffers (mix buffers, patterns, names, sample data, title) free themselves; playing
// is cleared first so that nothing reading the flag sees a player being torn down as running.
ModulePlayer::~ModulePlayer() {
    playing_.store(0, std::memory_order_release);
}

void ModulePlayer::buildPeriodTable() {
    // Semitone periods from the note two semitones above the octave base 3520 Hz, in single
    // precision like the table the songs were tuned against: 2^(k/12) is a double power of the
    // single-precision exponent, rounded back to single precision. Computing it all in double
    // moves about a third of the entries by one unit in the last place.
    float semitone[62];
    float base = 3520.0f;
    int32_t k = 2;
    for (int32_t s = 0; s < 62; ++s) {
        const float exponent = static_cast<float>(k) / 12.0f;
        const float ratio = static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
        const float frequency = base * ratio;
        semitone[s] = kClock / frequency;
        if (++k > 12) {
            k = 1;
            base *= 2.0f;
        }
    }
    // Eight finetune steps per semitone, linear between the semitone periods.
    for (int32_t s = 0; s < 61; ++s) {
        const float difference = semitone[s + 1] - semitone[s];
        for (int32_t j = 0; j < 8; ++j) {
            const float scaled = static_cast<float>(j) * difference;
            const float offset = scaled / 8.0f;
            periodTable_[8 * s + j] = semitone[s] + offset;
        }
    }
}

void ModulePlayer::setMasterVolume(uint8_t level) {
    // Volume and master level folded into one table, so the mixer multiplies only by the
    // interpolation weights. The division truncates toward zero, as C++ integer division does.
    const int32_t half = level >> 1;
    for (int32_t v = 0; v < kVolumeLevels; ++v) {
        for (int32_t b = 0; b < 256; ++b) {
            const int32_t s = b < 128 ? b : b - 256;
            volumeTable_[v][b] = (half * v * s) / 64;
        }
    }
}

float ModulePlayer::frequencyFromPeriod(float period) {
    // A period of zero or below can come from unbounded slides or a deep vibrato on a very high
    // note; it has no pitch, so the channel stops advancing rather than playing at an absurd rate.
    if (!(period > 0.0f)) return 0.0f;
    return kClock / period;
}

int ModulePlayer::start(uint8_t loop) {
    if (!loaded_) return 0;
    if (playing_.load(std::memory_order_acquire)) return 1;
    loop_ = loop;
    for (int32_t k = 0; k < channelCount_; ++k) channels_[k] = ModuleChannel{};
    speed_ = 6;
    samplesLeftInTick_ = 0;
    position_ = 0;
    row_ = 0;
    currentRow_ = patternRow(orderTable_[0], 0);
    tick_ = 0;
    samplesPerTick_ = static_cast<int32_t>(sampleRate_ / 50);
    endFlag_ = 0;
    // Published last: a block rendered meanwhile sees either the idle or the fully reset player.
    playing_.store(1, std::memory_order_release);
    return 1;
}

int ModulePlayer::stop() {
    playing_.store(0, std::memory_order_release);
    return 1;
}

int ModulePlayer::setPaused(uint8_t paused) {
    paused_.store(paused, std::memory_order_relaxed);
    return 1;
}

bool ModulePlayer::setOutputFormat(uint8_t outputChannels, uint32_t sampleRate, uint8_t bitsPerSample,
                                   uint8_t blocksPerSecond) {
    if (outputChannels != 1 && outputChannels != 2) return false;
    // A rate below 50 gives ticks of 0 frames, on which the block loop would never advance, and
    // 0 blocks per second has no block size at all.
    if (sampleRate < 50 || blocksPerSecond == 0) return false;
    outputChannels_ = outputChannels;
    sampleRate_ = sampleRate;
    bitsPerSample_ = bitsPerSample;
    blocksPerSecond_ = blocksPerSecond;
    blockFrames_ = static_cast<int32_t>(sampleRate / blocksPerSecond);
    // Kept in step with the rate so a song started before the format was known still has ticks
    // of a whole number of frames; start sets the same value.
    samplesPerTick_ = static_cast<int32_t>(sampleRate / 50);
    // Zeroed: a block that ends the song at once converts frames that were never mixed.
    mixLeft_.assign(static_cast<std::size_t>(blockFrames_), 0);
    mixRight_.assign(static_cast<std::size_t>(blockFrames_), 0);
    return true;
}

uint32_t ModulePlayer::blockDataBytes() const {
    const uint64_t bytes =
        static_cast<uint64_t>(sampleRate_) * (bitsPerSample_ / 8u) * outputChannels_ / blocksPerSecond_;
    return static_cast<uint32_t>(bytes);
}

const PatternCell* ModulePlayer::patternRow(int32_t pattern, int32_t row) const {
    const std::size_t index =
        (static_cast<std::size_t>(pattern) * kRowsPerPattern + static_cast<std::size_t>(row)) * kMaxChannels;
    return patterns_->data() + index;
}

int32_t ModulePlayer::clampedPeriodIndex(int32_t index) const {
    if (index < 0) return 0;
    if (index >= kPeriodCount) return kPeriodCount - 1;
    return index;
}
