// Layer lookups by name and the masks built from them.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/layer_names.h"
#include "shell/phys_layer.h"

using engine::LayerNames;

namespace {
// The shift is done on an unsigned 1, so layer 31 yields the top bit, INT32_MIN after the cast.
// The layer must lie in 0 to 31; for a missing layer (-1) the tests write INT32_MIN directly,
// because shifting by -1 is undefined.
int32_t Bit(int layer) { return static_cast<int32_t>(1u << layer); }
}  // namespace

TEST(PhysLayer, EveryLayerOfTheProjectIsFoundByName) {
    struct Case { int layer; const char* name; };
    const Case cases[] = {
        {PhysLayer::Deault(), "Default"},           {PhysLayer::IgnoreRaycast(), "Ignore Raycast"},
        {PhysLayer::CharaWalk(), "CharaWalk"},      {PhysLayer::CharaJump(), "CharaJump"},
        {PhysLayer::CharaFall(), "CharaFall"},      {PhysLayer::Wall(), "Wall"},
        {PhysLayer::StepFloor(), "StepFloor"},      {PhysLayer::Rope(), "Rope"},
        {PhysLayer::CharaHit(), "CharaHit"},        {PhysLayer::CharaRopeHang(), "CharaRopeHang"},
        {PhysLayer::CharaRopeJump(), "CharaRopeJump"}, {PhysLayer::AttackHit(), "AttackHit"},
    };
    for (const Case& c : cases) {
        // A failed lookup gives -1, so this is checked before the number is turned back into a
        // name.
        EXPECT_GE(c.layer, 0) << c.name;
        EXPECT_EQ(LayerNames::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(PhysLayer::BitMaskCharaWalk(), Bit(PhysLayer::CharaWalk()));
    EXPECT_EQ(PhysLayer::BitMaskCharaJump(), Bit(PhysLayer::CharaJump()));
    EXPECT_EQ(PhysLayer::BitMaskWall(), Bit(PhysLayer::Wall()) | Bit(PhysLayer::Rope()));
    EXPECT_EQ(PhysLayer::BitMaskGround(), Bit(PhysLayer::Wall()) | Bit(PhysLayer::StepFloor()));
}

TEST(PhysLayer, MissingLayersGiveMinusOneAndBit31) {
    const int rope = PhysLayer::Rope();
    // Layer names are shared static state. The index is read beforehand so that the same slot can
    // be renamed and restored below.
    LayerNames::SetLayerName(rope, "");
    EXPECT_EQ(PhysLayer::Rope(), -1) << "looked up again on every read";
    // A missing layer does not drop out of the mask: its -1 contributes bit 31 beside the wall's
    // bit.
    EXPECT_EQ(PhysLayer::BitMaskWall(), Bit(PhysLayer::Wall()) | INT32_MIN);
    LayerNames::SetLayerName(rope, "Rope");
    EXPECT_EQ(PhysLayer::Rope(), rope);
}

TEST(PhysLayer, DefaultIsCachedOnceFoundAndRetriedWhileMissing) {
    // An earlier test may already have filled the static cache, so it is set back to "not found"
    // before the name is taken away.
    PhysLayer::s_Default = -1;
    LayerNames::SetLayerName(0, "");
    EXPECT_EQ(PhysLayer::Deault(), -1);
    EXPECT_EQ(PhysLayer::s_Default, -1);
    LayerNames::SetLayerName(0, "Default");
    EXPECT_EQ(PhysLayer::Deault(), 0) << "a failed lookup is repeated";
    LayerNames::SetLayerName(0, "Renamed");
    EXPECT_EQ(PhysLayer::Deault(), 0) << "a found layer stays cached";
    // The cache holds 0 at this point, so restoring the name makes cache and name table agree
    // again for later tests.
    LayerNames::SetLayerName(0, "Default");
}
