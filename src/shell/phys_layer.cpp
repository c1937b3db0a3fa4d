/*
 * Looks layers up by name on each call, except that the default layer's index is kept in s_Default
 * once found. The masks turn each looked-up index into one bit and combine the bits with OR, so
 * they follow the layer names as they stand at the call.
 */
#include "shell/phys_layer.h"

#include "engine/core/layer_names.h"

namespace {
int Lookup(const char* name) { return engine::LayerNames::NameToLayer(name); }
// The shift count is the layer modulo 32, so a missing layer (-1) sets bit 31 and never shifts
// by a negative amount.
int32_t Bit(int layer) { return static_cast<int32_t>(1u << (static_cast<unsigned>(layer) & 31u)); }
}  // namespace

// Negative means not found yet; 0 is a valid cached index, so Deault tests for below 0.
int32_t PhysLayer::s_Default = -1;

int PhysLayer::Deault() {
    if (s_Default < 0) s_Default = Lookup("Default");
    return s_Default;
}
int PhysLayer::IgnoreRaycast() { return Lookup("Ignore Raycast"); }
int PhysLayer::CharaWalk() { return Lookup("CharaWalk"); }
int PhysLayer::CharaJump() { return Lookup("CharaJump"); }
int PhysLayer::CharaFall() { return Lookup("CharaFall"); }
int PhysLayer::Wall() { return Lookup("Wall"); }
int PhysLayer::StepFloor() { return Lookup("StepFloor"); }
int PhysLayer::Rope() { return Lookup("Rope"); }
int PhysLayer::CharaHit() { return Lookup("CharaHit"); }
int PhysLayer::CharaRopeHang() { return Lookup("CharaRopeHang"); }
int PhysLayer::CharaRopeJump() { return Lookup("CharaRopeJump"); }
int PhysLayer::AttackHit() { return Lookup("AttackHit"); }

int32_t PhysLayer::BitMaskCharaWalk() { return Bit(CharaWalk()); }
int32_t PhysLayer::BitMaskCharaJump() { return Bit(CharaJump()); }
// With Wall on layer 8 and Rope on layer 10 this would be 256 | 1024 = 1280.
int32_t PhysLayer::BitMaskWall() { return Bit(Wall()) | Bit(Rope()); }
int32_t PhysLayer::BitMaskGround() { return Bit(Wall()) | Bit(StepFloor()); }
