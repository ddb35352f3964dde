// raster.h — assetgen's small rasteriser: float RGBA canvases, supersampled coverage masks for
// anti-aliased shapes, and the conversion to the game's raw RGB565.
//
// Coordinates are continuous pixel units: pixel (x, y) covers [x, x+1) x [y, y+1). A Mask holds
// kSub x kSub samples per pixel; shapes set samples, Canvas::fill paints a mask's coverage.
// Everything is plain arithmetic on floats in a fixed order, so the output is the same on every
// build.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// A colour with 8-bit-scale float channels (0..255).
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
};

// 0xRRGGBB to a Color.
constexpr Color hexColor(uint32_t rgb) {
    return Color{static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                 static_cast<float>(rgb & 0xFF)};
}
// RGB565 widened to 8-bit channels.
Color colorFrom565(uint16_t v);
// The RGB565 value nearest to c.
uint16_t colorTo565(Color c);
// Linear blend: t = 0 gives a, t = 1 gives b (t clamped to 0..1).
Color mix(Color a, Color b, float t);
// Every channel multiplied by f (clamped to 0..255).
Color scaled(Color c, float f);

struct Point {
    float x = 0;
    float y = 0;
};

// A two-level coverage mask the size of a canvas, kSub x kSub samples per pixel.
class Mask {
public:
    static constexpr int kSub = 4;

    Mask(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Sets every sample whose centre (in pixel units) satisfies inside(x, y), looking only
    // inside the box [x0, x1) x [y0, y1).
    void add(const std::function<bool(float, float)>& inside, float x0, float y0, float x1, float y1);
    void addMask(const Mask& other);
    void removeMask(const Mask& other);
    void intersectMask(const Mask& other);
    // Every sample within `radius` pixels of a set sample (exact Euclidean distance).
    Mask dilated(float radius) const;
    // The mask moved by whole samples (dx, dy given in pixels, rounded to samples).
    Mask shifted(float dx, float dy) const;
    // 0..1: the share of the pixel's samples that are set.
    float coverage(int x, int y) const;

    bool sample(int sx, int sy) const {
        return sx >= 0 && sy >= 0 && sx < sw_ && sy < sh_ && bits_[static_cast<size_t>(sy) * sw_ + sx];
    }

private:
    int w_, h_, sw_, sh_;
    std::vector<uint8_t> bits_;
};

// Shapes, added to a mask (all edges in continuous pixel units).
// Polygon (even-odd rule), any winding.
void addPolygon(Mask& m, const std::vector<Point>& pts);
// Rectangle [x0, x1) x [y0, y1) with corners rounded to radius r.
void addRoundRect(Mask& m, float x0, float y0, float x1, float y1, float r);
void addEllipse(Mask& m, float cx, float cy, float rx, float ry);
// A thick line with round ends.
void addCapsule(Mask& m, Point a, Point b, float halfWidth);
// The part of the ring rInner..rOuter between angles a0 and a1 (radians, y downwards,
// measured clockwise on screen from the +x axis; a0 < a1).
void addArc(Mask& m, float cx, float cy, float rInner, float rOuter, float a0, float a1);

// A colour at a point of the canvas.
using Paint = std::function<Color(float x, float y)>;
Paint solidPaint(Color c);
// c0 at y0, c1 at y1, clamped outside.
Paint verticalPaint(float y0, Color c0, float y1, Color c1);
// c0 at x0, c1 at x1, clamped outside.
Paint horizontalPaint(float x0, Color c0, float x1, Color c1);

// A picture under construction: colour plus opacity per pixel; starts fully transparent.
class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Composites c with opacity alpha (0..1) over pixel (x, y); outside pixels are ignored.
    void blend(int x, int y, Color c, float alpha = 1.0f);
    // Paints the mask's coverage with the paint, at the given opacity.
    void fill(const Mask& m, const Paint& paint, float opacity = 1.0f);
    void fill(const Mask& m, Color c, float opacity = 1.0f) { fill(m, solidPaint(c), opacity); }
    // Inclusive pixel rectangle painted directly (no anti-aliasing).
    void rect(int x0, int y0, int x1, int y1, const Paint& paint, float alpha = 1.0f);
    void rect(int x0, int y0, int x1, int y1, Color c, float alpha = 1.0f) {
        rect(x0, y0, x1, y1, solidPaint(c), alpha);
    }
    // Makes the inclusive rectangle fully transparent again.
    void clear(int x0, int y0, int x1, int y1);
    // Composites another canvas at (dx, dy).
    void draw(const Canvas& src, int dx, int dy);

    Color color(int x, int y) const { return px_[index(x, y)].c; }

    // Options of the RGB565 conversion.
    struct Output {
        bool dither = false;  // 4 x 4 ordered dither against banding in gradients
        bool opaque = false;  // every pixel counts as opaque (backgrounds)
    };
    // Row-major RGB565. Pixels under half opacity become 0 (transparent); an opaque pixel whose
    // colour would be 0 becomes 0x0001 so it still draws.
    std::vector<uint16_t> toRgb565(Output out) const;

private:
    struct Px {
        Color c;
        float a = 0;
    };
    size_t index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    int w_, h_;
    std::vector<Px> px_;
};

// Little-endian bytes of RGB565 pixels, as the resources store them.
std::vector<uint8_t> rgb565Bytes(const std::vector<uint16_t>& pixels);

// A PNG of RGB565 pixels scaled up `scale` times; 0 pixels drawn as a dark checkerboard when
// `showTransparent`. Stored (uncompressed) deflate. False when the file cannot be written.
bool writePng565(const std::string& path, const std::vector<uint16_t>& pixels, int width, int height,
                 int scale, bool showTransparent);

}  // namespace assetgen
