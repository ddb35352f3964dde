// webAudio.cpp — the wave-out device over WebAudio.
//
// waveWrite hands a copy of the block's whole frames to the page (webRuntime.js). With an audio
// context at the block's own sample rate the browser plays each block from an AudioBuffer,
// scheduled back to back; at another rate an AudioWorklet (or a ScriptProcessor where worklets
// are missing) plays them, resampled. When a block has been played to its end the page says
// so, and skyAudioDone hands the block back through the callback, on the page's main thread,
// in the order the blocks were written. After a second of nothing but silence the page suspends
// its audio context and hands silent blocks back on a clock at the pace of playing them, so a
// quiet game costs the browser no audio work.
//
// Browsers start audio only after a user gesture. Until the first tap or key the device is open
// but silent: written blocks wait in the page's queue, none comes back, and the engine simply
// keeps its two blocks queued. The first gesture starts the audio context and the circulation
// begins.
//
// The volume is one setting of the output, as a system mixer level is: it outlives the devices
// and a null handle reaches it too. It is applied while converting a block, so a change is heard
// from the next block written. The output has one volume for both channels, like most hand-held
// devices: the low 16 bits set it and the high 16 bits are kept but not applied, since the
// engine sets only the low word.
//
// The headless device's controls (platform/virtualClock/audioProbe.h) are answered here too, over this
// device, so the runner's sound fields in the page's dump describe the browser's audio.
#include <emscripten.h>

#include <deque>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/virtualClock/audioProbe.h"
#include "platform/waveBlocks.h"
#include "platform/web/web.h"

struct platform::WaveDevice {
    WaveFormat format;
    WaveCallback callback = nullptr;
    void* instance = nullptr;
    struct Queued {
        WaveHeader* header;
        uint32_t id;
    };
    std::deque<Queued> queue;  // written, not yet handed back, oldest first
};

namespace {

// The one device the page has; waveOpen while it is open fails, as a busy device does.
platform::WaveDevice* openDevice = nullptr;
uint32_t nextBlockId = 1;
uint32_t blocksWritten = 0;
uint32_t blocksReturned = 0;  // handed back, by playing or by a reset
uint64_t blocksPlayed = 0;    // handed back after playing
uint32_t outputVolume = 0xFFFFFFFFu;
bool deviceAvailable = true;
int writesBeforeFailure = -1;  // -1: writes never fail
platform::WaveFormat lastOpenedFormat = vclock::audio::formatBeforeAnyOpen();
vclock::audio::PlayedHook playedHook;

// clang-format off
EM_JS(int, jsAudioOpen, (int rate, int channels, int bits),
      { return skyWeb.audioOpen(rate, channels, bits) ? 1 : 0; });
EM_JS(void, jsAudioWrite, (uint32_t id, const uint8_t* data, uint32_t frames, double gain),
      { skyWeb.audioWrite(id, data, frames, gain); });
EM_JS(void, jsAudioReset, (), { skyWeb.audioReset(); });
EM_JS(void, jsAudioClose, (), { skyWeb.audioClose(); });
// clang-format on

bool validFormat(const platform::WaveFormat& f) {
    // Only at a rate the page's audio context takes.
    return platform::waveBlocks::playable(f) && f.samplesPerSec >= 3000 && f.samplesPerSec <= 192000;
}

// Hands the oldest queued block back: marked done, then the callback.
void handBack(platform::WaveDevice* device, bool played) {
    const platform::WaveDevice::Queued q = device->queue.front();
    device->queue.pop_front();
    platform::waveBlocks::markDone(*q.header);
    ++blocksReturned;
    if (played) {
        ++blocksPlayed;
        if (playedHook) playedHook(q.header->data, q.header->bytesPlayed, device->format);
    }
    platform::waveBlocks::handBack(device, device->callback, device->instance, q.header);
}

}  // namespace

extern "C" {

// The page's audio has played block `id` to its end. Blocks finish in the order they were
// written; an id that is not the oldest queued one belongs to blocks a reset already handed
// back and is ignored.
EMSCRIPTEN_KEEPALIVE void skyAudioDone(uint32_t id) {
    platform::WaveDevice* device = openDevice;
    if (device == nullptr || device->queue.empty() || device->queue.front().id != id) return;
    handBack(device, true);
}

}  // extern "C"

namespace web {

AudioStatus audioStatus() {
    AudioStatus s;
    s.open = openDevice != nullptr;
    s.blocksWritten = blocksWritten;
    s.blocksReturned = blocksReturned;
    s.blocksQueued = openDevice != nullptr ? static_cast<uint32_t>(openDevice->queue.size()) : 0;
    s.volume = outputVolume;
    return s;
}

}  // namespace web

namespace vclock::audio {

void reset() {
    if (openDevice != nullptr) {
        openDevice->queue.clear();
        jsAudioClose();
        delete openDevice;
        openDevice = nullptr;
    }
    outputVolume = 0xFFFFFFFFu;
    lastOpenedFormat = vclock::audio::formatBeforeAnyOpen();
    deviceAvailable = true;
    writesBeforeFailure = -1;
    blocksWritten = 0;
    blocksReturned = 0;
    blocksPlayed = 0;
    playedHook = nullptr;
}
void setDeviceAvailable(bool available) {
    deviceAvailable = available;
}
void failWriteAfter(int writes) {
    writesBeforeFailure = writes;
}
uint32_t volume() {
    return outputVolume;
}
int openDevices() {
    return openDevice != nullptr ? 1 : 0;
}
std::size_t queuedBlocks() {
    return openDevice != nullptr ? openDevice->queue.size() : 0;
}
uint64_t playedBlocks() {
    return blocksPlayed;
}
platform::WaveFormat lastFormat() {
    return lastOpenedFormat;
}
void setPlayedHook(PlayedHook hook) {
    playedHook = std::move(hook);
}
// A page cannot write files for the user; the browser has no capture.
bool startCapture(const std::string&) {
    return false;
}
void stopCapture() {}
bool capturing() {
    return false;
}

}  // namespace vclock::audio

namespace platform {

int waveOpen(WaveHandle* device, const WaveFormat& format, WaveCallback callback, void* instance) {
    if (device == nullptr) return kWaveError;
    *device = nullptr;
    if (!validFormat(format)) return kWaveBadFormat;
    if (openDevice != nullptr) return kWaveError;
    if (!deviceAvailable) return kWaveNoDevice;
    if (jsAudioOpen(static_cast<int>(format.samplesPerSec), format.channels, format.bitsPerSample) == 0) {
        return kWaveNoDevice;
    }
    openDevice = new WaveDevice;
    openDevice->format = format;
    openDevice->callback = callback;
    openDevice->instance = instance;
    lastOpenedFormat = format;
    *device = openDevice;
    if (callback != nullptr) callback(openDevice, kWaveOpened, instance, 0, 0);
    return kWaveOk;
}

int wavePrepare(WaveHandle device, WaveHeader* header) {
    if (device == nullptr || device != openDevice) return kWaveError;
    if (header == nullptr) return kWaveError;
    waveBlocks::prepare(*header);
    return kWaveOk;
}

int waveUnprepare(WaveHandle device, WaveHeader* header) {
    if (device == nullptr || device != openDevice) return kWaveError;
    if (header == nullptr) return kWaveError;
    return waveBlocks::unprepare(*header);
}

int waveWrite(WaveHandle device, WaveHeader* header) {
    if (device == nullptr || device != openDevice) return kWaveError;
    if (header == nullptr) return kWaveError;
    if (const int refusal = waveBlocks::writeRefusal(*header); refusal != kWaveOk) return refusal;
    if (header->data == nullptr && header->bufferLength != 0) return kWaveError;
    if (writesBeforeFailure == 0) return kWaveError;
    if (writesBeforeFailure > 0) --writesBeforeFailure;
    // Whole frames only: a trailing partial frame is dropped, so left and right never swap.
    const uint32_t frames = header->bufferLength / device->format.blockAlign;
    waveBlocks::markQueued(*header);
    header->bytesPlayed = frames * device->format.blockAlign;  // all the page will play of it
    const uint32_t id = nextBlockId++;
    device->queue.push_back(WaveDevice::Queued{header, id});
    ++blocksWritten;
    jsAudioWrite(id, header->data, frames, static_cast<double>(outputVolume & 0xFFFF) / 65535.0);
    return kWaveOk;
}

int waveGetVolume(WaveHandle device, uint32_t* volume) {
    if (volume == nullptr || (device != nullptr && device != openDevice)) return kWaveError;
    *volume = outputVolume;
    return kWaveOk;
}

int waveSetVolume(WaveHandle device, uint32_t volume) {
    if (device != nullptr && device != openDevice) return kWaveError;
    outputVolume = volume;
    return kWaveOk;
}

int waveReset(WaveHandle device) {
    if (device == nullptr || device != openDevice) return kWaveError;
    jsAudioReset();
    // Only the blocks queued now come back; a callback that writes again queues a new block.
    std::size_t count = device->queue.size();
    while (count-- > 0 && !device->queue.empty()) handBack(device, false);
    return kWaveOk;
}

int waveClose(WaveHandle device) {
    if (device == nullptr || device != openDevice) return kWaveError;
    // Blocks still queued are dropped without a callback: their owner is closing the device and
    // may already have released them, so handing them back later would write to freed memory.
    device->queue.clear();
    jsAudioClose();
    const WaveCallback callback = device->callback;
    void* instance = device->instance;
    openDevice = nullptr;
    if (callback != nullptr) callback(device, kWaveClosed, instance, 0, 0);
    delete device;
    return kWaveOk;
}

}  // namespace platform
