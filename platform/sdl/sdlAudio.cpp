// sdlAudio.cpp — the desktop wave-out device over SDL audio.
//
// SDL pulls sound through a callback on its audio thread; the game pushes blocks. The device
// keeps the written blocks in a queue and, inside SDL's callback, copies them out frame by frame;
// a block whose last whole frame has been copied is handed back through the wave callback right
// there, on the audio thread, where the sound engine refills and writes it again. The queue's lock
// is never held while the wave callback runs, so the callback may write, and the engine's own lock
// is never taken here.
//
// Whole frames only: the bytes after the last whole frame of a block (the half frame of a
// 4410-byte block) are skipped, so every block starts on a left value and the channels never swap.
//
// The device volume is one setting of the output, kept for the process like a system mixer level:
// a new device reads it back, a null handle reaches it, and it applies to every device. The low
// 16 bits scale both channels (0xFFFF leaves the samples as they are); the high 16 bits are kept
// and read back but not applied, as on a device with a single volume control.
//
// SDL holds its device lock while it runs our callback; waveReset takes that lock, so it cannot
// return while a refill is in progress, and after it the queue is empty.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/platform.h"
#include "platform/waveBlocks.h"

struct platform::WaveDevice {
    SDL_AudioDeviceID id = 0;
    platform::WaveFormat format;
    platform::WaveCallback callback = nullptr;
    void* instance = nullptr;
    std::mutex queueLock;
    std::deque<platform::WaveHeader*> queue;  // guarded by queueLock; the head is playing
    std::atomic<SDL_threadID> audioThread{0};
    bool closing = false;  // guarded: closed from its own audio thread
};

namespace {

using platform::WaveDevice;
using platform::WaveHeader;

// Devices handed out and not yet closed; devices closed from their own audio thread wait in the
// graveyard until another thread can close them (SDL joins the audio thread when it closes).
// Never destroyed: the sound engine closes its device during static destruction.
struct Registry {
    std::mutex lock;
    std::vector<WaveDevice*> live;
    std::vector<WaveDevice*> graveyard;
    std::atomic<uint32_t> volume{0xFFFFFFFFu};
};

Registry& reg() {
    static Registry* r = new Registry;
    return *r;
}

bool isLive(WaveDevice* d) {
    if (d == nullptr) return false;
    Registry& r = reg();
    std::lock_guard<std::mutex> l(r.lock);
    return std::find(r.live.begin(), r.live.end(), d) != r.live.end();
}

void closeGraveyard() {
    Registry& r = reg();
    std::vector<WaveDevice*> dead;
    {
        std::lock_guard<std::mutex> l(r.lock);
        dead.swap(r.graveyard);
    }
    for (WaveDevice* d : dead) {
        SDL_CloseAudioDevice(d->id);
        delete d;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Copies `bytes` of samples applying the device volume.
void copyScaled(uint8_t* out, const uint8_t* in, std::size_t bytes, int bits, uint32_t gain) {
    if (gain == 0xFFFF) {
        std::memcpy(out, in, bytes);
        return;
    }
    const auto g = static_cast<int32_t>(gain);
    if (bits == 16) {
        for (std::size_t i = 0; i + 1 < bytes; i += 2) {
            int16_t v;
            std::memcpy(&v, in + i, 2);
            const auto s = static_cast<int16_t>(static_cast<int32_t>(v) * g / 0xFFFF);
            std::memcpy(out + i, &s, 2);
        }
    } else {
        for (std::size_t i = 0; i < bytes; ++i) {
            out[i] = static_cast<uint8_t>((static_cast<int32_t>(in[i]) - 128) * g / 0xFFFF + 128);
        }
    }
}

void SDLCALL audioCallback(void* userdata, Uint8* stream, int len) {
    auto* d = static_cast<WaveDevice*>(userdata);
    d->audioThread.store(SDL_ThreadID(), std::memory_order_relaxed);
    const std::size_t want = static_cast<std::size_t>(len);
    const uint32_t gain = reg().volume.load(std::memory_order_relaxed) & 0xFFFF;
    const int bits = d->format.bitsPerSample;
    std::size_t filled = 0;
    // Bounds the hand-backs of one call, should a client keep writing blocks without a frame.
    int handBacks = 0;
    std::unique_lock<std::mutex> l(d->queueLock);
    while (filled < want && !d->queue.empty() && !d->closing && handBacks < 64) {
        WaveHeader* h = d->queue.front();
        const std::size_t whole = platform::waveBlocks::wholeFrameBytes(*h, d->format);
        const std::size_t n = std::min(whole - std::min<std::size_t>(h->bytesPlayed, whole), want - filled);
        copyScaled(stream + filled, h->data + h->bytesPlayed, n, bits, gain);
        h->bytesPlayed += static_cast<uint32_t>(n);
        filled += n;
        if (h->bytesPlayed < whole) continue;
        d->queue.pop_front();
        platform::waveBlocks::markDone(*h);
        ++handBacks;
        l.unlock();
        platform::waveBlocks::handBack(d, d->callback, d->instance, h);
        l.lock();
    }
    l.unlock();
    std::memset(stream + filled, bits == 8 ? 128 : 0, want - filled);
}

}  // namespace

namespace platform {

int waveOpen(WaveHandle* device, const WaveFormat& format, WaveCallback callback, void* instance) {
    if (device == nullptr) return kWaveError;
    *device = nullptr;
    closeGraveyard();
    if (!waveBlocks::playable(format)) return kWaveBadFormat;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return kWaveNoDevice;

    auto* d = new WaveDevice;
    d->format = format;
    d->callback = callback;
    d->instance = instance;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.samplesPerSec);
    want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    // About 46 ms at 11025 Hz: well inside one 100 ms block, so a refill always has a block queued
    // behind the one playing.
    want.samples = 512;
    want.callback = audioCallback;
    want.userdata = d;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, and the callback always
    // sees the format the game asked for.
    d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->id == 0) {
        delete d;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return kWaveNoDevice;
    }
    {
        Registry& r = reg();
        std::lock_guard<std::mutex> l(r.lock);
        r.live.push_back(d);
    }
    SDL_PauseAudioDevice(d->id, 0);
    *device = d;
    return kWaveOk;
}

int wavePrepare(WaveHandle device, WaveHeader* header) {
    if (!isLive(device) || header == nullptr) return kWaveError;
    std::lock_guard<std::mutex> l(device->queueLock);
    waveBlocks::prepare(*header);
    return kWaveOk;
}

int waveUnprepare(WaveHandle device, WaveHeader* header) {
    if (!isLive(device) || header == nullptr) return kWaveError;
    std::lock_guard<std::mutex> l(device->queueLock);
    return waveBlocks::unprepare(*header);
}

int waveWrite(WaveHandle device, WaveHeader* header) {
    if (!isLive(device) || header == nullptr) return kWaveError;
    std::lock_guard<std::mutex> l(device->queueLock);
    if (const int refusal = waveBlocks::writeRefusal(*header); refusal != kWaveOk) return refusal;
    if (device->closing) return kWaveError;
    waveBlocks::markQueued(*header);
    device->queue.push_back(header);
    return kWaveOk;
}

int waveGetVolume(WaveHandle device, uint32_t* volume) {
    if (volume == nullptr || (device != nullptr && !isLive(device))) return kWaveError;
    *volume = reg().volume.load();
    return kWaveOk;
}

int waveSetVolume(WaveHandle device, uint32_t volume) {
    if (device != nullptr && !isLive(device)) return kWaveError;
    reg().volume.store(volume);
    return kWaveOk;
}

int waveReset(WaveHandle device) {
    if (!isLive(device)) return kWaveError;
    // Waits for a callback in progress (and the refill inside it) to finish.
    SDL_LockAudioDevice(device->id);
    std::deque<WaveHeader*> returned;
    {
        std::lock_guard<std::mutex> l(device->queueLock);
        returned.swap(device->queue);
        for (WaveHeader* h : returned) waveBlocks::markDone(*h);
    }
    SDL_UnlockAudioDevice(device->id);
    for (WaveHeader* h : returned) waveBlocks::handBack(device, device->callback, device->instance, h);
    return kWaveOk;
}

int waveClose(WaveHandle device) {
    if (!isLive(device)) return kWaveError;
    {
        std::lock_guard<std::mutex> l(device->queueLock);
        if (!device->queue.empty()) return kWaveError;  // still playing: reset first
        device->closing = true;
    }
    Registry& r = reg();
    {
        std::lock_guard<std::mutex> l(r.lock);
        r.live.erase(std::find(r.live.begin(), r.live.end(), device));
        if (SDL_ThreadID() == device->audioThread.load(std::memory_order_relaxed)) {
            // Closing joins the audio thread, which cannot join itself: the device falls silent
            // now and is closed by the next open or close on another thread.
            r.graveyard.push_back(device);
            return kWaveOk;
        }
    }
    SDL_CloseAudioDevice(device->id);
    delete device;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    closeGraveyard();
    return kWaveOk;
}

}  // namespace platform
