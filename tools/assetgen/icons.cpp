// icons.cpp — the desktop icon, one drawing in unit coordinates, rendered two ways: rasterised at
// each size, and written out as an SVG for the scalable slot of the icon theme.
//
// The icon has its own small supersampling rasteriser because it needs what the game's images
// never have: a real alpha channel (the rounded tile sits on any menu colour).
// The drawing is a list of shapes (boxes, rounded boxes, discs, a crescent), each filled flat or
// with a vertical gradient. A pixel's coverage is the share of its 8 x 8 sample points inside a
// shape, so every size comes out sharp and anti-aliased from the same list; the SVG writer walks
// that list too, so the scalable icon cannot drift from the pixel ones.
#include "tools/assetgen/icons.h"

#include "media/pngEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

constexpr int kSamples = 8;     // per pixel and axis
constexpr int kSvgUnits = 256;  // the SVG's view box, in units per side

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

// The colour over a shape: `top` at y0 blending to `bottom` at y1 (a flat fill has both equal).
struct Fill {
    Rgb top, bottom;
    float y0 = 0, y1 = 1;
};

Fill flat(Rgb c) {
    return Fill{c, c};
}

Fill vertical(float y0, Rgb top, float y1, Rgb bottom) {
    return Fill{top, bottom, y0, y1};
}

enum class Form {
    Box,       // [x0, x1) x [y0, y1)
    RoundBox,  // the same with corners of radius r
    Disc,      // centre (x0, y0), radius r
    Crescent,  // the disc (x0, y0, r) without the disc (x1, y1, cut)
};

struct Shape {
    Form form;
    float x0, y0, x1, y1;
    float r = 0, cut = 0;
    Fill fill;
};

Shape box(float x0, float y0, float x1, float y1, Fill fill) {
    return Shape{Form::Box, x0, y0, x1, y1, 0, 0, fill};
}

Shape roundBox(float x0, float y0, float x1, float y1, float r, Fill fill) {
    return Shape{Form::RoundBox, x0, y0, x1, y1, r, 0, fill};
}

Shape disc(float cx, float cy, float r, Fill fill) {
    return Shape{Form::Disc, cx, cy, 0, 0, r, 0, fill};
}

bool inDisc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool inside(const Shape& s, float x, float y) {
    switch (s.form) {
        case Form::Box:
            return x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
        case Form::RoundBox: {
            if (x < s.x0 || x >= s.x1 || y < s.y0 || y >= s.y1) return false;
            const float cx = std::clamp(x, s.x0 + s.r, s.x1 - s.r);
            const float cy = std::clamp(y, s.y0 + s.r, s.y1 - s.r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= s.r * s.r;
        }
        case Form::Disc:
            return inDisc(x, y, s.x0, s.y0, s.r);
        case Form::Crescent:
            return inDisc(x, y, s.x0, s.y0, s.r) && !inDisc(x, y, s.x1, s.y1, s.cut);
    }
    return false;
}

// The unit-square rectangle outside of which `inside` is false: left, top, right, bottom.
struct Bounds {
    float left, top, right, bottom;
};

Bounds bounds(const Shape& s) {
    if (s.form == Form::Disc || s.form == Form::Crescent) {
        return Bounds{s.x0 - s.r, s.y0 - s.r, s.x0 + s.r, s.y0 + s.r};
    }
    return Bounds{s.x0, s.y0, s.x1, s.y1};
}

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

void addTowers(std::vector<Shape>& shapes, int size) {
    for (const Tower& t : kTowers) {
        shapes.push_back(
            box(t.x0, t.top, t.x1, kGroundY, vertical(t.top, kTowerLight, kGroundY, kTowerDark)));
        // The shaded side gives the towers their depth.
        shapes.push_back(box(t.x1 - kSideWidth, t.top, t.x1, kGroundY, flat(kTowerSide)));
        if (size < 48) continue;
        // Windows: two columns on the front, rows every 0.07 from just under the roof.
        const float w = 0.035f;
        int k = 0;
        for (float y = t.top + 0.05f; y + w < kGroundY - 0.03f; y += 0.07f) {
            for (int col = 0; col < 2; ++col, ++k) {
                if ((t.litPattern >> (k % 13) & 1) == 0) continue;
                const float front = t.x1 - kSideWidth - t.x0;
                const float x = t.x0 + front * (col == 0 ? 0.22f : 0.62f);
                shapes.push_back(box(x, y, x + w, y + w, flat(kWindow)));
            }
        }
    }
    if (size >= 32) {
        // The tallest tower's antenna with its light.
        const Tower& tall = kTowers[1];
        const float mid = (tall.x0 + tall.x1 - kSideWidth) / 2;
        shapes.push_back(box(mid - 0.008f, tall.top - 0.1f, mid + 0.008f, tall.top, flat(kTowerLight)));
        shapes.push_back(disc(mid, tall.top - 0.1f, 0.018f, flat(kWindow)));
    }
}

// The icon as shapes, back to front. Small sizes leave out the windows and the antenna, and the
// rim and the ground line are never thinner than one pixel; `size` 0 is the scalable drawing,
// which has every detail and the large sizes' line widths.
std::vector<Shape> iconShapes(int size) {
    const float pixel = size > 0 ? 1.0f / static_cast<float>(size) : 0.0f;
    std::vector<Shape> shapes;
    // The tile, with a lighter rim: a few percent of margin, as icon themes expect.
    const float m = 0.04f;
    shapes.push_back(roundBox(m, m, 1 - m, 1 - m, 0.2f, flat(kTileRim)));
    const float rim = std::max(0.02f, pixel);
    shapes.push_back(roundBox(m + rim, m + rim, 1 - m - rim, 1 - m - rim, 0.2f - rim,
                              vertical(m, kTileTop, 1 - m, kTileBottom)));
    // A crescent moon: a disc with a disc of the sky cut out of it.
    shapes.push_back(Shape{Form::Crescent, 0.74f, 0.25f, 0.79f, 0.21f, 0.1f, 0.085f, flat(kMoon)});
    addTowers(shapes, size > 0 ? size : 1 << 30);
    shapes.push_back(box(0.12f, kGroundY, 0.88f, kGroundY + std::max(0.02f, pixel), flat(kGround)));
    return shapes;
}

// A picture being drawn: straight (not premultiplied) colour and alpha per pixel.
class Icon {
public:
    explicit Icon(int size) : size_(size), px_(static_cast<std::size_t>(size) * size) {}

    // Paints the shape over every pixel as far as it covers it (the "over" operator). Only the
    // pixels around its bounds are sampled; the one-pixel margin keeps rounding from losing any.
    void paint(const Shape& shape) {
        const Bounds b = bounds(shape);
        const float n = static_cast<float>(size_);
        const int left = std::max(0, static_cast<int>(std::floor(b.left * n)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(b.top * n)) - 1);
        const int right = std::min(size_, static_cast<int>(std::ceil(b.right * n)) + 1);
        const int bottom = std::min(size_, static_cast<int>(std::ceil(b.bottom * n)) + 1);
        const float step = 1.0f / static_cast<float>(size_ * kSamples);
        for (int py = top; py < bottom; ++py) {
            for (int px = left; px < right; ++px) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float u = (static_cast<float>(px * kSamples + sx) + 0.5f) * step;
                        const float v = (static_cast<float>(py * kSamples + sy) + 0.5f) * step;
                        if (inside(shape, u, v)) ++hits;
                    }
                }
                if (hits == 0) continue;
                const float a = static_cast<float>(hits) / (kSamples * kSamples);
                const float v = (static_cast<float>(py) + 0.5f) / n;
                const Fill& f = shape.fill;
                over(px_[static_cast<std::size_t>(py) * size_ + px],
                     blendRgb(f.top, f.bottom, (v - f.y0) / (f.y1 - f.y0)), a);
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

// SVG writing: unit coordinates scaled to the view box, colours as #rrggbb.
std::string svgNumber(float unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(unit * kSvgUnits));
    return text;
}

std::string svgColour(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(std::lround(c.r)),
                  static_cast<unsigned>(std::lround(c.g)), static_cast<unsigned>(std::lround(c.b)));
    return text;
}

// The fill attribute for shape `index`; a gradient is defined in `defs` first.
std::string svgFill(const Fill& f, int index, std::ostringstream& defs) {
    if (f.top.r == f.bottom.r && f.top.g == f.bottom.g && f.top.b == f.bottom.b) {
        return "fill=\"" + svgColour(f.top) + "\"";
    }
    const std::string id = "shade" + std::to_string(index);
    defs << "    <linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\""
         << svgNumber(f.y0) << "\" x2=\"0\" y2=\"" << svgNumber(f.y1) << "\">\n"
         << "      <stop offset=\"0\" stop-color=\"" << svgColour(f.top) << "\"/>\n"
         << "      <stop offset=\"1\" stop-color=\"" << svgColour(f.bottom) << "\"/>\n"
         << "    </linearGradient>\n";
    return "fill=\"url(#" + id + ")\"";
}

}  // namespace

std::vector<uint8_t> drawIcon(int size) {
    Icon icon(size);
    for (const Shape& shape : iconShapes(size)) icon.paint(shape);
    return icon.rgba();
}

std::string scalableIcon() {
    std::ostringstream defs, body;
    int index = 0;
    for (const Shape& s : iconShapes(0)) {
        const std::string fill = svgFill(s.fill, index, defs);
        switch (s.form) {
            case Form::Box:
            case Form::RoundBox:
                body << "  <rect x=\"" << svgNumber(s.x0) << "\" y=\"" << svgNumber(s.y0) << "\" width=\""
                     << svgNumber(s.x1 - s.x0) << "\" height=\"" << svgNumber(s.y1 - s.y0) << "\"";
                if (s.form == Form::RoundBox) body << " rx=\"" << svgNumber(s.r) << "\"";
                body << " " << fill << "/>\n";
                break;
            case Form::Disc:
                body << "  <circle cx=\"" << svgNumber(s.x0) << "\" cy=\"" << svgNumber(s.y0) << "\" r=\""
                     << svgNumber(s.r) << "\" " << fill << "/>\n";
                break;
            case Form::Crescent: {
                // The bite is a mask: white keeps the disc, the black disc takes the bite out.
                const std::string mask = "bite" + std::to_string(index);
                defs << "    <mask id=\"" << mask
                     << "\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"" << kSvgUnits
                     << "\" height=\"" << kSvgUnits << "\">\n"
                     << "      <rect width=\"" << kSvgUnits << "\" height=\"" << kSvgUnits
                     << "\" fill=\"#FFFFFF\"/>\n"
                     << "      <circle cx=\"" << svgNumber(s.x1) << "\" cy=\"" << svgNumber(s.y1) << "\" r=\""
                     << svgNumber(s.cut) << "\" fill=\"#000000\"/>\n"
                     << "    </mask>\n";
                body << "  <circle cx=\"" << svgNumber(s.x0) << "\" cy=\"" << svgNumber(s.y0) << "\" r=\""
                     << svgNumber(s.r) << "\" " << fill << " mask=\"url(#" << mask << ")\"/>\n";
                break;
            }
        }
        ++index;
    }
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSvgUnits << "\" height=\"" << kSvgUnits
        << "\" viewBox=\"0 0 " << kSvgUnits << " " << kSvgUnits << "\">\n"
        << "  <defs>\n"
        << defs.str() << "  </defs>\n"
        << body.str() << "</svg>\n";
    return svg.str();
}

void makeWindowIcon(AssetList& out) {
    const ResourceInfo& info = resourceInfo(kWindowIcon);
    static_assert(resourceInfo(kWindowIcon).width == resourceInfo(kWindowIcon).height, "a square icon");
    Asset icon;
    icon.id = info.id;
    icon.type = resourceType(info.kind);
    icon.name = info.name;
    icon.width = info.width;
    icon.height = info.height;
    icon.bytes = drawIcon(info.width);
    out.push_back(std::move(icon));
}

namespace {

bool writeIconFile(const std::filesystem::path& folder, const std::string& fileName,
                   const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / fileName;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeIcons(const std::string& dir) {
    const std::filesystem::path theme = std::filesystem::path(dir) / "hicolor";
    for (int size : kIconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::vector<uint8_t> rgba = drawIcon(size);
        const std::vector<uint8_t> png = png::encode(rgba.data(), size, size, 4);
        if (!writeIconFile(theme / sizeName / "apps", std::string(kIconName) + ".png",
                           std::string(png.begin(), png.end()))) {
            return false;
        }
    }
    return writeIconFile(theme / "scalable" / "apps", std::string(kIconName) + ".svg", scalableIcon());
}

}  // namespace assetgen
