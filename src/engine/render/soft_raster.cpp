#include "engine/render/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

inline uint32_t Mul8(uint32_t a, uint32_t b) {  // a*b/255, rounded
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline int FloorInt(float v) {
    int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v);
}

// Where a span's pixels sample the texture along a row: the two texel columns and the weight
// of the second. The rows of an upright quad all sample the same columns, so a quad works
// them out once for its first row and its other rows reuse them.
struct Column {
    int32_t p, q;
    uint32_t w;
};
struct ColumnCache {
    int32_t u = 0, du = 0;
    int count = -1, tw = 0;
    std::vector<Column> cols;
    bool separable = false;          // the quad grows along y: source rows serve several target rows
#if defined(__SSE2__)
    std::vector<__m128i> weights;    // per column: 256 - w in the low four lanes, w in the high four
    int rowY[2] = {-1, -1};          // source rows mixed along x for these columns
    std::vector<__m128i> rows[2];    // two target pixels per entry, 16-bit lanes
#endif
};

struct SpanArgs {
    uint32_t* px;
    int count;
    float* f;            // u, v, r, g, b, a at the first pixel
    const float* dfdx;   // their steps per pixel
    const RasterTexture* tex;
    float tw, th;
    SDL_Color flatColor;
    ColumnCache* columns = nullptr;  // optional, for rows of one quad
    // Pixels at the start of the span that are stepped over but not written (a scissor's
    // left edge): the samples of the others are those of the whole span.
    int skip = 0;
};

// Pixels are RGBA bytes in memory: r is the lowest byte of the little-endian word.
inline __attribute__((always_inline)) uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

template <BlendMode M>
inline __attribute__((always_inline)) void Put(uint32_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if constexpr (M == BlendMode::None) {
        *d = Pack(r, g, b, a);
    } else if constexpr (M == BlendMode::Additive) {
        uint32_t o = *d;
        uint32_t nr = std::min<uint32_t>(255, (o & 0xFF) + Mul8(r, a));
        uint32_t ng = std::min<uint32_t>(255, ((o >> 8) & 0xFF) + Mul8(g, a));
        uint32_t nb = std::min<uint32_t>(255, ((o >> 16) & 0xFF) + Mul8(b, a));
        *d = Pack(nr, ng, nb, o >> 24);
    } else {
        if (a == 0) return;
        if (a == 255) {
            *d = Pack(r, g, b, 255);
            return;
        }
        uint32_t o = *d, ia = 255 - a;
        *d = Pack(Mul8(r, a) + Mul8(o & 0xFF, ia), Mul8(g, a) + Mul8((o >> 8) & 0xFF, ia),
                  Mul8(b, a) + Mul8((o >> 16) & 0xFF, ia), a + Mul8(o >> 24, ia));
    }
}

// One pixel's colour on its way to the target. With SSE2 the four channels sit
// in 16-bit lanes and every step works on all of them at once; the arithmetic
// (floor-weighted bilinear mixing, rounded a*b/255 products, SDL's blend
// equations) is exactly that of the scalar form, so both draw the same bytes.
#if defined(__SSE2__)
using Texel = __m128i;

inline __attribute__((always_inline)) Texel Unpack(uint32_t p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128());
}
inline __attribute__((always_inline)) uint32_t Repack(Texel v) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
inline __attribute__((always_inline)) Texel Splat(uint32_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline __attribute__((always_inline)) Texel Channels(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return _mm_setr_epi16(short(r), short(g), short(b), short(a), 0, 0, 0, 0);
}
// Mul8 on every lane: t = a*b + 128 stays below 65536, so 16-bit lanes hold it.
inline __attribute__((always_inline)) Texel Mul8V(Texel a, Texel b) {
    Texel t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline __attribute__((always_inline)) uint32_t AlphaOf(Texel v) { return static_cast<uint32_t>(_mm_extract_epi16(v, 3)); }

// Bilinear mix of texels a b (upper row) and c d (lower row): each row mixed by
// wx first, then the two results by wy, each weighted sum floored.
inline __attribute__((always_inline)) Texel Bilerp(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx,
                                                  uint32_t wy) {
    const Texel z = _mm_setzero_si128();
    Texel ac = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(c))), z);
    Texel bd = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(b)), _mm_cvtsi32_si128(int(d))), z);
    Texel h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ac, Splat(256 - wx)), _mm_mullo_epi16(bd, Splat(wx))), 8);
    Texel lo = _mm_unpackhi_epi64(h, h);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(h, Splat(256 - wy)), _mm_mullo_epi16(lo, Splat(wy))), 8);
}

// Tints texel s by k (unless white) and blends it into *d.
template <BlendMode M>
inline __attribute__((always_inline)) void Shade(uint32_t* d, Texel s, Texel k, bool white) {
    if (!white) s = Mul8V(s, k);
    if constexpr (M == BlendMode::None) {
        *d = Repack(s);
    } else if constexpr (M == BlendMode::Additive) {
        // The target keeps its alpha; colour adds up and saturates.
        Texel add = Mul8V(_mm_insert_epi16(s, 0, 3), Splat(AlphaOf(s)));
        *d = Repack(_mm_add_epi16(Unpack(*d), add));
    } else {
        uint32_t a = AlphaOf(s);
        if (a == 0) return;
        if (a == 255) {
            *d = Repack(s);
            return;
        }
        // Alpha lane 255 makes its source term a itself: dstA = a + dstA*(1-a).
        Texel src = Mul8V(_mm_insert_epi16(s, 255, 3), Splat(a));
        *d = Repack(_mm_add_epi16(src, Mul8V(Unpack(*d), Splat(255 - a))));
    }
}

// Two pixels side by side: pixel i in lanes 0-3, pixel i+1 in lanes 4-7.
// The row mix is done per pixel (Bilerp's first half), the column mix, tint
// and blend for both at once. The blend is the branch-free form of SDL's
// equations, which gives the same bytes for alpha 0 and 255 as the shortcuts.
inline __attribute__((always_inline)) Texel RowMix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx) {
    const Texel z = _mm_setzero_si128();
    Texel ac = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(c))), z);
    Texel bd = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(b)), _mm_cvtsi32_si128(int(d))), z);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ac, Splat(256 - wx)), _mm_mullo_epi16(bd, Splat(wx))), 8);
}

template <BlendMode M>
inline __attribute__((always_inline)) void Shade2(uint32_t* d, Texel s, Texel k, bool white) {
    if (!white) s = Mul8V(s, k);
    if constexpr (M == BlendMode::None) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(s, s));
    } else {
        const Texel alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        Texel o = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), _mm_setzero_si128());
        Texel av = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        Texel r;
        if constexpr (M == BlendMode::Additive) {
            r = _mm_add_epi16(o, Mul8V(_mm_andnot_si128(alphaLanes, s), av));
        } else {
            Texel src = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
            r = _mm_add_epi16(Mul8V(src, av), Mul8V(o, _mm_sub_epi16(_mm_set1_epi16(255), av)));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(r, r));
    }
}

// The column mix of two row-mixed pixels (RowMix: upper source row in the low half, lower
// in the high half): pixel 0 from h0, pixel 1 from h1, each by its own (256 - wy, wy) lanes.
inline __attribute__((always_inline)) Texel ColumnMix(Texel h0, Texel h1, Texel wHi, Texel wLo) {
    const Texel up = _mm_unpacklo_epi64(h0, h1), down = _mm_unpackhi_epi64(h0, h1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(up, wHi), _mm_mullo_epi16(down, wLo)), 8);
}

// Writes two filtered pixels: when every texel they were mixed from is opaque (`opaque`) the
// tinted mix is stored as it is, else it is blended by Shade2.
template <BlendMode M>
inline __attribute__((always_inline)) void PutPair(uint32_t* d, Texel m, Texel k, bool white, bool opaque) {
    if (opaque) {
        if (!white) m = Mul8V(m, k);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(m, m));
        return;
    }
    Shade2<M>(d, m, k, white);
}
#else
using Texel = uint32_t;

inline Texel Unpack(uint32_t p) { return p; }
inline Texel Channels(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return Pack(r, g, b, a); }

inline uint32_t Lerp2(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t rb = ((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w) >> 8;
    uint32_t ga = (((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w) >> 8;
    return (rb & 0x00FF00FF) | ((ga & 0x00FF00FF) << 8);
}
inline Texel Bilerp(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
    return Lerp2(Lerp2(a, b, wx), Lerp2(c, d, wx), wy);
}

template <BlendMode M>
inline void Shade(uint32_t* d, Texel t, Texel k, bool white) {
    uint32_t tr = t & 0xFF, tg = (t >> 8) & 0xFF, tb = (t >> 16) & 0xFF, ta = t >> 24;
    if (white)
        Put<M>(d, tr, tg, tb, ta);
    else
        Put<M>(d, Mul8(k & 0xFF, tr), Mul8((k >> 8) & 0xFF, tg), Mul8((k >> 16) & 0xFF, tb), Mul8(k >> 24, ta));
}
#endif

template <BlendMode M>
void BlendRow(uint32_t* d, const uint32_t* s, int n, SDL_Color tint);

template <BlendMode M, bool Textured, bool Linear, bool Flat>
void Span(const SpanArgs& s) {
    // Texture coordinates step in 16.16 fixed point of texel units (times 256
    // for the bilinear sampler's 8-bit weights): integer steps keep the loop short.
    const float scaleU = Linear ? s.tw * 256.0f : s.tw * 65536.0f;
    const float scaleV = Linear ? s.th * 256.0f : s.th * 65536.0f;
    auto fix = [](float v) {
        return static_cast<int32_t>(std::clamp(v, -2.0e9f, 2.0e9f));
    };
    int32_t u = fix(s.f[0] * scaleU), v = fix(s.f[1] * scaleV);
    const int32_t du = fix(s.dfdx[0] * scaleU), dv = fix(s.dfdx[1] * scaleV);
    float fr = s.f[2], fg = s.f[3], fb = s.f[4], fa = s.f[5];
    const float dr = s.dfdx[2], dg = s.dfdx[3], db = s.dfdx[4], dA = s.dfdx[5];
    const uint32_t cr0 = s.flatColor.r, cg0 = s.flatColor.g, cb0 = s.flatColor.b, ca0 = s.flatColor.a;
    const bool white = cr0 == 255 && cg0 == 255 && cb0 == 255 && ca0 == 255;
    const uint32_t* tp = Textured ? reinterpret_cast<const uint32_t*>(s.tex->pixels) : nullptr;
    const int tw = Textured ? s.tex->width : 0, th = Textured ? s.tex->height : 0;
    uint32_t* px = s.px;
    if constexpr (Linear && Textured) {
        // One texel per pixel on texel centres along a texture row: bilinear
        // equals nearest, so unscaled sprites and text take the short path.
        float tu = s.f[0] * s.tw, tv = s.f[1] * s.th;
        float du1 = s.dfdx[0] * s.tw, dv1 = s.dfdx[1] * s.th;
        auto nearCentre = [](float t) {
            float fr = t - static_cast<float>(FloorInt(t));
            return fr > 0.5f - 1.0f / 512 && fr < 0.5f + 1.0f / 512;
        };
        if (std::fabs(dv1) < 1e-5f && std::fabs(std::fabs(du1) - 1.0f) < 1e-4f && nearCentre(tu) && nearCentre(tv)) {
            RasterTexture nearest = *s.tex;
            nearest.linear = false;
            SpanArgs t = s;
            t.tex = &nearest;
            Span<M, true, false, Flat>(t);
            return;
        }
    }
    int count = s.count;
    if (s.skip > 0) {
        // The steps are those of the pixels skipped, in the same arithmetic (wrapping integer
        // steps, one float addition per pixel), so every written pixel keeps its sample.
        const uint32_t k = static_cast<uint32_t>(s.skip);
        u = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * k);
        v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(dv) * k);
        if constexpr (!Flat)
            for (int i = 0; i < s.skip; ++i) {
                fr += dr;
                fg += dg;
                fb += db;
                fa += dA;
            }
        px += s.skip;
        count -= s.skip;
    }
    if (count <= 0) return;
    if constexpr (!Textured && Flat) {
        // One colour over the whole span (fills, fades, panels): the blend's source term is
        // the same for every pixel, so only the target's share is worked out per pixel.
        uint32_t* const end = px + count;
        if (M == BlendMode::None || (M == BlendMode::Alpha && ca0 == 255)) {
            std::fill(px, end, Pack(cr0, cg0, cb0, ca0));
            return;
        }
        if (ca0 == 0) return;  // adds nothing, covers nothing
#if defined(__SSE2__)
        const __m128i z = _mm_setzero_si128();
        if constexpr (M == BlendMode::Additive) {
            const uint32_t add = Pack(Mul8(cr0, ca0), Mul8(cg0, ca0), Mul8(cb0, ca0), 0);
            const __m128i addV = _mm_set1_epi32(static_cast<int>(add));
            for (; px + 4 <= end; px += 4) {
                __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_adds_epu8(d, addV));
            }
        } else {
            // dst = src*a + dst*(1-a), dstA = a + dstA*(1-a), as Put does it.
            const __m128i srcTerm = _mm_setr_epi16(short(Mul8(cr0, ca0)), short(Mul8(cg0, ca0)), short(Mul8(cb0, ca0)),
                                                   short(ca0), short(Mul8(cr0, ca0)), short(Mul8(cg0, ca0)),
                                                   short(Mul8(cb0, ca0)), short(ca0));
            const __m128i keep = _mm_set1_epi16(short(255 - ca0));
            for (; px + 4 <= end; px += 4) {
                __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
                __m128i lo = _mm_add_epi16(srcTerm, Mul8V(_mm_unpacklo_epi8(d, z), keep));
                __m128i hi = _mm_add_epi16(srcTerm, Mul8V(_mm_unpackhi_epi8(d, z), keep));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_packus_epi16(lo, hi));
            }
        }
#endif
        for (; px < end; ++px) Put<M>(px, cr0, cg0, cb0, ca0);
        return;
    }
    const Texel tint = Channels(cr0, cg0, cb0, ca0);
    // Blends other than None leave the target alone where the texture is fully
    // transparent (the tinted alpha is 0 and so is anything added).
    constexpr bool skipClear = M != BlendMode::None;
    // Under the alpha blend a sample of four opaque texels, tinted by an opaque colour, is
    // opaque: it replaces the target (the blend's own result for alpha 255), so the blend is
    // skipped.
    [[maybe_unused]] const bool opaqueCopy = M == BlendMode::Alpha && ca0 == 255;
    if constexpr (Linear && Textured && Flat) {
        // Along a texture row (axis-aligned quads): the two source rows and their
        // weight are fixed for the whole span.
        if (dv == 0) {
            int fy = v - 128;
            int y0 = fy >> 8;
            uint32_t wy = static_cast<uint32_t>(fy & 255);
            int y1 = std::clamp(y0 + 1, 0, th - 1);
            y0 = std::clamp(y0, 0, th - 1);
            const uint32_t* row0 = tp + static_cast<size_t>(y0) * tw;
            const uint32_t* row1 = tp + static_cast<size_t>(y1) * tw;
            int fx = u - 128;
            int i = 0;
#if defined(__SSE2__)
            const Texel tint2 = _mm_unpacklo_epi64(tint, tint);
            const Texel wyHi = Splat(256 - wy), wyLo = Splat(wy);
            if (ColumnCache* cc = s.columns) {
                if (cc->count != count || cc->u != u || cc->du != du || cc->tw != tw) {
                    cc->cols.resize(static_cast<size_t>(count));
                    int f = fx;
                    for (int k = 0; k < count; ++k, f += du) {
                        int p = f >> 8;
                        cc->cols[k] = {std::clamp(p, 0, tw - 1), std::clamp(p + 1, 0, tw - 1),
                                       static_cast<uint32_t>(f & 255)};
                    }
                    cc->weights.resize(static_cast<size_t>(count));
                    for (int k = 0; k < count; ++k) {
                        const short w = static_cast<short>(cc->cols[k].w), iw = static_cast<short>(256 - cc->cols[k].w);
                        cc->weights[k] = _mm_setr_epi16(iw, iw, iw, iw, w, w, w, w);
                    }
                    cc->count = count;
                    cc->rowY[0] = cc->rowY[1] = -1;
                    cc->u = u;
                    cc->du = du;
                    cc->tw = tw;
                }
                // Separable: each source row is mixed along x once (into 16-bit lanes, as
                // RowMix does per row) and kept while the next target row needs it too; a
                // target row then only mixes its two source rows by its weight.
                const Column* col = cc->cols.data();
                const int pairs = cc->separable ? count / 2 : 0;
                auto mixRow = [&](int y) -> const __m128i* {
                    for (int k = 0; k < 2; ++k)
                        if (cc->rowY[k] == y) return cc->rows[k].data();
                    const int slot = cc->rowY[0] == (y == y0 ? y1 : y0) ? 1 : 0;
                    cc->rowY[slot] = y;
                    cc->rows[slot].resize(static_cast<size_t>(pairs));
                    __m128i* out = cc->rows[slot].data();
                    const uint32_t* src = tp + static_cast<size_t>(y) * tw;
                    const __m128i z = _mm_setzero_si128();
                    for (int k = 0; k < pairs; ++k) {
                        const Column &c0 = col[2 * k], &c1 = col[2 * k + 1];
                        const Texel wHi = _mm_unpacklo_epi64(Splat(256 - c0.w), Splat(256 - c1.w));
                        const Texel wLo = _mm_unpacklo_epi64(Splat(c0.w), Splat(c1.w));
                        const __m128i pa = _mm_unpacklo_epi8(
                            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(src[c0.p])), _mm_cvtsi32_si128(int(src[c1.p]))), z);
                        const __m128i pb = _mm_unpacklo_epi8(
                            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(src[c0.q])), _mm_cvtsi32_si128(int(src[c1.q]))), z);
                        out[k] = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pa, wHi), _mm_mullo_epi16(pb, wLo)), 8);
                    }
                    return out;
                };
                const __m128i* up = pairs ? mixRow(y0) : nullptr;
                const __m128i* down = pairs ? mixRow(y1) : nullptr;
                const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
                const __m128i allOpaque = _mm_and_si128(alphaLanes, _mm_set1_epi16(255));
                for (int k = 0; k < pairs; ++k, i += 2, px += 2) {
                    Texel m = _mm_srli_epi16(
                        _mm_add_epi16(_mm_mullo_epi16(_mm_loadu_si128(up + k), wyHi), _mm_mullo_epi16(_mm_loadu_si128(down + k), wyLo)), 8);
                    const __m128i ma = _mm_and_si128(m, alphaLanes);
                    if (skipClear && _mm_movemask_epi8(_mm_cmpeq_epi16(ma, _mm_setzero_si128())) == 0xFFFF) continue;
                    PutPair<M>(px, m, tint2, white,
                               opaqueCopy && _mm_movemask_epi8(_mm_cmpeq_epi16(ma, allOpaque)) == 0xFFFF);
                }
                // Shrinking quads use each source row about once: straight from the texels.
                const __m128i* wts = cc->weights.data();
                const __m128i zero = _mm_setzero_si128();
                for (; i + 1 < count; i += 2, px += 2) {
                    const Column &c0 = col[i], &c1 = col[i + 1];
                    uint32_t a0 = row0[c0.p], b0 = row0[c0.q], cc0 = row1[c0.p], d0 = row1[c0.q];
                    uint32_t a1 = row0[c1.p], b1 = row0[c1.q], cc1 = row1[c1.p], d1 = row1[c1.q];
                    if (skipClear && ((a0 | b0 | cc0 | d0 | a1 | b1 | cc1 | d1) >> 24) == 0) continue;
                    // RowMix with the column's weights ready: (a, c) by 256 - w plus (b, d) by w.
                    auto mix = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, __m128i wv) {
                        const __m128i ac = _mm_unpacklo_epi8(
                            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(c))), zero);
                        const __m128i bd = _mm_unpacklo_epi8(
                            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(b)), _mm_cvtsi32_si128(int(d))), zero);
                        const __m128i wHi = _mm_unpacklo_epi64(wv, wv), wLo = _mm_unpackhi_epi64(wv, wv);
                        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ac, wHi), _mm_mullo_epi16(bd, wLo)), 8);
                    };
                    const Texel m = ColumnMix(mix(a0, b0, cc0, d0, wts[i]), mix(a1, b1, cc1, d1, wts[i + 1]), wyHi, wyLo);
                    PutPair<M>(px, m, tint2, white,
                               opaqueCopy && ((a0 & b0 & cc0 & d0 & a1 & b1 & cc1 & d1) >> 24) == 255);
                }
                fx += i * du;
            }
            for (; i + 1 < count; i += 2, px += 2, fx += 2 * du) {
                int p0 = fx >> 8, p1 = (fx + du) >> 8;
                uint32_t w0 = static_cast<uint32_t>(fx & 255), w1 = static_cast<uint32_t>((fx + du) & 255);
                int q0 = std::clamp(p0 + 1, 0, tw - 1), q1 = std::clamp(p1 + 1, 0, tw - 1);
                p0 = std::clamp(p0, 0, tw - 1);
                p1 = std::clamp(p1, 0, tw - 1);
                uint32_t a0 = row0[p0], b0 = row0[q0], c0 = row1[p0], d0 = row1[q0];
                uint32_t a1 = row0[p1], b1 = row0[q1], c1 = row1[p1], d1 = row1[q1];
                if (skipClear && ((a0 | b0 | c0 | d0 | a1 | b1 | c1 | d1) >> 24) == 0) continue;
                const Texel m = ColumnMix(RowMix(a0, b0, c0, d0, w0), RowMix(a1, b1, c1, d1, w1), wyHi, wyLo);
                PutPair<M>(px, m, tint2, white, opaqueCopy && ((a0 & b0 & c0 & d0 & a1 & b1 & c1 & d1) >> 24) == 255);
            }
#endif
            for (; i < count; ++i, ++px, fx += du) {
                int x0 = fx >> 8;
                uint32_t wx = static_cast<uint32_t>(fx & 255);
                int x1 = std::clamp(x0 + 1, 0, tw - 1);
                x0 = std::clamp(x0, 0, tw - 1);
                uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
                if (skipClear && ((a | b | c | d) >> 24) == 0) continue;
                Shade<M>(px, Bilerp(a, b, c, d, wx, wy), tint, white);
            }
            return;
        }
    }
    if constexpr (Textured && !Linear && Flat && M != BlendMode::None) {
        // Texel for pixel along a texture row (unscaled sprites and text, flipped or not): the
        // texels are a run of one row, blended as the pixels of a resampled quad are.
        // The steps need not be exactly one texel: the texel of pixel i, (u + i du) >> 16,
        // less i (or plus i, backwards) never falls and never rises, so when it is the same at
        // both ends the pixels read the run first, first + 1, ... (or first - 1, ...).
        const int sign = du > 0 ? 1 : -1;
        if (dv == 0 && std::abs(du - sign * 65536) < 1024) {
            const int first = u >> 16;
            const int last = first + sign * (count - 1);
            const int64_t end = static_cast<int64_t>(u) + static_cast<int64_t>(du) * (count - 1);
            if (static_cast<int>(end >> 16) == last && std::min(first, last) >= 0 && std::max(first, last) < tw) {
                const uint32_t* row = tp + static_cast<size_t>(std::clamp(v >> 16, 0, th - 1)) * tw;
                if (du > 0) {
                    BlendRow<M>(px, row + first, count, s.flatColor);
                } else {
                    thread_local std::vector<uint32_t> run;
                    run.resize(static_cast<size_t>(count));
                    for (int k = 0; k < count; ++k) run[static_cast<size_t>(k)] = row[first - k];
                    BlendRow<M>(px, run.data(), count, s.flatColor);
                }
                return;
            }
        }
    }
    int i = 0;
#if defined(__SSE2__)
    if constexpr (Linear && Textured && Flat) {
        // Turned quads and triangles: both coordinates step, two pixels at a time.
        const Texel tint2 = _mm_unpacklo_epi64(tint, tint);
        auto fetch = [&](int fu, int fv, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& wx,
                         uint32_t& wy) {
            int fx = fu - 128, fy = fv - 128;
            int x0 = fx >> 8, y0 = fy >> 8;
            wx = static_cast<uint32_t>(fx & 255);
            wy = static_cast<uint32_t>(fy & 255);
            int x1 = std::clamp(x0 + 1, 0, tw - 1), y1 = std::clamp(y0 + 1, 0, th - 1);
            x0 = std::clamp(x0, 0, tw - 1);
            y0 = std::clamp(y0, 0, th - 1);
            const uint32_t* row0 = tp + static_cast<size_t>(y0) * tw;
            const uint32_t* row1 = tp + static_cast<size_t>(y1) * tw;
            a = row0[x0];
            b = row0[x1];
            c = row1[x0];
            d = row1[x1];
        };
        for (; i + 1 < count; i += 2, px += 2, u += 2 * du, v += 2 * dv) {
            uint32_t a0, b0, c0, d0, wx0, wy0, a1, b1, c1, d1, wx1, wy1;
            fetch(u, v, a0, b0, c0, d0, wx0, wy0);
            fetch(u + du, v + dv, a1, b1, c1, d1, wx1, wy1);
            if (skipClear && ((a0 | b0 | c0 | d0 | a1 | b1 | c1 | d1) >> 24) == 0) continue;
            const Texel wHi = _mm_unpacklo_epi64(Splat(256 - wy0), Splat(256 - wy1));
            const Texel wLo = _mm_unpacklo_epi64(Splat(wy0), Splat(wy1));
            const Texel m = ColumnMix(RowMix(a0, b0, c0, d0, wx0), RowMix(a1, b1, c1, d1, wx1), wHi, wLo);
            PutPair<M>(px, m, tint2, white, opaqueCopy && ((a0 & b0 & c0 & d0 & a1 & b1 & c1 & d1) >> 24) == 255);
        }
    }
#endif
    for (; i < count; ++i, ++px) {
        uint32_t cr = cr0, cg = cg0, cb = cb0, ca = ca0;
        Texel k = tint;
        if constexpr (!Flat) {
            cr = static_cast<uint32_t>(std::clamp(fr, 0.0f, 255.0f) + 0.5f);
            cg = static_cast<uint32_t>(std::clamp(fg, 0.0f, 255.0f) + 0.5f);
            cb = static_cast<uint32_t>(std::clamp(fb, 0.0f, 255.0f) + 0.5f);
            ca = static_cast<uint32_t>(std::clamp(fa, 0.0f, 255.0f) + 0.5f);
            fr += dr; fg += dg; fb += db; fa += dA;
            if constexpr (Textured) k = Channels(cr, cg, cb, ca);
        }
        if constexpr (Textured) {
            if constexpr (Linear) {
                // Bilinear between the four nearest texel centres, 8-bit weights.
                int fx = u - 128, fy = v - 128;
                u += du;
                v += dv;
                int x0 = fx >> 8, y0 = fy >> 8;  // arithmetic shift floors
                uint32_t wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
                int x1 = std::clamp(x0 + 1, 0, tw - 1), y1 = std::clamp(y0 + 1, 0, th - 1);
                x0 = std::clamp(x0, 0, tw - 1);
                y0 = std::clamp(y0, 0, th - 1);
                const uint32_t* row0 = tp + static_cast<size_t>(y0) * tw;
                const uint32_t* row1 = tp + static_cast<size_t>(y1) * tw;
                uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
                if (skipClear && ((a | b | c | d) >> 24) == 0) continue;
                Shade<M>(px, Bilerp(a, b, c, d, wx, wy), k, Flat && white);
            } else {
                int tx = std::clamp(u >> 16, 0, tw - 1), ty = std::clamp(v >> 16, 0, th - 1);
                u += du;
                v += dv;
                uint32_t t = tp[static_cast<size_t>(ty) * tw + tx];
                if (skipClear && (t >> 24) == 0) continue;
                Shade<M>(px, Unpack(t), k, Flat && white);
            }
        } else {
            Put<M>(px, cr, cg, cb, ca);
        }
    }
}

using SpanFn = void (*)(const SpanArgs&);

template <BlendMode M>
SpanFn PickSpan(bool textured, bool linear, bool flat) {
    if (!textured) return flat ? &Span<M, false, false, true> : &Span<M, false, false, false>;
    if (linear) return flat ? &Span<M, true, true, true> : &Span<M, true, true, false>;
    return flat ? &Span<M, true, false, true> : &Span<M, true, false, false>;
}

SpanFn PickSpan(BlendMode m, bool textured, bool linear, bool flat) {
    switch (m) {
        case BlendMode::None: return PickSpan<BlendMode::None>(textured, linear, flat);
        case BlendMode::Additive: return PickSpan<BlendMode::Additive>(textured, linear, flat);
        default: return PickSpan<BlendMode::Alpha>(textured, linear, flat);
    }
}

// Top-left rule for a counter-clockwise triangle in y-down coordinates
// (positive area): an edge owns its pixels when it is a top or a left edge.
inline bool TopLeft(float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    return (dy == 0 && dx < 0) || dy > 0;
}

// Pixels written: those of the scissor (sx0, sy0)-(sx1, sy1) exclusive, within the clip.
struct Scissor {
    int x0, y0, x1, y1;
};

void Triangle(const RasterTarget& tg, int cx0, int cy0, int cx1, int cy1, const Scissor& sc, const SDL_Vertex& A,
              const SDL_Vertex& B0, const SDL_Vertex& C0, const RasterTexture* tex, BlendMode mode) {
    const SDL_Vertex* pa = &A;
    const SDL_Vertex* pb = &B0;
    const SDL_Vertex* pc = &C0;
    float area = (pb->position.x - pa->position.x) * (pc->position.y - pa->position.y) -
                 (pb->position.y - pa->position.y) * (pc->position.x - pa->position.x);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(pb, pc);
        area = -area;
    }
    const float ax = pa->position.x, ay = pa->position.y, bx = pb->position.x, by = pb->position.y;
    const float qx = pc->position.x, qy = pc->position.y;
    int x0 = std::max(cx0, FloorInt(std::min({ax, bx, qx})));
    int x1 = std::min(cx1 - 1, FloorInt(std::max({ax, bx, qx})) + 1);
    int y0 = std::max(cy0, FloorInt(std::min({ay, by, qy})));
    int y1 = std::min(cy1 - 1, FloorInt(std::max({ay, by, qy})) + 1);
    if (x0 > x1 || y0 > y1) return;

    // Edge functions: w0 opposite a (edge b->c), w1 opposite b (c->a), w2 opposite c (a->b);
    // all are >= 0 inside. Each is linear: w = w(x0, y) + dx * (x - x0).
    auto edge = [](float x0e, float y0e, float x1e, float y1e, float px, float py) {
        return (x1e - x0e) * (py - y0e) - (y1e - y0e) * (px - x0e);
    };
    const float edx[3] = {-(qy - by), -(ay - qy), -(by - ay)};
    const bool owns[3] = {TopLeft(bx, by, qx, qy), TopLeft(qx, qy, ax, ay), TopLeft(ax, ay, bx, by)};
    const float inv = 1.0f / area;

    // Attributes are planes over the screen: f = fa + (fb - fa) * w1/area + (fc - fa) * w2/area.
    const bool flat = pa->color.r == pb->color.r && pa->color.g == pb->color.g && pa->color.b == pb->color.b &&
                      pa->color.a == pb->color.a && pa->color.r == pc->color.r && pa->color.g == pc->color.g &&
                      pa->color.b == pc->color.b && pa->color.a == pc->color.a;
    float fa[6] = {pa->tex_coord.x, pa->tex_coord.y, float(pa->color.r), float(pa->color.g), float(pa->color.b), float(pa->color.a)};
    float fb[6] = {pb->tex_coord.x, pb->tex_coord.y, float(pb->color.r), float(pb->color.g), float(pb->color.b), float(pb->color.a)};
    float fc[6] = {pc->tex_coord.x, pc->tex_coord.y, float(pc->color.r), float(pc->color.g), float(pc->color.b), float(pc->color.a)};
    float dfdx[6];
    for (int k = 0; k < 6; ++k) dfdx[k] = ((fb[k] - fa[k]) * edx[1] + (fc[k] - fa[k]) * edx[2]) * inv;
    const float tw = tex ? float(tex->width) : 0.0f, th = tex ? float(tex->height) : 0.0f;
    const SpanFn span = PickSpan(mode, tex != nullptr, tex && tex->linear, flat);

    // Rows and spans are worked out from the clipped box alone; the scissor only picks
    // which of their pixels are written.
    const int rowEnd = std::min(y1, sc.y1 - 1);
    for (int y = std::max(y0, sc.y0); y <= rowEnd; ++y) {
        float py = y + 0.5f, px0 = x0 + 0.5f;
        float w[3] = {edge(bx, by, qx, qy, px0, py), edge(qx, qy, ax, ay, px0, py), edge(ax, ay, bx, by, px0, py)};
        // The span of x where every edge function is inside: solve each edge for
        // its crossing, then settle the ends with exact tests.
        int xs = x0, xe = x1;
        bool empty = false;
        for (int k = 0; k < 3 && !empty; ++k) {
            if (edx[k] == 0) {
                if (w[k] < 0 || (w[k] == 0 && !owns[k])) empty = true;
                continue;
            }
            float t = -w[k] / edx[k];  // steps from x0 where the edge crosses zero
            if (!(t > -1e6f && t < 1e6f)) t = t > 0 ? 1e6f : -1e6f;
            int ti = FloorInt(t);
            if (edx[k] > 0) xs = std::max(xs, x0 + ti);
            else xe = std::min(xe, x0 + ti + 1);
        }
        if (empty || xs > xe) continue;
        auto inside = [&](int x) {
            for (int k = 0; k < 3; ++k) {
                float v = w[k] + edx[k] * float(x - x0);
                if (v < 0 || (v == 0 && !owns[k])) return false;
            }
            return true;
        };
        while (xs <= xe && !inside(xs)) ++xs;
        while (xe >= xs && !inside(xe)) --xe;
        if (xs > xe) continue;
        while (xs > x0 && inside(xs - 1)) --xs;
        while (xe < x1 && inside(xe + 1)) ++xe;
        const int we = std::min(xe, sc.x1 - 1);
        if (std::max(xs, sc.x0) > we) continue;
        float l1 = (w[1] + edx[1] * float(xs - x0)) * inv, l2 = (w[2] + edx[2] * float(xs - x0)) * inv;
        float f[6];
        for (int k = 0; k < 6; ++k) f[k] = fa[k] + (fb[k] - fa[k]) * l1 + (fc[k] - fa[k]) * l2;
        uint32_t* px = reinterpret_cast<uint32_t*>(tg.pixels + static_cast<size_t>(y - tg.originY) * tg.pitch) +
                       (xs - tg.originX);
        SpanArgs sa{px, we - xs + 1, f, dfdx, tex, tw, th, pa->color};
        sa.skip = std::max(0, sc.x0 - xs);
        span(sa);
    }
}


// Two triangles (a, b, c), (a, c, d) that make an axis-aligned rectangle with
// flat colour and affine texture coordinates are filled row by row without
// edge tests. Returns false when they don't.
bool Rect(const RasterTarget& tg, int cx0, int cy0, int cx1, int cy1, const Scissor& sc, const SDL_Vertex* verts,
          const int* idx, const RasterTexture* tex, BlendMode mode) {
    if (idx[3] != idx[0] || idx[4] != idx[2]) return false;
    const SDL_Vertex &a = verts[idx[0]], &b = verts[idx[1]], &c = verts[idx[2]], &d = verts[idx[5]];
    bool horiz = a.position.y == b.position.y && c.position.y == d.position.y && a.position.x == d.position.x &&
                 b.position.x == c.position.x;
    bool vert = a.position.x == b.position.x && c.position.x == d.position.x && a.position.y == d.position.y &&
                b.position.y == c.position.y;
    if (!horiz && !vert) return false;
    auto same = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
    const float eps = 1e-5f;
    if (std::fabs(c.tex_coord.x - (b.tex_coord.x + d.tex_coord.x - a.tex_coord.x)) > eps ||
        std::fabs(c.tex_coord.y - (b.tex_coord.y + d.tex_coord.y - a.tex_coord.y)) > eps)
        return false;
    float minx = std::min(a.position.x, c.position.x), maxx = std::max(a.position.x, c.position.x);
    float miny = std::min(a.position.y, c.position.y), maxy = std::max(a.position.y, c.position.y);
    if (!(maxx > minx && maxy > miny)) return true;  // nothing to fill
    // Pixel centres in [min, max): the left and top edges are owned, as for triangles.
    int x0 = std::max(cx0, FloorInt(minx + 0.5f) + (static_cast<float>(FloorInt(minx + 0.5f)) + 0.5f < minx ? 1 : 0));
    int x1 = std::min(cx1, FloorInt(maxx + 0.5f) + (static_cast<float>(FloorInt(maxx + 0.5f)) + 0.5f < maxx ? 1 : 0));
    int y0 = std::max(cy0, FloorInt(miny + 0.5f) + (static_cast<float>(FloorInt(miny + 0.5f)) + 0.5f < miny ? 1 : 0));
    int y1 = std::min(cy1, FloorInt(maxy + 0.5f) + (static_cast<float>(FloorInt(maxy + 0.5f)) + 0.5f < maxy ? 1 : 0));
    if (x0 >= x1 || y0 >= y1) return true;
    // Written: the scissor's part. Samples along a row are stepped from x0 as ever.
    const int wx0 = std::max(x0, sc.x0), wx1 = std::min(x1, sc.x1);
    const int wy0 = std::max(y0, sc.y0), wy1 = std::min(y1, sc.y1);
    if (wx0 >= wx1 || wy0 >= wy1) return true;
    // uv gradients from the edges a->b and a->d.
    float dudx, dvdx, dudy, dvdy;
    if (horiz) {
        float ex = b.position.x - a.position.x, ey = d.position.y - a.position.y;
        dudx = (b.tex_coord.x - a.tex_coord.x) / ex; dvdx = (b.tex_coord.y - a.tex_coord.y) / ex;
        dudy = (d.tex_coord.x - a.tex_coord.x) / ey; dvdy = (d.tex_coord.y - a.tex_coord.y) / ey;
    } else {
        float ey = b.position.y - a.position.y, ex = d.position.x - a.position.x;
        dudy = (b.tex_coord.x - a.tex_coord.x) / ey; dvdy = (b.tex_coord.y - a.tex_coord.y) / ey;
        dudx = (d.tex_coord.x - a.tex_coord.x) / ex; dvdx = (d.tex_coord.y - a.tex_coord.y) / ex;
    }
    const float dfdx[6] = {dudx, dvdx, 0, 0, 0, 0};
    const SpanFn span = PickSpan(mode, tex != nullptr, tex && tex->linear, true);
    const float tw = tex ? float(tex->width) : 0.0f, th = tex ? float(tex->height) : 0.0f;
    thread_local ColumnCache columns;
    columns.count = -1;
    // Source rows mixed along x once serve every target row that samples them: several when
    // the quad grows along y, two when it keeps its size.
    columns.separable = tex && horiz && std::fabs(dvdy * th) < 1.0f + 1.0f / 64;
#if defined(__SSE2__)
    columns.rowY[0] = columns.rowY[1] = -1;
#endif
    for (int y = wy0; y < wy1; ++y) {
        float px = x0 + 0.5f - a.position.x, py = y + 0.5f - a.position.y;
        float f[6] = {a.tex_coord.x + dudx * px + dudy * py, a.tex_coord.y + dvdx * px + dvdy * py, 0, 0, 0, 0};
        uint32_t* row = reinterpret_cast<uint32_t*>(tg.pixels + static_cast<size_t>(y - tg.originY) * tg.pitch) +
                        (x0 - tg.originX);
        SpanArgs sa{row, wx1 - x0, f, dfdx, tex, tw, th, a.color, &columns};
        sa.skip = wx0 - x0;
        span(sa);
    }
    return true;
}

template <BlendMode M>
void BlendRow(uint32_t* d, const uint32_t* s, int n, SDL_Color tint) {
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const Texel k = Channels(tint.r, tint.g, tint.b, tint.a);
    int i = 0;
#if defined(__SSE2__)
    const Texel k2 = _mm_unpacklo_epi64(k, k);
    const __m128i z = _mm_setzero_si128();
    // Four pixels at a time: fully transparent ones change nothing, and fully opaque ones
    // under the alpha blend without a tint are the source itself.
    const __m128i opaque = _mm_set1_epi32(255);
    for (; i + 3 < n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_srli_epi32(p, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, z)) == 0xFFFF) continue;
        if (M == BlendMode::Alpha && white && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), p);
            continue;
        }
        Shade2<M>(d + i, _mm_unpacklo_epi8(p, z), k2, white);
        Shade2<M>(d + i + 2, _mm_unpackhi_epi8(p, z), k2, white);
    }
    for (; i + 1 < n; i += 2) {
        const uint32_t a = s[i], b = s[i + 1];
        if (((a | b) >> 24) == 0) continue;
        Texel t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i)), z);
        Shade2<M>(d + i, t, k2, white);
    }
#endif
    for (; i < n; ++i) {
        if ((s[i] >> 24) == 0) continue;
        Shade<M>(d + i, Unpack(s[i]), k, white);
    }
}

}  // namespace

bool ResampleQuad(int targetW, int targetH, const SDL_Rect* clip, const SDL_Vertex* verts, const int* idx,
                  const RasterTexture& texture, ResampledQuad& out) {
    float minx = 1e30f, maxx = -1e30f, miny = 1e30f, maxy = -1e30f;
    for (int k = 0; k < 6; ++k) {
        const SDL_FPoint& p = verts[idx[k]].position;
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
    if (!(maxx > minx && maxy > miny)) return false;
    int cx0 = 0, cy0 = 0, cx1 = targetW, cy1 = targetH;
    if (clip) {
        cx0 = std::max(cx0, clip->x);
        cy0 = std::max(cy0, clip->y);
        cx1 = std::min(cx1, clip->x + clip->w);
        cy1 = std::min(cy1, clip->y + clip->h);
    }
    const int x0 = std::clamp(FloorInt(minx) - 1, cx0, std::max(cx0, cx1));
    const int x1 = std::clamp(FloorInt(maxx) + 2, x0, std::max(x0, cx1));
    const int y0 = std::clamp(FloorInt(miny) - 1, cy0, std::max(cy0, cy1));
    const int y1 = std::clamp(FloorInt(maxy) + 2, y0, std::max(y0, cy1));
    out.x = x0;
    out.y = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0u);
    out.opaque = false;
    if (out.pixels.empty()) return true;
    RasterTarget tg{reinterpret_cast<uint8_t*>(out.pixels.data()), targetW, targetH, out.width * 4, x0, y0};
    // Untinted and unblended: the samples themselves. The tint and blend come at drawing,
    // in the same order as when the quad is drawn directly.
    SDL_Vertex v[4];
    const int order[4] = {idx[0], idx[1], idx[2], idx[5]};
    for (int k = 0; k < 4; ++k) {
        v[k] = verts[order[k]];
        v[k].color = {255, 255, 255, 255};
    }
    static const int quadIdx[6] = {0, 1, 2, 0, 2, 3};
    if (idx[3] != idx[0] || idx[4] != idx[2] || !Rect(tg, x0, y0, x1, y1, Scissor{x0, y0, x1, y1}, v, quadIdx, &texture, BlendMode::None))
        return false;
    bool opaque = true;
    for (uint32_t p : out.pixels) opaque = opaque && (p >> 24) == 255;
    out.opaque = opaque;
    return true;
}

void DrawResampled(const RasterTarget& target, const SDL_Rect* clip, const ResampledQuad& q, SDL_Color tint,
                   BlendMode blend, const SDL_Rect* scissor) {
    int cx0 = std::max(0, q.x), cy0 = std::max(0, q.y);
    int cx1 = std::min(target.width, q.x + q.width), cy1 = std::min(target.height, q.y + q.height);
    for (const SDL_Rect* r : {clip, scissor})
        if (r) {
            cx0 = std::max(cx0, r->x);
            cy0 = std::max(cy0, r->y);
            cx1 = std::min(cx1, r->x + r->w);
            cy1 = std::min(cy1, r->y + r->h);
        }
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const int n = cx1 - cx0;
    const bool copy = blend != BlendMode::Additive && q.opaque && tint.r == 255 && tint.g == 255 && tint.b == 255 &&
                      tint.a == 255;
    for (int y = cy0; y < cy1; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(target.pixels + static_cast<size_t>(y - target.originY) * target.pitch) +
                      (cx0 - target.originX);
        const uint32_t* s = q.pixels.data() + static_cast<size_t>(y - q.y) * q.width + (cx0 - q.x);
        if (copy)
            std::copy(s, s + n, d);  // alpha 255 over anything is the source itself
        else if (blend == BlendMode::Additive)
            BlendRow<BlendMode::Additive>(d, s, n, tint);
        else
            BlendRow<BlendMode::Alpha>(d, s, n, tint);
    }
}

void RasterTriangles(const RasterTarget& target, const SDL_Rect* clip, const SDL_Vertex* verts, const int* indices,
                     int indexCount, const RasterTexture* texture, BlendMode blend, const SDL_Rect* scissor) {
    int cx0 = 0, cy0 = 0, cx1 = target.width, cy1 = target.height;
    if (clip) {
        cx0 = std::max(cx0, clip->x);
        cy0 = std::max(cy0, clip->y);
        cx1 = std::min(cx1, clip->x + clip->w);
        cy1 = std::min(cy1, clip->y + clip->h);
    }
    if (cx0 >= cx1 || cy0 >= cy1) return;
    Scissor sc{cx0, cy0, cx1, cy1};
    if (scissor) {
        sc = {std::max(cx0, scissor->x), std::max(cy0, scissor->y), std::min(cx1, scissor->x + scissor->w),
              std::min(cy1, scissor->y + scissor->h)};
        if (sc.x0 >= sc.x1 || sc.y0 >= sc.y1) return;
    }
    if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) texture = nullptr;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (i + 5 < indexCount && Rect(target, cx0, cy0, cx1, cy1, sc, verts, indices + i, texture, blend)) {
            i += 3;
            continue;
        }
        Triangle(target, cx0, cy0, cx1, cy1, sc, verts[indices[i]], verts[indices[i + 1]], verts[indices[i + 2]], texture,
                 blend);
    }
}

}  // namespace engine
