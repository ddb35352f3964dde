// imageRaster.cpp — the rasteriser behind every generated picture (see raster.h).
//
// Anti-aliasing is plain supersampling: shapes set samples of a Mask and the canvas paints the
// share of set samples. Outlines and glows are mask dilations by an exact distance transform,
// so a thick outline around a smooth letter stays round.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tools/assetgen/raster.h"

#include "media/pngEncoder.h"

namespace assetgen {

namespace {

// Keeps a channel in 0..255 before it is quantised or scaled.
float clamp255(float v) {
    return std::min(255.0f, std::max(0.0f, v));
}

// Squared distance transform of one line (Felzenszwalb and Huttenlocher): f holds 0 for set
// samples and a large value elsewhere; d receives the squared distance to the nearest set one.
void distance1d(const std::vector<double>& f, std::vector<double>& d, int n) {
    // Builds the lower envelope of the parabolas (x - q)^2 + f[q]. v lists the vertices kept and z
    // the points where one parabola takes over from the next; n must be at least 1. For f = {0,
    // big, big} the result d is {0, 1, 4}.
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    const double inf = std::numeric_limits<double>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    // meet gives the x where the parabolas rooted at q and p are equal. If a new one overtakes the
    // last kept parabola at or before that one's own start, the last one is hidden and popped.
    const auto meet = [&f](int q, int p) {
        return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * (q - p));
    };
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    // Walks q left to right, advancing k to the parabola whose interval holds q, and takes its
    // value as the squared distance.
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

Color colorFrom565(uint16_t v) {
    // Widens 5- and 6-bit channels to 8 bits by repeating their top bits. 31 maps to 255, 0 to 0,
    // and g = 32 to 128 | 2 = 130.
    const unsigned r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return Color{static_cast<float>((r << 3) | (r >> 2)), static_cast<float>((g << 2) | (g >> 4)),
                 static_cast<float>((b << 3) | (b >> 2))};
}

uint16_t colorTo565(Color c) {
    // Rounds each clamped channel to the nearest of 32 or 64 levels: 255 gives 31, and 128 gives
    // lround(15.56) = 16.
    const int r = static_cast<int>(std::lround(clamp255(c.r) * 31.0f / 255.0f));
    const int g = static_cast<int>(std::lround(clamp255(c.g) * 63.0f / 255.0f));
    const int b = static_cast<int>(std::lround(clamp255(c.b) * 31.0f / 255.0f));
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

Color mix(Color a, Color b, float t) {
    // t is clamped, so gradients keep their end colours outside their range.
    t = std::min(1.0f, std::max(0.0f, t));
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color scaled(Color c, float f) {
    return Color{clamp255(c.r * f), clamp255(c.g * f), clamp255(c.b * f)};
}

// ---- Mask ----

Mask::Mask(int width, int height)
    : w_(width),
      h_(height),
      sw_(width * kSub),
      sh_(height * kSub),
      bits_(static_cast<size_t>(sw_) * sh_, 0) {}

// Tests each subsample inside the box at its centre in pixel units, (sx + 0.5) / kSub. It only
// ever sets bits, so repeated adds form a union. The box is clipped to the grid, so a shape may
// extend past the mask.
void Mask::add(const std::function<bool(float, float)>& inside, float x0, float y0, float x1, float y1) {
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * kSub)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * kSub)));
    const int sx1 = std::min(sw_, static_cast<int>(std::ceil(x1 * kSub)));
    const int sy1 = std::min(sh_, static_cast<int>(std::ceil(y1 * kSub)));
    for (int sy = sy0; sy < sy1; ++sy) {
        const float y = (static_cast<float>(sy) + 0.5f) / kSub;
        for (int sx = sx0; sx < sx1; ++sx) {
            const float x = (static_cast<float>(sx) + 0.5f) / kSub;
            if (inside(x, y)) bits_[static_cast<size_t>(sy) * sw_ + sx] = 1;
        }
    }
}

void Mask::addMask(const Mask& other) {
    // Union over the shared flat index range. Positions line up only when both masks have the same
    // size.
    for (size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i) bits_[i] |= other.bits_[i];
}

// Subtraction: every sample set in other is cleared here.
void Mask::removeMask(const Mask& other) {
    for (size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i) {
        if (other.bits_[i]) bits_[i] = 0;
    }
}

void Mask::intersectMask(const Mask& other) {
    for (size_t i = 0; i < bits_.size(); ++i) {
        // Intersection; samples beyond other's size are cleared.
        bits_[i] = (i < other.bits_.size() && other.bits_[i]) ? bits_[i] : 0;
    }
}

// Marks every sample within radius pixels of a set sample. Squared Euclidean distances come from a
// column pass and then a row pass of distance1d, compared with (radius * kSub)^2 in sample units.
// Unset samples start at 1e12 rather than infinity so that meet's differences stay finite. An
// empty mask stays empty for any radius below 1e6 / kSub px.
Mask Mask::dilated(float radius) const {
    Mask out(w_, h_);
    const double big = 1e12;
    const double r = static_cast<double>(radius) * kSub;
    const double r2 = r * r;
    std::vector<double> grid(bits_.size());
    for (size_t i = 0; i < bits_.size(); ++i) grid[i] = bits_[i] ? 0.0 : big;
    // A single pair of buffers, sized for the longer side, serves both passes.
    const int n = std::max(sw_, sh_);
    std::vector<double> f(n), d(n);
    for (int x = 0; x < sw_; ++x) {
        for (int y = 0; y < sh_; ++y) f[y] = grid[static_cast<size_t>(y) * sw_ + x];
        distance1d(f, d, sh_);
        for (int y = 0; y < sh_; ++y) grid[static_cast<size_t>(y) * sw_ + x] = d[y];
    }
    for (int y = 0; y < sh_; ++y) {
        for (int x = 0; x < sw_; ++x) f[x] = grid[static_cast<size_t>(y) * sw_ + x];
        distance1d(f, d, sw_);
        for (int x = 0; x < sw_; ++x) {
            out.bits_[static_cast<size_t>(y) * sw_ + x] = d[x] <= r2 ? 1 : 0;
        }
    }
    return out;
}

Mask Mask::shifted(float dx, float dy) const {
    Mask out(w_, h_);
    // The offset is rounded to whole samples. out takes the sample at (x - ox, y - oy), so the
    // content moves by +dx, +dy.
    const int ox = static_cast<int>(std::lround(dx * kSub));
    const int oy = static_cast<int>(std::lround(dy * kSub));
    for (int y = 0; y < sh_; ++y) {
        for (int x = 0; x < sw_; ++x) {
            if (sample(x - ox, y - oy)) out.bits_[static_cast<size_t>(y) * sw_ + x] = 1;
        }
    }
    return out;
}

// Share of set samples in the pixel's kSub x kSub block, from 0 to 1. x and y are not
// range-checked here; fill keeps them inside the mask.
float Mask::coverage(int x, int y) const {
    int n = 0;
    for (int j = 0; j < kSub; ++j) {
        const size_t row = static_cast<size_t>(y * kSub + j) * sw_ + static_cast<size_t>(x) * kSub;
        for (int i = 0; i < kSub; ++i) n += bits_[row + i];
    }
    return static_cast<float>(n) / (kSub * kSub);
}

// ---- shapes ----

void addPolygon(Mask& m, const std::vector<Point>& pts) {
    // Fewer than three points add nothing.
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Even-odd rule: a ray running right from the sample flips in at each edge it crosses, so
    // overlapping loops cancel. The half-open test (a.y > y) != (b.y > y) skips horizontal edges
    // and counts a shared vertex once.
    m.add(
        [&pts](float x, float y) {
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Point& a = pts[i];
                const Point& b = pts[j];
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                    in = !in;
                }
            }
            return in;
        },
        x0, y0, x1, y1);
}

void addRoundRect(Mask& m, float x0, float y0, float x1, float y1, float r) {
    // The radius is capped at half the shorter side, so a 10 x 4 box with r = 5 uses r = 2.
    r = std::min(r, std::min(x1 - x0, y1 - y0) / 2);
    m.add(
        [=](float x, float y) {
            if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
            // Clamping the point into the box shrunk by r gives the nearest corner-circle centre.
            // Along a straight side one of dx, dy is 0 and the other is at most r, so the test
            // passes.
            const float cx = std::min(std::max(x, x0 + r), x1 - r);
            const float cy = std::min(std::max(y, y0 + r), y1 - r);
            const float dx = x - cx, dy = y - cy;
            return dx * dx + dy * dy <= r * r;
        },
        x0, y0, x1, y1);
}

void addEllipse(Mask& m, float cx, float cy, float rx, float ry) {
    m.add(
        [=](float x, float y) {
            const float u = (x - cx) / rx, v = (y - cy) / ry;
            return u * u + v * v <= 1.0f;
        },
        cx - rx, cy - ry, cx + rx, cy + ry);
}

// The point's distance to segment a-b, found by projecting onto it and clamping t to 0..1, is
// compared with halfWidth. When a == b, len2 is 0 and the shape is a disc at a.
void addCapsule(Mask& m, Point a, Point b, float halfWidth) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float len2 = vx * vx + vy * vy;
    m.add(
        [=](float x, float y) {
            float t = len2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : 0.0f;
            t = std::min(1.0f, std::max(0.0f, t));
            const float dx = x - (a.x + vx * t), dy = y - (a.y + vy * t);
            return dx * dx + dy * dy <= halfWidth * halfWidth;
        },
        std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
        std::max(a.y, b.y) + halfWidth);
}

// A ring sector: the radius must lie between rInner and rOuter and the angle in a0..a1. Angles are
// atan2 radians with y pointing down, so they grow clockwise on screen. Each angle is first moved
// into [a0, a0 + 2π), so a0 = -1 with a1 = 1 spans angle 0.
void addArc(Mask& m, float cx, float cy, float rInner, float rOuter, float a0, float a1) {
    const float twoPi = 6.28318530718f;
    m.add(
        [=](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            const float d2 = dx * dx + dy * dy;
            if (d2 < rInner * rInner || d2 > rOuter * rOuter) return false;
            float a = std::atan2(dy, dx);
            while (a < a0) a += twoPi;
            while (a >= a0 + twoPi) a -= twoPi;
            return a <= a1;
        },
        cx - rOuter, cy - rOuter, cx + rOuter, cy + rOuter);
}

// ---- paints ----

Paint solidPaint(Color c) {
    return [c](float, float) { return c; };
}

Paint verticalPaint(float y0, Color c0, float y1, Color c1) {
    // The colour comes from mix, which clamps, so rows above y0 take c0 and rows below y1 take c1.
    return [=](float, float y) { return mix(c0, c1, (y - y0) / (y1 - y0)); };
}

Paint horizontalPaint(float x0, Color c0, float x1, Color c1) {
    return [=](float x, float) { return mix(c0, c1, (x - x0) / (x1 - x0)); };
}

// ---- Canvas ----

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height) {}

// Source-over compositing with straight colour: out alpha = a + pa(1 - a), and the colours are
// weighted by a and pa(1 - a), then divided by out alpha. Alpha 0.5 over an opaque pixel gives
// alpha 1 and the average colour. Over a pixel of alpha 0 it keeps the new colour at alpha a.
void Canvas::blend(int x, int y, Color c, float alpha) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
    alpha = std::min(1.0f, alpha);
    Px& p = px_[index(x, y)];
    const float outA = alpha + p.a * (1 - alpha);
    if (outA <= 0) return;
    const float keep = p.a * (1 - alpha);
    p.c = Color{(c.r * alpha + p.c.r * keep) / outA, (c.g * alpha + p.c.g * keep) / outA,
                (c.b * alpha + p.c.b * keep) / outA};
    p.a = outA;
}

// Each pixel takes the paint at its centre, weighted by mask coverage times opacity. Only pixels
// inside both the canvas and the mask are visited.
void Canvas::fill(const Mask& m, const Paint& paint, float opacity) {
    for (int y = 0; y < h_ && y < m.height(); ++y) {
        for (int x = 0; x < w_ && x < m.width(); ++x) {
            const float cov = m.coverage(x, y);
            if (cov > 0) blend(x, y, paint(x + 0.5f, y + 0.5f), cov * opacity);
        }
    }
}

// Inclusive corners, clipped to the canvas; every pixel is blended with the same alpha.
void Canvas::rect(int x0, int y0, int x1, int y1, const Paint& paint, float alpha) {
    for (int y = std::max(0, y0); y <= y1 && y < h_; ++y) {
        for (int x = std::max(0, x0); x <= x1 && x < w_; ++x) {
            blend(x, y, paint(x + 0.5f, y + 0.5f), alpha);
        }
    }
}

// Replaces pixels with a default Px outright, without blending.
void Canvas::clear(int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y <= y1 && y < h_; ++y) {
        for (int x = std::max(0, x0); x <= x1 && x < w_; ++x) px_[index(x, y)] = Px{};
    }
}

// Composites src at the offset using its own alpha; blend drops pixels that fall outside.
void Canvas::draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h_; ++y) {
        for (int x = 0; x < src.w_; ++x) {
            const Px& p = src.px_[src.index(x, y)];
            if (p.a > 0) blend(dx + x, dy + y, p.c, p.a);
        }
    }
}

// Pixels with alpha under 0.5 become 0 unless out.opaque. Any other pixel that would encode as 0
// is bumped to 0x0001, so 0 only ever means transparent, which is how region, paste and
// writePng565 read it.
std::vector<uint16_t> Canvas::toRgb565(Output out) const {
    // 4 x 4 Bayer thresholds, centred on 0, in units of one output step.
    static constexpr std::array<int, 16> kBayer = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    std::vector<uint16_t> pixels(px_.size());
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Px& p = px_[index(x, y)];
            if (!out.opaque && p.a < 0.5f) {
                pixels[index(x, y)] = 0;
                continue;
            }
            Color c = p.c;
            if (out.dither) {
                // Threshold from the 4 x 4 Bayer cell of (x, y): value 0 gives -0.46875 and value
                // 15 gives 0.46875. It is multiplied by one 565 step per channel (255/31 or
                // 255/63) and added before rounding.
                const float t = (static_cast<float>(kBayer[(y & 3) * 4 + (x & 3)]) + 0.5f) / 16.0f - 0.5f;
                c = Color{c.r + t * 255.0f / 31.0f, c.g + t * 255.0f / 63.0f, c.b + t * 255.0f / 31.0f};
            }
            uint16_t v = colorTo565(c);
            if (v == 0) v = 0x0001;
            pixels[index(x, y)] = v;
        }
    }
    return pixels;
}

// Low byte first, the order writeImagePreviews decodes.
std::vector<uint8_t> rgb565Bytes(const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 2);
    for (uint16_t p : pixels) {
        bytes.push_back(static_cast<uint8_t>(p & 0xFF));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
    }
    return bytes;
}

// ---- PNG ----

bool writePng565(const std::string& path, const std::vector<uint16_t>& pixels, int width, int height,
                 int scale, bool showTransparent) {
    // Nearest-neighbour enlargement: output (x, y) reads pixel (x / scale, y / scale).
    const int ow = width * scale, oh = height * scale;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(oh) * static_cast<size_t>(ow) * 3);
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y / scale) * width + x / scale];
            Color c = colorFrom565(p);
            // With showTransparent, 0 pixels become a checkerboard of 4 x 4 output pixels;
            // otherwise 0 decodes as black.
            if (p == 0 && showTransparent) {
                const bool odd = ((x / 4) + (y / 4)) & 1;
                c = odd ? hexColor(0x303030) : hexColor(0x484848);
            }
            rgb.push_back(static_cast<uint8_t>(c.r));
            rgb.push_back(static_cast<uint8_t>(c.g));
            rgb.push_back(static_cast<uint8_t>(c.b));
        }
    }
    // Returns what png::writeFile reports for the encoded 3-channel RGB data.
    return png::writeFile(path, png::encode(rgb.data(), ow, oh, 3));
}

}  // namespace assetgen
