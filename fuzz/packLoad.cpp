// Fuzzes the language pack reader: any bytes are added as a pack or refused, and every resource
// of an added pack lies within the pack's own copy, where it can be read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "resources/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!resources::addPack(size == 0 ? nullptr : data, size)) return 0;
    // The entries' ids come from the pack's own bytes: look the first few up again and read them.
    std::uint32_t count = 0;
    std::memcpy(&count, data + resources::kPackMagicSize, 4);
    std::size_t at = resources::kPackMagicSize + 4;
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < count && i < 16; ++i) {
        std::uint32_t id = 0, bytes = 0;
        char type[resources::kPackTypeSize];
        std::memcpy(&id, data + at, 4);
        std::memcpy(type, data + at + 4, sizeof type);
        std::memcpy(&bytes, data + at + 4 + sizeof type, 4);
        const resources::ResourceEntry* e = resources::findResource(static_cast<int>(id), type);
        if (e == nullptr || (reinterpret_cast<std::uintptr_t>(e->data) & 3) != 0) std::abort();
        for (std::size_t k = 0; k < e->size; ++k) sum += e->data[k];
        at += 16 + (bytes + 3u) / 4u * 4u;
    }
    static volatile unsigned sink;
    sink = sum;
    resources::clearPacks();
    return 0;
}
