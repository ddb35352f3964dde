// soundEngineSamples.cpp — the engine's samples and voices: WAVE images into sample slots, and
// the voice list.
//
// The reader trusts nothing in the image: every chunk is checked against the image's real length
// as well as the RIFF size, and a "data" chunk that claims more than is there is cut to the bytes
// present. Samples are stored in the device's width so the mixer, which reads values in that
// width, never plays one as garbage.
//
// What an image makes at a device format is kept for the process (the latest few): the game
// loads the same embedded effects at every start, and a start after the first (the runner's
// resets, the fuzzer's walks) copies the values instead of decoding and converting them again.
// The image is kept whole and compared whole, so only the same bytes find the same sample.
#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <mutex>

#include "sound/module/wholeFile.h"
#include "sound/soundEngine.h"

namespace {

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
constexpr uint32_t tag(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

// A channel as signed 16-bit values, whatever the width it came in (8-bit values are unsigned
// bytes around 128).
using Channel = std::vector<int16_t>;

// Takes channel `which` (0 or 1) of `frames` interleaved frames of `channels` values.
Channel splitChannel(const uint8_t* data, int32_t frames, int channels, int width, int which) {
    Channel out(static_cast<std::size_t>(frames));
    for (int32_t k = 0; k < frames; ++k) {
        const std::size_t i = static_cast<std::size_t>(k) * channels + which;
        out[k] = width == 16 ? static_cast<int16_t>(read16(data + 2 * i))
                             : static_cast<int16_t>((static_cast<int32_t>(data[i]) - 128) * 256);
    }
    return out;
}

// Converts a channel down to `deviceRate` by box filtering in 16.16 fixed point: each output value
// is the average of the input frames it covers, a frame that straddles two output values being
// shared between them in proportion. `count` output values, the unfilled tail stays silent.
Channel convertRate(const Channel& in, uint32_t waveRate, uint32_t deviceRate, int32_t count) {
    Channel out(static_cast<std::size_t>(count), 0);
    const uint32_t step = static_cast<uint32_t>(static_cast<uint64_t>(deviceRate) * 65536 / waveRate);
    int64_t sum = 0;
    uint32_t position = 0;
    int32_t next = 0;
    for (int16_t v : in) {
        const uint32_t room = 65536 - position;
        if (room >= step) {
            sum += static_cast<int64_t>(v) * step;
            position += step;
        } else {
            sum += static_cast<int64_t>(v) * room;
            if (next < count)
                out[next++] = static_cast<int16_t>(std::clamp<int64_t>(sum >> 16, -32768, 32767));
            sum = static_cast<int64_t>(v) * (step - room);
            position = position + step - 65536;
        }
    }
    // The last value, complete or nearly so, is not waiting for a further frame.
    if (position > 0 && next < count) {
        out[next] = static_cast<int16_t>(std::clamp<int64_t>(sum >> 16, -32768, 32767));
    }
    return out;
}

std::vector<uint8_t> encode(const Channel& c, int width) {
    std::vector<uint8_t> out(c.size() * static_cast<std::size_t>(width / 8));
    for (std::size_t k = 0; k < c.size(); ++k) {
        if (width == 16) {
            const auto u = static_cast<uint16_t>(c[k]);
            out[2 * k] = static_cast<uint8_t>(u);
            out[2 * k + 1] = static_cast<uint8_t>(u >> 8);
        } else {
            out[k] = static_cast<uint8_t>((c[k] >> 8) + 128);
        }
    }
    return out;
}

// One image's sample at one device format: what loadWave hands addSample.
struct MadeSample {
    std::vector<uint8_t> image;  // the whole image it was made from
    uint32_t deviceRate = 0;
    uint8_t deviceBits = 0;
    uint8_t storedWidth = 0;
    uint32_t waveRate = 0;
    int32_t frames = 0;
    uint8_t stereo = 0;
    std::vector<uint8_t> left;
    std::vector<uint8_t> right;
};

// The game's effects are a few small images; anything past these bounds is made afresh.
constexpr std::size_t kMadeSamplesKept = 8;
constexpr uint32_t kLargestKeptImage = 1u << 20;

struct MadeSamples {
    std::mutex lock;
    std::deque<MadeSample> kept;  // oldest first
};

MadeSamples& madeSamples() {
    static MadeSamples m;
    return m;
}

// Copies the kept sample of `image` at the device format into the out parameters; false when none.
bool findMade(const uint8_t* image, uint32_t size, uint32_t deviceRate, uint8_t deviceBits, MadeSample& out) {
    MadeSamples& m = madeSamples();
    std::lock_guard<std::mutex> l(m.lock);
    for (const MadeSample& s : m.kept) {
        if (s.deviceRate != deviceRate || s.deviceBits != deviceBits || s.image.size() != size ||
            std::memcmp(s.image.data(), image, size) != 0)
            continue;
        out.storedWidth = s.storedWidth;
        out.waveRate = s.waveRate;
        out.frames = s.frames;
        out.stereo = s.stereo;
        out.left = s.left;
        out.right = s.right;
        return true;
    }
    return false;
}

void keepMade(MadeSample&& made) {
    if (made.image.size() > kLargestKeptImage) return;
    MadeSamples& m = madeSamples();
    std::lock_guard<std::mutex> l(m.lock);
    if (m.kept.size() >= kMadeSamplesKept) m.kept.pop_front();
    m.kept.push_back(std::move(made));
}

}  // namespace

void SoundEngine::forgetMadeSamples() {
    MadeSamples& m = madeSamples();
    std::lock_guard<std::mutex> l(m.lock);
    m.kept.clear();
}

int SoundEngine::loadWave(const char* name, const uint8_t* image, uint32_t size) {
    // The fixed part: "RIFF", size, form, "fmt ", its size and the 16 bytes of the format.
    if (image == nullptr || size < 36) return kBadWave;
    if (read32(image) != tag("RIFF") || read32(image + 12) != tag("fmt ")) return kBadWave;
    if (read16(image + 20) != 1) return kNotPcm;
    const int channels = read16(image + 22);
    const uint32_t waveRate = read32(image + 24);
    const int width = image[34];
    const uint32_t riffSize = read32(image + 4);

    // Chunk walk from the format chunk, bounded by the RIFF size and by the image.
    uint64_t offset = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    while (offset < riffSize) {
        const uint64_t at = 12 + offset;
        if (at + 8 > size) break;
        const uint32_t chunkSize = read32(image + at + 4);
        if (read32(image + at) == tag("data")) {
            data = image + at + 8;
            dataSize = static_cast<uint32_t>(std::min<uint64_t>(chunkSize, size - (at + 8)));
            break;
        }
        offset += 8 + static_cast<uint64_t>(chunkSize) + (chunkSize & 1);
    }
    if (data == nullptr) return kNoData;
    if ((channels != 1 && channels != 2) || (width != 8 && width != 16)) return kUnsupportedWave;
    const uint64_t frames64 = static_cast<uint64_t>(dataSize) * 8 / (static_cast<uint32_t>(channels) * width);
    if (frames64 == 0 || frames64 > INT32_MAX) return kUnsupportedWave;
    const auto frames = static_cast<int32_t>(frames64);

    MadeSample made;
    if (findMade(image, size, sampleRate_, bitsPerSample_, made)) {
        const int slot = addSample(name, made.storedWidth, made.waveRate, made.frames, made.stereo,
                                   std::move(made.left), std::move(made.right));
        return slot < 0 ? kBadWave : slot;
    }

    Channel left = splitChannel(data, frames, channels, width, 0);
    Channel right;
    if (channels == 2) right = splitChannel(data, frames, channels, width, 1);

    // Without a device format there is nothing to convert to: the sample is kept as it is.
    int32_t storedFrames = frames;
    if (sampleRate_ != 0 && waveRate > sampleRate_) {
        storedFrames = static_cast<int32_t>(static_cast<uint64_t>(frames) * sampleRate_ / waveRate + 1);
        left = convertRate(left, waveRate, sampleRate_, storedFrames);
        if (channels == 2) right = convertRate(right, waveRate, sampleRate_, storedFrames);
    }
    const int storedWidth = bitsPerSample_ == 8 || bitsPerSample_ == 16 ? bitsPerSample_ : width;
    std::vector<uint8_t> leftBytes = encode(left, storedWidth);
    std::vector<uint8_t> rightBytes = channels == 2 ? encode(right, storedWidth) : std::vector<uint8_t>();
    if (size <= kLargestKeptImage) {
        made.image.assign(image, image + size);
        made.deviceRate = sampleRate_;
        made.deviceBits = bitsPerSample_;
        made.storedWidth = static_cast<uint8_t>(storedWidth);
        made.waveRate = waveRate;
        made.frames = storedFrames;
        made.stereo = channels == 2 ? 1 : 0;
        made.left = leftBytes;
        made.right = rightBytes;
        keepMade(std::move(made));
    }
    const int slot = addSample(name, static_cast<uint8_t>(storedWidth), waveRate, storedFrames,
                               channels == 2 ? 1 : 0, std::move(leftBytes), std::move(rightBytes));
    return slot < 0 ? kBadWave : slot;
}

int SoundEngine::loadWaveFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, UINT32_MAX, bytes)) return kBadWave;
    return loadWave(path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int SoundEngine::addSample(const char* name, uint8_t bitsPerSample, uint32_t sampleRate, int32_t frameCount,
                           uint8_t stereo, std::vector<uint8_t>&& left, std::vector<uint8_t>&& right) {
    for (int slot = 0; slot < kSampleSlots; ++slot) {
        if (samples_[slot] != nullptr) continue;
        auto s = std::make_unique<SoundSample>();
        s->sampleRate = sampleRate;
        s->bitsPerSample = bitsPerSample;
        s->frameCount = frameCount;
        s->stereo = stereo;
        s->left = std::move(left);
        s->right = std::move(right);
        s->name = name != nullptr ? name : "";
        samples_[slot] = std::move(s);
        return slot;
    }
    return -1;
}

int SoundEngine::playEffect(int slot, int32_t repeats, uint8_t volume, int32_t rateFlag) {
    const SoundSample* s = sample(slot);
    if (s == nullptr) return 0;
    auto* v = new EffectVoice;
    v->position = 0;
    v->sample = s;
    v->repeatsLeft = repeats;
    v->volume = volume;
    if (rateFlag == 0) v->sampleRate = s->sampleRate;
    v->engine = this;
    std::lock_guard<std::mutex> l(lock_);
    v->prev = nullptr;
    v->next = voices_;
    if (voices_ != nullptr) voices_->prev = v;
    voices_ = v;
    return 1;
}

void unlinkVoice(EffectVoice* voice) {
    voice->engine->unlinkVoice(voice);
}

void SoundEngine::unlinkVoice(EffectVoice* voice) {
    std::lock_guard<std::mutex> l(lock_);
    if (voice->prev != nullptr) {
        voice->prev->next = voice->next;
        if (voice->next != nullptr) voice->next->prev = voice->prev;
    } else {
        if (voice->next != nullptr) voice->next->prev = nullptr;
        voices_ = voice->next;
    }
    voice->prev = nullptr;
    voice->next = nullptr;
}

int SoundEngine::voiceCount() {
    std::lock_guard<std::mutex> l(lock_);
    int n = 0;
    for (const EffectVoice* v = voices_; v != nullptr; v = v->next) ++n;
    return n;
}
