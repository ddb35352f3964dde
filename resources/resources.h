// resources.h — the resources embedded in the executable, and those of language packs added at
// run time, found by numeric id and type name.
//
// A language pack carries the resources of one language that a build leaves out of its table
// (the browser build: the catalogue and the pictures' patches, fetched once the language is
// chosen). Its bytes, every number a little-endian u32:
//
//   "SKYPACK1"                    8 bytes, the magic
//   count                         u32, the number of resources
//   then per resource:
//     id                          u32, at most INT_MAX
//     type                        8 bytes: the type name ("MO", "PATCH"), 1 to 7 characters,
//                                 zero-padded
//     size                        u32, the resource's bytes
//     the bytes, then zeros up to the next multiple of 4
//
// and nothing after the last resource. Every resource's bytes thus start 4-byte aligned.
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

inline constexpr char kPackMagic[] = "SKYPACK1";  // the pack's first 8 bytes (without the zero)
inline constexpr std::size_t kPackMagicSize = 8;
inline constexpr std::size_t kPackTypeSize = 8;

// Finds resource `id` of type `type` (compared exactly): in the embedded table first, then in the
// added packs in the order they were added. Null when there is none.
const ResourceEntry* findResource(int id, const char* type);

// Adds the resources of the language pack in `data` (the format above), copied: the caller's
// bytes may go once it returns. False, adding nothing, when the bytes are not a well-formed pack;
// any bytes are safe to pass (null only with size 0). The entries found stay valid until
// clearPacks.
bool addPack(const unsigned char* data, std::size_t size);

// Forgets every added pack; entries findResource returned from them are invalid afterwards.
void clearPacks();

}  // namespace resources
