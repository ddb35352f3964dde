// catalogue.cpp — reading .mo files: a header, then two tables of (length, offset) pairs, the
// originals sorted so a lookup is a binary search.
#include "lang/catalogue.h"

namespace lang {

namespace {

// word(0) reads the least significant byte first until swapped_ is set, so a file in the other
// byte order shows its magic as kMagicSwapped; load accepts either.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;

// The text before the first zero, or all of s when there is none; for a counted entry's original,
// stored as singular, zero, plural, that is the singular.
std::string_view firstPart(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

}  // namespace

// Bytes 01 02 03 04 read as 0x04030201, or as 0x01020304 when swapped_. There is no bounds check
// here: load keeps every table read inside bytes_.
std::uint32_t Catalogue::word(std::size_t offset) const {
    const unsigned char* p = bytes_.data() + offset;
    if (swapped_) {
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
               static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    }
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::string_view Catalogue::string(std::size_t table, std::size_t i) const {
    const std::uint32_t length = word(table + 8 * i);
    const std::uint32_t offset = word(table + 8 * i + 4);
    return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
}

bool Catalogue::load(std::span<const unsigned char> bytes) {
    *this = Catalogue();
    if (bytes.size() < kHeaderBytes) return false;
    bytes_ = bytes;
    const std::uint32_t magic = word(0);
    if (magic != kMagic && magic != kMagicSwapped) return (*this = Catalogue(), false);
    swapped_ = magic == kMagicSwapped;
    const std::size_t count = word(8);
    const std::size_t originals = word(12);
    const std::size_t translations = word(16);
    const std::size_t size = bytes.size();
    const auto tableFits = [&](std::size_t table) {
        // Dividing the room rather than multiplying count cannot overflow: size 100 and table 60
        // leave room for 5 eight-byte entries.
        return table <= size && count <= (size - table) / 8 && table % 4 == 0;
    };
    bool ok = word(4) >> 16 == 0 && tableFits(originals) && tableFits(translations);
    // The test length >= size - offset keeps each string's terminating zero inside the bytes: with
    // size 100 and offset 90, length 9 checks byte 99 and length 10 fails.
    for (std::size_t i = 0; ok && i < count; ++i) {
        for (const std::size_t table : {originals, translations}) {
            const std::size_t length = word(table + 8 * i);
            const std::size_t offset = word(table + 8 * i + 4);
            // Each string is followed by a zero the format promises; check it is there.
            if (offset > size || length >= size - offset || bytes[offset + length] != 0) ok = false;
        }
    }
    if (!ok) return (*this = Catalogue(), false);
    count_ = count;
    originals_ = originals;
    translations_ = translations;
    return true;
}

// Binary search over the originals, which the file stores sorted; comparing only firstPart finds a
// counted entry by its singular. An unsorted file makes lookups miss, not fail.
long Catalogue::indexOf(std::string_view key) const {
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const int order = firstPart(string(originals_, mid)).compare(key);
        if (order == 0) return static_cast<long>(mid);
        if (order < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return -1;
}

const char* Catalogue::find(std::string_view english) const {
    // The entry with the empty original holds the header, so an empty text is never looked up.
    const long i = english.empty() ? -1 : indexOf(english);
    if (i < 0) return nullptr;
    const std::string_view t = string(translations_, static_cast<std::size_t>(i));
    // An empty translation counts as missing; the returned text ends at the zero that load
    // checked.
    return t.empty() ? nullptr : t.data();
}

const char* Catalogue::findPlural(std::string_view one, int form) const {
    const long i = one.empty() || form < 0 ? -1 : indexOf(one);
    if (i < 0) return nullptr;
    std::string_view forms = string(translations_, static_cast<std::size_t>(i));
    // Each pass skips one zero-separated form. With Apfel, zero, Äpfel, form 1 gives Äpfel; form 2
    // finds no further zero, because the view ends before the terminating zero, and so gives null.
    for (int f = 0; f < form; ++f) {
        const std::size_t zero = forms.find('\0');
        if (zero == std::string_view::npos) return nullptr;
        forms.remove_prefix(zero + 1);
    }
    const std::string_view t = firstPart(forms);
    return t.empty() ? nullptr : t.data();
}

Catalogue::Entry Catalogue::entry(std::size_t i) const {
    if (i >= count_) return {};
    const std::string_view original = string(originals_, i);
    const std::size_t zero = original.find('\0');
    return {firstPart(original),
            zero == std::string_view::npos ? std::string_view() : original.substr(zero + 1),
            string(translations_, i)};
}

std::string_view Catalogue::headerField(std::string_view name) const {
    std::string_view header;
    // The empty original sorts first, so only entry 0 can hold the header.
    if (count_ > 0 && string(originals_, 0).empty()) header = string(translations_, 0);
    while (!header.empty()) {
        const std::size_t end = header.find('\n');
        const std::string_view line = header.substr(0, end);
        // A match needs the exact name, a colon and at least one more character: "Language: de"
        // gives "de", while a bare "Language:" is skipped.
        if (line.size() > name.size() + 1 && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return value;
        }
        if (end == std::string_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace lang
