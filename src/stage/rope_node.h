#pragma once
// One segment of a rope: its neighbours in the chain (previous toward the rope's first point,
// next toward its last) and its box collider, which the player climbs from node to node.
// Neighbours and the owner are weak handles: a destroyed segment reads as absent.
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/physics/physics_components.h"

class Rope;

class RopeNode : public engine::Component {
public:
    static void DeclareFields(engine::FieldList&) {}

    RopeNode* prevNode() const { return m_PrevNode.get(); }
    RopeNode* nextNode() const { return m_NextNode.get(); }
    Rope* rope() const;
    // The box collider among the node's own and child objects (looked up once).
    engine::BoxCollider2D* colli2D();

    // This node's previous node becomes prevNode, and prevNode's next node this one.
    void SetPrevNode(RopeNode* prevNode);
    void SetParent(Rope* rope);

private:
    engine::Handle<RopeNode> m_PrevNode;
    engine::Handle<RopeNode> m_NextNode;
    engine::Handle<Rope> m_Rope;
    engine::Handle<engine::BoxCollider2D> m_Collider2D;
    bool IsCheckedCollider = false;
};
