// soundSample.h — the records of sampled effects: a loaded sample and one playing voice of it.
//
// The engine fills them (soundEngineSamples.cpp); the effect mixer plays them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class SoundEngine;

// One sampled sound in a slot of the engine's table. Owns its channel buffers and its name.
struct SoundSample {
    uint32_t sampleRate = 0;     // frames per second as the WAVE gave it (kept after a conversion)
    uint8_t bitsPerSample = 0;   // 8 or 16: the width of the values in left and right
    int32_t frameCount = 0;      // values in each channel buffer, >= 1 for a loaded sample
    uint8_t stereo = 0;          // 1 when the WAVE had two channels, else 0
    std::vector<uint8_t> left;   // frameCount values, little-endian signed 16-bit or unsigned bytes
    std::vector<uint8_t> right;  // the second channel in the same layout; empty for mono
    std::string name;            // UTF-8, the sample's own copy

    // Value `index` (0 .. frameCount - 1) of a 16-bit channel buffer.
    static int16_t value16(const uint8_t* channel, int32_t index) {
        int16_t v;
        std::memcpy(&v, channel + static_cast<std::size_t>(index) * 2, sizeof v);
        return v;
    }
};

// One playing instance of a sample, linked into the engine's voice list (newest first). The list
// owns it; the effect mixer releases it after its last frame.
struct EffectVoice {
    int32_t repeatsLeft = 0;              // further times the sample starts over after its end
    uint8_t volume = 255;                 // as given to playEffect; recorded, not applied
    uint32_t sampleRate = 0;              // the sample's rate when playEffect's rateFlag was 0, else 0
    int32_t position = 0;                 // next frame to mix, 0 .. sample->frameCount
    const SoundSample* sample = nullptr;  // not owned; lives until the engine is destroyed
    EffectVoice* prev = nullptr;          // newer neighbour, null at the head
    EffectVoice* next = nullptr;          // older neighbour, null at the tail
    SoundEngine* engine = nullptr;        // the engine whose list holds the voice
};

// Takes `voice` out of its engine's list, under the engine's lock (SoundEngine::unlinkVoice): the
// effect mixer's way to drop an ended voice before it releases it. `voice->engine` must be set.
void unlinkVoice(EffectVoice* voice);
