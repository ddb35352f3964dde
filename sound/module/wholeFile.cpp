// wholeFile.cpp — one file read whole: its size first, then the bytes in one read.
#include "sound/module/wholeFile.h"

#include <cstdio>

bool readWholeFile(const char* path, std::size_t maxBytes, std::vector<uint8_t>& bytes) {
    // Cleared first, so every false return, including a null path or a failed open, leaves bytes
    // empty.
    bytes.clear();
    if (path == nullptr) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // After the seek to the end, ftell gives the size; a failed seek gives -1, which the next
    // check rejects.
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && static_cast<unsigned long>(size) <= maxBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    // A short read would leave bytes partly filled, so it is emptied here as well.
    if (!ok) bytes.clear();
    return ok;
}
