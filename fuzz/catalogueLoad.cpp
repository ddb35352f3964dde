// Fuzzes the compiled catalogue reader: any bytes read as a catalogue or as none, and every
// lookup stays inside them, each translation a zero-terminated text within the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "lang/catalogue.h"

namespace {

void mustLieWithin(const char* text, std::span<const unsigned char> bytes) {
    if (text == nullptr) return;
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    if (text < begin || text >= begin + bytes.size()) std::abort();
    if (std::memchr(text, 0, static_cast<std::size_t>(begin + bytes.size() - text)) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    lang::Catalogue c;
    const bool loaded = c.load(bytes);
    if (!loaded && !c.empty()) std::abort();
    for (std::size_t i = 0; i < c.size() && i < 64; ++i) {
        const lang::Catalogue::Entry e = c.entry(i);
        mustLieWithin(c.find(e.original), bytes);
        for (int form = 0; form < 3; ++form) mustLieWithin(c.findPlural(e.original, form), bytes);
    }
    for (const char* key : {"LEVEL COMPLETE", "", "{1} viewpoints lit", "zzz"})
        mustLieWithin(c.find(key), bytes);
    (void)c.headerField("Plural-Forms");
    return 0;
}
