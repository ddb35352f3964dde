// moduleLoader.cpp — decodes a module image (both layouts) into the player's records.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include "sound/module/modulePlayer.h"
#include "sound/module/wholeFile.h"

namespace {

// The signatures that select the 31-sample layout, with their channel counts. "FLT8" patterns
// are read like "8CHN": eight cells per row.
struct Layout {
    char signature[5];
    int32_t channels;
};
constexpr Layout kLayouts[] = {
    {"M.K.", 4}, {"FLT4", 4}, {"FLT8", 8}, {"6CHN", 6}, {"8CHN", 8},
};

constexpr int32_t kSignatureOffset = 1080;
constexpr int32_t kMinSignedSize = 1084;

// Reads the image front to back. Every byte at or past the end reads as 0, so a module whose
// patterns or samples were cut short decodes as if the missing bytes were zero: empty cells,
// and samples shortened to what is present (see the sample data step).
class ImageReader {
public:
    ImageReader(const uint8_t* image, int32_t size) : image_(image), size_(size) {}
    uint8_t at(int64_t offset) const { return offset >= 0 && offset < size_ ? image_[offset] : 0; }
    uint8_t byte() { return at(offset_++); }
    int32_t word() {
        const int32_t high = byte();
        return (high << 8) | byte();
    }
    void skip(int64_t count) { offset_ += count; }
    int64_t offset() const { return offset_; }
    int64_t available() const { return offset_ < size_ ? size_ - offset_ : 0; }
    const uint8_t* here() const { return image_ + offset_; }

    // Text of at most `maxChars` bytes in the module's code page (taken as Latin-1), ending at
    // the first NUL, as UTF-8. Always consumes `maxChars` bytes.
    std::string text(int32_t maxChars) {
        std::string out;
        bool ended = false;
        for (int32_t i = 0; i < maxChars; ++i) {
            const uint8_t c = byte();
            if (c == 0) ended = true;
            if (ended) continue;
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return out;
    }

private:
    const uint8_t* image_;
    int64_t size_;
    int64_t offset_ = 0;
};

// Period to pitch index in eighths of a semitone, counted from 856 at index 8. The constant
// makes exact octaves land just below a whole index, and the quotient is truncated, not
// rounded (428 gives 103), as the songs' notes were stored against.
int32_t computePitchIndex(int32_t period) {
    if (period == 0) return -1;
    const double steps = (std::log(856.0) - std::log(static_cast<double>(period))) / std::log(1.007246412224);
    return static_cast<int32_t>(steps + 8.0);
}

// Periods are 12 bits, so every index is worked out once instead of per cell.
int32_t pitchIndex(int32_t period) {
    static const std::array<int16_t, 4096> table = [] {
        std::array<int16_t, 4096> t{};
        for (int32_t p = 0; p < 4096; ++p) t[p] = static_cast<int16_t>(computePitchIndex(p));
        return t;
    }();
    return table[period & 0x0FFF];
}

// The layout the signature at bytes 1080..1083 selects: 31 sample headers and the layout's
// channels for a signature of kLayouts, otherwise 15 headers and 4 channels (also for an image
// too short to hold a signature). `signature` gets the four bytes, or stays empty.
struct ImageLayout {
    int32_t sampleHeaders;
    int32_t channels;
};
ImageLayout readLayout(const uint8_t* image, int32_t size, char (&signature)[5]) {
    std::memset(signature, 0, sizeof signature);
    if (size < kMinSignedSize) return {15, 4};
    std::memcpy(signature, image + kSignatureOffset, 4);
    for (const Layout& layout : kLayouts) {
        if (std::memcmp(signature, layout.signature, 4) == 0) return {31, layout.channels};
    }
    return {15, 4};
}

// One 30-byte sample header: name, length, finetune, volume and loop, lengths in bytes.
ModuleSample readSampleHeader(ImageReader& reader) {
    ModuleSample rec;
    rec.name = reader.text(22);
    rec.length = reader.word() * 2;
    rec.finetune = reader.byte();
    if (rec.finetune >= 8) rec.finetune -= 16;
    // volumeTable has rows 0..64 only.
    rec.volume = std::min<int32_t>(reader.byte(), 64);
    rec.loopStart = reader.word() * 2;
    rec.loopLength = reader.word() * 2;
    rec.loopEnd = std::min(rec.loopStart + rec.loopLength, rec.length);
    return rec;
}

// The song length (the order table has 128 entries), the restart byte and the order table.
// Returns the pattern count: 1 + the highest entry of the whole table.
int32_t readOrderTable(ImageReader& reader, int32_t& songLength,
                       int32_t (&orderTable)[ModulePlayer::kOrderEntries]) {
    songLength = std::min<int32_t>(reader.byte(), ModulePlayer::kOrderEntries);
    reader.skip(1);
    int32_t highest = 0;
    for (int32_t& entry : orderTable) {
        entry = reader.byte();
        highest = std::max(highest, entry);
    }
    return highest + 1;
}

// One cell's four bytes: sample number split over bytes 0 and 2, a 12-bit period, command and
// parameter.
PatternCell decodeCell(const uint8_t (&b)[4]) {
    PatternCell out;
    out.sample = (b[0] & 0xF0) | (b[2] >> 4);
    // There are records 0..31 only; a larger number names no sample.
    if (out.sample >= ModulePlayer::kSampleRecords) out.sample = 0;
    out.pitch = pitchIndex(((b[0] & 0x0F) << 8) | b[1]);
    out.command = b[2] & 0x0F;
    out.parameter = b[3];
    return out;
}

// Every pattern, kMaxChannels cells a row of which the first `channels` are read; cells of the
// channels at and above `channels` stay all zero.
void readPatterns(ImageReader& reader, int32_t patternCount, int32_t channels,
                  std::vector<PatternCell>& patterns) {
    constexpr int32_t kCellsPerRow = ModulePlayer::kMaxChannels;
    patterns.assign(static_cast<std::size_t>(patternCount) * ModulePlayer::kRowsPerPattern * kCellsPerRow,
                    PatternCell{});
    PatternCell* cell = patterns.data();
    for (int32_t p = 0; p < patternCount; ++p) {
        for (int32_t r = 0; r < ModulePlayer::kRowsPerPattern; ++r, cell += kCellsPerRow) {
            if (reader.available() == 0) {
                // Past the end of the image: every cell is empty (four zero bytes).
                std::fill(cell, cell + channels, PatternCell{0, -1, 0, 0});
                continue;
            }
            for (int32_t c = 0; c < channels; ++c) {
                uint8_t b[4];
                if (reader.available() >= 4) {
                    std::memcpy(b, reader.here(), 4);
                    reader.skip(4);
                } else {
                    for (uint8_t& byte : b) byte = reader.byte();
                }
                cell[c] = decodeCell(b);
            }
        }
    }
}

// Patterns decoded from the same bytes are the same cells: the latest few decodings are kept,
// with the pattern bytes of the image they came from (those present; the rest read as zero).
struct DecodedPatterns {
    int32_t patternCount = 0;
    int32_t channels = 0;
    std::vector<uint8_t> bytes;
    std::shared_ptr<const std::vector<PatternCell>> cells;
};
constexpr std::size_t kDecodedPatternsKept = 4;

struct DecodedPatternStore {
    std::mutex lock;
    std::deque<DecodedPatterns> kept;  // oldest first
};

DecodedPatternStore& decodedPatterns() {
    static DecodedPatternStore store;
    return store;
}

// The cells of the patterns at the reader, from the store or decoded (and kept). The reader ends
// past the patterns, or anywhere past the image's end when it runs out in them.
std::shared_ptr<const std::vector<PatternCell>> sharedPatterns(ImageReader& reader, int32_t patternCount,
                                                               int32_t channels) {
    const int64_t total = static_cast<int64_t>(patternCount) * ModulePlayer::kRowsPerPattern * channels * 4;
    const auto present = static_cast<std::size_t>(std::min(reader.available(), total));
    const uint8_t* bytes = present > 0 ? reader.here() : nullptr;
    DecodedPatternStore& store = decodedPatterns();
    {
        std::lock_guard<std::mutex> l(store.lock);
        for (const DecodedPatterns& d : store.kept) {
            if (d.patternCount == patternCount && d.channels == channels && d.bytes.size() == present &&
                (present == 0 || std::memcmp(d.bytes.data(), bytes, present) == 0)) {
                reader.skip(total);
                return d.cells;
            }
        }
    }
    auto cells = std::make_shared<std::vector<PatternCell>>();
    readPatterns(reader, patternCount, channels, *cells);
    DecodedPatterns d;
    d.patternCount = patternCount;
    d.channels = channels;
    if (present > 0) d.bytes.assign(bytes, bytes + present);
    d.cells = cells;
    std::lock_guard<std::mutex> l(store.lock);
    if (store.kept.size() >= kDecodedPatternsKept) store.kept.pop_front();
    store.kept.push_back(std::move(d));
    return cells;
}

// A sample's data, with the guard byte after the loop so the mixer's interpolation at the loop
// seam blends toward the loop's first byte. The spare byte otherwise stays 0. The reader moves
// on by the length the header gave, even when fewer bytes were there.
void readSampleData(ImageReader& reader, ModuleSample& rec) {
    const int32_t stored = rec.length;
    const int64_t present = reader.available();
    if (rec.length > present) {
        // Cut to the bytes present: no read past the image.
        rec.length = static_cast<int32_t>(present);
        rec.loopEnd = std::min(rec.loopEnd, rec.length);
    }
    rec.data.assign(static_cast<std::size_t>(rec.length) + 1, 0);
    if (rec.length > 0) std::memcpy(rec.data.data(), reader.here(), rec.length);
    reader.skip(stored);
    // A loop starting past the end has no byte to copy; such a sample plays once.
    if (rec.length > 0 && rec.loopLength >= 3 && rec.loopStart <= rec.length) {
        rec.data[rec.loopEnd] = rec.data[rec.loopStart];
    }
}

}  // namespace

bool ModulePlayer::loadFromMemory(const uint8_t* image, int32_t size) {
    if (image == nullptr || size < 0) size = 0;
    ImageReader reader(image, size);

    const ImageLayout layout = readLayout(image, size, signature_);
    sampleHeaderCount_ = layout.sampleHeaders;
    channelCount_ = layout.channels;
    title_ = reader.text(20);
    // Record 0 is reset too: it stays empty whatever E5y did to it.
    samples_[0] = ModuleSample{};
    for (int32_t k = 1; k <= sampleHeaderCount_; ++k) samples_[k] = readSampleHeader(reader);
    patternCount_ = readOrderTable(reader, songLength_, orderTable_);
    // The signature sits between the order table and the patterns in the 31-sample layout.
    if (sampleHeaderCount_ == 31) reader.skip(4);
    currentRow_ = nullptr;
    patterns_ = sharedPatterns(reader, patternCount_, channelCount_);
    for (int32_t k = 1; k <= sampleHeaderCount_; ++k) readSampleData(reader, samples_[k]);

    playing_.store(0, std::memory_order_release);
    loaded_ = 1;
    return true;
}

void ModulePlayer::forgetDecodedPatterns() {
    DecodedPatternStore& store = decodedPatterns();
    std::lock_guard<std::mutex> l(store.lock);
    store.kept.clear();
}

bool ModulePlayer::loadFromFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, INT32_MAX, bytes)) return false;
    return loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
}
