/*
 * Passes the head's past positions down the chain through one ring per link. On each physics step
 * the head writes its position and calls the next link, which records and calls on in turn, so a
 * step runs through the chain from a single call. Placement after the frame's updates reads those
 * rings, not the leaders' current positions.
 */
#include "stage/follower_chain.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(ParentChaser);

int ParentChaser::Below(int index) const {
    const int n = static_cast<int>(positions.size());
    if (n <= 0) return 0;
    // C++'s % keeps the dividend's sign: wrap -1 to n - 1.
    return ((index - 1) % n + n) % n;
}

bool ParentChaser::Runs() const { return !positions.empty() && engine::Time::timeScale() > 0.0f; }

void ParentChaser::InitPositions() {
    const int n = m_CountFrame > 0 ? m_CountFrame : 0;
    positions.assign(static_cast<size_t>(n), transform()->position());
    m_IndexFrame = 0;
}

Vector3 ParentChaser::GetDelayPosition() {
    if (positions.empty()) InitPositions();
    if (positions.empty()) return transform()->position();
    return positions[static_cast<size_t>(Below(m_IndexFrame))];
}

void ParentChaser::CachePosition() {
    ParentChaser* leader = parent.get();
    if (positions.empty() || !leader) return;
    positions[static_cast<size_t>(m_IndexFrame)] = leader->GetDelayPosition();
    if (ParentChaser* next = m_Chaser.get()) next->CachePosition();
    m_IndexFrame = Below(m_IndexFrame);
}

void ParentChaser::UpdatePosition() {
    if (ParentChaser* leader = parent.get()) transform()->SetPosition(leader->GetDelayPosition());
}

void ParentChaser::Start() {
    InitPositions();
    // A leader keeps one follower, so when two links name the same leader, the last to start is
    // the one recorded and placed.
    if (ParentChaser* leader = parent.get()) leader->m_Chaser = this;
}

void ParentChaser::FixedUpdate() {
    if (parent || !Runs()) return;
    positions[static_cast<size_t>(m_IndexFrame)] = transform()->position();
    // The follower must read before this index moves: in a filled ring of 60 it gets the position
    // from 59 steps back, while the same read after the move gives 58.
    if (ParentChaser* next = m_Chaser.get()) next->CachePosition();
    m_IndexFrame = Below(m_IndexFrame);
}

void ParentChaser::LateUpdate() {
    if (parent || !Runs()) return;
    for (ParentChaser* link = m_Chaser.get(); link; link = link->m_Chaser.get()) link->UpdatePosition();
}
