// effectMixer.cpp — the voice pass and the echo stage of every output block.
//
// The voices are summed in a 32-bit accumulator and the sum divided by the number of voices, so
// a crowd of effects never gets louder than one effect; the music is left at full level. Ended
// voices are unlinked under the engine's lock (the game thread links new ones at the head at the
// same time) and released here, on the device's thread.
#include "sound/effectMixer.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t clip16(int32_t v) {
    return std::clamp<int32_t>(v, -32768, 32767);
}
int32_t clip8(int32_t v) {
    return std::clamp<int32_t>(v, -128, 127);
}

// Signed value of frame `index` of a channel buffer, as an offset from silence.
int32_t read16(const uint8_t* channel, int32_t index) {
    return SoundSample::value16(channel, index);
}
int32_t read8(const uint8_t* channel, int32_t index) {
    return static_cast<int32_t>(channel[index]) - 128;
}

// Adds one voice to the accumulator, from its position on, for `frames` device frames of
// `channels` values; returns with the voice advanced. The voice stops adding when its sample
// ends with no repeats left. Read is read16 or read8: the sample has the device's width.
template <int32_t (*Read)(const uint8_t*, int32_t)>
void addVoice(EffectVoice& v, int32_t* acc, uint32_t channels, uint32_t frames, int32_t volume) {
    const SoundSample& s = *v.sample;
    const uint8_t* left = s.left.data();
    const uint8_t* right = s.stereo != 0 && !s.right.empty() ? s.right.data() : nullptr;
    uint32_t f = 0;
    while (f < frames) {
        const uint32_t run = std::min<uint32_t>(frames - f, static_cast<uint32_t>(s.frameCount - v.position));
        const int32_t p = v.position;
        if (channels == 2) {
            int32_t* a = acc + 2 * f;
            if (right == nullptr) {
                for (uint32_t k = 0; k < run; ++k) {
                    const int32_t x = Read(left, p + static_cast<int32_t>(k)) * volume;
                    a[2 * k] += x;
                    a[2 * k + 1] += x;
                }
            } else {
                for (uint32_t k = 0; k < run; ++k) {
                    a[2 * k] += Read(left, p + static_cast<int32_t>(k)) * volume;
                    a[2 * k + 1] += Read(right, p + static_cast<int32_t>(k)) * volume;
                }
            }
        } else {
            int32_t* a = acc + f;
            if (right == nullptr) {
                for (uint32_t k = 0; k < run; ++k) a[k] += Read(left, p + static_cast<int32_t>(k)) * volume;
            } else {
                for (uint32_t k = 0; k < run; ++k) {
                    const int32_t i = p + static_cast<int32_t>(k);
                    a[k] += ((Read(left, i) + Read(right, i)) * volume) >> 2;
                }
            }
        }
        f += run;
        v.position += static_cast<int32_t>(run);
        if (v.position >= s.frameCount) {
            if (v.repeatsLeft <= 0) break;
            // Starts over in the same block, without a gap.
            --v.repeatsLeft;
            v.position = 0;
        }
    }
}

}  // namespace

int EffectMixer::configure(uint32_t channels_, uint32_t sampleRate_, uint32_t bitsPerSample_,
                           uint32_t blocksPerSecond_, uint8_t echo_) {
    channels = channels_;
    sampleRate = sampleRate_;
    bitsPerSample = bitsPerSample_;
    blocksPerSecond = blocksPerSecond_;
    echo = echo_;
    echoDelay = sampleRate * 23 / 1000;
    const uint32_t bytesPerValue = bitsPerSample / 8;
    const bool usable =
        (channels == 1 || channels == 2) && (bytesPerValue == 1 || bytesPerValue == 2) && blocksPerSecond > 0;
    // For 16 bits this is the halved byte count of a block; 8-bit blocks count their bytes, so
    // the whole block is mixed there too.
    valuesPerBlock = usable ? sampleRate * bytesPerValue * channels / blocksPerSecond / bytesPerValue : 0;
    accumulator.assign(valuesPerBlock, 0);
    echoHistory.assign(bitsPerSample == 16 ? valuesPerBlock : 0, 0);
    echoHistory8.assign(bitsPerSample == 8 ? valuesPerBlock : 0, 128);
    return 1;
}

void EffectMixer::mixBlock(platform::WaveHeader* block, const EffectMixInput& input) {
    if (block == nullptr || block->data == nullptr || valuesPerBlock == 0) return;
    const uint32_t bytesPerValue = bitsPerSample / 8;
    if (block->bufferLength < valuesPerBlock * bytesPerValue) return;

    if (input.musicSilent) {
        std::memset(block->data, bitsPerSample == 8 ? 128 : 0, block->bufferLength);
    }
    if (input.voices != nullptr) {
        if (bitsPerSample == 16) {
            mixVoices16(reinterpret_cast<int16_t*>(block->data), input);
        } else {
            mixVoices8(block->data, input);
        }
    }
    if (echo == 1) applyEcho(block);
}

// Walks the voices from the head (newest first), adds each, and releases those that ended.
// Returns the number of voices counted. A voice whose sample has no frames or another width than
// the device's adds nothing, is not counted and is released at once.
template <int32_t (*Read)(const uint8_t*, int32_t)>
static uint32_t addAllVoices(const EffectMixInput& input, EffectMixer& m) {
    std::fill(m.accumulator.begin(), m.accumulator.end(), 0);
    const uint32_t frames = m.channels == 2 ? m.valuesPerBlock / 2 : m.valuesPerBlock;
    uint32_t n = 0;
    EffectVoice* v = input.voices;
    while (v != nullptr) {
        // Taken first: the voice may be released below. Only this thread changes `next`.
        EffectVoice* next = v->next;
        const SoundSample* s = v->sample;
        const bool playable =
            s != nullptr && s->frameCount > 0 && s->bitsPerSample == m.bitsPerSample &&
            s->left.size() >= static_cast<std::size_t>(s->frameCount) * (m.bitsPerSample / 8);
        if (playable) {
            addVoice<Read>(*v, m.accumulator.data(), m.channels, frames, input.effectVolume);
            ++n;
        }
        if (!playable || v->position >= s->frameCount) {
            unlinkVoice(v);
            delete v;
        }
        v = next;
    }
    return n;
}

void EffectMixer::mixVoices16(int16_t* d, const EffectMixInput& input) {
    const uint32_t n = addAllVoices<read16>(input, *this);
    if (n == 0) return;
    const int32_t divisor = static_cast<int32_t>(n * 256);
    for (uint32_t i = 0; i < valuesPerBlock; ++i) {
        d[i] = static_cast<int16_t>(clip16(d[i] + accumulator[i] / divisor));
    }
}

void EffectMixer::mixVoices8(uint8_t* d, const EffectMixInput& input) {
    const uint32_t n = addAllVoices<read8>(input, *this);
    if (n == 0) return;
    const int32_t divisor = static_cast<int32_t>(n * 256);
    for (uint32_t i = 0; i < valuesPerBlock; ++i) {
        d[i] = static_cast<uint8_t>(clip8(d[i] - 128 + accumulator[i] / divisor) + 128);
    }
}

void EffectMixer::applyEcho(platform::WaveHeader* block) {
    if (channels != 2 || block == nullptr || block->data == nullptr || echoDelay >= valuesPerBlock) return;
    if (block->bufferLength < valuesPerBlock * (bitsPerSample / 8)) return;
    if (bitsPerSample == 16) {
        applyEcho16(reinterpret_cast<int16_t*>(block->data));
    } else if (bitsPerSample == 8) {
        applyEcho8(block->data);
    }
}

// The history is overwritten in place: when value k is reached, entries below k already hold
// this block's values and entries from k on still hold the previous block's, which is exactly
// where the values D positions back are found.
void EffectMixer::applyEcho16(int16_t* d) {
    const uint32_t D = echoDelay;
    for (uint32_t k = 0; k < valuesPerBlock; ++k) {
        const int32_t x = d[k];
        const int32_t y = k >= D ? echoHistory[k - D] : echoHistory[valuesPerBlock - D + k];
        echoHistory[k] = static_cast<int16_t>(x);
        d[k] = static_cast<int16_t>(clip16(x + (y >> 1)));
    }
}

void EffectMixer::applyEcho8(uint8_t* d) {
    const uint32_t D = echoDelay;
    for (uint32_t k = 0; k < valuesPerBlock; ++k) {
        const int32_t x = d[k];
        const int32_t y = k >= D ? echoHistory8[k - D] : echoHistory8[valuesPerBlock - D + k];
        echoHistory8[k] = static_cast<uint8_t>(x);
        d[k] = static_cast<uint8_t>(clip8(x - 128 + ((y - 128) >> 1)) + 128);
    }
}
