// soundEngine.cpp — the output device, its double buffering and the hand-over between the game
// thread and the device's thread.
//
// The refill runs on the device's thread while the game thread starts voices and music. Rather
// than one lock around the whole refill (which would make a tap wait for a block's mixing and the
// device wait for the game), the two sides only hand things over under a short lock: the player is
// driven by the refill alone while a device is open, and the voice list is only ever changed
// under the lock. The lock is never held while calling into the device, because a device may hand
// blocks back synchronously (reset, the headless clock), and the refill takes the lock.
#include "sound/soundEngine.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "sound/module/wholeFile.h"

SoundEngine soundEngine;

namespace {

bool validRate(uint32_t rate) {
    static constexpr uint32_t kRates[] = {8000, 11025, 22050, 44100};
    for (uint32_t r : kRates) {
        if (r == rate) return true;
    }
    return false;
}

// The silence of a block: 0 for signed 16-bit values, 128 for unsigned bytes.
uint8_t silenceByte(uint32_t bitsPerSample) {
    return bitsPerSample == 8 ? 128 : 0;
}

}  // namespace

SoundEngine::SoundEngine() : mixer_(std::make_unique<EffectMixer>(this)) {}

SoundEngine::~SoundEngine() {
    // The handle is cleared before the reset, so the blocks the reset hands back are not refilled.
    shutDevice();
    for (auto& s : samples_) s.reset();
    EffectVoice* v = voices_;
    voices_ = nullptr;
    while (v != nullptr) {
        EffectVoice* next = v->next;
        delete v;
        v = next;
    }
    mixer_.reset();
    releaseBlocks();
    // The player goes last, with the object.
}

void SoundEngine::shutDevice() {
    platform::WaveHandle old = nullptr;
    {
        std::lock_guard<std::mutex> l(lock_);
        old = std::exchange(device_, nullptr);
        // With the device gone nobody refills: what the game asked of the music applies now.
        if (!refilling_) flushRequestsLocked();
    }
    if (old == nullptr) return;
    platform::waveSetVolume(old, savedDeviceVolume_);
    // The reset does not return while the device's thread is inside a refill and hands every
    // queued block back; only then may the blocks be released.
    platform::waveReset(old);
    platform::waveClose(old);
    std::lock_guard<std::mutex> l(lock_);
    flushRequestsLocked();
}

void SoundEngine::releaseBlocks() {
    for (auto& b : blocks_) {
        if (b == nullptr) continue;
        b->~WaveHeader();
        delete[] reinterpret_cast<uint8_t*>(b);
        b = nullptr;
    }
}

platform::WaveHeader* SoundEngine::allocateBlock(uint32_t dataBytes) {
    uint8_t* raw = new (std::nothrow) uint8_t[kBlockHeaderBytes + dataBytes];
    if (raw == nullptr) return nullptr;
    static_assert(sizeof(platform::WaveHeader) <= kBlockHeaderBytes);
    auto* h = new (raw) platform::WaveHeader{};
    h->data = raw + kBlockHeaderBytes;
    h->bufferLength = dataBytes;
    h->user = reinterpret_cast<uintptr_t>(this);
    h->flags = 0;
    h->loops = 0;
    std::memset(h->data, silenceByte(bitsPerSample_), dataBytes);
    return h;
}

int SoundEngine::openDevice(uint8_t channels, uint32_t sampleRate, uint8_t bitsPerSample, uint8_t echo) {
    // A device still open is stopped and its blocks taken back before anything is replaced.
    shutDevice();
    if (channels != 1 && channels != 2) return kBadChannels;
    if (!validRate(sampleRate)) return kBadRate;
    if (bitsPerSample != 8 && bitsPerSample != 16) return kBadBits;

    sampleRate_ = sampleRate;
    channels_ = channels;
    bitsPerSample_ = bitsPerSample;
    mixer_->configure(channels, sampleRate, bitsPerSample, blocksPerSecond_, echo);
    (void)player.setOutputFormat(channels, sampleRate, bitsPerSample, blocksPerSecond_);

    platform::WaveFormat format;
    format.formatTag = 1;
    format.channels = channels;
    format.samplesPerSec = sampleRate;
    format.avgBytesPerSec = channels * sampleRate * bitsPerSample / 8;
    format.blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    format.bitsPerSample = bitsPerSample;
    format.cbSize = 0;
    platform::WaveHandle handle = nullptr;
    (void)platform::waveOpen(&handle, format, &SoundEngine::deviceCallback, this);
    if (handle == nullptr) return kNoDevice;

    savedDeviceVolume_ = 0;
    platform::waveGetVolume(handle, &savedDeviceVolume_);

    releaseBlocks();
    const uint32_t dataBytes = sampleRate * (bitsPerSample / 8u) * channels / blocksPerSecond_;
    for (auto& b : blocks_) b = allocateBlock(dataBytes);
    if (blocks_[0] == nullptr || blocks_[1] == nullptr) {
        releaseBlocks();
        platform::waveClose(handle);
        return kNoDevice;
    }

    // The first block may come back before the second is written (a fast device): the refill
    // must already find the device and block 0 named.
    nextBlock_ = 0;
    {
        std::lock_guard<std::mutex> l(lock_);
        device_ = handle;
    }
    for (int i = 0; i < 2; ++i) {
        platform::wavePrepare(handle, blocks_[i]);
        if (platform::waveWrite(handle, blocks_[i]) != platform::kWaveOk) {
            platform::waveUnprepare(handle, blocks_[i]);
            {
                std::lock_guard<std::mutex> l(lock_);
                device_ = nullptr;
            }
            // Block 0 may be queued still: take it back before it is released.
            platform::waveReset(handle);
            platform::waveClose(handle);
            releaseBlocks();
            return kBlockRefused;
        }
    }
    return 0;
}

void SoundEngine::deviceCallback(platform::WaveHandle, unsigned message, void*, uintptr_t param1, uintptr_t) {
    if (message != platform::kWaveDone || param1 == 0) return;
    auto* header = reinterpret_cast<platform::WaveHeader*>(param1);
    auto* engine = reinterpret_cast<SoundEngine*>(header->user);
    if (engine == nullptr) return;
    // Blocks come back in the order they were queued, so this is the block nextBlock names; a
    // block that comes back before its partner was even written (a very fast device at open)
    // is named here so the refill never touches a block that is still queued.
    if (header == engine->blocks_[0]) {
        engine->nextBlock_ = 0;
    } else if (header == engine->blocks_[1]) {
        engine->nextBlock_ = 1;
    } else {
        return;
    }
    engine->refillBlock();
}

int SoundEngine::refillBlock() {
    platform::WaveHandle dev = nullptr;
    MusicRequests requests;
    bool usePlayer = false;
    {
        std::lock_guard<std::mutex> l(lock_);
        if (device_ == nullptr) return -1;
        dev = device_;
        usePlayer = !loading_;
        if (usePlayer) {
            requests = std::exchange(requests_, MusicRequests{});
            refilling_ = true;
        }
    }
    platform::WaveHeader* block = blocks_[nextBlock_];
    platform::waveUnprepare(dev, block);

    if (usePlayer) {
        applyRequests(requests);
        player.renderBlock(block);
    } else {
        // A module is being loaded: this block carries the effects only.
        std::memset(block->data, silenceByte(bitsPerSample_), block->bufferLength);
    }
    mixer_->mixBlock(block, mixInput());

    if (usePlayer) {
        {
            std::lock_guard<std::mutex> l(lock_);
            refilling_ = false;
            // Requests that came in meanwhile keep the answer they gave; otherwise report what
            // the player did (a song without loop may have ended in this block).
            if (!requests_.any()) {
                playingView_ = player.playing();
                pausedView_ = player.paused() == 1 ? 1 : 0;
            }
            if (device_ == nullptr) flushRequestsLocked();
        }
        refillDone_.notify_all();
    }

    platform::wavePrepare(dev, block);
    if (platform::waveWrite(dev, block) != platform::kWaveOk) {
        platform::waveUnprepare(dev, block);
        {
            std::lock_guard<std::mutex> l(lock_);
            // The game thread may be closing the device at this moment; then it owns the blocks.
            if (device_ != dev) return -1;
            device_ = nullptr;
            flushRequestsLocked();
        }
        // The other block may still be queued: take it back before both are released. Its
        // refill finds no device and returns at once.
        platform::waveReset(dev);
        platform::waveClose(dev);
        releaseBlocks();
        return -1;
    }
    nextBlock_ = nextBlock_ == 0 ? 1 : 0;
    return 0;
}

// ------------------------------------------------------------------ volumes

int SoundEngine::setDeviceVolume(uint8_t level) {
    deviceVolume_.store(level, std::memory_order_relaxed);
    platform::WaveHandle dev = nullptr;
    {
        std::lock_guard<std::mutex> l(lock_);
        dev = device_;
    }
    return platform::waveSetVolume(dev, static_cast<uint32_t>(level) * 256u);
}

void SoundEngine::setMusicVolume(uint8_t level) {
    musicVolume_.store(level, std::memory_order_relaxed);
    std::lock_guard<std::mutex> l(lock_);
    requests_.volume = true;
    requests_.level = level;
    if (!playerBusyLocked()) flushRequestsLocked();
}

// ------------------------------------------------------------------ music

void SoundEngine::applyRequests(const MusicRequests& r) {
    // A stop followed by a start restarts the song; a start while it plays changes nothing —
    // the same outcome as making the calls one by one.
    if (r.stop) player.stop();
    if (r.start) player.start(r.loop);
    if (r.pause) player.setPaused(r.paused);
    if (r.volume) player.setMasterVolume(r.level);
}

void SoundEngine::flushRequestsLocked() {
    if (!requests_.any()) return;
    applyRequests(std::exchange(requests_, MusicRequests{}));
    playingView_ = player.playing();
    pausedView_ = player.paused() == 1 ? 1 : 0;
}

uint8_t SoundEngine::musicPlaying() {
    std::lock_guard<std::mutex> l(lock_);
    return playingView_;
}

uint8_t SoundEngine::musicPaused() {
    std::lock_guard<std::mutex> l(lock_);
    return pausedView_;
}

int SoundEngine::startMusic(uint8_t loop) {
    std::lock_guard<std::mutex> l(lock_);
    // `loaded` changes only on this thread, in a load that keeps refills off the player.
    if (!player.loaded()) return 0;
    if (!requests_.start) {
        requests_.start = true;
        requests_.loop = loop;
    }
    playingView_ = 1;
    if (!playerBusyLocked()) flushRequestsLocked();
    return 1;
}

int SoundEngine::stopMusic() {
    std::lock_guard<std::mutex> l(lock_);
    requests_.stop = true;
    requests_.start = false;
    playingView_ = 0;
    if (!playerBusyLocked()) flushRequestsLocked();
    return 1;
}

int SoundEngine::pauseMusic(uint8_t paused) {
    std::lock_guard<std::mutex> l(lock_);
    requests_.pause = true;
    requests_.paused = paused;
    pausedView_ = paused == 1 ? 1 : 0;
    if (!playerBusyLocked()) flushRequestsLocked();
    return 1;
}

int SoundEngine::loadMusic(const uint8_t* image, int32_t size) {
    {
        std::unique_lock<std::mutex> l(lock_);
        loading_ = true;
        refillDone_.wait(l, [this] { return !refilling_; });
        // Requests made before the load come first, as they were made first.
        flushRequestsLocked();
    }
    const bool ok = player.loadFromMemory(image, size);
    std::lock_guard<std::mutex> l(lock_);
    loading_ = false;
    playingView_ = player.playing();
    pausedView_ = player.paused() == 1 ? 1 : 0;
    return ok ? 1 : 0;
}

int SoundEngine::loadMusicFile(const char* path) {
    // The file is read before the player is claimed, so refills wait for no disk.
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, INT32_MAX, bytes)) return 0;
    return loadMusic(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// ------------------------------------------------------------------ state

bool SoundEngine::deviceOpen() {
    std::lock_guard<std::mutex> l(lock_);
    return device_ != nullptr;
}

const SoundSample* SoundEngine::sample(int slot) const {
    if (slot < 0 || slot >= kSampleSlots) return nullptr;
    return samples_[slot].get();
}

EffectVoice* SoundEngine::voiceHead() {
    std::lock_guard<std::mutex> l(lock_);
    return voices_;
}

EffectMixInput SoundEngine::mixInput() {
    EffectMixInput input;
    input.voices = voiceHead();
    input.effectVolume = effectVolume();
    // The player's flags are atomic, and only the refill changes the player while a device runs.
    input.musicSilent = player.playing() == 0 || player.paused() == 1;
    return input;
}

void resetSoundEngine() {
    soundEngine.~SoundEngine();
    new (&soundEngine) SoundEngine();
}
