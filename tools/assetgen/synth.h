// synth.h — assetgen's small sound toolkit: deterministic noise, simple filters, envelopes and
// the conversion of float signals (nominal range -1..1) to the integer samples the game stores.
//
// Used by the music's instruments and by the sound effects. Everything is plain double
// arithmetic in a fixed order with our own random generator, so a build always produces the
// same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

// xorshift32: the same sequence on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    double uniform() { return next() / 4294967296.0; }
    // Uniform in [-1, 1).
    double bipolar() { return 2.0 * uniform() - 1.0; }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state_;
};

// One-pole low-pass with its corner at `hz` for a signal at `rate` samples per second.
class LowPass {
public:
    LowPass(double hz, double rate) : a_(1.0 - std::exp(-kTwoPi * hz / rate)) {}
    double operator()(double x) { return z_ += a_ * (x - z_); }

private:
    double a_;
    double z_ = 0.0;
};

// One-pole high-pass: the input minus its one-pole low-pass.
class HighPass {
public:
    HighPass(double hz, double rate) : low_(hz, rate) {}
    double operator()(double x) { return x - low_(x); }

private:
    LowPass low_;
};

// Two-pole band-pass (constant peak gain 1) centred on `hz` with quality `q`.
class BandPass {
public:
    BandPass(double hz, double q, double rate) {
        const double w = kTwoPi * hz / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Rises from 0 at t = 0 to 1 at t = length along half a cosine (no corner at either end).
inline double smoothRise(double t, double length) {
    if (t <= 0.0) return 0.0;
    if (t >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// exp(-t / tau): the level after t seconds of a decay with time constant tau.
inline double decay(double t, double tau) {
    return std::exp(-t / tau);
}

// Multiplies the first `in` and the last `out` values by smooth ramps, so the signal starts and
// ends at silence without a step.
inline void fadeEdges(Signal& s, int in, int out) {
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < std::min(in, n); ++i) s[i] *= smoothRise(i, in);
    for (int i = 0; i < std::min(out, n); ++i) s[n - 1 - i] *= smoothRise(i, out);
}

inline double peakOf(const Signal& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Scales the signal so its largest magnitude is `peak` (a silent signal stays silent).
inline void normalize(Signal& s, double peak) {
    const double current = peakOf(s);
    if (current <= 0.0) return;
    for (double& v : s) v *= peak / current;
}

// Signed 8-bit PCM: -1..1 maps to -127..127, rounded, clamped.
inline std::vector<uint8_t> toSigned8(const Signal& s) {
    std::vector<uint8_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const long v = std::clamp(std::lround(s[i] * 127.0), -127L, 127L);
        out[i] = static_cast<uint8_t>(static_cast<int8_t>(v));
    }
    return out;
}

// Signed 16-bit PCM: -1..1 maps to -32767..32767, rounded, clamped.
inline std::vector<int16_t> toSigned16(const Signal& s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const long v = std::clamp(std::lround(s[i] * 32767.0), -32767L, 32767L);
        out[i] = static_cast<int16_t>(v);
    }
    return out;
}

}  // namespace assetgen::synth
