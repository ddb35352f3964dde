// wavWriter.cpp — RIFF WAVE writer with a header that is always valid.
#include "platform/headless/wavWriter.h"

namespace headless {

namespace {
// Writes the low byte first (little-endian, as RIFF expects); bits above 16 are dropped.
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// Low half goes first, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}
}  // namespace

WavWriter::~WavWriter() {
    close();
}

// Any file already open is finished first, and the new file starts with a header that claims no
// samples.
bool WavWriter::open(const std::string& path, int channels, int rate, int bits) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    channels_ = channels;
    rate_ = rate;
    bits_ = bits;
    dataBytes_ = 0;
    writeHeader();
    return true;
}

void WavWriter::writeHeader() {
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put32(h + 4, 36 + dataBytes_);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, static_cast<uint32_t>(channels_));
    put32(h + 24, static_cast<uint32_t>(rate_));
    // Byte rate and block align come from the format: 2 channels at 44100 Hz with 16 bits give
    // 176400 and 4.
    put32(h + 28, static_cast<uint32_t>(rate_ * channels_ * bits_ / 8));
    put16(h + 32, static_cast<uint32_t>(channels_ * bits_ / 8));
    put16(h + 34, static_cast<uint32_t>(bits_));
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h + 40, dataBytes_);
    // The header is rewritten at the start, then the position returns to the end so the next
    // append follows the samples.
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    std::fseek(file_, 0, SEEK_END);
}

bool WavWriter::append(const uint8_t* data, std::size_t size) {
    if (file_ == nullptr) return false;
    // On a short write the bytes are not counted and the header is left as it was.
    if (std::fwrite(data, 1, size, file_) != size) return false;
    dataBytes_ += static_cast<uint32_t>(size);
    // Rewriting after each block keeps the file playable if the process stops before close.
    writeHeader();
    return true;
}

void WavWriter::close() {
    // A closed writer does nothing, so the destructor after an explicit close does no harm.
    if (file_ == nullptr) return;
    writeHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace headless
