// audioProbe.h — controls of the game's virtual-clock wave-out devices (headless and browser):
// time, capture, faults.
//
// Blocks written to a headless device "play" one after another in virtual time, each for its
// whole frames' duration rounded to milliseconds (100 ms for the game's blocks), and come back in
// order through the device callback when the headless clock passes their end (headless::runFor).
// Played blocks can be appended to a WAV file and observed by tests.
//
// The device volume is one setting of the output, as a system mixer level would be: it outlives
// the devices, a new device reads it back, and a null handle reaches it too. It is kept, not
// applied: played and captured blocks are the bytes the game wrote, so runs compare bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace vclock::audio {

// Closes every device without callbacks, volume 0xFFFFFFFF, no capture, no faults, counts at 0.
void reset();

// false: waveOpen answers kWaveNoDevice, as on a machine without a sound card.
void setDeviceAvailable(bool available);
// The write after `writes` more successful writes fails with kWaveError (-1: never).
void failWriteAfter(int writes);

// The output's volume word as last set (0xFFFFFFFF until set).
uint32_t volume();
int openDevices();
// Blocks written and not yet handed back, over all devices.
std::size_t queuedBlocks();
// Blocks handed back after playing (a reset's blocks do not count).
uint64_t playedBlocks();
// The format of the most recently opened device; before any, 16-bit stereo at 11025 Hz.
platform::WaveFormat lastFormat();
inline platform::WaveFormat formatBeforeAnyOpen() {
    platform::WaveFormat f;
    f.formatTag = 1;
    f.channels = 2;
    f.samplesPerSec = 11025;
    f.avgBytesPerSec = 44100;
    f.blockAlign = 4;
    f.bitsPerSample = 16;
    return f;
}

// Called for every played block on the clock's thread, before the device's callback, with the
// played bytes (whole frames only) and the device's format.
using PlayedHook =
    std::function<void(const uint8_t* data, std::size_t bytes, const platform::WaveFormat& format)>;
void setPlayedHook(PlayedHook hook);

// From now on every played block (its whole frames) is appended to the
// WAV file at `path`, created now in the last opened device's format (2 x 11025 Hz x 16 bits
// before any device). A block of another format starts the file over in that format. False when
// the file cannot be created.
bool startCapture(const std::string& path);
void stopCapture();
bool capturing();

}  // namespace vclock::audio
