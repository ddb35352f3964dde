// catalogue.h — a compiled message catalogue (msgfmt's .mo format), read in place.
//
// The bytes stay the caller's and must outlive the catalogue; nothing is copied. A catalogue
// that is not a well-formed .mo file (short, wrong magic, a table or string outside the bytes,
// a string without its terminating zero) reads as empty, so every lookup misses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lang {

class Catalogue {
public:
    Catalogue() = default;
    // False when the bytes are not a well-formed catalogue (the catalogue is then empty).
    bool load(std::span<const unsigned char> bytes);
    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] std::size_t size() const { return count_; }

    // The translation of `english`, or null when the catalogue has none (or an empty one).
    [[nodiscard]] const char* find(std::string_view english) const;
    // Form `form` (0-based) of the translation of the counted text whose singular is `one`;
    // null when missing or when the entry has fewer forms.
    [[nodiscard]] const char* findPlural(std::string_view one, int form) const;

    // Entry i in the catalogue's order (sorted by original): the original (a counted text's
    // singular), its plural original (empty when none), and its forms, zero-separated.
    struct Entry {
        std::string_view original;
        std::string_view pluralOriginal;
        std::string_view translations;
    };
    [[nodiscard]] Entry entry(std::size_t i) const;
    // The header's field `name` ("Plural-Forms", "Language"), empty when absent.
    [[nodiscard]] std::string_view headerField(std::string_view name) const;

private:
    [[nodiscard]] std::uint32_t word(std::size_t offset) const;
    [[nodiscard]] std::string_view string(std::size_t table, std::size_t i) const;
    // Index of the entry whose original (up to its first zero) is `key`; -1 when none.
    [[nodiscard]] long indexOf(std::string_view key) const;

    std::span<const unsigned char> bytes_;
    bool swapped_ = false;
    std::size_t count_ = 0;
    std::size_t originals_ = 0;
    std::size_t translations_ = 0;
};

}  // namespace lang
