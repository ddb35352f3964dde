// moduleMixer.cpp — renders the channels into output blocks: block loop, channel mixer and the
// conversion to the device's sample format.
#include <algorithm>
#include <bit>
#include <cstring>

#include "sound/module/modulePlayer.h"

namespace {

// A step this large would overflow the 32-bit position within a few frames; no real pitch comes
// near it (it is about a million times the output rate).
constexpr float kStepLimit = 1073741824.0f;  // 2^30

// Adds `count` interpolated frames of `data` to `out`, starting at fixed-point `pos`. Every
// byte index read is below `length`, except that the partner of the last byte is data[0]:
// a loop that ends at the sample's end blends back toward the sample's start.
//
// (a x (1024 - f) + b x f) >> 10 equals a + (((b - a) x f) >> 10) exactly (a x 1024 has no
// fractional bits), which saves a multiplication per frame. The partner test is needed only when
// the run reaches the last byte, so most runs take the loop without it.
inline void mixRun(int32_t* out, int32_t count, int32_t pos, int32_t step, const uint8_t* data,
                   int32_t length, const int32_t* vol) {
    if (count <= 0) return;
    const int32_t lastIndex = (pos + (count - 1) * step) >> 10;
    if (lastIndex + 1 < length) {
        for (int32_t n = 0; n < count; ++n) {
            const int32_t p = pos >> 10;
            const int32_t a = vol[data[p]];
            const int32_t b = vol[data[p + 1]];
            out[n] += a + (((b - a) * (pos & 1023)) >> 10);
            pos += step;
        }
        return;
    }
    const int32_t wrapPartner = vol[data[0]];
    for (int32_t n = 0; n < count; ++n) {
        const int32_t p = pos >> 10;
        const int32_t a = vol[data[p]];
        const int32_t b = p + 1 < length ? vol[data[p + 1]] : wrapPartner;
        out[n] += a + (((b - a) * (pos & 1023)) >> 10);
        pos += step;
    }
}

inline int16_t saturate16(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

inline uint8_t saturate8(int32_t v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Writes a saturated sample as signed 16-bit little-endian.
inline void put16(uint8_t* out, int32_t v) {
    const int16_t sample = saturate16(v);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &sample, 2);  // lets the compiler turn the whole loop into vector code
    } else {
        const uint16_t bits = static_cast<uint16_t>(sample);
        out[0] = static_cast<uint8_t>(bits & 0xFF);
        out[1] = static_cast<uint8_t>(bits >> 8);
    }
}

}  // namespace

int ModulePlayer::renderBlock(void* block) {
    if (!playing_.load(std::memory_order_acquire)) return 1;
    uint8_t* data = static_cast<uint8_t*>(block) + kBlockHeaderBytes;
    if (paused_.load(std::memory_order_relaxed) == 1) {
        std::memset(data, 0, blockDataBytes());
        std::fill(mixLeft_.begin(), mixLeft_.end(), 0);
        std::fill(mixRight_.begin(), mixRight_.end(), 0);
        return 0;
    }

    // Ticks and blocks are independent: a tick's frames may straddle two blocks.
    endFlag_ = 0;
    int32_t remaining = blockFrames_;
    int32_t done = 0;
    while (remaining > 0) {
        if (samplesLeftInTick_ == 0 && !runTick()) break;
        const int32_t n = std::min(remaining, samplesLeftInTick_);
        samplesLeftInTick_ -= n;
        remaining -= n;
        mixChannels(mixLeft_.data() + done, mixRight_.data() + done, n);
        done += n;
    }
    convertBlock(data);

    if (tick_ >= speed_ || endFlag_) {
        stop();
        return 0;
    }
    return 1;
}

void ModulePlayer::mixChannels(int32_t* left, int32_t* right, int32_t count) {
    std::fill(left, left + count, 0);
    std::fill(right, right + count, 0);
    for (int32_t k = 0; k < channelCount_; ++k) {
        ModuleChannel& ch = channels_[k];
        if (ch.sample <= 0) continue;
        const ModuleSample& rec = samples_[ch.sample];
        // Fixed sides, as on the original four-voice hardware: channels 0 and 3 of each group
        // of four on the left, 1 and 2 on the right.
        const int32_t side = k & 3;
        int32_t* out = side == 0 || side == 3 ? left : right;

        // The frequency is never negative (a period of zero or less gives 0). A step of 2^30 or
        // more (or NaN) would overflow the position: a looping sample takes it as a step of 0,
        // and a one-shot sample, whose formula gives no frames for it anyway, adds nothing.
        const float stepFloat = ch.frequency * 1024.0f / static_cast<float>(sampleRate_);
        const bool stepInRange = stepFloat >= 0.0f && stepFloat < kStepLimit;
        const int32_t step = stepInRange ? static_cast<int32_t>(stepFloat) : 0;
        const int32_t* vol = volumeTable_[ch.effectiveVolume];
        const uint8_t* data = rec.data.data();
        const int32_t length = rec.length;
        int32_t pos = ch.position;

        // A loop starting past the sample's end (only a cut or malformed sample has one) has
        // no bytes to cycle through; the sample plays once.
        const bool looping = rec.loopEnd >= 3 && rec.loopStart <= rec.loopEnd;
        if (looping) {
            const int32_t loopStart = rec.loopStart << 10;
            const int32_t loopLength = rec.loopLength << 10;
            const int32_t loopEnd = rec.loopEnd << 10;
            int32_t i = 0;
            int32_t remaining = count;
            while (remaining > 0) {
                if (pos >= loopEnd) {
                    // A loop of no bytes holds the level at its start once reached.
                    pos = loopStart == loopEnd ? loopStart : pos - loopLength;
                    if (pos >= loopEnd) pos = loopStart;
                    if (pos < 0) pos = 0;
                }
                // A step of 0, or one that cannot get off a zero-length loop's single point
                // (step 1), makes no progress: the channel is silent for the rest of the span.
                if (step == 0) break;
                const int32_t frames = (loopEnd - pos - 1) / step + 1;
                if (frames <= 0) break;
                const int32_t chunk = std::min(frames, remaining);
                remaining -= chunk;
                mixRun(out + i, chunk, pos, step, data, length, vol);
                i += chunk;
                pos += chunk * step;
            }
        } else if (stepInRange) {
            const int32_t end = length << 10;
            if (pos < end) {
                // The divisor is step + 1, which stops a run a little before the end: the last
                // byte or so of a one-shot sample is never played. With step 0 the level at pos
                // is held for the span.
                const int32_t chunk = std::min(count, (end - pos - 1) / (step + 1));
                mixRun(out, chunk, pos, step, data, length, vol);
                pos += chunk * step;
            }
        }
        ch.position = pos;
    }
}

void ModulePlayer::convertBlock(uint8_t* out) const {
    const int32_t* left = mixLeft_.data();
    const int32_t* right = mixRight_.data();
    const int32_t frames = blockFrames_;
    const bool stereo = outputChannels_ == 2;
    if (bitsPerSample_ != 8) {
        if (stereo) {
            for (int32_t i = 0; i < frames; ++i) {
                put16(out + 4 * i, left[i] >> 1);
                put16(out + 4 * i + 2, right[i] >> 1);
            }
        } else {
            for (int32_t i = 0; i < frames; ++i) put16(out + 2 * i, (left[i] + right[i]) >> 1);
        }
    } else if (stereo) {
        for (int32_t i = 0; i < frames; ++i) {
            *out++ = saturate8((left[i] >> 9) + 128);
            *out++ = saturate8((right[i] >> 9) + 128);
        }
    } else {
        for (int32_t i = 0; i < frames; ++i) *out++ = saturate8(((left[i] + right[i]) >> 9) + 128);
    }
}
