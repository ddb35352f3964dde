// moduleImage.h — builds small module images byte by byte for the module player's tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace moduletest {

struct SampleDef {
    int lengthWords = 0;
    int finetune = 0;  // the raw byte
    int volume = 64;
    int loopStartWords = 0;
    int loopLengthWords = 1;    // one word: no loop
    std::vector<uint8_t> data;  // written after the patterns; padded with 0 to the length
};

struct CellDef {
    int sample = 0;
    int period = 0;
    int command = 0;
    int parameter = 0;
};

// A module image of either layout: signature "" (or any unknown text) gives the 15-sample
// layout without signature bytes; a known signature gives 31 sample headers.
class ModuleImage {
public:
    ModuleImage(const char* signature, int channels, int patterns)
        : signature_(signature),
          channels_(channels),
          cells_(static_cast<std::size_t>(patterns) * 64 * channels) {
        headers_ = signature_.size() == 4 ? 31 : 15;
        samples_.resize(32);
        songLength_ = 1;
    }

    ModuleImage& title(const std::string& text) {
        title_ = text;
        return *this;
    }
    ModuleImage& sample(int k, const SampleDef& def) {
        samples_[k] = def;
        return *this;
    }
    ModuleImage& songLength(int length) {
        songLength_ = length;
        return *this;
    }
    ModuleImage& order(int position, int pattern) {
        orders_[position] = static_cast<uint8_t>(pattern);
        return *this;
    }
    ModuleImage& cell(int pattern, int row, int channel, const CellDef& def) {
        cells_[(static_cast<std::size_t>(pattern) * 64 + row) * channels_ + channel] = def;
        return *this;
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out(20, 0);
        std::memcpy(out.data(), title_.data(), title_.size() < 20 ? title_.size() : 20);
        for (int k = 1; k <= headers_; ++k) {
            const SampleDef& s = samples_[k];
            uint8_t h[30] = {};
            const std::string name = "sample " + std::to_string(k);
            std::memcpy(h, name.data(), name.size());
            putWord(h + 22, s.lengthWords);
            h[24] = static_cast<uint8_t>(s.finetune);
            h[25] = static_cast<uint8_t>(s.volume);
            putWord(h + 26, s.loopStartWords);
            putWord(h + 28, s.loopLengthWords);
            out.insert(out.end(), h, h + 30);
        }
        out.push_back(static_cast<uint8_t>(songLength_));
        out.push_back(127);  // restart byte, never used
        out.insert(out.end(), orders_, orders_ + 128);
        if (headers_ == 31) out.insert(out.end(), signature_.begin(), signature_.end());
        for (const CellDef& c : cells_) {
            out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
            out.push_back(static_cast<uint8_t>(c.period & 0xFF));
            out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.command & 0x0F)));
            out.push_back(static_cast<uint8_t>(c.parameter));
        }
        for (int k = 1; k <= headers_; ++k) {
            const SampleDef& s = samples_[k];
            std::vector<uint8_t> data = s.data;
            data.resize(static_cast<std::size_t>(s.lengthWords) * 2, 0);
            out.insert(out.end(), data.begin(), data.end());
        }
        return out;
    }

    // Offset of the first pattern byte in the image.
    int patternOffset() const { return headers_ == 31 ? 1084 : 600; }

private:
    static void putWord(uint8_t* p, int value) {
        p[0] = static_cast<uint8_t>(value >> 8);
        p[1] = static_cast<uint8_t>(value);
    }

    std::string signature_;
    int channels_;
    int headers_;
    std::string title_;
    std::vector<SampleDef> samples_;
    int songLength_;
    uint8_t orders_[128] = {};
    std::vector<CellDef> cells_;
};

// A sample of `words` words whose bytes count up from `first` (wrapping at 256).
inline std::vector<uint8_t> ramp(int words, int first = 0) {
    std::vector<uint8_t> data(static_cast<std::size_t>(words) * 2);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(first + i);
    return data;
}

inline std::string sharedModsDir() {
    const char* shared = std::getenv("SKY_SHARED_DIR");
    return shared != nullptr ? std::string(shared) + "/refdata/mods" : std::string();
}

}  // namespace moduletest
