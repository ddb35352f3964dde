// effects.cpp — the game's four sound effects, synthesized: two "remove" sounds (125, 126), the
// "claps" of a finished level (115) and the "buttons" click (123).
//
// Each is a RIFF WAVE image as the sound engine reads it: PCM, one channel, 11025 Hz, 16 bits,
// an 18-byte "fmt " chunk (cbSize 0), a 4-byte "fact" chunk holding the frame count, then the
// "data" chunk. The frame counts are fixed by the game's resource table; ids and names come from
// resources/catalogue.h.
//
// The effects are added on top of the music at full scale, so they peak at -6 to -8 dBFS and
// stay short; "claps" plays while the music is paused and is about as loud as the music.
// Every effect starts and ends at silence along a smooth ramp.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/synth.h"

namespace assetgen {

namespace {

using synth::BandPass;
using synth::decay;
using synth::HighPass;
using synth::kPi;
using synth::kTwoPi;
using synth::LowPass;
using synth::Rng;
using synth::Signal;
using synth::smoothRise;

constexpr int kRate = 11025;

// A band-pass whose centre can move from sample to sample (a state-variable filter).
class SweptBandPass {
public:
    explicit SweptBandPass(double q) : damping_(1.0 / q) {}
    double operator()(double x, double hz) {
        const double f = 2.0 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate);
        low_ += f * band_;
        const double high = x - low_ - damping_ * band_;
        band_ += f * high;
        return band_;
    }

private:
    double damping_;
    double low_ = 0.0;
    double band_ = 0.0;
};

// "remove", the longer one: a soft tone gliding down about two octaves, wrapped in a puff of
// air whose colour falls with it.
Signal makeRemoveLong(int frames) {
    Rng rng(0x52454D31u);
    SweptBandPass air(1.4);
    LowPass soften(2500.0, kRate);
    Signal s(frames);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 220.0 + 640.0 * decay(t, 0.09);
        const double tone =
            (std::sin(phase) + 0.25 * std::sin(2.0 * phase)) * smoothRise(t, 0.004) * decay(t, 0.11);
        const double whoosh = 0.5 * soften(air(rng.bipolar(), 500.0 + 1900.0 * decay(t, 0.08))) *
                              smoothRise(t, 0.03) * decay(t, 0.12);
        s[i] = tone + whoosh;
        phase += kTwoPi * hz / kRate;
    }
    synth::fadeEdges(s, 16, frames / 4);
    synth::normalize(s, 0.42);
    return s;
}

// "remove", the short one: a quick pop dropping from 1200 to 300 Hz with a breath of noise.
Signal makeRemoveShort(int frames) {
    Rng rng(0x52454D32u);
    LowPass breath(3000.0, kRate);
    Signal s(frames);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 300.0 + 900.0 * decay(t, 0.05);
        const double pop = std::sin(phase) * smoothRise(t, 0.002) * decay(t, 0.06);
        const double puff = 0.3 * breath(rng.bipolar()) * smoothRise(t, 0.001) * decay(t, 0.008);
        s[i] = pop + puff;
        phase += kTwoPi * hz / kRate;
    }
    synth::fadeEdges(s, 12, frames / 4);
    synth::normalize(s, 0.40);
    return s;
}

// "buttons": a crisp, light click: a bright tick over a short wooden body.
Signal makeButtons(int frames) {
    Rng rng(0x42544E53u);
    HighPass snap(2000.0, kRate);
    Signal s(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tick = std::sin(kTwoPi * 2600.0 * t) * decay(t, 0.004);
        const double body = 0.6 * std::sin(kTwoPi * 1100.0 * t) * decay(t, 0.012) +
                            0.35 * std::sin(kTwoPi * 420.0 * t) * decay(t, 0.02);
        const double edge = 0.4 * snap(rng.bipolar()) * decay(t, 0.0012);
        s[i] = (tick + body + edge) * smoothRise(t, 0.0004);
    }
    synth::fadeEdges(s, 0, frames * 2 / 5);
    synth::normalize(s, 0.5);
    return s;
}

// A small room: four damped feedback combs in parallel, then two all-passes.
Signal roomOf(const Signal& dry) {
    constexpr int kCombs[] = {331, 409, 453, 482};  // 30 to 44 ms
    constexpr int kAllPasses[] = {123, 41};
    Signal wet(dry.size(), 0.0);
    for (int delay : kCombs) {
        std::vector<double> line(delay, 0.0);
        double damp = 0.0;
        for (size_t i = 0; i < dry.size(); ++i) {
            const double out = line[i % delay];
            damp += 0.45 * (out - damp);
            line[i % delay] = dry[i] + 0.62 * damp;
            wet[i] += 0.25 * out;
        }
    }
    for (int delay : kAllPasses) {
        std::vector<double> line(delay, 0.0);
        for (size_t i = 0; i < wet.size(); ++i) {
            const double held = line[i % delay];
            const double in = wet[i] + 0.5 * held;
            line[i % delay] = in;
            wet[i] = held - 0.5 * in;
        }
    }
    return wet;
}

// "claps": three seconds of applause. A crowd of clappers, each at a steady pace of their own
// with a little jitter, each hand a burst of band-passed noise of its own colour; they join in
// over the first quarter second and drop out one by one over the last second, in a small room.
Signal makeClaps(int frames) {
    constexpr int kClappers = 18;
    const double seconds = static_cast<double>(frames) / kRate;
    Rng rng(0x434C5053u);
    Signal dry(frames, 0.0);
    for (int k = 0; k < kClappers; ++k) {
        const double pace = rng.range(0.19, 0.30);
        const double stop = rng.range(1.9, seconds - 0.15);
        const double tau = rng.range(0.005, 0.009);
        const double level = rng.range(0.5, 1.0);
        BandPass colour(rng.range(900.0, 2400.0), rng.range(0.8, 1.5), kRate);
        LowPass body(700.0, kRate);
        Rng noise(rng.next());
        std::vector<double> envelope(frames, 0.0);
        for (double at = rng.range(0.0, 0.25); at < stop; at += pace * rng.range(0.9, 1.1)) {
            const int start = static_cast<int>(at * kRate);
            const double gain = level * rng.range(0.7, 1.0);
            for (int i = start; i < std::min(frames, start + kRate / 10); ++i) {
                const double t = static_cast<double>(i - start) / kRate;
                envelope[i] += gain * smoothRise(t, 0.0003) * decay(t, tau);
            }
        }
        for (int i = 0; i < frames; ++i) {
            const double n = noise.bipolar();
            dry[i] += envelope[i] * (colour(n) + 0.3 * body(n));
        }
    }
    const Signal wet = roomOf(dry);
    Signal s(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = smoothRise(t, 0.12) * smoothRise(seconds - t, 0.8);
        s[i] = (dry[i] + 0.35 * wet[i]) * swell;
    }
    // The loudest coincidences of claps are rounded off, so the crowd as a whole can be as loud
    // as the music without single peaks standing out.
    synth::normalize(s, 1.0);
    for (double& v : s) v = std::tanh(2.0 * v);
    synth::fadeEdges(s, 16, 64);
    synth::normalize(s, 0.5);
    return s;
}

struct EffectEntry {
    SoundId id;
    int frames;
    Signal (*make)(int frames);
};

// In the order the game loads them (slots 0..3).
constexpr EffectEntry kEffects[] = {
    {RemoveLongSound, 4083, makeRemoveLong},
    {RemoveShortSound, 2519, makeRemoveShort},
    {ClapsSound, 33075, makeClaps},
    {ButtonsSound, 1201, makeButtons},
};

class LittleEndian {
public:
    void tag(const char* four) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(four[i]));
    }
    void u16(uint32_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    std::vector<uint8_t> out;
};

std::vector<uint8_t> waveImage(const std::vector<int16_t>& pcm) {
    const uint32_t frames = static_cast<uint32_t>(pcm.size());
    const uint32_t dataBytes = frames * 2;
    LittleEndian w;
    w.tag("RIFF");
    w.u32(4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(18);
    w.u16(1);  // PCM
    w.u16(1);  // one channel
    w.u32(kRate);
    w.u32(kRate * 2);  // bytes per second
    w.u16(2);          // bytes per frame
    w.u16(16);         // bits per sample
    w.u16(0);          // no extra format bytes
    w.tag("fact");
    w.u32(4);
    w.u32(frames);
    w.tag("data");
    w.u32(dataBytes);
    for (int16_t v : pcm) w.u16(static_cast<uint16_t>(v));
    return std::move(w.out);
}

}  // namespace

void makeEffects(AssetList& out) {
    for (const EffectEntry& e : kEffects) {
        const Signal s = e.make(e.frames);
        if (static_cast<int>(s.size()) != e.frames) {
            std::fprintf(stderr, "assetgen: effect %d has %zu frames, expected %d\n", e.id, s.size(),
                         e.frames);
            std::exit(1);
        }
        const ResourceInfo& info = resourceInfo(e.id);
        Asset a;
        a.id = info.id;
        a.type = resourceType(info.kind);
        a.name = info.name;
        a.bytes = waveImage(synth::toSigned16(s));
        out.push_back(std::move(a));
    }
}

}  // namespace assetgen
