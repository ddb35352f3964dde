// modrenderTests.cpp — the modrender tool end to end: music and effects through the engine.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "soundTestUtil.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(Modrender, AddsEffectsToTheMusicFromTheBlockOfTheirTime) {
#ifdef SKY_MODRENDER
    const std::string tool = SKY_MODRENDER;
#else
    const std::string tool;
#endif
    if (tool.empty() || !std::filesystem::exists(tool)) GTEST_SKIP() << "modrender is not built";
    const std::string dir = ::testing::TempDir();
    writeFile(dir + "tiny.mod", soundtest::tinyModule());
    soundtest::WaveSpec w;
    w.data = soundtest::mono16(2000, 1000);
    writeFile(dir + "effect.wav", soundtest::makeWave(w));

    const std::string quiet = " > /dev/null";
    ASSERT_EQ(std::system(
                  (tool + " --seconds 1 " + dir + "tiny.mod " + dir + "music.wav" + quiet).c_str()),
              0);
    ASSERT_EQ(std::system((tool + " --seconds 1 --effect " + dir + "effect.wav@0.35 " + dir +
                           "tiny.mod " + dir + "both.wav" + quiet)
                              .c_str()),
              0);
    const std::vector<uint8_t> music = readFile(dir + "music.wav");
    const std::vector<uint8_t> both = readFile(dir + "both.wav");
    ASSERT_EQ(music.size(), 44u + 11 * 4408u);  // whole blocks: 1 s is a little over 10
    ASSERT_EQ(both.size(), music.size());
    const std::vector<int16_t> m = soundtest::values16(music.data() + 44, music.size() - 44);
    const std::vector<int16_t> b = soundtest::values16(both.data() + 44, both.size() - 44);
    // The effect starts with block 3 (0.35 s) and adds 1000 x 255 / 256 to both channels for its
    // 2000 frames.
    for (std::size_t i = 0; i < m.size(); ++i) {
        const std::size_t frame = i / 2;
        const int want = frame >= 3 * 1102 && frame < 3 * 1102 + 2000 ? 996 : 0;
        ASSERT_EQ(b[i] - m[i], want) << "frame " << frame;
    }
    EXPECT_NE(std::system((tool + " --effect " + dir + "missing.wav@1 " + dir + "tiny.mod " + dir +
                           "x.wav 2>/dev/null")
                              .c_str()),
              0);
}

}  // namespace
