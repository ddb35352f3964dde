// wavWriter.h — a PCM WAV file written block by block (the headless runner's audio capture).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace headless {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates `path` for `channels` x `bits` PCM at `rate`. False when it cannot be created.
    bool open(const std::string& path, int channels, int rate, int bits);
    // Appends sample bytes; the header is kept up to date on every append.
    bool append(const uint8_t* data, std::size_t size);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    uint32_t dataBytes() const { return dataBytes_; }

private:
    void writeHeader();
    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    int bits_ = 0;
    uint32_t dataBytes_ = 0;
};

}  // namespace headless
