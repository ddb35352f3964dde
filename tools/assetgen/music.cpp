// music.cpp — the game's music module (resource 120, type "MOD"): lays out the synthesized
// instruments and the composed patterns as an 8-channel, 31-sample tracker module of exactly
// kModuleBytes bytes.
//
// Image layout (numbers big-endian): the 20-byte title, 31 sample headers of 30 bytes, the song
// length, a restart byte, the 128-entry order table, the signature "8CHN", kPatternCount
// patterns of 64 rows x 8 cells x 4 bytes, then the sample data in sample-number order.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/synthModule.h"

namespace assetgen {

namespace music {

// Drums play at a note whose rate is close to the output's 11025 Hz (table note 18, 11175 Hz),
// so their noise is resampled almost 1:1; the kick and the toms need less and play at C
// (8372 Hz). Tonal instruments are placed so that their usual notes read the data at roughly
// 4 to 15 kHz: few bytes per cycle, long notes per byte.
const InstrumentInfo kInstruments[kInstrumentCount] = {
    {kKick, "kick", 13, 0, 64, 0},      {kSnare, "snare", 18, 0, 52, 0},
    {kHat, "closed hat", 18, 0, 34, 0}, {kOpenHat, "open hat", 18, 0, 26, 0},
    {kClap, "clap", 18, 0, 44, 0},      {kTom, "tom", 13, 0, 48, 0},
    {kBass, "bass", 13, 48, 40, 55},    {kLead, "lead", 13, 72, 50, 82},
    {kBell, "bell", 13, 72, 40, 84},    {kPad, "pad", 13, 60, 28, 70},
    {kPluck, "pluck", 13, 72, 32, 79},  {kMallet, "mallet", 13, 72, 32, 79},
};

const InstrumentInfo& instrumentInfo(Instrument id) {
    return kInstruments[id - 1];
}

double noteRate(int note) {
    return 3520.0 * std::pow(2.0, (note + 2) / 12.0);
}

int periodForNote(int note) {
    // The loader maps a period p to the pitch index (ln 856 - ln p) / ln 1.007246412224 + 8,
    // truncated toward zero. The ProTracker-style rounded periods do not all land on a whole
    // semitone under that rule (808 gives 15, not 16), so search the periods around the ideal
    // one for a period that does.
    const int target = 8 * note;
    const double ideal = 3579545.25 / noteRate(note);
    int best = 0;
    for (int p = static_cast<int>(ideal) - 4; p <= static_cast<int>(ideal) + 4; ++p) {
        if (p < 1 || p > 0xFFF) continue;
        const double index =
            (std::log(856.0) - std::log(static_cast<double>(p))) / std::log(1.007246412224) + 8.0;
        if (static_cast<int>(index) != target) continue;
        if (best == 0 || std::fabs(p - ideal) < std::fabs(best - ideal)) best = p;
    }
    if (best == 0) {
        std::fprintf(stderr, "assetgen: music: no period plays table note %d exactly\n", note);
        std::exit(1);
    }
    return best;
}

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "assetgen: music: %s\n", what);
    std::exit(1);
}

class ImageWriter {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    void byte(int v) { out_.push_back(static_cast<uint8_t>(v)); }
    void word(int v) {
        byte((v >> 8) & 0xFF);
        byte(v & 0xFF);
    }
    // A NUL-padded text field.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) byte(i < s.size() ? s[i] : 0);
    }
    std::vector<uint8_t>& data() { return out_; }

private:
    std::vector<uint8_t> out_;
};

void writeCell(ImageWriter& w, const Cell& c) {
    const int period = c.note >= 0 ? periodForNote(c.note) : 0;
    if (c.sample < 0 || c.sample > kInstrumentCount || c.command < 0 || c.command > 15 || c.param < 0 ||
        c.param > 255) {
        fail("a pattern cell is out of range");
    }
    w.byte((c.sample & 0xF0) | (period >> 8));
    w.byte(period & 0xFF);
    w.byte(((c.sample & 0x0F) << 4) | c.command);
    w.byte(c.param);
}

std::vector<uint8_t> buildImage(const std::vector<SampleRecord>& samples, const Score& score) {
    if (samples.size() != kInstrumentCount) fail("expected twelve instruments");
    if (score.patterns.size() != kPatternCount || score.order.size() != kSongLength) {
        fail("the score has the wrong number of patterns or positions");
    }
    ImageWriter w;
    w.text("skytally", 20);
    for (int k = 0; k < kSampleRecords; ++k) {
        if (k < kInstrumentCount) {
            const SampleRecord& r = samples[k];
            w.text(r.name, 22);
            w.word(static_cast<int>(r.data.size() / 2));
            w.byte(0);  // finetune
            w.byte(r.volume);
            w.word(r.loopStart / 2);
            // One word of loop is the usual mark of a sample that does not loop.
            w.word(r.loopLength > 0 ? r.loopLength / 2 : 1);
        } else {
            w.text("", 22);
            w.word(0);
            w.byte(0);
            w.byte(0);
            w.word(0);
            w.word(1);
        }
    }
    w.byte(kSongLength);
    w.byte(0);  // restart position: the player always restarts at position 0
    for (int i = 0; i < 128; ++i) w.byte(i < kSongLength ? score.order[i] : 0);
    w.bytes("8CHN", 4);
    if (w.data().size() != kHeaderBytes) fail("header size");
    for (const Pattern& p : score.patterns) {
        for (const Row& row : p) {
            for (const Cell& c : row) writeCell(w, c);
        }
    }
    for (const SampleRecord& r : samples) w.bytes(r.data.data(), r.data.size());
    if (w.data().size() != kModuleBytes) {
        std::fprintf(stderr, "assetgen: music: the module has %zu bytes, expected %d\n", w.data().size(),
                     kModuleBytes);
        std::exit(1);
    }
    return std::move(w.data());
}

}  // namespace

}  // namespace music

void makeMusic(AssetList& out) {
    const std::vector<music::SampleRecord> samples = music::makeInstruments(music::kSampleBytes);
    const music::Score score = music::composeScore();
    const ResourceInfo& info = resourceInfo(MusicModule);
    Asset a;
    a.id = info.id;
    a.type = resourceType(info.kind);
    a.name = info.name;
    a.bytes = music::buildImage(samples, score);
    out.push_back(std::move(a));
}

}  // namespace assetgen
