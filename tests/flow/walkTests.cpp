// Seeded random walks through the whole game (the soak's walks, fuzz/gameWalk.h): fixed seeds,
// so a failure names the walk that reproduces it, and the seed corpus of the fuzzer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "fuzz/gameWalk.h"

namespace {

namespace fs = std::filesystem;

TEST(GameWalk, SeededRandomWalksKeepEveryInvariant) {
    for (uint32_t seed = 1; seed <= 32; ++seed) {
        std::mt19937 random(seed);
        std::vector<uint8_t> walk(800);
        for (uint8_t& b : walk) b = static_cast<uint8_t>(random());
        EXPECT_EQ(gameWalk::runWalk(walk.data(), walk.size()), "") << "seed " << seed;
    }
    fs::remove_all(gameWalk::folder());
}

TEST(GameWalk, TheFuzzerSeedsKeepEveryInvariant) {
    // The source tree from the environment, else the one this test was built from.
    const char* source = std::getenv("SKY_SOURCE_DIR");
    const fs::path root = source != nullptr ? fs::path(source) : fs::path(SKY_SOURCE_DIR_DEFAULT);
    const fs::path seeds = root / "fuzz" / "corpus" / "gameWalk";
    if (!fs::is_directory(seeds)) GTEST_SKIP() << "no seed corpus at " << seeds;
    int walks = 0;
    for (const auto& entry : fs::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string walk = bytes.str();
        EXPECT_EQ(gameWalk::runWalk(reinterpret_cast<const uint8_t*>(walk.data()), walk.size()), "")
            << entry.path().filename();
        ++walks;
    }
    EXPECT_GT(walks, 0);
    fs::remove_all(gameWalk::folder());
}

}  // namespace
