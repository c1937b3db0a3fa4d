#pragma once
// Small value types of the drawing layer. They are kept minimal and named apart
// from the object model's vector types so that the two can later be aliased.
#include <cmath>
#include <cstdint>

namespace engine {

struct RVec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr RVec2() = default;
    constexpr RVec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr RVec2 operator+(RVec2 o) const { return {x + o.x, y + o.y}; }
    constexpr RVec2 operator-(RVec2 o) const { return {x - o.x, y - o.y}; }
    constexpr RVec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const RVec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Cross(RVec2 a, RVec2 b) { return a.x * b.y - a.y * b.x; }
inline float Dot(RVec2 a, RVec2 b) { return a.x * b.x + a.y * b.y; }

// Colour with float channels in 0..1.
struct RColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr RColor() = default;
    constexpr RColor(float ar, float ag, float ab, float aa = 1.0f) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr RColor operator*(const RColor& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const RColor&) const = default;
    static constexpr RColor White() { return {1, 1, 1, 1}; }
    static constexpr RColor Black() { return {0, 0, 0, 1}; }
    static constexpr RColor Clear() { return {0, 0, 0, 0}; }
    static RColor Lerp(const RColor& a, const RColor& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// 8-bit RGBA, the layout of texture pixels (r in the lowest byte in memory order).
struct RGBA8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const RGBA8&) const = default;
    static RGBA8 From(const RColor& c);
    RColor ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

inline uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
inline RGBA8 RGBA8::From(const RColor& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct RRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RRect&) const = default;
    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    bool Contains(RVec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    RRect Intersect(const RRect& o) const {
        float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
        float x1 = std::fmin(xMax(), o.xMax()), y1 = std::fmin(yMax(), o.yMax());
        return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
    }
};

// 2D affine transform: [a c tx; b d ty]. Applies as p' = (a*x + c*y + tx, b*x + d*y + ty).
struct RMat {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static RMat Identity() { return {}; }
    static RMat Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static RMat Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static RMat Rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translation * rotation * scale, the usual object transform.
    static RMat TRS(RVec2 pos, float degrees, RVec2 scale) {
        return Translate(pos.x, pos.y) * Rotate(degrees) * Scale(scale.x, scale.y);
    }
    RMat operator*(const RMat& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    RVec2 Apply(RVec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    RMat Inverse() const {
        float det = a * d - b * c;
        if (det == 0.0f) return Identity();
        float id = 1.0f / det;
        RMat r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

enum class FilterMode { Point, Linear };
enum class WrapMode { Clamp, Repeat };
enum class BlendMode { Alpha, Additive, None };

}  // namespace engine
