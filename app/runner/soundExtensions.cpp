// soundExtensions.cpp — the sound state in the dump, and the runner's audio capture.
//
// Dump, under "sound": musicPlaying, musicPaused, voiceCount, deviceOpen, deviceVolume,
// effectVolume, musicVolume (the engine's levels), outputVolume (the device's volume word as the
// output holds it), blocksPlayed (blocks the device has played since the run began) and
// samplesLoaded (filled sample slots).
//   audio FILE.wav      from now on every played block (its whole frames) is appended to FILE.wav
#include "app/runner/dump.h"
#include "platform/virtualClock/audioProbe.h"
#include "sound/soundEngine.h"

namespace runner {

namespace {

Value soundState() {
    SoundEngine& e = soundEngine;
    int samples = 0;
    for (int slot = 0; slot < SoundEngine::kSampleSlots; ++slot) samples += e.sample(slot) != nullptr ? 1 : 0;
    Value v;
    v.set("musicPlaying", Value::num(e.musicPlaying()));
    v.set("musicPaused", Value::num(e.musicPaused()));
    v.set("voiceCount", Value::num(e.voiceCount()));
    v.set("deviceOpen", Value::num(e.deviceOpen() ? 1 : 0));
    v.set("deviceVolume", Value::num(e.deviceVolume()));
    v.set("effectVolume", Value::num(e.effectVolume()));
    v.set("musicVolume", Value::num(e.musicVolume()));
    v.set("outputVolume", Value::num(vclock::audio::volume()));
    v.set("blocksPlayed", Value::num(static_cast<long long>(vclock::audio::playedBlocks())));
    v.set("samplesLoaded", Value::num(samples));
    return v;
}

}  // namespace

void registerSoundExtensions(Extensions& ext) {
    ext.dumpers.push_back([](Value& root) { root.set("sound", soundState()); });
    ext.commands["audio"] = [](const std::vector<std::string>& a) {
        if (a.size() != 1) return std::string("usage: audio FILE.wav");
        if (!vclock::audio::startCapture(a[0])) return "audio: cannot write " + a[0];
        return std::string();
    };
    ext.resets.push_back([] {
        // The engine first: its destructor resets and closes the device it holds.
        resetSoundEngine();
        vclock::audio::reset();
    });
}

}  // namespace runner
