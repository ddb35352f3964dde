// concurrencyTests.cpp — the game thread and the device's thread using one engine at once.
//
// Meant for ThreadSanitizer (scripts/test.d/tsan.sh runs every test named *Concurrency*) and for
// AddressSanitizer, which catches a voice freed twice or lost from the list (a leak).
#include <atomic>
#include <thread>

#include "soundTestUtil.h"

namespace {

TEST(SoundEngineConcurrency, GameCallsWhileTheDeviceRefills) {
    headless::reset();
    vclock::audio::reset();
    auto e = std::make_unique<SoundEngine>();
    ASSERT_EQ(e->openDevice(2, 11025, 16, 0), 0);
    const std::vector<uint8_t> mod = soundtest::tinyModule();
    ASSERT_EQ(e->loadMusic(mod.data(), static_cast<int32_t>(mod.size())), 1);
    const int shortSlot = e->addSample("short", 16, 11025, 50, 0, soundtest::mono16(50, 100), {});
    const int longSlot = e->addSample("long", 16, 11025, 3000, 0, soundtest::mono16(3000, -100), {});
    ASSERT_EQ(shortSlot, 0);
    ASSERT_EQ(longSlot, 1);

    // The device's thread: the headless clock hands blocks back as fast as it can, and every
    // hand-back refills on this thread. Only this thread touches the headless platform.
    std::atomic<bool> done{false};
    std::atomic<uint64_t> rounds{0};
    std::thread device([&] {
        while (!done.load()) {
            headless::runFor(100);
            rounds.fetch_add(1);
        }
    });

    // Every 500 calls the game thread waits for the device to refill once more, so refills are
    // spread over the whole run whatever the scheduler does.
    auto waitForARefill = [&] {
        const uint64_t seen = rounds.load();
        while (rounds.load() == seen) std::this_thread::yield();
    };
    int started = 0;
    for (int i = 0; i < 20000; ++i) {
        if (i % 500 == 0) waitForARefill();
        switch (i % 10) {
            case 0:
            case 5:
                started += e->playEffect(shortSlot, i % 3, 255, 0);
                break;
            case 1:
                started += e->playEffect(longSlot, 0, 255, 0);
                break;
            case 2:
                e->startMusic(1);
                break;
            case 3:
                e->pauseMusic(static_cast<uint8_t>(i & 1));
                break;
            case 4:
                e->stopMusic();
                break;
            case 6:
                e->setEffectVolume(static_cast<uint8_t>(i));
                break;
            case 7:
                e->setMusicVolume(static_cast<uint8_t>(i));
                break;
            case 8: {
                EXPECT_GE(e->voiceCount(), 0);
                break;
            }
            case 9: {
                EXPECT_LE(e->musicPlaying() + e->musicPaused(), 2);
                break;
            }
        }
        if (i % 5000 == 4999) {
            EXPECT_EQ(e->loadMusic(mod.data(), static_cast<int32_t>(mod.size())), 1);
        }
    }
    // Let the device catch up with the last requests before it stops.
    for (int k = 0; k < 3; ++k) waitForARefill();
    done.store(true);
    device.join();
    EXPECT_EQ(started, 6000);

    // Every voice ends and is released; the device is still running both blocks.
    for (int k = 0; k < 10 && e->voiceCount() > 0; ++k) headless::runFor(100);
    EXPECT_EQ(e->voiceCount(), 0);
    EXPECT_TRUE(e->deviceOpen());
    EXPECT_EQ(vclock::audio::queuedBlocks(), 2u);
    e->pauseMusic(0);
    EXPECT_EQ(e->startMusic(1), 1);
    headless::runFor(100);
    EXPECT_EQ(e->player.playing(), 1);
    EXPECT_EQ(e->player.paused(), 0);
    e.reset();
    EXPECT_EQ(vclock::audio::openDevices(), 0);
}

}  // namespace
