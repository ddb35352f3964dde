// headlessAudio.cpp — the wave-out device of the headless backend: blocks play in virtual time.
//
// A written block is scheduled on the headless clock to end one block-duration after the block
// before it (or after now, when the device was idle); when the clock passes that moment the block
// is handed back through the callback, on the clock's thread, where the owner may write it again.
// Each scheduled hand-back completes the head of its device's queue, so blocks always return in
// the order they were written. A reset bumps the device's epoch, which voids hand-backs already
// scheduled for the blocks it returned.
//
// The state outlives static destruction on purpose: the game's sound engine is a static object
// whose destructor resets and closes its device at exit, possibly after this file's statics
// would have been destroyed.
#include "platform/virtualClock/audioProbe.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "media/wavWriter.h"
#include "platform/headless/headless.h"
#include "platform/waveBlocks.h"

struct platform::WaveDevice {
    int id = 0;
    platform::WaveFormat format;
    platform::WaveCallback callback = nullptr;
    void* instance = nullptr;
    std::deque<platform::WaveHeader*> queue;
    uint32_t lastEnd = 0;  // virtual time at which the last queued block ends
    uint64_t epoch = 0;    // bumped by a reset: hand-backs scheduled before are void
};

namespace {

using platform::WaveDevice;
using platform::WaveFormat;
using platform::WaveHeader;

struct AudioState {
    bool available = true;
    int failAfter = -1;
    uint32_t volume = 0xFFFFFFFFu;
    std::vector<WaveDevice*> devices;
    int nextId = 1;
    uint64_t played = 0;
    WaveFormat last = vclock::audio::formatBeforeAnyOpen();
    vclock::audio::PlayedHook hook;
    wav::Writer capture;
    bool capturing = false;
    std::string capturePath;
    WaveFormat captureFormat = vclock::audio::formatBeforeAnyOpen();
};

AudioState& au() {
    static AudioState* s = new AudioState;
    return *s;
}

WaveDevice* findDevice(int id) {
    for (WaveDevice* d : au().devices) {
        if (d->id == id) return d;
    }
    return nullptr;
}

bool isOpen(const WaveDevice* device) {
    const auto& v = au().devices;
    return device != nullptr && std::find(v.begin(), v.end(), device) != v.end();
}

bool sameFormat(const WaveFormat& a, const WaveFormat& b) {
    return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
           a.bitsPerSample == b.bitsPerSample;
}

// Milliseconds a block of whole frames lasts, rounded: 100 for 1102 frames at 11025 Hz.
uint32_t durationMs(const WaveHeader& h, const WaveFormat& f) {
    const uint64_t frames = f.blockAlign == 0 ? 0 : h.bufferLength / f.blockAlign;
    return static_cast<uint32_t>((frames * 1000 + f.samplesPerSec / 2) / f.samplesPerSec);
}

void handBack(WaveDevice* d, WaveHeader* h) {
    platform::waveBlocks::markDone(*h);
    platform::waveBlocks::handBack(d, d->callback, d->instance, h);
}

void completeHead(int id, uint64_t epoch) {
    WaveDevice* d = findDevice(id);
    if (d == nullptr || d->epoch != epoch || d->queue.empty()) return;
    WaveHeader* h = d->queue.front();
    d->queue.pop_front();
    const std::size_t bytes = platform::waveBlocks::wholeFrameBytes(*h, d->format);
    h->bytesPlayed = static_cast<uint32_t>(bytes);
    AudioState& s = au();
    ++s.played;
    if (s.hook) s.hook(h->data, bytes, d->format);
    if (s.capturing) {
        if (!sameFormat(s.captureFormat, d->format)) {
            s.captureFormat = d->format;
            s.capture.open(s.capturePath, d->format.channels, static_cast<int>(d->format.samplesPerSec),
                           d->format.bitsPerSample);
        }
        // A capture is read while the game still runs (and the process never closes it), so
        // every block leaves a complete file behind.
        s.capture.append(h->data, bytes);
        (void)s.capture.flush();
    }
    handBack(d, h);
}

}  // namespace

namespace vclock::audio {

void reset() {
    AudioState& s = au();
    for (WaveDevice* d : s.devices) {
        for (WaveHeader* h : d->queue) h->flags &= ~platform::kWaveHeaderQueued;
        delete d;
    }
    s.devices.clear();
    s.capture.close();
    s.available = true;
    s.failAfter = -1;
    s.volume = 0xFFFFFFFFu;
    s.played = 0;
    s.last = formatBeforeAnyOpen();
    s.hook = nullptr;
    s.capturing = false;
    s.capturePath.clear();
    s.captureFormat = formatBeforeAnyOpen();
}

void setDeviceAvailable(bool available) {
    au().available = available;
}
void failWriteAfter(int writes) {
    au().failAfter = writes;
}
uint32_t volume() {
    return au().volume;
}
int openDevices() {
    return static_cast<int>(au().devices.size());
}
std::size_t queuedBlocks() {
    std::size_t n = 0;
    for (const WaveDevice* d : au().devices) n += d->queue.size();
    return n;
}
uint64_t playedBlocks() {
    return au().played;
}
platform::WaveFormat lastFormat() {
    return au().last;
}
void setPlayedHook(PlayedHook hook) {
    au().hook = std::move(hook);
}

bool startCapture(const std::string& path) {
    AudioState& s = au();
    s.captureFormat = s.last;
    s.capturing =
        s.capture.open(path, s.last.channels, static_cast<int>(s.last.samplesPerSec), s.last.bitsPerSample) &&
        s.capture.flush();
    s.capturePath = s.capturing ? path : std::string();
    return s.capturing;
}
void stopCapture() {
    au().capture.close();
    au().capturing = false;
}
bool capturing() {
    return au().capturing;
}

}  // namespace vclock::audio

namespace platform {

int waveOpen(WaveHandle* device, const WaveFormat& format, WaveCallback callback, void* instance) {
    if (device == nullptr) return kWaveError;
    *device = nullptr;
    AudioState& s = au();
    if (!s.available) return kWaveNoDevice;
    if (!waveBlocks::playable(format)) return kWaveBadFormat;
    auto* d = new WaveDevice;
    d->id = s.nextId++;
    d->format = format;
    d->callback = callback;
    d->instance = instance;
    d->lastEnd = tickCount();
    s.devices.push_back(d);
    s.last = format;
    *device = d;
    return kWaveOk;
}

int wavePrepare(WaveHandle device, WaveHeader* header) {
    if (!isOpen(device) || header == nullptr) return kWaveError;
    waveBlocks::prepare(*header);
    return kWaveOk;
}

int waveUnprepare(WaveHandle device, WaveHeader* header) {
    if (!isOpen(device) || header == nullptr) return kWaveError;
    return waveBlocks::unprepare(*header);
}

int waveWrite(WaveHandle device, WaveHeader* header) {
    if (!isOpen(device) || header == nullptr) return kWaveError;
    if (const int refusal = waveBlocks::writeRefusal(*header); refusal != kWaveOk) return refusal;
    AudioState& s = au();
    if (s.failAfter == 0) {
        s.failAfter = -1;
        return kWaveError;
    }
    if (s.failAfter > 0) --s.failAfter;
    waveBlocks::markQueued(*header);
    device->queue.push_back(header);
    const uint32_t start = std::max(tickCount(), device->lastEnd);
    device->lastEnd = start + durationMs(*header, device->format);
    const int id = device->id;
    const uint64_t epoch = device->epoch;
    headless::callAt(device->lastEnd, [id, epoch] { completeHead(id, epoch); });
    return kWaveOk;
}

int waveGetVolume(WaveHandle device, uint32_t* volume) {
    if (volume == nullptr || (device != nullptr && !isOpen(device))) return kWaveError;
    *volume = au().volume;
    return kWaveOk;
}

int waveSetVolume(WaveHandle device, uint32_t volume) {
    if (device != nullptr && !isOpen(device)) return kWaveError;
    au().volume = volume;
    return kWaveOk;
}

int waveReset(WaveHandle device) {
    if (!isOpen(device)) return kWaveError;
    ++device->epoch;
    std::deque<WaveHeader*> returned;
    returned.swap(device->queue);
    // Not tickCount(): at exit the headless clock may already be gone.
    device->lastEnd = 0;
    for (WaveHeader* h : returned) handBack(device, h);
    return kWaveOk;
}

int waveClose(WaveHandle device) {
    if (!isOpen(device)) return kWaveError;
    if (!device->queue.empty()) return kWaveError;  // still playing: reset first
    auto& v = au().devices;
    v.erase(std::find(v.begin(), v.end(), device));
    delete device;
    return kWaveOk;
}

}  // namespace platform
