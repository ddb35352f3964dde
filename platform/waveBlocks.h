// waveBlocks.h — the rules every wave-out backend keeps for the blocks written to it.
//
// A block's life on a device: wavePrepare marks it prepared; waveWrite queues it, only when it
// is prepared and not queued already; the device plays its whole frames (a trailing partial
// frame is skipped, so the channels never swap); then the block is marked done and handed back
// through the callback with kWaveDone, in the order the blocks were written, and the owner
// refills it and writes it again right there. A reset hands every queued block back the same
// way. waveUnprepare refuses a block that is still queued.
//
// How many blocks circulate is the owner's choice (the sound engine keeps two); a backend only
// plays them in order and hands each back once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform::waveBlocks {

// PCM of 1 or 2 channels of 8 or 16 bits at a rate above 0, whose frames are channels x bits / 8
// bytes. A backend may narrow the rates it takes.
[[nodiscard]] constexpr bool playable(const WaveFormat& f) {
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec > 0 &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// The bytes of a block that are played: its whole frames (none for a format without frames).
[[nodiscard]] constexpr std::size_t wholeFrameBytes(const WaveHeader& h, const WaveFormat& f) {
    return f.blockAlign == 0 ? 0 : h.bufferLength - h.bufferLength % f.blockAlign;
}

// What wavePrepare does to a block.
constexpr void prepare(WaveHeader& h) {
    h.flags |= kWaveHeaderPrepared;
}

// What waveUnprepare does: kWaveError for a block still queued (playing), else kWaveOk with the
// block no longer prepared.
[[nodiscard]] constexpr int unprepare(WaveHeader& h) {
    if ((h.flags & kWaveHeaderQueued) != 0) return kWaveError;
    h.flags &= ~kWaveHeaderPrepared;
    return kWaveOk;
}

// Why waveWrite refuses a block: kWaveNotPrepared for one not prepared, kWaveError for one
// queued already; kWaveOk when the device may queue it.
[[nodiscard]] constexpr int writeRefusal(const WaveHeader& h) {
    if ((h.flags & kWaveHeaderPrepared) == 0) return kWaveNotPrepared;
    if ((h.flags & kWaveHeaderQueued) != 0) return kWaveError;
    return kWaveOk;
}

// A block waveWrite takes: queued, not done, nothing of it played yet.
constexpr void markQueued(WaveHeader& h) {
    h.flags = (h.flags & ~kWaveHeaderDone) | kWaveHeaderQueued;
    h.bytesPlayed = 0;
}

// A block played to its end or taken back by a reset: done, no longer queued. Its hand-back
// follows.
constexpr void markDone(WaveHeader& h) {
    h.flags = (h.flags & ~kWaveHeaderQueued) | kWaveHeaderDone;
}

// Hands block `h` back to the owner of `device`: the kWaveDone message, in which the owner
// refills and writes it again. Nothing when the device has no callback.
inline void handBack(WaveHandle device, WaveCallback callback, void* instance, WaveHeader* h) {
    if (callback != nullptr) callback(device, kWaveDone, instance, reinterpret_cast<uintptr_t>(h), 0);
}

}  // namespace platform::waveBlocks
