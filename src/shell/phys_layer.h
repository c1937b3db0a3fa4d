#pragma once
// The project's physics layers looked up by name, and the masks built from them. A name the
// project lacks gives -1; a mask shifts by the layer taken modulo 32, so -1 sets bit 31.
#include <cstdint>

class PhysLayer {
public:
    // "Default", cached in s_Default once found (a failed lookup is retried on the next read).
    static int Deault();
    static int IgnoreRaycast();
    static int CharaWalk();
    static int CharaJump();
    static int CharaFall();
    static int Wall();
    static int StepFloor();
    static int Rope();
    static int CharaHit();
    static int CharaRopeHang();
    static int CharaRopeJump();
    static int AttackHit();

    static int32_t BitMaskCharaWalk();
    static int32_t BitMaskCharaJump();
    static int32_t BitMaskWall();    // Wall and Rope
    static int32_t BitMaskGround();  // Wall and StepFloor

    static int32_t s_Default;
};
