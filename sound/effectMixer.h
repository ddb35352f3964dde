// effectMixer.h — adds the playing effect voices (and the optional echo) to each output block.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "sound/soundSample.h"

class SoundEngine;

// What the mixer reads of its engine for one block, handed over by the engine's refill
// (SoundEngine::mixInput), so the mixer needs nothing else of the engine.
struct EffectMixInput {
    EffectVoice* voices = nullptr;  // the head of the engine's voice list (newest first); null: none
    uint8_t effectVolume = 255;     // 0..255, the factor applied to every voice
    bool musicSilent = false;       // the music is stopped or paused: the block is cleared first
};

// Mixes the engine's effect voices on top of the music already rendered into a block. Runs on the
// device's thread inside the engine's refill; allocates nothing there (the buffers come from
// configure). Every voice is heard at (effectVolume / 256) / (voices in the block) of its level,
// added to the music at full level and clipped to the sample range.
//
// Block layout: 16-bit devices hold signed little-endian values, 8-bit devices unsigned bytes with
// 128 as silence; two channels are interleaved left, right.
class EffectMixer {
public:
    // `owner`: the engine that holds the mixer, kept in `engine`.
    explicit EffectMixer(SoundEngine* owner) : engine(owner) {}
    EffectMixer(const EffectMixer&) = delete;
    EffectMixer& operator=(const EffectMixer&) = delete;

    // Stores the device format and sizes both buffers for it. `echo` 1 switches the echo stage on.
    // echoDelay = sampleRate x 23 / 1000 values; valuesPerBlock = the values of the device width
    // in one block: (sampleRate x (bits / 8) x channels / blocksPerSecond) / (bits / 8), which is
    // 2205 for 11025 Hz 16-bit stereo at 10 blocks per second. The echo history starts silent.
    // Returns 1. Must not run while a block is mixed (the engine calls it with no device open).
    int configure(uint32_t channels, uint32_t sampleRate, uint32_t bitsPerSample, uint32_t blocksPerSecond,
                  uint8_t echo);

    // Mixes one block (`block->data`, `block->bufferLength` bytes): silences it when
    // `input.musicSilent`, adds every voice from `input.voices` on at `input.effectVolume`,
    // advances them, unlinks (unlinkVoice) and releases those that ended, then runs applyEcho
    // when the echo is on.
    void mixBlock(platform::WaveHeader* block, const EffectMixInput& input);

    // Adds the echo: each value comes back echoDelay values later at half its level, across
    // blocks, without feedback. Does nothing for one channel or without configure.
    void applyEcho(platform::WaveHeader* block);

    uint32_t echoDelay = 0;         // values, 253 at 11025 Hz
    uint32_t valuesPerBlock = 0;    // values of the device width per block
    uint8_t echo = 0;               // 1: the echo stage runs
    uint32_t bitsPerSample = 0;     // device width, 8 or 16
    uint32_t sampleRate = 0;        // device rate
    uint32_t channels = 0;          // device channels, 1 or 2
    uint32_t blocksPerSecond = 0;   // 10
    SoundEngine* engine = nullptr;  // the owner; the mixer reads it only through EffectMixInput

    // One sum per value of the block, cleared for every voice pass.
    std::vector<int32_t> accumulator;
    // The previous block's values before the echo was added (16-bit devices).
    std::vector<int16_t> echoHistory;
    // The same for 8-bit devices, as unsigned bytes.
    std::vector<uint8_t> echoHistory8;

private:
    void mixVoices16(int16_t* data, const EffectMixInput& input);
    void mixVoices8(uint8_t* data, const EffectMixInput& input);
    void applyEcho16(int16_t* data);
    void applyEcho8(uint8_t* data);
};
