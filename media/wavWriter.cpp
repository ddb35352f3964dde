// wavWriter.cpp — RIFF WAVE writer: the samples in large sequential writes, the header at the end.
//
// The file starts with 44 zero bytes where the header goes; the real header needs the data's
// size and is written over them once that is known, at close (or at a flush). Rewriting it after
// every block, as a simpler writer would, costs two seeks and a small write per block and made
// up about half of an offline render's time.
#include "media/wavWriter.h"

namespace wav {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// Data collects up to this size before it is written: a dozen writes for a minute of 11025 Hz
// stereo. The buffer is filled once and then reused, so every page of it is faulted in once; a
// larger one costs more in page faults than it saves in writes.
constexpr std::size_t kWriteChunk = std::size_t{1} << 18;
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - (kHeaderBytes - 8);  // the RIFF size must fit

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

}  // namespace

Writer::~Writer() {
    (void)close();
}

bool Writer::open(const std::string& path, int channels, int rate, int bits) {
    (void)close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    // The writer does its own buffering; stdio's would only copy every byte once more.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    channels_ = channels;
    rate_ = rate;
    bits_ = bits;
    dataBytes_ = 0;
    failed_ = false;
    buffer_.assign(kHeaderBytes, 0);  // the header's place, filled in at the end
    buffer_.reserve(kWriteChunk + kHeaderBytes);
    return true;
}

bool Writer::append(const uint8_t* data, std::size_t size) {
    if (file_ == nullptr || failed_) return false;
    if (size > kMaxDataBytes - dataBytes_) return false;
    // What is buffered goes first when this would not fit: the buffer never grows past its
    // first size (an append larger than a whole chunk aside).
    if (buffer_.size() + size > buffer_.capacity() && !writeBuffered()) return false;
    buffer_.insert(buffer_.end(), data, data + size);
    dataBytes_ += static_cast<uint32_t>(size);
    return true;
}

bool Writer::writeBuffered() {
    if (!buffer_.empty() && !failed_) {
        failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size();
    }
    buffer_.clear();
    return !failed_;
}

bool Writer::writeHeader() {
    uint8_t h[kHeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put32(h + 4, static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes_);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, static_cast<uint32_t>(channels_));
    put32(h + 24, static_cast<uint32_t>(rate_));
    put32(h + 28, static_cast<uint32_t>(rate_ * channels_ * bits_ / 8));
    put16(h + 32, static_cast<uint32_t>(channels_ * bits_ / 8));
    put16(h + 34, static_cast<uint32_t>(bits_));
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h + 40, dataBytes_);
    if (failed_) return false;
    failed_ = std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
              std::fseek(file_, 0, SEEK_END) != 0;
    return !failed_;
}

bool Writer::flush() {
    if (file_ == nullptr) return false;
    return writeBuffered() && writeHeader();
}

bool Writer::close() {
    if (file_ == nullptr) return true;
    const bool written = writeBuffered() && writeHeader();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
    return written && closed;
}

}  // namespace wav
