// synthModule.h — the game's music as data: its instruments (synthesized 8-bit samples), the
// pattern grid the score is written into, and the layout constants of the module image.
//
// music.cpp assembles the image; musicInstruments.cpp makes the samples; musicScore.cpp writes
// the song. Notes are "table notes": semitone n plays pitch index 8n of the player's period
// table (n = 1 is the note of period 856, a playback rate of 4186 bytes per second, and each
// step up is one equal-tempered semitone).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::music {

constexpr int kModuleBytes = 106154;  // the whole image, exactly
constexpr int kChannels = 8;
constexpr int kRows = 64;
constexpr int kSampleRecords = 31;
constexpr int kSongLength = 19;
constexpr int kPatternCount = 14;
constexpr int kHeaderBytes = 20 + kSampleRecords * 30 + 1 + 1 + 128 + 4;  // 1084
constexpr int kPatternBytes = kRows * kChannels * 4;                      // 2048
// What is left for the sample data once the header and the patterns are laid out.
constexpr int kSampleBytes = kModuleBytes - kHeaderBytes - kPatternCount * kPatternBytes;

constexpr int kSpeed = 3;  // ticks per row, set on the first row
constexpr int kTicksPerSecond = 50;

// Sample numbers of the twelve instruments.
enum Instrument : int {
    kKick = 1,
    kSnare,
    kHat,
    kOpenHat,
    kClap,
    kTom,
    kBass,
    kLead,
    kBell,
    kPad,
    kPluck,
    kMallet,
};
constexpr int kInstrumentCount = 12;

// How an instrument is tuned: played at table note `nativeNote` its bytes go out at their own
// rate (nativeRate) and it sounds the MIDI note `nativeMidi` (60 = middle C). Drums are played
// at their native note and have no meaningful MIDI note.
struct InstrumentInfo {
    Instrument id;
    const char* name;  // at most 22 characters
    int nativeNote;
    int nativeMidi;
    int volume;       // default volume 0..64
    int highestMidi;  // the highest note the score plays: the synthesis keeps every partial of
                      // that note below the output's band limit
};
extern const InstrumentInfo kInstruments[kInstrumentCount];  // sample number order
const InstrumentInfo& instrumentInfo(Instrument id);

// Playback rate in bytes per second of table note n (3520 x 2^((n + 2) / 12)).
double noteRate(int note);
// The 12-bit period a cell stores for table note n: one that the loader's logarithmic mapping
// turns into pitch index 8n exactly.
int periodForNote(int note);

// One finished sample record.
struct SampleRecord {
    std::string name;
    int volume = 0;
    int loopStart = 0;          // bytes, even
    int loopLength = 0;         // bytes, even; 0 for a one-shot sample
    std::vector<uint8_t> data;  // signed 8-bit PCM, even length
};

// musicInstruments.cpp: the twelve records in sample-number order. Their lengths add up to
// exactly `budget` bytes: the lead, whose tail can be as long as the room allows, takes what
// the other eleven leave.
std::vector<SampleRecord> makeInstruments(int budget);

// One pattern cell before encoding.
struct Cell {
    int sample = 0;   // 0 = none, else an Instrument
    int note = -1;    // table note, -1 = none
    int command = 0;  // 0..15
    int param = 0;    // 0..255
};
using Row = std::array<Cell, kChannels>;
using Pattern = std::array<Row, kRows>;

struct Score {
    std::vector<Pattern> patterns;  // kPatternCount
    std::vector<int> order;         // kSongLength pattern numbers
};

// musicScore.cpp: the song.
Score composeScore();

}  // namespace assetgen::music
