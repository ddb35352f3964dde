// modrenderTests.cpp — the modrender tool end to end: music and effects through the engine.
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "soundTestUtil.h"

namespace {

// Reads the file whole as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes, replacing any existing file.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Modrender, AddsEffectsToTheMusicFromTheBlockOfTheirTime) {
#ifdef SKY_MODRENDER
    // The tool's path comes from a build definition; without it, or if the file is absent, the
    // test skips.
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

    // Redirection through the shell keeps the tool's console output out of the test log.
    const std::string quiet = " > /dev/null";
    ASSERT_EQ(std::system((tool + " --seconds 1 " + dir + "tiny.mod " + dir + "music.wav" + quiet).c_str()),
              0);
    ASSERT_EQ(std::system((tool + " --seconds 1 --effect " + dir + "effect.wav@0.35 " + dir + "tiny.mod " +
                           dir + "both.wav" + quiet)
                              .c_str()),
              0);
    // Both renders run one second of the same module, so their difference is exactly the effect's
    // contribution.
    const std::vector<uint8_t> music = readFile(dir + "music.wav");
    const std::vector<uint8_t> both = readFile(dir + "both.wav");
    // Each block is 4408 bytes, 1102 stereo 16-bit frames of 4 bytes, after the 44-byte WAVE
    // header.
    ASSERT_EQ(music.size(), 44u + 11 * 4408u);  // whole blocks: 1 s is a little over 10
    ASSERT_EQ(both.size(), music.size());
    const std::vector<int16_t> m = soundtest::values16(music.data() + 44, music.size() - 44);
    const std::vector<int16_t> b = soundtest::values16(both.data() + 44, both.size() - 44);
    // The effect starts with block 3 (0.35 s) and adds 1000 x 255 / 256 to both channels for its
    // 2000 frames.
    for (std::size_t i = 0; i < m.size(); ++i) {
        const std::size_t frame = i / 2;
        // 0.35 s x 11025 is frame 3858, inside block 3 (frames 3306 to 4407), so the effect starts
        // at that block's first frame, 3306, not at the exact time. 1000 x 255 / 256 = 996.09
        // truncates to 996.
        const int want = frame >= 3 * 1102 && frame < 3 * 1102 + 2000 ? 996 : 0;
        ASSERT_EQ(b[i] - m[i], want) << "frame " << frame;
    }
    // An effect file that does not exist makes the tool exit nonzero.
    EXPECT_NE(std::system((tool + " --effect " + dir + "missing.wav@1 " + dir + "tiny.mod " + dir +
                           "x.wav 2>/dev/null")
                              .c_str()),
              0);
}

// The tool's exit status for `arguments`, output silenced.
int modrender(const std::string& tool, const std::string& arguments) {
    // On Windows std::system gives the program's exit code directly. Elsewhere it gives a wait
    // status, decoded with WEXITSTATUS; a run ended by a signal gives -1.
    const int status = std::system((tool + " " + arguments + " > /dev/null 2>&1").c_str());
#ifdef _WIN32
    return status;  // the program's own exit status
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string modrenderTool() {
#ifdef SKY_MODRENDER
    return SKY_MODRENDER;
#else
    // An empty path makes the callers skip.
    return {};
#endif
}

// A file that is not recognisably a module is refused with status 1 and no output, unless
// --force asks for what the game's loader would play; every real reference module passes.
TEST(Modrender, RefusesWhatIsNotAModuleUnlessForced) {
    const std::string tool = modrenderTool();
    if (tool.empty() || !std::filesystem::exists(tool)) GTEST_SKIP() << "modrender is not built";
    const std::string dir = ::testing::TempDir();

    std::vector<uint8_t> noise(5000);
    uint32_t x = 12345;
    // A linear congruential generator; each byte is the top eight bits of the state after stepping
    // it.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    const std::string text = "A text file, which is no module at all, however long it goes on.\n";
    std::vector<uint8_t> prose;
    for (int i = 0; i < 40; ++i) prose.insert(prose.end(), text.begin(), text.end());
    std::vector<uint8_t> tiny = soundtest::tinyModule();
    std::vector<uint8_t> noSong = tiny;
    // In the 31-sample module layout, a 20-byte title and 31 headers of 30 bytes put the song
    // length byte at offset 950.
    noSong[950] = 0;  // song length 0
    std::vector<uint8_t> loud(600, 0);
    // With 15 samples the song length sits at 20 + 15 x 30 = 470. Volume is byte 25 of each
    // 30-byte sample header.
    loud[470] = 1;       // a 15-sample header, song length 1 ...
    loud[20 + 25] = 65;  // ... but sample 1 louder than 64
    std::vector<uint8_t> badOrder(600, 0);
    badOrder[470] = 1;
    // The order table starts at 472, after the length byte and the byte at 471. Its 128th entry is
    // at 599, the last byte of the 600-byte buffer.
    badOrder[472 + 127] = 128;  // the last order entry names no pattern
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"noise.bin", noise}, {"prose.txt", prose},    {"nosong.mod", noSong},
        {"loud.mod", loud},   {"order.mod", badOrder}, {"short.mod", std::vector<uint8_t>(100, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir + c.name, c.bytes);
        // Removes any earlier output so the existence check below sees only this run.
        std::filesystem::remove(dir + "out.wav");
        // Each case must be refused with status 1 and leave no output file, yet with --force
        // render successfully.
        EXPECT_EQ(modrender(tool, "--seconds 0.2 " + dir + c.name + " " + dir + "out.wav"), 1);
        EXPECT_FALSE(std::filesystem::exists(dir + "out.wav"));
        EXPECT_EQ(modrender(tool, "--force --seconds 0.2 " + dir + c.name + " " + dir + "out.wav"), 0);
        EXPECT_TRUE(std::filesystem::exists(dir + "out.wav"));
    }
    std::vector<uint8_t> quiet15(600, 0);
    quiet15[470] = 1;  // the smallest header that passes: 15 silent samples, one position
    writeFile(dir + "quiet15.mod", quiet15);
    EXPECT_EQ(modrender(tool, "--seconds 0.2 " + dir + "quiet15.mod " + dir + "out.wav"), 0);

    // The environment variable overrides the compiled default for the shared data directory.
    const char* shared = std::getenv("SKY_SHARED_DIR");
    const std::filesystem::path mods =
        std::filesystem::path(shared != nullptr ? shared : SKY_SHARED_DIR_DEFAULT) / "refdata" / "mods";
    int real = 0;
    if (std::filesystem::is_directory(mods)) {
        for (const auto& entry : std::filesystem::directory_iterator(mods)) {
            const std::string name = entry.path().filename().string();
            // Only .mod files are tried; names starting with "bad_" (rfind at 0 is a prefix test)
            // are left out.
            if (entry.path().extension() != ".mod" || name.rfind("bad_", 0) == 0) continue;
            EXPECT_EQ(modrender(tool, "--seconds 0.1 \"" + entry.path().string() + "\" " + dir + "out.wav"),
                      0)
                << name;
            ++real;
        }
    }
    // Missing reference modules only produce a note, not a failure.
    if (real == 0) std::printf("no reference modules at %s\n", mods.string().c_str());

    EXPECT_EQ(modrender(tool, "--help"), 0);
    const std::string help = ::testing::TempDir() + "help.txt";
    // Writes the help text to a file so its content can be searched for the --force option.
    ASSERT_EQ(std::system((tool + " --help > " + help).c_str()), 0);
    const std::vector<uint8_t> helpText = readFile(help);
    EXPECT_NE(std::string(helpText.begin(), helpText.end()).find("--force"), std::string::npos)
        << "--help names --force";
}

}  // namespace
