// Frames skipped as still (game/stillFrames.h): every frame tick shows exactly the picture it
// shows when every frame is drawn, on every screen, the animated ones included, while most frames
// at rest are skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "fuzz/gameWalk.h"
#include "game/stillFrames.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

// The picture on the display after every timer that fired, as a hash (64-bit FNV-1a over the
// pixels), with the dump at the end.
struct Watched {
    std::vector<uint64_t> pictures;
    long long presents = 0;
    long long skipped = 0;
    std::string dump;
};

uint64_t pictureHash() {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const uint16_t p : headless::presentedFrame()) h = (h ^ p) * 0x100000001b3ull;
    return h;
}

// Records every picture of `play` into a Watched.
Watched watch(const std::function<void()>& play) {
    Watched run;
    headless::setTimerWatcher([&run] { run.pictures.push_back(pictureHash()); });
    play();
    headless::setTimerWatcher(nullptr);
    const runner::Value root = runner::dumpAll();
    run.presents = std::stoll(root.find("presentCount")->plain());
    run.skipped = std::stoll(root.find("stillFramesSkipped")->plain());
    // What may differ between the two ways: how many frames were presented and skipped.
    runner::Value rest = root;
    rest.set("presentCount", runner::Value::num(0));
    rest.set("stillFramesSkipped", runner::Value::num(0));
    run.dump = rest.json();
    return run;
}

// The index of the first frame whose picture differs, or -1 when the runs agree frame by frame.
long firstDifference(const Watched& a, const Watched& b) {
    const std::size_t n = std::min(a.pictures.size(), b.pictures.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a.pictures[i] != b.pictures[i]) return static_cast<long>(i);
    }
    return a.pictures.size() == b.pictures.size() ? -1 : static_cast<long>(n);
}

// Every screen the way a player reaches it, each left to stand (the tutorial's pages to the end
// of their animations, the board with its clock running), and the key focus shown and hidden.
constexpr char kTour[] = R"(
start
frames 30
key down                 # the focus frame on the menu
frames 20
tap 200 170              # HELP: the introduction, stylus hides the focus
expect screen HelpIntroduction
frames 300
tap 120 150
frames 500
tap 120 150
expect screen HelpPlayingTheGame
frames 940               # the demonstration with its clock
key right
frames 30
tap 120 150
frames 300
tap 30 310               # HOME, then PLAY
frames 20
tap 180 140
expect screen Board
frames 1
wait 4000                # the board at rest with its clock and record field
focus lost
wait 500
focus gained
frames 20
key 1
frames 10
key right
key 2
wait 2000
tap 144 310              # SOLVE
frames 20
tap 20 240
tap 104 104
tap 60 240
tap 104 104
expect screen NewRecord
frames 20
key s
key k
frames 40
key enter
frames 40
set screen LevelComplete
frames 40
set screen GameComplete
frames 40
tap 120 150
frames 40
tap 200 210              # QUIT: the credits
expect screen Credits
frames 40
)";

Watched tour(bool skip, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string script =
        "save-dir " + folder.string() + "\nstill-frames " + (skip ? "on" : "off") + kTour;
    return watch([&] { EXPECT_EQ(runner::runScript(runner::parseScript(script)), 0); });
}

TEST(StillFrames, ATourOfEveryScreenShowsTheSamePictureEveryFrame) {
    const fs::path folder = fs::temp_directory_path() / ("skytally-still-" + std::to_string(::getpid()));
    const Watched drawn = tour(false, folder);
    const Watched skipping = tour(true, folder);
    fs::remove_all(folder);

    ASSERT_GT(drawn.pictures.size(), 2500u);
    EXPECT_EQ(firstDifference(drawn, skipping), -1);
    EXPECT_EQ(drawn.dump, skipping.dump);
    // Skipping really happened: most of the 900 or so frames off the tutorial's animated pages
    // stand still, and a skipped frame presents nothing.
    EXPECT_EQ(drawn.skipped, 0);
    EXPECT_GT(skipping.skipped, 600);
    EXPECT_GE(drawn.presents - skipping.presents, skipping.skipped);
}

TEST(StillFrames, SeededRandomWalksShowTheSamePictureEveryFrame) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        std::vector<uint8_t> walk(800);
        for (uint8_t& b : walk) b = static_cast<uint8_t>(random());
        Watched runs[2];
        for (const auto frames : {gameWalk::Frames::EveryOneDrawn, gameWalk::Frames::StillSkipped}) {
            runs[frames == gameWalk::Frames::StillSkipped ? 1 : 0] = watch([&] {
                EXPECT_EQ(gameWalk::runWalk(walk.data(), walk.size(), frames), "") << "seed " << seed;
            });
        }
        EXPECT_EQ(firstDifference(runs[0], runs[1]), -1) << "seed " << seed;
        EXPECT_EQ(runs[0].dump, runs[1].dump) << "seed " << seed;
    }
    fs::remove_all(gameWalk::folder());
}

}  // namespace
