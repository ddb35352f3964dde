// musicInstruments.cpp — the twelve instruments of the game's music, as synthesized 8-bit samples.
//
// Every sample is made at its own native rate (the rate at which the player reads it when the
// score plays its native note) and normalised to the full 8-bit range, so the quantisation noise
// stays as low as 8 bits allow; the score sets the levels with default volumes and Cxx.
//
// The output runs at 11025 Hz and the player resamples without a filter, so anything above
// about 5 kHz at the pitch it is played would fold back as harsh inharmonic tones. Each tonal
// instrument is therefore built from sine partials and keeps only those that stay below 5 kHz
// on the highest note the score gives it.
//
// Only the pad loops: every other instrument decays by itself and fades to exact silence at its
// end, so a note that runs out (or is cut by the next one late in its tail) makes no click.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/assetgen/synth.h"
#include "tools/assetgen/synthModule.h"

namespace assetgen::music {

namespace {

using synth::BandPass;
using synth::decay;
using synth::HighPass;
using synth::kTwoPi;
using synth::LowPass;
using synth::Rng;
using synth::Signal;
using synth::smoothRise;

// Pad loop: the centre voice makes kPadCycles cycles of kPadCycleBytes bytes in the loop; two
// more voices make one cycle fewer and one more, so the three beat slowly against each other
// (about 7 cents apart) and the loop still joins without a seam.
constexpr int kPadCycleBytes = 32;
constexpr int kPadCycles = 256;
constexpr int kPadLoopBytes = kPadCycleBytes * kPadCycles;  // 8192
constexpr int kPadAttackBytes = 2048;                       // a quarter second's swell at C4
constexpr int kPadTailBytes = 2;                            // one word after the loop, see makePad

// Bytes of the eleven instruments with a fixed length, in sample-number order (the lead's 0
// means "what is left").
constexpr int kFixedBytes[kInstrumentCount] = {
    2400,  // kick: 0.29 s
    3000,  // snare: 0.27 s
    800,   // closed hat: 0.07 s
    3000,  // open hat: 0.27 s
    2800,  // clap: 0.25 s
    2600,  // tom: 0.31 s at its native note
    9000,  // bass: 1.1 s at C3, longer on the lower notes
    0,     // lead: the rest of the budget
    9000,  // bell
    kPadAttackBytes + kPadLoopBytes + kPadTailBytes,
    8000,  // pluck
    6000,  // mallet
};

double midiHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The highest partial frequency (at the native rate) the instrument may hold: below the
// sample's own band limit and, on the highest note it plays, below 5 kHz.
double partialLimit(const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    const double raise = std::pow(2.0, (info.highestMidi - info.nativeMidi) / 12.0);
    return std::min(0.45 * rate, 5000.0 / raise);
}

struct Partial {
    double ratio;  // frequency over the fundamental
    double level;
    double tau;  // decay time constant, seconds at the native rate
};

// A struck or plucked tone: partials decaying each at its own pace after a short attack.
Signal struckTone(int bytes, const InstrumentInfo& info, const std::vector<Partial>& partials,
                  double attack) {
    const double rate = noteRate(info.nativeNote);
    const double f0 = midiHz(info.nativeMidi);
    const double limit = partialLimit(info);
    Signal s(bytes, 0.0);
    for (const Partial& p : partials) {
        if (p.ratio * f0 >= limit) continue;
        const double w = kTwoPi * p.ratio * f0 / rate;
        for (int i = 0; i < bytes; ++i) {
            const double t = i / rate;
            s[i] += p.level * decay(t, p.tau) * std::sin(w * i);
        }
    }
    for (int i = 0; i < bytes; ++i) s[i] *= smoothRise(i / rate, attack);
    return s;
}

// A short burst of filtered noise added to the front of a tone: the strike of a mallet or the
// snap of a string.
void addStrike(Signal& s, double rate, double hz, double level, double tau, uint32_t seed) {
    Rng rng(seed);
    BandPass band(hz, 0.9, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / rate;
        s[i] += level * smoothRise(t, 0.0005) * decay(t, tau) * band(rng.bipolar());
    }
}

Signal makeKick(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    Rng rng(0x4B49434Bu);
    LowPass click(2500.0, rate);
    Signal s(bytes);
    double phase = 0.0;
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        const double hz = 55.0 + 100.0 * decay(t, 0.03);  // the pitch falls into the body
        const double body = std::sin(phase) * decay(t, 0.13);
        const double snap = 0.5 * click(rng.bipolar()) * decay(t, 0.0025);
        s[i] = std::tanh(1.8 * (body + snap)) * smoothRise(t, 0.0008);
        phase += kTwoPi * hz / rate;
    }
    synth::fadeEdges(s, 0, bytes / 6);
    return s;
}

Signal makeSnare(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    Rng rng(0x534E4152u);
    HighPass air(1200.0, rate);
    Signal s(bytes);
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        const double shell = 0.55 * std::sin(kTwoPi * 190.0 * t) * decay(t, 0.045) +
                             0.30 * std::sin(kTwoPi * 340.0 * t) * decay(t, 0.03);
        const double wires = 0.9 * air(rng.bipolar()) * decay(t, 0.085);
        s[i] = (shell + wires) * smoothRise(t, 0.0006);
    }
    synth::fadeEdges(s, 0, bytes / 5);
    return s;
}

// Hats: noise with the lows taken out twice, so mostly the top octave of the output is left.
Signal makeHat(int bytes, const InstrumentInfo& info, double tau, uint32_t seed) {
    const double rate = noteRate(info.nativeNote);
    Rng rng(seed);
    HighPass first(3500.0, rate);
    HighPass second(3500.0, rate);
    Signal s(bytes);
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        s[i] = second(first(rng.bipolar())) * decay(t, tau) * smoothRise(t, 0.001);
    }
    synth::fadeEdges(s, 0, bytes / 4);
    return s;
}

// A hand clap: three quick bursts of band-passed noise and a short room tail.
Signal makeClap(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    Rng rng(0x434C4150u);
    BandPass band(1400.0, 1.2, rate);
    Signal s(bytes);
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        double env = 0.0;
        for (double start : {0.0, 0.009, 0.018}) {
            if (t >= start) env += smoothRise(t - start, 0.0005) * decay(t - start, 0.004);
        }
        if (t >= 0.026) env += 0.5 * decay(t - 0.026, 0.07);
        s[i] = band(rng.bipolar()) * env;
    }
    synth::fadeEdges(s, 0, bytes / 5);
    return s;
}

Signal makeTom(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    Rng rng(0x544F4D21u);
    LowPass knock(2000.0, rate);
    Signal s(bytes);
    double phase = 0.0;
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        const double hz = 120.0 * (1.0 + 0.4 * decay(t, 0.04));
        const double body = std::sin(phase) + 0.2 * std::sin(2.0 * phase) * decay(t, 0.05);
        s[i] = (body * decay(t, 0.22) + 0.15 * knock(rng.bipolar()) * decay(t, 0.008)) * smoothRise(t, 0.001);
        phase += kTwoPi * hz / rate;
    }
    synth::fadeEdges(s, 0, bytes / 5);
    return s;
}

// A plucked synth bass: a sawtooth whose low-pass closes quickly after the attack (bright
// pluck, round body), with extra fundamental for weight.
Signal makeBass(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    const double f0 = midiHz(info.nativeMidi);
    const int harmonics = static_cast<int>(partialLimit(info) / f0);
    Signal s(bytes);
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        const double cutoff = f0 * (3.5 + 9.0 * decay(t, 0.07));
        const double w = kTwoPi * f0 * i / rate;
        double x = 0.4 * std::sin(w);
        for (int h = 1; h <= harmonics; ++h) {
            const double r = h * f0 / cutoff;
            x += std::sin(h * w) / (h * std::sqrt(1.0 + r * r * r * r));
        }
        const double env = smoothRise(t, 0.004) * (0.45 + 0.55 * decay(t, 0.25)) * decay(t, 1.6);
        s[i] = x * env;
    }
    synth::fadeEdges(s, 0, bytes / 6);
    return s;
}

// The lead: a soft, hollow tone (odd partials strongest) that brightens on the attack, with a
// gentle vibrato that sets in after a fifth of a second and a little breath on the attack.
Signal makeLead(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    const double f0 = midiHz(info.nativeMidi);
    const double limit = partialLimit(info);
    constexpr double kLevels[] = {1.0, 0.34, 0.45, 0.15, 0.2, 0.06};
    Rng rng(0x4C454144u);
    BandPass breath(2200.0, 1.0, rate);
    Signal s(bytes);
    double phase = 0.0;
    for (int i = 0; i < bytes; ++i) {
        const double t = i / rate;
        const double bright = 0.6 + 0.4 * decay(t, 0.18);
        double x = 0.0;
        for (int h = 1; h <= 6 && h * f0 < limit; ++h) {
            x += kLevels[h - 1] * (h > 1 ? bright : 1.0) * std::sin(h * phase);
        }
        const double env = smoothRise(t, 0.012) * (0.78 + 0.22 * decay(t, 0.12)) * decay(t, 3.2);
        s[i] = x * env + 0.05 * breath(rng.bipolar()) * smoothRise(t, 0.003) * decay(t, 0.03);
        const double vibrato = 0.0045 * smoothRise(t - 0.2, 0.4) * std::sin(kTwoPi * 5.0 * t);
        phase += kTwoPi * f0 * (1.0 + vibrato) / rate;
    }
    synth::fadeEdges(s, 0, bytes / 6);
    return s;
}

// A celesta-like bell: a strong fundamental with the bar partial at 2.76 and a quiet octave.
Signal makeBell(int bytes, const InstrumentInfo& info) {
    Signal s = struckTone(bytes, info,
                          {{1.0, 1.0, 0.6}, {2.0, 0.12, 0.3}, {2.76, 0.2, 0.15}, {4.0, 0.06, 0.06}}, 0.002);
    addStrike(s, noteRate(info.nativeNote), 3000.0, 0.08, 0.003, 0x42454C4Cu);
    synth::fadeEdges(s, 0, bytes / 4);
    return s;
}

// A harp-like pluck: harmonics that die away faster the higher they are.
Signal makePluck(int bytes, const InstrumentInfo& info) {
    std::vector<Partial> partials;
    constexpr double kLevels[] = {1.0, 0.55, 0.32, 0.18, 0.1};
    for (int h = 1; h <= 5; ++h) {
        partials.push_back({double(h), kLevels[h - 1], 0.55 / (1.0 + 0.8 * (h - 1))});
    }
    Signal s = struckTone(bytes, info, partials, 0.0015);
    addStrike(s, noteRate(info.nativeNote), 2500.0, 0.08, 0.003, 0x504C434Bu);
    synth::fadeEdges(s, 0, bytes / 5);
    return s;
}

// A marimba-like mallet: the fundamental and the bar's tuned partial two octaves up.
Signal makeMallet(int bytes, const InstrumentInfo& info) {
    Signal s = struckTone(bytes, info, {{1.0, 1.0, 0.35}, {3.93, 0.3, 0.05}}, 0.001);
    addStrike(s, noteRate(info.nativeNote), 800.0, 0.15, 0.004, 0x4D4C4C54u);
    synth::fadeEdges(s, 0, bytes / 5);
    return s;
}

// The looping pad: a soft sawtooth-like spectrum in three slightly detuned voices, swelling in
// over kPadAttackBytes and then looping kPadLoopBytes. Every partial of every voice makes a
// whole number of cycles in the loop, so the loop is seamless. One word of the same periodic
// signal follows the loop: the player interpolates the last loop byte with the byte after it,
// and would take the sample's first byte instead if the loop ended at the very end.
Signal makePad(int bytes, const InstrumentInfo& info) {
    const double rate = noteRate(info.nativeNote);
    const double f0 = rate / kPadCycleBytes;
    const double limit = partialLimit(info);
    constexpr double kLevels[] = {1.0, 0.5, 0.3, 0.18, 0.11, 0.07, 0.045, 0.03};
    Rng rng(0x50414421u);
    Signal s(bytes, 0.0);
    for (int voice = -1; voice <= 1; ++voice) {
        const int64_t cycles = kPadCycles + voice;
        const double level = voice == 0 ? 1.0 : 0.8;
        for (int h = 1; h <= 8 && h * f0 < limit; ++h) {
            const double phase = kTwoPi * rng.uniform();
            for (int i = 0; i < bytes; ++i) {
                // Whole cycles taken out in integers, so the phase is exact at the loop's joint.
                const int64_t turns = (cycles * h * i) % kPadLoopBytes;
                s[i] += level * kLevels[h - 1] *
                        std::sin(kTwoPi * static_cast<double>(turns) / kPadLoopBytes + phase);
            }
        }
    }
    for (int i = 0; i < kPadAttackBytes; ++i) s[i] *= smoothRise(i, kPadAttackBytes);
    return s;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "assetgen: music instruments: %s\n", what);
    std::exit(1);
}

}  // namespace

std::vector<SampleRecord> makeInstruments(int budget) {
    int fixed = 0;
    for (int bytes : kFixedBytes) fixed += bytes;
    const int leadBytes = budget - fixed;
    if (leadBytes < 8000 || leadBytes % 2 != 0) fail("no room left for the lead");

    std::vector<SampleRecord> records;
    for (const InstrumentInfo& info : kInstruments) {
        const int bytes = info.id == kLead ? leadBytes : kFixedBytes[info.id - 1];
        if (bytes % 2 != 0) fail("sample lengths must be whole words");
        Signal s;
        switch (info.id) {
            case kKick:
                s = makeKick(bytes, info);
                break;
            case kSnare:
                s = makeSnare(bytes, info);
                break;
            case kHat:
                s = makeHat(bytes, info, 0.015, 0x48415431u);
                break;
            case kOpenHat:
                s = makeHat(bytes, info, 0.10, 0x48415432u);
                break;
            case kClap:
                s = makeClap(bytes, info);
                break;
            case kTom:
                s = makeTom(bytes, info);
                break;
            case kBass:
                s = makeBass(bytes, info);
                break;
            case kLead:
                s = makeLead(bytes, info);
                break;
            case kBell:
                s = makeBell(bytes, info);
                break;
            case kPad:
                s = makePad(bytes, info);
                break;
            case kPluck:
                s = makePluck(bytes, info);
                break;
            case kMallet:
                s = makeMallet(bytes, info);
                break;
        }
        synth::normalize(s, 0.97);
        SampleRecord r;
        r.name = info.name;
        r.volume = info.volume;
        if (info.id == kPad) {
            r.loopStart = kPadAttackBytes;
            r.loopLength = kPadLoopBytes;
        }
        r.data = synth::toSigned8(s);
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace assetgen::music
