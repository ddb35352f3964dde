// resources.h — the resources embedded in the executable, found by numeric id and type name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace resources {

struct ResourceEntry {
    int id;                     // numeric resource id
    const char* type;           // "IMAGE", "WAVE", "MOD" or "ICON" (the window icon, 64 x 64 RGBA)
    const unsigned char* data;  // used in place, never freed; 4-byte aligned
    std::size_t size;           // bytes
};

// The generated table (embeddedResources.cpp in the build tree).
extern const ResourceEntry kResourceTable[];
extern const std::size_t kResourceCount;

// Finds resource `id` of type `type` (compared exactly). Null when there is none.
const ResourceEntry* findResource(int id, const char* type);

}  // namespace resources
