// resources.cpp — lookup in the generated resource table and in the added language packs.
#include "resources/resources.h"

#include <climits>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace resources {
namespace {

// One added pack: its bytes in 4-byte aligned storage, its entries pointing into them, and the
// entries' type names.
struct Pack {
    std::unique_ptr<std::uint32_t[]> words;
    std::vector<ResourceEntry> entries;
    std::vector<std::unique_ptr<char[]>> types;
};

// A deque: added packs never move, so the entries handed out stay where they are.
std::deque<Pack>& packs() {
    static std::deque<Pack> added;
    return added;
}

std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct PackEntry {
    std::uint32_t id;
    std::size_t typeAt;  // offsets into the pack
    std::size_t dataAt;
    std::size_t size;
};

// The entries of a well-formed pack; false for anything else. Every offset is checked against
// `size` before it is read.
bool parsePack(const unsigned char* data, std::size_t size, std::vector<PackEntry>& out) {
    constexpr std::size_t kEntryHeader = 4 + kPackTypeSize + 4;
    if (data == nullptr || size < kPackMagicSize + 4) return false;
    if (std::memcmp(data, kPackMagic, kPackMagicSize) != 0) return false;
    const std::uint32_t count = readU32(data + kPackMagicSize);
    std::size_t at = kPackMagicSize + 4;
    if (count > (size - at) / kEntryHeader) return false;
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (size - at < kEntryHeader) return false;
        PackEntry e;
        e.id = readU32(data + at);
        e.typeAt = at + 4;
        const std::uint32_t bytes = readU32(data + at + 4 + kPackTypeSize);
        if (e.id > static_cast<std::uint32_t>(INT_MAX)) return false;
        // A type of 1 to 7 characters, zero-padded.
        const unsigned char* type = data + e.typeAt;
        const void* end = std::memchr(type, 0, kPackTypeSize);
        if (end == nullptr) return false;
        const auto length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - type);
        if (length == 0) return false;
        for (std::size_t k = length; k < kPackTypeSize; ++k) {
            if (type[k] != 0) return false;
        }
        at += kEntryHeader;
        const std::size_t padding = (4 - bytes % 4) % 4;
        if (bytes > size - at || padding > size - at - bytes) return false;
        e.dataAt = at;
        e.size = bytes;
        for (std::size_t k = 0; k < padding; ++k) {
            if (data[at + bytes + k] != 0) return false;
        }
        at += bytes + padding;
        out.push_back(e);
    }
    return at == size;
}

}  // namespace

const ResourceEntry* findResource(int id, const char* type) {
    if (type == nullptr) return nullptr;
    for (std::size_t i = 0; i < kResourceCount; ++i) {
        const ResourceEntry& e = kResourceTable[i];
        if (e.id == id && e.data != nullptr && std::strcmp(e.type, type) == 0) return &e;
    }
    for (const Pack& pack : packs()) {
        for (const ResourceEntry& e : pack.entries) {
            if (e.id == id && std::strcmp(e.type, type) == 0) return &e;
        }
    }
    return nullptr;
}

bool addPack(const unsigned char* data, std::size_t size) {
    std::vector<PackEntry> parsed;
    if (!parsePack(data, size, parsed)) return false;
    Pack pack;
    // The magic and every header are whole words, so each resource keeps its 4-byte alignment.
    pack.words = std::make_unique<std::uint32_t[]>(size / 4);
    std::memcpy(pack.words.get(), data, size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pack.words.get());
    for (const PackEntry& e : parsed) {
        auto type = std::make_unique<char[]>(kPackTypeSize);
        std::memcpy(type.get(), bytes + e.typeAt, kPackTypeSize);
        pack.entries.push_back({static_cast<int>(e.id), type.get(), bytes + e.dataAt, e.size});
        pack.types.push_back(std::move(type));
    }
    packs().push_back(std::move(pack));
    return true;
}

void clearPacks() {
    packs().clear();
}

}  // namespace resources
