// Language packs added at run time (resources::addPack): a well-formed pack's resources are found
// after the embedded ones, copied and aligned; any damaged pack, including every cut-off prefix of
// a good one, is refused whole.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lang/languages.h"
#include "resources/resources.h"

namespace {

struct Item {
    std::uint32_t id;
    std::string type;
    std::string bytes;
};

void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A pack as resources.h lays it out.
std::vector<unsigned char> makePack(const std::vector<Item>& items) {
    std::vector<unsigned char> out(resources::kPackMagic, resources::kPackMagic + resources::kPackMagicSize);
    putU32(out, static_cast<std::uint32_t>(items.size()));
    for (const Item& item : items) {
        putU32(out, item.id);
        for (std::size_t i = 0; i < resources::kPackTypeSize; ++i)
            out.push_back(i < item.type.size() ? static_cast<unsigned char>(item.type[i]) : 0);
        putU32(out, static_cast<std::uint32_t>(item.bytes.size()));
        out.insert(out.end(), item.bytes.begin(), item.bytes.end());
        while (out.size() % 4 != 0) out.push_back(0);
    }
    return out;
}

const std::vector<Item> kGood = {
    {9001, "TEST", "hello"},
    {9002, "PATCH", std::string("\x01\x00\x02\x00", 4)},
    {9003, "SEVENCH", ""},
};

std::string found(int id, const char* type) {
    const resources::ResourceEntry* e = resources::findResource(id, type);
    return e == nullptr ? "(none)" : std::string(reinterpret_cast<const char*>(e->data), e->size);
}

class ResourcePack : public testing::Test {
protected:
    void TearDown() override { resources::clearPacks(); }
};

TEST_F(ResourcePack, AGoodPackIsFoundCopiedAndAligned) {
    std::vector<unsigned char> bytes = makePack(kGood);
    // Off the caller's alignment, and overwritten once added: the pack keeps its own copy.
    std::vector<unsigned char> shifted(1);
    shifted.insert(shifted.end(), bytes.begin(), bytes.end());
    ASSERT_TRUE(resources::addPack(shifted.data() + 1, bytes.size()));
    std::fill(shifted.begin(), shifted.end(), 0xEE);
    for (const Item& item : kGood) {
        EXPECT_EQ(found(static_cast<int>(item.id), item.type.c_str()), item.bytes) << item.type;
        const resources::ResourceEntry* e =
            resources::findResource(static_cast<int>(item.id), item.type.c_str());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->data) % 4, 0u) << item.type;
        EXPECT_STREQ(e->type, item.type.c_str());
    }
    EXPECT_EQ(found(9001, "TES"), "(none)");
    EXPECT_EQ(found(9001, "PATCH"), "(none)");

    // The embedded table comes first; a later pack comes after an earlier one.
    const int german = lang::kCatalogueFirstId + lang::languageIndex("de");
    const resources::ResourceEntry* embedded = resources::findResource(german, lang::kCatalogueType);
    ASSERT_NE(embedded, nullptr);
    const std::vector<unsigned char> second = makePack(
        {{static_cast<std::uint32_t>(german), lang::kCatalogueType, "other"}, {9001, "TEST", "later"}});
    ASSERT_TRUE(resources::addPack(second.data(), second.size()));
    EXPECT_EQ(resources::findResource(german, lang::kCatalogueType), embedded);
    EXPECT_EQ(found(9001, "TEST"), "hello");

    resources::clearPacks();
    EXPECT_EQ(found(9001, "TEST"), "(none)");
    const std::vector<unsigned char> empty = makePack({});
    EXPECT_TRUE(resources::addPack(empty.data(), empty.size()));
}

TEST_F(ResourcePack, ADamagedPackAddsNothing) {
    const std::vector<unsigned char> good = makePack(kGood);
    // Offsets into the good pack: the count at 8, the first entry's id at 12, its type at 16, its
    // size at 24 and its bytes at 28 (5 bytes and 3 of padding), the second entry from 36.
    struct Damage {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;  // written over the good pack at `at`
    };
    // clang-format off
    const std::vector<Damage> damages = {
        {"another magic",                0,  {'S', 'K', 'Y', 'P', 'A', 'C', 'K', '2'}},
        {"one entry more than it holds", 8,  {4, 0, 0, 0}},
        {"one entry fewer (bytes left)", 8,  {2, 0, 0, 0}},
        {"a count past any size",        8,  {0xFF, 0xFF, 0xFF, 0xFF}},
        {"an id past int",               12, {0x00, 0x00, 0x00, 0x80}},
        {"an empty type",                16, {0, 0, 0, 0}},
        {"a type of 8 letters",          16, {'T', 'E', 'S', 'T', 'L', 'O', 'N', 'G'}},
        {"a type with bytes after it",   16, {'T', 'E', 'S', 'T', 0, 'X', 0, 0}},
        {"a size one past its padding",  24, {9, 0, 0, 0}},
        {"a size past the end",          24, {0x00, 0x10, 0x00, 0x00}},
        {"a size of 4 GB",               24, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a size one short",             24, {4, 0, 0, 0}},
        {"padding that is not zero",     34, {1}},
    };
    // clang-format on
    for (const Damage& d : damages) {
        std::vector<unsigned char> bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.at));
        EXPECT_FALSE(resources::addPack(bytes.data(), bytes.size())) << d.what;
    }
    std::vector<unsigned char> longer = good;
    longer.insert(longer.end(), 4, 0);
    EXPECT_FALSE(resources::addPack(longer.data(), longer.size())) << "bytes after the last entry";
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(resources::addPack(good.data(), size)) << "cut off after " << size << " bytes";
    EXPECT_FALSE(resources::addPack(nullptr, 0));
    for (const Item& item : kGood) EXPECT_EQ(found(static_cast<int>(item.id), item.type.c_str()), "(none)");
}

}  // namespace
