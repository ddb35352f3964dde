// soundEngine.h — the game's one sound object: output device, blocks, samples, voices, music.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sound/effectMixer.h"
#include "sound/module/modulePlayer.h"
#include "sound/soundSample.h"

// Sound is made in one place only: the refill that runs whenever the device hands back a played
// block (a tenth of a second). The module player renders the music into it, the effect mixer adds
// the effect voices, and the block is queued again. Two blocks circulate while the device is open.
//
// Result codes: 0 success, negative failures (see each call); calls that hand out a slot return
// the slot or a negative code.
//
// Threads. The game thread makes every call below except refillBlock and deviceCallback, which
// run on the device's thread. What the two share is handed over under one short lock, never
// held while calling into the device:
//  - voices are linked at the head of the list under the lock; the refill reads the head under
//    the lock, mixes without it (it alone moves positions and unlinks), and unlinks ended voices
//    under the lock;
//  - music requests (start, stop, pause, music volume) are recorded under the lock and applied to
//    the player by the next refill, so the player is only ever touched by one thread at a time;
//    while no device is open they are applied at once. musicPlaying and musicPaused answer what
//    the player is or will be after the pending requests;
//  - loading a module waits for a refill in progress to finish (at most one block's work) and
//    keeps later refills off the player until it is done; those refills carry effects only.
// The device's thread never waits for the game thread beyond these short hand-overs.
class SoundEngine {
public:
    static constexpr int kSampleSlots = 256;
    static constexpr uint32_t kBlockHeaderBytes = 32;  // the WaveHeader in front of a block's data

    // openDevice results.
    static constexpr int kBadChannels = -1;   // channels not 1 or 2
    static constexpr int kBadRate = -2;       // rate not 8000, 11025, 22050 or 44100
    static constexpr int kBadBits = -3;       // width not 8 or 16
    static constexpr int kNoDevice = -4;      // the device did not open: the game runs silent
    static constexpr int kBlockRefused = -5;  // the device refused a block: closed again

    // loadWave and loadWaveFile results (besides a slot 0..255).
    // kBadWave: no image, not "RIFF", no "fmt " at offset 12, an image shorter than its header,
    // a file that cannot be read, or the table is full. kNotPcm: a format tag other than 1.
    // kNoData: no "data" chunk within the RIFF size and the image. kUnsupportedWave: zero
    // frames, a channel count other than 1 or 2, or a width other than 8 or 16.
    static constexpr int kBadWave = -1;
    static constexpr int kNotPcm = -2;
    static constexpr int kNoData = -3;
    static constexpr int kUnsupportedWave = -4;

    // Device closed, tables empty, volumes 255, mixer created; the embedded player is constructed.
    SoundEngine();
    // Restores the device volume found at open, resets and closes the device (blocks it hands
    // back are not refilled), then releases samples, voices, the mixer, the blocks and the player.
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // ---------------------------------------------------------------- device

    // Opens the default device: `channels` 1 or 2, `sampleRate` 8000/11025/22050/44100,
    // `bitsPerSample` 8 or 16, `echo` 1 for the echo stage. A device already open is first
    // stopped: its volume restored, its queued blocks taken back, then closed. Argument checks
    // (-1, -2, -3) change nothing else. Then the mixer and the player take the format, the device
    // opens (-4 when it does not: no blocks, no refills, the game runs silent), its volume is
    // saved, and two silent blocks of sampleRate x (bits / 8) x channels / 10 bytes are queued
    // (-5 when the device refuses one: it is closed again and the blocks released). 0 on success.
    int openDevice(uint8_t channels, uint32_t sampleRate, uint8_t bitsPerSample, uint8_t echo);

    // Stores `level` and sets the device volume to level x 256 (0xFF00 for 255) in the low 16
    // bits, 0 in the high 16 bits; also without a device (a null handle). The platform's result.
    int setDeviceVolume(uint8_t level);
    uint8_t deviceVolume() const { return deviceVolume_.load(std::memory_order_relaxed); }
    // The factor 0..255 the mixer applies to every voice, from the next refill on.
    void setEffectVolume(uint8_t level) { effectVolume_.store(level, std::memory_order_relaxed); }
    uint8_t effectVolume() const { return effectVolume_.load(std::memory_order_relaxed); }
    // Stores `level` and passes it to the player's master volume (applied from the next refill).
    void setMusicVolume(uint8_t level);
    uint8_t musicVolume() const { return musicVolume_.load(std::memory_order_relaxed); }

    // ---------------------------------------------------------------- music

    // 1 while the music plays (also while paused), 0 when stopped; includes pending requests.
    uint8_t musicPlaying();
    // 1 while the music is paused; includes pending requests.
    uint8_t musicPaused();
    // The player's start: 0 when no module is loaded, else 1. Already playing: nothing changes.
    int startMusic(uint8_t loop);
    // The player's stop; 1.
    int stopMusic();
    // 1 silences the music from the next refill on, 0 lets it go on where it stopped; effects keep
    // playing. Returns 1.
    int pauseMusic(uint8_t paused);
    // Loads a module file (UTF-8 path) into the player: 1 when loaded, 0 when the file cannot be
    // opened, is empty or cannot be read. Stops the music.
    int loadMusicFile(const char* path);
    // Loads a module image of `size` bytes into the player (the image is not kept). The way to
    // load while the device runs: never call player.loadFromMemory directly then. 1 when the
    // player took the image, 0 when its loader refused it (the loader refuses none today).
    int loadMusic(const uint8_t* image, int32_t size);

    // ---------------------------------------------------------------- samples and voices

    // Reads a RIFF WAVE image of `size` bytes (never past it) into the lowest free slot and returns
    // the slot, or kBadWave, kNotPcm, kNoData, kUnsupportedWave. The image is only read. The data
    // is stored in the device's width (8-bit values become 16-bit and back) and, when its rate is
    // above the device's, converted down to the device rate. Call after openDevice; without a
    // device format the sample is stored as it is. On failure the table is unchanged.
    int loadWave(const char* name, const uint8_t* image, uint32_t size);
    // A sample made from an image is kept for the process (the latest eight, of images up to
    // 1 MiB): the same bytes loaded again at the same device rate and width are copied from it,
    // value for value what decoding them afresh gives. Empties that store (tests).
    static void forgetMadeSamples();
    // Reads the file at `path` (UTF-8) whole and loads it with the path as name. kBadWave when it
    // cannot be opened, is empty or cannot be read; otherwise loadWave's result.
    int loadWaveFile(const char* path);
    // Puts a sample into the lowest free slot and returns the slot, taking `left` and `right`
    // (moved from on success only); -1 when all 256 slots are taken (the buffers stay with the
    // caller). `left` and `right` must hold frameCount values of bitsPerSample / 8 bytes each.
    int addSample(const char* name, uint8_t bitsPerSample, uint32_t sampleRate, int32_t frameCount,
                  uint8_t stereo, std::vector<uint8_t>&& left, std::vector<uint8_t>&& right);
    // Starts a voice of the sample in `slot` at its first frame with the next refill; it plays
    // repeats + 1 times back to back. 1 when started, 0 when `slot` is empty or outside 0..255.
    int playEffect(int slot, int32_t repeats, uint8_t volume, int32_t rateFlag);
    // Voices in the list (started and not yet ended).
    int voiceCount();
    // Takes `voice` out of the list (the mixer, on the device's thread, before it releases it).
    void unlinkVoice(EffectVoice* voice);

    // ---------------------------------------------------------------- the device's side

    // Refills and requeues the block just played. -1 when no device is open (nothing touched) or
    // when the device refused the block (the device is then closed and both blocks released).
    int refillBlock();
    // The wave-out callback: on kWaveDone refills the engine named by the block's user value.
    static void deviceCallback(platform::WaveHandle device, unsigned message, void* instance,
                               uintptr_t param1, uintptr_t param2);

    // ---------------------------------------------------------------- state (tests, dump)

    uint8_t blocksPerSecond() const { return blocksPerSecond_; }
    uint8_t bitsPerSample() const { return bitsPerSample_; }
    uint8_t channels() const { return channels_; }
    uint32_t sampleRate() const { return sampleRate_; }
    uint32_t savedDeviceVolume() const { return savedDeviceVolume_; }
    bool deviceOpen();
    // Null for a free slot or an index outside 0..255.
    const SoundSample* sample(int slot) const;
    // The head of the voice list. Only while no refill can run (no device, or in tests).
    EffectVoice* voiceHead();
    uint8_t nextBlock() const { return nextBlock_; }
    // Output block 0 or 1: its header, with the data right behind it; null while no device.
    platform::WaveHeader* block(int index) const { return blocks_[index & 1]; }
    EffectMixer& mixer() { return *mixer_; }
    // What the mixer reads for a block, as the refill hands it over after the music is rendered:
    // the voice list's head, the effect volume, and whether the player is stopped or paused.
    EffectMixInput mixInput();

    // The module player. Touch it directly only while no device is open; afterwards go through
    // the engine's calls, which hand requests over to the refill.
    ModulePlayer player;

private:
    struct MusicRequests {
        bool stop = false;   // a stop since the last refill
        bool start = false;  // a start after the last stop
        uint8_t loop = 0;    // the loop flag of that start
        bool pause = false;  // setPaused with `paused`
        uint8_t paused = 0;
        bool volume = false;  // setMasterVolume with `level`
        uint8_t level = 255;
        bool any() const { return stop || start || pause || volume; }
    };

    bool playerBusyLocked() const { return device_ != nullptr || refilling_; }
    void applyRequests(const MusicRequests& requests);
    void flushRequestsLocked();
    void shutDevice();
    void releaseBlocks();
    platform::WaveHeader* allocateBlock(uint32_t dataBytes);

    uint8_t blocksPerSecond_ = 10;
    uint8_t bitsPerSample_ = 0;
    uint8_t channels_ = 0;
    uint32_t sampleRate_ = 0;
    uint32_t savedDeviceVolume_ = 0;
    std::unique_ptr<SoundSample> samples_[kSampleSlots];
    std::unique_ptr<EffectMixer> mixer_;
    EffectVoice* voices_ = nullptr;          // guarded by lock_
    platform::WaveHandle device_ = nullptr;  // guarded by lock_
    uint8_t nextBlock_ = 0;                  // device's thread while open
    platform::WaveHeader* blocks_[2] = {nullptr, nullptr};
    std::atomic<uint8_t> deviceVolume_{255};
    std::atomic<uint8_t> effectVolume_{255};
    std::atomic<uint8_t> musicVolume_{255};

    std::mutex lock_;
    std::condition_variable refillDone_;
    MusicRequests requests_;   // guarded by lock_
    bool refilling_ = false;   // guarded: a refill is using the player
    bool loading_ = false;     // guarded: a module load owns the player
    uint8_t playingView_ = 0;  // guarded: what musicPlaying answers
    uint8_t pausedView_ = 0;   // guarded: what musicPaused answers
};

// The one engine of the game: static storage, constructed before the shell runs, destroyed after.
extern SoundEngine soundEngine;

// Destroys and reconstructs the global engine, as at program start (tests, the headless runner).
void resetSoundEngine();
