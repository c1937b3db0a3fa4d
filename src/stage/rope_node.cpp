/*
 * Links rope segments into a two-way chain and finds a segment's collider on first request.
 */
#include "stage/rope_node.h"

#include "engine/core/game_object.h"
#include "stage/rope.h"

ENGINE_REGISTER_COMPONENT(RopeNode);

engine::BoxCollider2D* RopeNode::colli2D() {
    // The flag goes up before the search, so a miss is remembered too.
    if (!IsCheckedCollider) {
        IsCheckedCollider = true;
        m_Collider2D = GetComponentInChildren<engine::BoxCollider2D>(true);
    }
    return m_Collider2D.get();
}

void RopeNode::SetPrevNode(RopeNode* prevNode) {
    m_PrevNode = prevNode;
    if (prevNode) prevNode->m_NextNode = this;
}

void RopeNode::SetParent(Rope* rope) { m_Rope = rope; }
Rope* RopeNode::rope() const { return m_Rope.get(); }
