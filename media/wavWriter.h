// wavWriter.h — a PCM WAV file written block by block (modrender's output, the runner's capture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wav {

// Appended sample bytes collect in memory and reach the file in large sequential writes; the
// header, which holds the sizes, is written when the file is finished (close) or brought up to
// date on request (flush). Until then the file on disk may lag behind what was appended.
class Writer {
public:
    Writer() = default;
    ~Writer();  // closes, as close() does
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates `path` (replacing a file there) for `channels` x `bits` PCM at `rate` Hz; a file
    // already open is closed first. False when it cannot be created.
    bool open(const std::string& path, int channels, int rate, int bits);
    // Appends sample bytes. False when the writer is not open, when the data would pass the
    // format's 4 GiB limit (nothing is appended then), or when a write of earlier data failed.
    bool append(const uint8_t* data, std::size_t size);
    // Writes what is buffered and brings the header up to date, so the file as it stands is a
    // complete WAV. For a file read while it grows; costs a seek and a header write each time.
    bool flush();
    // Writes the rest and the final header and closes the file. False when any write failed
    // (the file is closed all the same). Closing a writer that is not open returns true.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    // Sample bytes appended since open.
    uint32_t dataBytes() const { return dataBytes_; }

private:
    bool writeBuffered();
    bool writeHeader();
    std::FILE* file_ = nullptr;
    std::vector<uint8_t> buffer_;
    bool failed_ = false;
    int channels_ = 0;
    int rate_ = 0;
    int bits_ = 0;
    uint32_t dataBytes_ = 0;
};

}  // namespace wav
