#pragma once
// Hanging ropes and rope bridges as stage objects: a Rope (rope.h) on the template, laid out
// by SetLength. A rope hangs down from its point; a bridge spans to the right of it.
#include <cstdint>

#include "engine/core/object.h"
#include "stage/rope.h"
#include "stage/stage_obj_base.h"

class StageRope : public StageObjBase {
public:
    enum class RopeLen : int32_t { Zero = 0, x1 = 1, x2 = 2, x3 = 3 };

    engine::Handle<Rope> m_Rope;
    RopeLen m_RopeLength = RopeLen::x1;

    StageObjType objType() const override { return StageObjType::Rope; }
    static void DeclareFields(engine::FieldList& f);

    Rope* rope() const { return m_Rope.get(); }
    RopeLen ropeLength() const { return m_RopeLength; }
    // Nodes (0, 0) and (0, -length), anchors at both ends, then the chain is rebuilt. A template
    // without a Rope, or whose Rope has other than two nodes, throws RopeError.
    void SetLength(float length);
};

class StageBridge : public StageObjBase {
public:
    enum class BridgeLen : int32_t { Zero = 0, x1 = 1, x2 = 2, x3 = 3 };

    engine::Handle<Rope> m_Rope;
    BridgeLen m_BridgeLength = BridgeLen::x1;

    StageObjType objType() const override { return StageObjType::Bridge; }
    static void DeclareFields(engine::FieldList& f);

    Rope* rope() const { return m_Rope.get(); }
    BridgeLen bridgeLength() const { return m_BridgeLength; }
    // Nodes (0, 0) and (length, 0), anchors at both ends, then the chain is rebuilt.
    void SetLength(float length);
};
