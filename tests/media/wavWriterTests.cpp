// The WAV writer: the bytes of a finished file, a file read while it grows, failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/wavWriter.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t le16(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

// A block of the game's size whose bytes tell where they came from.
std::vector<uint8_t> block(int index, std::size_t size = 4408) {
    std::vector<uint8_t> b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(index * 31 + i * 7);
    return b;
}

// The file is one 44-byte header for `data` in the given format, then exactly `data`.
void expectWav(const std::vector<uint8_t>& file, int channels, int rate, int bits,
               const std::vector<uint8_t>& data) {
    ASSERT_EQ(file.size(), 44 + data.size());
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(le32(file, 4), 36 + data.size());
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(file, 16), 16u);
    EXPECT_EQ(le16(file, 20), 1u);  // PCM
    EXPECT_EQ(le16(file, 22), static_cast<uint32_t>(channels));
    EXPECT_EQ(le32(file, 24), static_cast<uint32_t>(rate));
    EXPECT_EQ(le32(file, 28), static_cast<uint32_t>(rate * channels * bits / 8));
    EXPECT_EQ(le16(file, 32), static_cast<uint32_t>(channels * bits / 8));
    EXPECT_EQ(le16(file, 34), static_cast<uint32_t>(bits));
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(le32(file, 40), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 44)) << "sample bytes differ";
}

// Several megabytes in game-sized blocks cross the writer's internal chunks at odd offsets; the
// finished file holds every byte once, in order, under a header with the final sizes.
TEST(WavWriter, FinishedFileHoldsEveryBlockInOrderUnderItsHeader) {
    const struct {
        int channels, rate, bits, blocks;
    } cases[] = {{2, 44100, 16, 800}, {1, 8000, 8, 3}, {2, 11025, 16, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " x " << c.rate << " x " << c.bits);
        const std::string path = ::testing::TempDir() + "finished.wav";
        std::vector<uint8_t> all;
        {
            wav::Writer w;
            ASSERT_TRUE(w.open(path, c.channels, c.rate, c.bits));
            for (int i = 0; i < c.blocks; ++i) {
                const std::vector<uint8_t> b = block(i);
                ASSERT_TRUE(w.append(b.data(), b.size()));
                all.insert(all.end(), b.begin(), b.end());
            }
            EXPECT_EQ(w.dataBytes(), all.size());
            EXPECT_TRUE(w.close());
            EXPECT_FALSE(w.isOpen());
        }
        expectWav(readFile(path), c.channels, c.rate, c.bits, all);
    }
}

// flush leaves a complete file of what was appended so far; appending goes on after it.
TEST(WavWriter, FlushLeavesACompleteFileBehindWhileItGrows) {
    const std::string path = ::testing::TempDir() + "growing.wav";
    wav::Writer w;
    ASSERT_TRUE(w.open(path, 2, 11025, 16));
    ASSERT_TRUE(w.flush());
    expectWav(readFile(path), 2, 11025, 16, {});
    std::vector<uint8_t> all;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> b = block(i);
        ASSERT_TRUE(w.append(b.data(), b.size()));
        all.insert(all.end(), b.begin(), b.end());
        ASSERT_TRUE(w.flush());
        expectWav(readFile(path), 2, 11025, 16, all);
    }
    const std::vector<uint8_t> last = block(9, 100);
    ASSERT_TRUE(w.append(last.data(), last.size()));
    all.insert(all.end(), last.begin(), last.end());
    ASSERT_TRUE(w.close());
    expectWav(readFile(path), 2, 11025, 16, all);
}

// Opening another file finishes the first; the destructor finishes the last.
TEST(WavWriter, ReopeningOrDestroyingFinishesTheOpenFile) {
    const std::string first = ::testing::TempDir() + "first.wav";
    const std::string second = ::testing::TempDir() + "second.wav";
    const std::vector<uint8_t> a = block(1), b = block(2, 6);
    {
        wav::Writer w;
        ASSERT_TRUE(w.open(first, 2, 22050, 16));
        ASSERT_TRUE(w.append(a.data(), a.size()));
        ASSERT_TRUE(w.open(second, 1, 8000, 8));
        EXPECT_EQ(w.dataBytes(), 0u);
        ASSERT_TRUE(w.append(b.data(), b.size()));
    }
    expectWav(readFile(first), 2, 22050, 16, a);
    expectWav(readFile(second), 1, 8000, 8, b);
}

TEST(WavWriter, FailuresAreReportedAndNothingIsWrittenWhenClosed) {
    wav::Writer w;
    const uint8_t byte = 0;
    EXPECT_FALSE(w.open(::testing::TempDir() + "no/such/folder/out.wav", 2, 11025, 16));
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.append(&byte, 1));
    EXPECT_FALSE(w.flush());
    EXPECT_TRUE(w.close());  // nothing to finish
#ifdef __linux__
    // A device that takes no bytes: the append that fills a chunk fails, and so does close.
    ASSERT_TRUE(w.open("/dev/full", 2, 11025, 16));
    const std::vector<uint8_t> b = block(0);
    bool appended = true;
    for (int i = 0; i < 400 && appended; ++i) appended = w.append(b.data(), b.size());
    EXPECT_FALSE(appended);
    EXPECT_FALSE(w.append(b.data(), b.size()));
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isOpen());
#endif
}

}  // namespace
