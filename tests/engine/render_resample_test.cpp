// Large scaled quads that stay put are sampled once and then copied: the frames drawn
// from the copy are byte for byte those drawn directly, and a change to the texture, the
// quad or its tint shows at once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/display.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// 90 x 160 texels with a transparent border, half-transparent stripes and opaque middle.
std::unique_ptr<Texture> Atlas(uint8_t shade) {
    auto t = std::make_unique<Texture>(90, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 90; ++x) {
            uint8_t a = (x < 3 || y < 3 || x > 86 || y > 156) ? 0 : (y % 16 < 4 ? 128 : 255);
            t->SetPixel32(x, y, {uint8_t(x * 2 + shade), uint8_t(y), uint8_t(255 - x), a});
        }
    t->Upload();
    return t;
}

// The same picture in another texture (a texture draws for one renderer at a time).
std::unique_ptr<Texture> Clone(const Texture& t) {
    auto c = std::make_unique<Texture>(t.width(), t.height());
    c->mutableRowsTopDown() = t.rowsTopDown();
    c->Upload();
    return c;
}

struct Scene {
    RRect rect{0, 0, 320, 568};  // a full-screen stretch of most of the texture
    RRect uv{2.0f / 90, 1.0f / 160, 85.0f / 90, 157.0f / 160};
    RColor tint = RColor::White();
    BlendMode blend = BlendMode::Alpha;
    bool clip = false;
};

std::vector<RGBA8> Draw(OffscreenDisplay& d, Texture* tex, const Scene& s, int* resampled = nullptr) {
    Renderer& r = d.renderer();
    r.BeginFrame(RColor(0.1f, 0.2f, 0.3f));
    r.SetCamera(Camera::PixelCamera(320, 568));
    DrawParams under;
    under.color = RColor(0.9f, 0.4f, 0.1f);
    r.DrawRect({40, 40, 100, 300}, under);  // something to blend onto
    if (s.clip) r.PushClipRect({13.5f, 20, 250, 400});
    DrawParams p;
    p.color = s.tint;
    p.blend = s.blend;
    p.orderInLayer = 1;
    r.DrawTexture(tex, {s.rect.x + 0.3f, s.rect.y + 0.7f, s.rect.w, s.rect.h}, s.uv, p);
    if (s.clip) r.PopClipRect();
    r.EndFrame();
    if (resampled) *resampled = r.resampledDraws();
    return d.ReadFrame();
}

}  // namespace

TEST(ResampledQuads, CopiesDrawTheBytesOfTheDirectDraw) {
    // (tint, blend, clip): each drawn directly in a fresh display, then on three frames
    // in a row in another: the first direct, the next two from the sampled copy.
    struct Case {
        RColor tint;
        BlendMode blend;
        bool clip;
    };
    const Case cases[] = {
        {RColor::White(), BlendMode::Alpha, false},
        {RColor(1, 1, 1, 0.6f), BlendMode::Alpha, false},
        {RColor(0.5f, 0.8f, 1.0f), BlendMode::Alpha, true},
        {RColor::White(), BlendMode::Additive, false},
        {RColor(1, 0.5f, 0.5f, 0.5f), BlendMode::Additive, true},
    };
    auto tex = Atlas(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << int(c.blend) << " tint a " << c.tint.a << " clip " << c.clip);
        Scene s;
        s.tint = c.tint;
        s.blend = c.blend;
        s.clip = c.clip;
        OffscreenDisplay direct(320, 568);
        int resampled = -1;
        const std::vector<RGBA8> want = Draw(direct, tex.get(), s, &resampled);
        EXPECT_EQ(resampled, 0);  // a single frame is always drawn directly

        OffscreenDisplay d(320, 568);
        d.renderer().SetPartialRedraw(false);  // unchanged frames would not be drawn at all
        for (int frame = 1; frame <= 3; ++frame) {
            std::vector<RGBA8> got = Draw(d, tex.get(), s, &resampled);
            EXPECT_EQ(resampled, frame == 1 ? 0 : 1) << "frame " << frame;
            size_t diff = 0, first = got.size();
            for (size_t i = 0; i < got.size(); ++i)
                if (!(got[i] == want[i])) first = std::min(first, i), ++diff;
            ASSERT_EQ(diff, 0u) << "frame " << frame << " differs from the direct draw, first at " << first % 320
                                << "," << first / 320 << " of " << diff << ": " << int(got[first].r) << " "
                                << int(got[first].g) << " " << int(got[first].b) << " " << int(got[first].a)
                                << " vs " << int(want[first].r) << " " << int(want[first].g) << " "
                                << int(want[first].b) << " " << int(want[first].a);
        }
    }
}

TEST(ResampledQuads, ChangesShowAtOnce) {
    auto tex = Atlas(0);
    OffscreenDisplay d(320, 568);
    Scene s;
    Draw(d, tex.get(), s);
    Draw(d, tex.get(), s);
    int resampled = 0;
    auto expectDirect = [&](Texture* t, const Scene& scene, const char* what) {
        OffscreenDisplay fresh(320, 568);
        auto copy = Clone(*t);
        std::vector<RGBA8> want = Draw(fresh, copy.get(), scene);
        EXPECT_TRUE(Draw(d, t, scene, &resampled) == want) << what;
    };
    // New pixels, uploaded: the copy is stale.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 90; ++x) tex->SetPixel32(x, y, {0, 255, 0, 255});
    tex->Upload();
    expectDirect(tex.get(), s, "after an upload");
    // Another tint and another blend use the same samples.
    Draw(d, tex.get(), s);
    s.tint = RColor(1, 0, 0, 0.5f);
    expectDirect(tex.get(), s, "with another tint");
    EXPECT_EQ(resampled, 1);
    // Another clip rectangle: rows start elsewhere, so sampled again.
    Draw(d, tex.get(), s);
    s.clip = true;
    expectDirect(tex.get(), s, "clipped");
    EXPECT_EQ(resampled, 0);
    Draw(d, tex.get(), s);
    // Moved by a fraction of a pixel: sampled again.
    s.rect.x += 0.25f;
    expectDirect(tex.get(), s, "moved");
    EXPECT_EQ(resampled, 0);
    // A texture that takes the place of a destroyed one is not mistaken for it.
    Draw(d, tex.get(), s);
    Draw(d, tex.get(), s);
    tex.reset();
    auto other = Atlas(60);
    expectDirect(other.get(), s, "another texture");
}
