// musicScore.cpp — the song of the game's music, written as data and expanded into patterns.
//
// The song: F major, 4/4 at 125 beats per minute. At speed 3 a row lasts 3 ticks of 20 ms, so a
// beat is 8 rows and a 64-row pattern holds two bars. Nineteen positions make 38 bars, 72.8 s:
//
//   position  0      1-4       5-8       9-12       13-16          17-18
//   section   intro  A (8 b.)  B (8 b.)  A' (8 b.)  C breakdown    B, last half
//
// A is the main theme over | F | Dm | Bb | C | F | Dm | Gm C | F |, its rhythm built on a
// dotted eighth, a sixteenth and a quarter. B answers with longer notes, its two-bar phrase
// stepping down twice and then back up, over | Bb | C | Am | Dm | Gm | Am | Bb | C |. A' repeats
// A, its second half higher and doubled by a bell, and turns to A7, which leads into the
// breakdown: half-time drums, a bell melody and harp arpeggios over
// | Dm | Bb | F | C | Dm | Bb | F | D7 |, the last bar a snare roll. The end of B closes on C,
// the dominant, with a tom fill, so the loop falls back into the F of the intro.
//
// Channels (the player sends 0, 3, 4, 7 left and 1, 2, 5, 6 right): kick and snare are doubled
// on 0 and 1 so they sit in the middle, hats join channel 1 between them (a few on 0); the bass
// is doubled on 2 and 3 for the same reason; the melody is on 4 with its echo (six rows later,
// softer) or an arpeggio on 5 (in B the two change sides); 6 and 7 hold the two pad voices, or
// 7 a bell doubling the melody.
//
// Notes that end in a rest, and pad notes that change, fade out with a volume slide; notes that
// the next one cuts dip over their last row first, so no note ends with a hard step. The
// commands used are C (volume), A (volume slide), F (speed, once, on the first row) and a few
// E9x/EDx marks that this player ignores (see kOrnaments).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/synthModule.h"

namespace assetgen::music {

namespace {

enum Channel : int {
    kDrumsLeft = 0,
    kDrumsRight = 1,
    kBassRight = 2,
    kBassLeft = 3,
    kMelody = 4,
    kEcho = 5,
    kPadLow = 6,
    kPadHigh = 7,
};

constexpr int kBarRows = 32;
constexpr int kEchoDelay = 6;  // rows: a dotted eighth

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "assetgen: music score: %s\n", what.c_str());
    std::exit(1);
}

// "C4" is MIDI 60; sharps with '#', flats with 'b'.
int midiOf(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') fail("bad note " + std::string(name));
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        fail("bad note " + std::string(name));
    }
    return 12 * (name[i] - '0' + 1) + semitone;
}

// ------------------------------------------------------------------------------------- harmony

struct Chord {
    const char* name;
    int bass[3];  // root, fifth and a third bass note (octave or seventh), MIDI
    int pad[2];   // the two pad voices, low and high: voice-led between neighbouring chords
    int arp[4];   // arpeggio notes, rising
};

// clang-format off
constexpr Chord kChords[] = {
    {"F", {41, 48, 53}, {60, 69}, {65, 69, 72, 77}},
    {"Dm", {38, 45, 50}, {60, 65}, {62, 65, 69, 74}},
    {"Bb", {46, 41, 53}, {62, 65}, {65, 70, 74, 77}},
    {"C", {48, 43, 36}, {64, 67}, {67, 72, 76, 79}},
    {"Gm", {43, 38, 55}, {65, 70}, {67, 70, 74, 79}},
    {"Am", {45, 40, 52}, {60, 64}, {64, 69, 72, 76}},
    {"A7", {45, 40, 43}, {61, 67}, {64, 67, 69, 73}},
    {"D7", {38, 45, 48}, {60, 66}, {62, 66, 69, 72}},
};
// clang-format on

const Chord& chordNamed(std::string_view name) {
    for (const Chord& c : kChords) {
        if (name == c.name) return c;
    }
    fail("unknown chord " + std::string(name));
}

struct Span {
    int row;
    int rows;
    int midi;  // note, -1 for a rest
    const Chord* chord;
};

// Splits "token:length token:length ..." into spans of unit rows each; '|' marks bars and is
// skipped. Every line must fill exactly one pattern.
template <typename Decode>
std::vector<Span> parseLine(const char* text, int unitRows, Decode decode) {
    std::vector<Span> spans;
    int row = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        const std::string_view token = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        if (token.empty() || token == "|") continue;
        const size_t colon = token.find(':');
        if (colon == std::string_view::npos) fail("no length in " + std::string(token));
        const int length = std::atoi(std::string(token.substr(colon + 1)).c_str());
        Span s{row, length * unitRows, -1, nullptr};
        decode(token.substr(0, colon), s);
        spans.push_back(s);
        row += s.rows;
    }
    if (row != kRows) fail(std::string("a line does not fill the pattern: ") + text);
    return spans;
}

std::vector<Span> parseChords(const char* text) {
    return parseLine(text, 1, [](std::string_view name, Span& s) { s.chord = &chordNamed(name); });
}

// Melodies are written in sixteenths (2 rows); "r" is a rest.
std::vector<Span> parseMelody(const char* text) {
    return parseLine(text, 2,
                     [](std::string_view name, Span& s) { s.midi = name == "r" ? -1 : midiOf(name); });
}

// ------------------------------------------------------------------------------ pattern writer

class Writer {
public:
    explicit Writer(Pattern& p) : p_(p) {}

    // A note of a tonal instrument; a volume other than the sample's default adds a Cxx.
    void note(int channel, int row, Instrument inst, int midi, int volume) {
        const InstrumentInfo& info = instrumentInfo(inst);
        if (midi > info.highestMidi) fail(std::string(info.name) + " is played above its range");
        put(channel, row, inst, info.nativeNote + midi - info.nativeMidi, volume);
    }
    // A drum at a table note.
    void hit(int channel, int row, Instrument inst, int note, int volume) {
        put(channel, row, inst, note, volume);
    }
    void command(int channel, int row, int command, int param) {
        Cell& c = at(channel, row);
        if (c.command != 0 || c.param != 0) fail("two commands in one cell");
        c.command = command;
        c.param = param;
    }
    // A volume slide down of perTick per tick on a row the voice has free (none otherwise).
    void release(int channel, int row, int perTick) {
        if (row < 0 || row >= kRows) return;
        const Cell& c = at(channel, row);
        if (c.sample == 0 && c.command == 0 && c.param == 0) command(channel, row, 0xA, perTick);
    }
    // Volume slide down over `rows` rows from `volume` to silence.
    void fade(int channel, int row, int rows, int volume) {
        const int perTick = std::min(15, (volume + 3 * rows - 1) / (3 * rows));
        for (int r = row; r < std::min(kRows, row + rows); ++r) {
            if (at(channel, r).sample == 0) command(channel, r, 0xA, perTick);
        }
    }
    Cell& at(int channel, int row) {
        if (row < 0 || row >= kRows || channel < 0 || channel >= kChannels) {
            fail("cell outside pattern");
        }
        return p_[row][channel];
    }

private:
    void put(int channel, int row, Instrument inst, int note, int volume) {
        Cell& c = at(channel, row);
        if (c.sample != 0 || c.command != 0) fail("two notes in one cell");
        // Notes 1..36 keep the period within the range where every semitone has a period.
        if (note < 1 || note > 36) fail("note outside the period range");
        c.sample = inst;
        c.note = note;
        if (volume != instrumentInfo(inst).volume) {
            c.command = 0xC;
            c.param = std::clamp(volume, 0, 64);
        }
    }

    Pattern& p_;
};

// ------------------------------------------------------------------------------------- voices

// A melody line. A note that runs into the next one dips over its last row (a short release
// instead of a hard cut), and so does the pattern's last note, which the next pattern's first
// note will most likely cut. With `fadeRests`, a rest fades the note out over two rows;
// otherwise the note rings on through it. With `holdRows`, every note fades out after that many
// rows (the echo: short repeats overlap the melody's next notes less). A note that would run past
// the end of the pattern fades out on its last row, so it does not sound on into another chord.
struct VoiceStyle {
    int delay = 0;
    bool fadeRests = false;
    int holdRows = 0;
};

void writeMelody(Writer& w, int channel, Instrument inst, const std::vector<Span>& spans, int volume,
                 VoiceStyle style) {
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        const int row = s.row + style.delay;
        if (row >= kRows) break;
        if (s.midi < 0) {
            if (style.fadeRests) w.fade(channel, row, std::min(2, s.rows), volume);
            continue;
        }
        w.note(channel, row, inst, s.midi, volume);
        const int end = row + s.rows;
        if (style.holdRows > 0 && s.rows > style.holdRows + 1 && row + style.holdRows + 2 <= kRows) {
            w.fade(channel, row + style.holdRows, 2, volume);
        } else if (end > kRows) {
            w.fade(channel, kRows - 1, 1, volume);
        } else if ((i + 1 == spans.size() || spans[i + 1].midi >= 0) && s.rows >= 2) {
            w.release(channel, end - 1, std::max(1, volume / 5));
        }
    }
}

// One pad voice over the chord spans: a common tone is held, a changing one fades out over the
// two rows before the change (and before the end of the pattern).
void writePadVoice(Writer& w, int channel, int voice, const std::vector<Span>& chords, int volume) {
    for (size_t i = 0; i < chords.size(); ++i) {
        const int midi = chords[i].chord->pad[voice];
        const bool held = i > 0 && chords[i - 1].chord->pad[voice] == midi;
        if (!held) w.note(channel, chords[i].row, kPad, midi, volume);
        const bool holds = i + 1 < chords.size() && chords[i + 1].chord->pad[voice] == midi;
        if (!holds) w.fade(channel, chords[i].row + chords[i].rows - 2, 2, volume);
    }
}

// Broken chords in eighths, the notes taken from the chord's arpeggio in `order`; on-beat notes
// are a little louder.
void writeArpeggio(Writer& w, int channel, Instrument inst, const std::vector<Span>& chords,
                   const char* order, int volume) {
    const int steps = static_cast<int>(std::strlen(order));
    for (const Span& c : chords) {
        for (int r = 0, k = 0; r < c.rows; r += 4, ++k) {
            const int row = c.row + r;
            const int midi = c.chord->arp[order[k % steps] - '0'];
            const int level = row % 8 == 0 ? volume : volume * 3 / 4;
            w.note(channel, row, inst, midi, level);
            w.release(channel, row + 3, std::max(1, level / 4));
        }
    }
}

// Bass rhythms, per bar and per half bar, in sixteenths: R root, F fifth, A the chord's third
// bass note (an octave or the seventh).
struct BassStyle {
    const char* bar;
    const char* half;
};
constexpr BassStyle kBassLong = {"R:12 F:4", "R:8"};
constexpr BassStyle kBassDrive = {"R:3 R:1 R:4 F:3 F:1 A:4", "R:3 R:1 F:4"};
constexpr BassStyle kBassLift = {"R:6 R:2 A:4 F:4", "R:6 R:2"};
constexpr int kBassVolume = 40;

void writeBass(Writer& w, const std::vector<Span>& chords, const BassStyle& style) {
    for (const Span& c : chords) {
        if (c.rows != kBarRows && c.rows != kBarRows / 2) fail("bass spans must be a bar or half");
        const char* rhythm = c.rows == kBarRows ? style.bar : style.half;
        std::string_view rest(rhythm);
        int row = c.row;
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            const std::string_view token = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            const int which = token[0] == 'R' ? 0 : token[0] == 'F' ? 1 : 2;
            const int rows = 2 * std::atoi(std::string(token.substr(2)).c_str());
            for (int channel : {kBassRight, kBassLeft}) {
                w.note(channel, row, kBass, c.chord->bass[which], kBassVolume);
                // Every note lets go on its last row, so the next one does not cut it hard.
                w.release(channel, row + rows - 1, 12);
            }
            row += rows;
        }
        if (row != c.row + c.rows) fail("a bass rhythm does not fill its chord");
    }
}

// ---------------------------------------------------------------------------------------- drums

struct DrumSound {
    char symbol;
    Instrument inst;
    int note;
    int volume;     // -1: rises across the bar from 16 to the snare's default (a roll)
    bool centered;  // on both drum channels; otherwise on `channel` alone
    int channel;
};

// clang-format off
constexpr DrumSound kDrumSounds[] = {
    {'K', kKick, 13, 60, true, 0},        {'k', kKick, 13, 40, true, 0},
    {'S', kSnare, 18, 50, true, 0},       {'s', kSnare, 18, 20, true, 0},
    {'R', kSnare, 18, -1, true, 0},       {'C', kClap, 18, 44, true, 0},
    {'T', kTom, 17, 48, true, 0},         {'m', kTom, 13, 48, true, 0},
    {'t', kTom, 9, 48, true, 0},          {'h', kHat, 18, 34, false, kDrumsRight},
    {'x', kHat, 18, 26, false, kDrumsLeft},
    {'o', kOpenHat, 18, 26, false, kDrumsRight},
};
// clang-format on

// One bar each, a character per row ('.' = nothing).
struct DrumBar {
    const char* name;
    const char* rows;
};
// clang-format off
constexpr DrumBar kDrumBars[] = {
    {"intro", "k...h...h...h...k...h...h...h..."},
    {"introPickup", "k...h...h...h...k...h...s.s.S.S."},
    {"groove", "K...h.x.S...h.x.K...h.K.S...h.x."},
    {"grooveFill", "K...h.x.S...h.x.K...S.s.S.S.T.t."},
    {"lift", "K...h.x.S...K.x.K...h.x.S...o.x."},
    {"liftFill", "K...h.x.S...K.x.S.S.T.T.m.m.t.t."},
    {"half", "K...h...h...h...C...h...h.k.h..."},
    {"backbeat", "K...h.x.S...h.x.K...h.x.S...h.x."},
    {"roll", "K...R...R...R...R.R.R.R.RRRRRRRR"},
};
// clang-format on

void writeDrumBar(Writer& w, int startRow, const char* name) {
    const DrumBar* bar = nullptr;
    for (const DrumBar& b : kDrumBars) {
        if (std::strcmp(b.name, name) == 0) bar = &b;
    }
    if (bar == nullptr || std::strlen(bar->rows) != kBarRows) {
        fail(std::string("bad drum bar ") + name);
    }
    for (int r = 0; r < kBarRows; ++r) {
        const char symbol = bar->rows[r];
        if (symbol == '.') continue;
        const DrumSound* sound = nullptr;
        for (const DrumSound& d : kDrumSounds) {
            if (d.symbol == symbol) sound = &d;
        }
        if (sound == nullptr) fail(std::string("unknown drum ") + symbol);
        const int top = instrumentInfo(sound->inst).volume;
        const int volume = sound->volume >= 0 ? sound->volume : 16 + (top - 16) * r / (kBarRows - 1);
        if (sound->centered) {
            w.hit(kDrumsLeft, startRow + r, sound->inst, sound->note, volume);
            w.hit(kDrumsRight, startRow + r, sound->inst, sound->note, volume);
        } else {
            w.hit(sound->channel, startRow + r, sound->inst, sound->note, volume);
        }
    }
}

// A kick or tom that the next hit on its channel cuts within four rows (a sixteenth note or
// two) is choked on the row before: cutting their low, still ringing tone would click. Snares
// and claps are noise, whose cut does not stand out.
void chokeDrums(Writer& w) {
    for (int channel : {kDrumsLeft, kDrumsRight}) {
        for (int row = 0; row < kRows; ++row) {
            const int inst = w.at(channel, row).sample;
            if (inst != kKick && inst != kTom) continue;
            int next = row + 1;
            while (next < kRows && w.at(channel, next).sample == 0) ++next;
            if (next < kRows && next - row <= 4 && next - 1 > row) w.release(channel, next - 1, 15);
        }
    }
}

// ------------------------------------------------------------------------------------ the song

enum class Part {
    kEcho,     // the melody again, kEchoDelay rows later and softer
    kHarp,     // pluck arpeggio
    kMallets,  // mallet arpeggio
    kPadLow,
    kPadHigh,
    kBellDouble,  // a bell doubling the melody
};

struct PatternPlan {
    const char* chords;  // chord:rows
    const char* drums[2];
    BassStyle bass;
    Instrument melodyInstrument;
    int melodyVolume;
    const char* melody;  // note:sixteenths
    Part channel5;
    Part channel7;
    bool melodyRight;  // melody on channel 5 and channel 5's part on 4, for B's change of side
};

constexpr int kLeadVolume = 50;
constexpr int kEchoVolume = 30;
constexpr int kBellDoubleVolume = 18;
constexpr int kPadVolume = 28;
constexpr int kArpVolume = 32;

// clang-format off
const PatternPlan kPlans[kPatternCount] = {
    // 0: intro, a bell hints at the theme over harp arpeggios.
    {"F:32 Bb:16 C:16", {"intro", "introPickup"}, kBassLong, kBell, 30,
     "F5:4 A5:4 C6:8 | Bb5:4 A5:4 G5:8", Part::kHarp, Part::kPadHigh, false},
    // 1-4: A.
    {"F:32 Dm:32", {"groove", "groove"}, kBassDrive, kLead, kLeadVolume,
     "A4:3 C5:1 F5:4 E5:2 D5:2 C5:4 | D5:3 E5:1 F5:4 A4:8", Part::kEcho, Part::kPadHigh, false},
    {"Bb:32 C:32", {"groove", "groove"}, kBassDrive, kLead, kLeadVolume,
     "Bb4:3 D5:1 F5:4 G5:2 F5:2 D5:4 | C5:3 D5:1 E5:4 G5:8", Part::kEcho, Part::kPadHigh, false},
    {"F:32 Dm:32", {"groove", "groove"}, kBassDrive, kLead, kLeadVolume,
     "A4:3 C5:1 F5:4 E5:2 D5:2 C5:4 | D5:3 E5:1 F5:4 A5:8", Part::kEcho, Part::kPadHigh, false},
    {"Gm:16 C:16 F:32", {"groove", "grooveFill"}, kBassDrive, kLead, kLeadVolume,
     "G5:3 F5:1 D5:2 Bb4:2 C5:3 D5:1 E5:2 G5:2 | F5:12 r:4", Part::kEcho, Part::kPadHigh, false},
    // 5-8: B.
    {"Bb:32 C:32", {"lift", "lift"}, kBassLift, kLead, kLeadVolume,
     "D5:4 F5:4 Bb5:6 A5:2 | G5:8 E5:4 C5:4", Part::kMallets, Part::kPadHigh, true},
    {"Am:32 Dm:32", {"lift", "lift"}, kBassLift, kLead, kLeadVolume,
     "C5:4 E5:4 A5:6 G5:2 | F5:8 D5:4 A4:4", Part::kMallets, Part::kPadHigh, true},
    {"Gm:32 Am:32", {"lift", "lift"}, kBassLift, kLead, kLeadVolume,
     "Bb4:4 D5:4 G5:6 F5:2 | E5:8 C5:4 A4:4", Part::kMallets, Part::kPadHigh, true},
    {"Bb:32 C:32", {"lift", "liftFill"}, kBassLift, kLead, kLeadVolume,
     "D5:4 F5:4 Bb5:4 A5:4 | G5:8 E5:4 r:4", Part::kMallets, Part::kPadHigh, true},
    // 9-10: the second half of A', higher, with a bell on the melody; it turns to A7.
    {"F:32 Dm:32", {"groove", "groove"}, kBassDrive, kLead, kLeadVolume,
     "F5:3 E5:1 F5:4 A5:2 G5:2 F5:4 | D5:3 E5:1 F5:4 A5:4 Bb5:2 A5:2", Part::kEcho,
     Part::kBellDouble, false},
    {"Gm:16 C:16 A7:32", {"groove", "grooveFill"}, kBassDrive, kLead, kLeadVolume,
     "G5:3 F5:1 D5:2 Bb4:2 C5:3 D5:1 E5:2 G5:2 | A5:8 G5:4 E5:2 C#5:2", Part::kEcho,
     Part::kBellDouble, false},
    // 11-13: C, the breakdown.
    {"Dm:32 Bb:32", {"half", "half"}, kBassLong, kBell, 40, "D5:4 F5:4 A5:8 | G5:4 F5:4 D5:8",
     Part::kHarp, Part::kPadHigh, false},
    {"F:32 C:32", {"half", "half"}, kBassLong, kBell, 40, "C5:4 F5:4 A5:8 | G5:4 E5:4 C5:8",
     Part::kHarp, Part::kPadHigh, false},
    {"F:32 D7:32", {"backbeat", "roll"}, kBassLong, kBell, 40,
     "A5:4 C6:4 A5:4 F5:4 | C6:4 A5:4 F#5:4 D5:4", Part::kHarp, Part::kPadHigh, false},
};
// clang-format on

constexpr int kOrder[kSongLength] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 9, 10, 11, 12, 11, 13, 7, 8};

// Marks this player ignores. They are chosen so that a player which honours them plays the
// same song: E93 retriggers every third tick, which at speed 3 is only the row's own first
// tick; ED1 delays an off-beat hat by one tick, a slight flam.
struct Ornament {
    int pattern;
    int row;
    int channel;
    int command;
    int param;
};
constexpr Ornament kOrnaments[] = {
    {13, 63, kDrumsLeft, 0xE, 0x93},
    {13, 63, kDrumsRight, 0xE, 0x93},
    {0, 12, kDrumsRight, 0xE, 0xD1},
    {0, 44, kDrumsRight, 0xE, 0xD1},
};

Pattern buildPattern(const PatternPlan& plan) {
    Pattern p{};
    Writer w(p);
    const std::vector<Span> chords = parseChords(plan.chords);
    const std::vector<Span> melody = parseMelody(plan.melody);

    writeDrumBar(w, 0, plan.drums[0]);
    writeDrumBar(w, kBarRows, plan.drums[1]);
    chokeDrums(w);
    writeBass(w, chords, plan.bass);
    const bool sustained = plan.melodyInstrument == kLead;  // the bell rings through rests
    const int melodyChannel = plan.melodyRight ? kEcho : kMelody;
    const int partChannel = plan.melodyRight ? kMelody : kEcho;
    writeMelody(w, melodyChannel, plan.melodyInstrument, melody, plan.melodyVolume, {0, sustained, 0});

    switch (plan.channel5) {
        case Part::kEcho:
            writeMelody(w, partChannel, plan.melodyInstrument, melody, kEchoVolume,
                        {kEchoDelay, sustained, 4});
            break;
        case Part::kHarp:
            writeArpeggio(w, partChannel, kPluck, chords, "01232123", kArpVolume);
            break;
        case Part::kMallets:
            writeArpeggio(w, partChannel, kMallet, chords, "02130213", kArpVolume);
            break;
        default:
            fail("channel 5 holds an echo or an arpeggio");
    }
    writePadVoice(w, kPadLow, 0, chords, kPadVolume);
    if (plan.channel7 == Part::kBellDouble) {
        writeMelody(w, kPadHigh, kBell, melody, kBellDoubleVolume, {});
    } else {
        writePadVoice(w, kPadHigh, 1, chords, kPadVolume);
    }
    return p;
}

}  // namespace

Score composeScore() {
    Score score;
    for (const PatternPlan& plan : kPlans) score.patterns.push_back(buildPattern(plan));
    score.order.assign(std::begin(kOrder), std::end(kOrder));

    for (const Ornament& o : kOrnaments) {
        Writer w(score.patterns[o.pattern]);
        if (w.at(o.channel, o.row).sample == 0) fail("an ornament needs a note");
        w.command(o.channel, o.row, o.command, o.param);
    }

    // Speed 3 from the very first row: on the first free channel of row 0 of the first position.
    Row& first = score.patterns[score.order[0]][0];
    for (Cell& c : first) {
        if (c.command == 0 && c.param == 0) {
            c.command = 0xF;
            c.param = kSpeed;
            return score;
        }
    }
    fail("no room for the speed on the first row");
}

}  // namespace assetgen::music
