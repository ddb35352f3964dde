// modulePlayer.h — the tracker-module player: loader, sequencer and channel mixer of the music.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One instrument of the loaded module. Record 0 is never loaded and stays empty, so that
// sample number 0 means "none".
struct ModuleSample {
    std::string name;           // UTF-8, converted from the module's Latin-1 bytes; <= 22 characters
    int32_t length = 0;         // bytes of PCM, 0..131070 (cut to the bytes present in the image)
    int32_t finetune = 0;       // eighths of a semitone, -8..7 in a valid module (see loader)
    int32_t volume = 0;         // default volume 0..64 (larger header values load as 64)
    int32_t loopStart = 0;      // bytes
    int32_t loopLength = 0;     // bytes, as stored in the header
    int32_t loopEnd = 0;        // bytes, loopStart + loopLength but never more than length
    std::vector<uint8_t> data;  // length + 1 bytes of signed 8-bit PCM as stored, plus one spare
                                // byte: a copy of data[loopStart] (the guard) for a loop of 3 bytes
                                // or more, otherwise 0. Empty for a record that was never loaded.
};

// One decoded pattern cell.
struct PatternCell {
    int32_t sample = 0;     // 0 = none, 1..31
    int32_t pitch = 0;      // index into periodTable (eighths of a semitone), -1 or below = no note
    int32_t command = 0;    // 0..15
    int32_t parameter = 0;  // 0..255
};

// The playing state of one channel.
struct ModuleChannel {
    int32_t sample = 0;           // sample number playing, 0 = none
    int32_t position = 0;         // play position, fixed point with 10 fractional bits
    int32_t note = 0;             // pitch index of the channel's last note
    float period = 0.0f;          // current period
    float frequency = 0.0f;       // bytes of sample data per second, >= 0
    int32_t volume = 0;           // 0..64
    int32_t effectiveVolume = 0;  // 0..64, volume after tremolo: the row of volumeTable mixed
    float portaTarget = 0.0f;     // period that tone portamento moves toward
    int32_t portaSpeed = 0;       // period units per tick
    int32_t vibratoSpeed = 0;
    int32_t vibratoDepth = 0;
    int32_t tremoloSpeed = 0;
    int32_t tremoloDepth = 0;
    int32_t wavePhase = 0;  // 0..31, shared by vibrato and tremolo
    int32_t waveHalf = 0;   // 0 in the first half of the wave, ~0 (all bits) in the second
};

// Plays a 4-, 6- or 8-channel tracker module into the sound engine's output blocks.
//
// Calling order: construct, setOutputFormat, loadFromMemory or loadFromFile, start, then
// renderBlock once per output block. Results follow the sound side's convention: start, stop,
// setPaused and renderBlock return 1 or 0; the loaders and setOutputFormat return a bool.
//
// Threads: loading, setOutputFormat, start, stop, setPaused and setMasterVolume run on the game's
// thread; renderBlock runs on the device's thread. The playing and paused flags are atomic and
// read once per block; anything else the two threads share (a load, a start during a render)
// must be kept apart by the caller. Nothing is allocated while rendering.
class ModulePlayer {
public:
    static constexpr int kSampleRecords = 32;  // records 0..31, record 0 always empty
    static constexpr int kMaxChannels = 8;
    static constexpr int kRowsPerPattern = 64;
    static constexpr int kOrderEntries = 128;
    static constexpr int kPeriodCount = 488;      // pitch indices 0..487
    static constexpr int kVolumeLevels = 65;      // volumeTable rows 0..64
    static constexpr int kBlockHeaderBytes = 32;  // device header in front of a block's data
    static constexpr float kClock = 3579545.25f;  // frequency = kClock / period

    // Not loaded, not playing, not paused, no output format (renderBlock then writes nothing),
    // blocksPerSecond 10, volumeTable for master level 255, periodTable built.
    ModulePlayer();
    virtual ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // ---------------------------------------------------------------- loading

    // Decodes the module image `image` of `size` bytes into the player and returns true; it
    // rejects nothing. The signature at bytes 1080..1083 picks the layout ("M.K.", "FLT4" 4
    // channels, "6CHN" 6, "8CHN" and "FLT8" 8, all with 31 sample headers); anything else, or an
    // image shorter than 1084 bytes, is a 15-sample 4-channel module. Bytes at or past `size`
    // read as 0: missing cells are empty, samples running past the end are cut short. A null
    // image or a negative size counts as an empty image. Records above the layout's sample count
    // keep what an earlier load put there. Stops playback; keeps the output format. The image is
    // not kept: the caller may free it afterwards. Must not overlap renderBlock.
    bool loadFromMemory(const uint8_t* image, int32_t size);

    // Reads the whole file at `path` (UTF-8, as the platform's file functions take it) and passes
    // it to loadFromMemory. False when the file cannot be opened, is empty or cannot be read;
    // otherwise loadFromMemory's result.
    [[nodiscard]] bool loadFromFile(const char* path);
    [[nodiscard]] bool loadFromFile(const std::string& path) { return loadFromFile(path.c_str()); }

    // ---------------------------------------------------------------- control (game thread)

    // Starts the song from position 0, row 0, speed 6, all channels cleared, with `loop` (1: the
    // song starts over at position 0 after its end; 0: the player stops there). Returns 0 when
    // no module is loaded; 1 without changing anything (loop flag included) when already
    // playing; otherwise 1. Leaves the paused flag alone.
    int start(uint8_t loop);
    // playing = 0; returns 1. The block being rendered finishes normally.
    int stop();
    // Stores `paused` and returns 1. Only 1 pauses: renderBlock then writes silence and the song
    // does not advance; any other value lets it continue where it paused.
    int setPaused(uint8_t paused);

    // Sets the output format of renderBlock: `outputChannels` 1 or 2, `sampleRate` frames per
    // second (at least 50), `bitsPerSample` 8 (unsigned bytes) or 16 (signed little-endian; any
    // value other than 8 writes 16-bit samples), `blocksPerSecond` at least 1. Sets blockFrames =
    // sampleRate / blocksPerSecond and replaces the mix buffers (allocated zeroed). Returns
    // false, changing nothing, for any other channel count, a rate below 50 or 0 blocks per
    // second. Must not run while a block renders.
    [[nodiscard]] bool setOutputFormat(uint8_t outputChannels, uint32_t sampleRate, uint8_t bitsPerSample,
                                       uint8_t blocksPerSecond);

    // Rebuilds volumeTable for master `level` 0..255 (0 and 1 silence the music; the song still
    // advances). May run while a block renders: that block may mix old and new rows.
    void setMasterVolume(uint8_t level);

    // ---------------------------------------------------------------- rendering (device thread)

    // Renders one block. `block` points at an output block: a kBlockHeaderBytes device header
    // (untouched) followed by the data area, which must hold at least blockDataBytes() bytes.
    //  - not playing: returns 1, block untouched;
    //  - paused: the first blockDataBytes() bytes of the data area become 0, returns 0;
    //  - playing: writes exactly blockFrames frames from the start of the data area (16-bit:
    //    signed little-endian; 8-bit: unsigned, 128 = silence; stereo frames left then right)
    //    and returns 1, or stops the player and returns 0 when the song ended in this block
    //    (without loop) or speed is 0. The caller silences a block after which playing() is 0.
    int renderBlock(void* block);

    // ---------------------------------------------------------------- state

    uint8_t playing() const { return playing_.load(std::memory_order_acquire); }
    uint8_t paused() const { return paused_.load(std::memory_order_relaxed); }
    uint8_t loaded() const { return loaded_; }
    uint8_t looping() const { return loop_; }

    uint8_t outputChannels() const { return outputChannels_; }
    uint32_t sampleRate() const { return sampleRate_; }
    uint8_t bitsPerSample() const { return bitsPerSample_; }
    uint8_t blocksPerSecond() const { return blocksPerSecond_; }
    int32_t blockFrames() const { return blockFrames_; }
    // sampleRate x (bitsPerSample / 8) x outputChannels / blocksPerSecond: the data area of an
    // engine block (4410 for 11025 Hz, 16-bit stereo, 10 blocks per second).
    uint32_t blockDataBytes() const;
    int32_t samplesPerTick() const { return samplesPerTick_; }
    int32_t samplesLeftInTick() const { return samplesLeftInTick_; }

    const std::string& title() const { return title_; }               // UTF-8, <= 20 characters
    int32_t channelCount() const { return channelCount_; }            // 4, 6 or 8
    int32_t sampleHeaderCount() const { return sampleHeaderCount_; }  // 15 or 31 of the last load
    const char* signature() const { return signature_; }              // bytes 1080..1083, "" if too short
    int32_t songLength() const { return songLength_; }                // 0..128
    const int32_t* orderTable() const { return orderTable_; }         // 128 entries 0..255
    int32_t patternCount() const { return patternCount_; }            // 1 + the highest order entry
    // The kMaxChannels cells of `row` (0..63) of `pattern` (0..patternCount-1).
    const PatternCell* patternRow(int32_t pattern, int32_t row) const;
    const ModuleSample& sample(int32_t index) const { return samples_[index]; }     // 0..31
    const ModuleChannel& channel(int32_t index) const { return channels_[index]; }  // 0..7

    int32_t speed() const { return speed_; }          // ticks per row, 0..31
    int32_t position() const { return position_; }    // order table index of the next row
    int32_t row() const { return row_; }              // the next row to fetch, 0..63
    int32_t tick() const { return tick_; }            // ticks since the row began, -1 after a jump
    bool songEnded() const { return endFlag_ != 0; }  // end flag of the current block
    const PatternCell* currentRow() const { return currentRow_; }

    const float* periodTable() const { return periodTable_; }                        // kPeriodCount periods
    const int32_t* volumeRow(int32_t volume) const { return volumeTable_[volume]; }  // 0..64, 256

    // Converts a period into a frequency in bytes per second: kClock / period in single
    // precision, or 0 for a period of zero or less (no meaningful pitch).
    static float frequencyFromPeriod(float period);

    // ---------------------------------------------------------------- playback steps
    // renderBlock drives these; they are public so tests and tools can step the song.

    // One tick of the sequencer: at a row's first tick fetches the row, advances row and
    // position, applies the row (processRow) and its per-tick commands; on later ticks the
    // per-tick commands only. Sets samplesLeftInTick = samplesPerTick. Returns false when a
    // jump or break ended the song without loop: the block stops mixing at once.
    bool runTick();
    // Applies the cells of currentRow at a row's first tick; false when a jump or break ends
    // the song (the later channels of that row are then not processed).
    bool processRow();
    // The per-tick commands of currentRow on every channel (the row's first tick included).
    void applyTickEffects();
    void tonePortamento(ModuleChannel& ch);
    void vibrato(ModuleChannel& ch);
    void tremolo(ModuleChannel& ch);
    // volume += amount, clamped to 0..64.
    void slideVolume(ModuleChannel& ch, int32_t amount);
    // Mixes every channel into left[0..count) and right[0..count) (both overwritten).
    void mixChannels(int32_t* left, int32_t* right, int32_t count);
    // Fills periodTable; the constructor runs it.
    void buildPeriodTable();

    // Decoded patterns are shared for the process by the players that loaded the same pattern
    // bytes (the latest four images), since no cell changes after decoding: a load after the
    // first (a restart of the game) decodes and allocates nothing for them, and its cells equal
    // a fresh decoding's. Empties that store (tests).
    static void forgetDecodedPatterns();

private:
    std::atomic<uint8_t> paused_{0};
    int32_t samplesPerTick_ = 0;
    uint8_t loop_ = 0;
    int32_t blockFrames_ = 0;
    std::vector<int32_t> mixRight_;
    std::vector<int32_t> mixLeft_;
    uint8_t loaded_ = 0;
    uint8_t blocksPerSecond_ = 10;
    uint8_t bitsPerSample_ = 0;
    uint8_t outputChannels_ = 0;
    uint32_t sampleRate_ = 0;
    int32_t volumeTable_[kVolumeLevels][256] = {};
    std::string title_;
    int32_t songLength_ = 0;
    int32_t orderTable_[kOrderEntries] = {};
    // patternCount x 64 rows x kMaxChannels cells, shared (forgetDecodedPatterns); never null.
    std::shared_ptr<const std::vector<PatternCell>> patterns_;
    ModuleSample samples_[kSampleRecords];
    ModuleChannel channels_[kMaxChannels];
    int32_t speed_ = 6;
    int32_t position_ = 0;
    int32_t row_ = 0;
    int32_t tick_ = 0;
    int32_t samplesLeftInTick_ = 0;
    int32_t channelCount_ = 4;
    const PatternCell* currentRow_ = nullptr;
    std::atomic<uint8_t> playing_{0};
    float periodTable_[kPeriodCount] = {};

    int32_t patternCount_ = 0;
    int32_t sampleHeaderCount_ = 0;
    char signature_[5] = {};
    uint8_t endFlag_ = 0;

    // processRow's steps, for one channel's cell. The place of the next row to fetch, as the
    // row's jumps and breaks leave it:
    struct RowTarget {
        int32_t position;
        int32_t row;
    };
    // The cell's sample and note: volume, position, period and the vibrato and tremolo reset.
    void startCell(ModuleChannel& ch, const PatternCell& cell);
    // The cell's command at the row's first tick; false when a jump or break ends the song
    // (position and row are then set for the restart).
    bool applyRowCommand(ModuleChannel& ch, const PatternCell& cell, RowTarget& next);
    // The row-time sub-commands of command E: fine slides, finetune, fine volume slides.
    void applyExtendedRowCommand(ModuleChannel& ch, const PatternCell& cell);

    void convertBlock(uint8_t* out) const;
    int32_t clampedPeriodIndex(int32_t index) const;
    int32_t finetuneOf(int32_t sample) const { return samples_[sample].finetune; }
};
