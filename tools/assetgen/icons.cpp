// icons.cpp — the desktop icon, drawn from shapes in unit coordinates at each size.
//
// The icon has its own small supersampling rasteriser because it needs what the game's images
// never have: a real alpha channel (the rounded tile sits on any menu colour).
// Each shape is a test on a point of the unit square; a pixel's coverage is the share of its
// 8 x 8 sample points inside, so every size comes out sharp and anti-aliased from one drawing.
#include "tools/assetgen/icons.h"

#include "platform/headless/pngEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace assetgen {

namespace {

constexpr int kSamples = 8;  // per pixel and axis

struct Rgb {
    float r, g, b;
};

constexpr Rgb rgb(uint32_t v) {
    return Rgb{static_cast<float>((v >> 16) & 0xFF), static_cast<float>((v >> 8) & 0xFF),
               static_cast<float>(v & 0xFF)};
}

Rgb blendRgb(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The board's night blues and the lit windows' yellow, as in the game's pictures.
constexpr Rgb kTileTop = rgb(0x1B3F8A);
constexpr Rgb kTileBottom = rgb(0x0A1A4C);
constexpr Rgb kTileRim = rgb(0x4C6FD0);
constexpr Rgb kTowerLight = rgb(0x6E93F0);
constexpr Rgb kTowerDark = rgb(0x2E4FA8);
constexpr Rgb kTowerSide = rgb(0x1C3478);
constexpr Rgb kWindow = rgb(0xFFD45A);
constexpr Rgb kMoon = rgb(0xFFE9A8);
constexpr Rgb kGround = rgb(0x7FA2FF);

using Inside = std::function<bool(float, float)>;
using Shade = std::function<Rgb(float, float)>;

Inside box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Inside roundBox(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        const float cx = std::clamp(x, x0 + r, x1 - r);
        const float cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

Inside disc(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shade flat(Rgb c) {
    return [=](float, float) { return c; };
}

Shade vertical(float y0, Rgb top, float y1, Rgb bottom) {
    return [=](float, float y) { return blendRgb(top, bottom, (y - y0) / (y1 - y0)); };
}

// A picture being drawn: straight (not premultiplied) colour and alpha per pixel.
class Icon {
public:
    explicit Icon(int size) : size_(size), px_(static_cast<std::size_t>(size) * size) {}

    // Paints `shade` over every pixel as far as `inside` covers it (the "over" operator).
    void paint(const Inside& inside, const Shade& shade) {
        const float step = 1.0f / static_cast<float>(size_ * kSamples);
        for (int py = 0; py < size_; ++py) {
            for (int px = 0; px < size_; ++px) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float u = (static_cast<float>(px * kSamples + sx) + 0.5f) * step;
                        const float v = (static_cast<float>(py * kSamples + sy) + 0.5f) * step;
                        if (inside(u, v)) ++hits;
                    }
                }
                if (hits == 0) continue;
                const float a = static_cast<float>(hits) / (kSamples * kSamples);
                const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(size_);
                const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(size_);
                over(px_[static_cast<std::size_t>(py) * size_ + px], shade(u, v), a);
            }
        }
    }

    std::vector<uint8_t> rgba() const {
        std::vector<uint8_t> out;
        out.reserve(px_.size() * 4);
        auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 255.0f))); };
        for (const Px& p : px_) {
            out.push_back(byte(p.c.r));
            out.push_back(byte(p.c.g));
            out.push_back(byte(p.c.b));
            out.push_back(byte(p.a * 255.0f));
        }
        return out;
    }

private:
    struct Px {
        Rgb c{0, 0, 0};
        float a = 0;
    };

    static void over(Px& dst, Rgb c, float a) {
        const float outA = a + dst.a * (1 - a);
        if (outA <= 0) return;
        const float keep = dst.a * (1 - a);
        dst.c = Rgb{(c.r * a + dst.c.r * keep) / outA, (c.g * a + dst.c.g * keep) / outA,
                    (c.b * a + dst.c.b * keep) / outA};
        dst.a = outA;
    }

    int size_;
    std::vector<Px> px_;
};

struct Tower {
    float x0, x1, top;
    int litPattern;  // bit k: window k (row-major from the top left) is lit
};

// Left to right: a low, the tallest and a middle tower, the ground at 0.84.
constexpr float kGroundY = 0.84f;
constexpr Tower kTowers[] = {
    {0.17f, 0.37f, 0.55f, 0b101101},
    {0.40f, 0.61f, 0.24f, 0b1011010110110},
    {0.64f, 0.83f, 0.42f, 0b110101101},
};
constexpr float kSideWidth = 0.045f;

void drawTowers(Icon& icon, int size) {
    for (const Tower& t : kTowers) {
        icon.paint(box(t.x0, t.top, t.x1, kGroundY), vertical(t.top, kTowerLight, kGroundY, kTowerDark));
        // The shaded side gives the towers their depth.
        icon.paint(box(t.x1 - kSideWidth, t.top, t.x1, kGroundY), flat(kTowerSide));
        if (size < 48) continue;
        // Windows: two columns on the front, rows every 0.07 from just under the roof.
        const float w = 0.035f;
        int k = 0;
        for (float y = t.top + 0.05f; y + w < kGroundY - 0.03f; y += 0.07f) {
            for (int col = 0; col < 2; ++col, ++k) {
                if ((t.litPattern >> (k % 13) & 1) == 0) continue;
                const float front = t.x1 - kSideWidth - t.x0;
                const float x = t.x0 + front * (col == 0 ? 0.22f : 0.62f);
                icon.paint(box(x, y, x + w, y + w), flat(kWindow));
            }
        }
    }
    if (size >= 32) {
        // The tallest tower's antenna with its light.
        const Tower& tall = kTowers[1];
        const float mid = (tall.x0 + tall.x1 - kSideWidth) / 2;
        icon.paint(box(mid - 0.008f, tall.top - 0.1f, mid + 0.008f, tall.top), flat(kTowerLight));
        icon.paint(disc(mid, tall.top - 0.1f, 0.018f), flat(kWindow));
    }
}

}  // namespace

std::vector<uint8_t> drawIcon(int size) {
    Icon icon(size);
    // The tile, with a lighter rim: a few percent of margin, as icon themes expect.
    const float m = 0.04f;
    icon.paint(roundBox(m, m, 1 - m, 1 - m, 0.2f), flat(kTileRim));
    const float rim = std::max(0.02f, 1.0f / static_cast<float>(size));
    icon.paint(roundBox(m + rim, m + rim, 1 - m - rim, 1 - m - rim, 0.2f - rim),
               vertical(m, kTileTop, 1 - m, kTileBottom));
    // A crescent moon: a disc with a disc of the sky cut out of it.
    const Inside moon = disc(0.74f, 0.25f, 0.1f);
    const Inside bite = disc(0.79f, 0.21f, 0.085f);
    icon.paint([=](float x, float y) { return moon(x, y) && !bite(x, y); }, flat(kMoon));
    drawTowers(icon, size);
    icon.paint(box(0.12f, kGroundY, 0.88f, kGroundY + std::max(0.02f, 1.0f / static_cast<float>(size))),
               flat(kGround));
    return icon.rgba();
}

void makeWindowIcon(AssetList& out) {
    Asset icon;
    icon.id = kWindowIconId;
    icon.type = "ICON";
    icon.name = "windowIcon";
    icon.width = kWindowIconSize;
    icon.height = kWindowIconSize;
    icon.bytes = drawIcon(kWindowIconSize);
    out.push_back(std::move(icon));
}

bool writeIcons(const std::string& dir) {
    for (int size : kIconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(dir) / "hicolor" / sizeName / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / "skytally.png";
        const std::vector<uint8_t> rgba = drawIcon(size);
        const std::vector<uint8_t> png = png::encode(rgba.data(), size, size, 4);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
