#pragma once
// A chain of objects trailing a leading object like the links of a tail. Every link carries a
// ParentChaser naming the link before it (`parent`; none on the head). The head records where it
// has been, once per physics step, in a ring of `m_CountFrame` positions; each follower records in
// its own ring the delayed position of the link before it; after each frame's updates the head
// places every follower at its leader's delayed position. A paused game (time scale 0) freezes the
// chain. Followers are placed by position only and need no body.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"

class ParentChaser : public engine::Component {
public:
    static constexpr int BaseFrames = 60;

    engine::Handle<ParentChaser> parent;     // the leader; none for the head
    engine::Handle<ParentChaser> m_Chaser;   // the follower, linked by the follower at its start
    int m_CountFrame = BaseFrames;
    std::vector<engine::Vector3> positions;  // the ring

    static void DeclareFields(engine::FieldList& f) {
        f.Add("parent", &ParentChaser::parent);
        f.Add("m_CountFrame", &ParentChaser::m_CountFrame);
    }

    int CountFrames() const { return m_CountFrame; }
    int IndexFrame() const { return m_IndexFrame; }
    void IndexFrame(int index) { m_IndexFrame = index; }

    // The ring entry just below the write index, (IndexFrame - 1) mod n, filling the ring first
    // when there is none yet (the object's own position for a ring of no entries).
    engine::Vector3 GetDelayPosition();
    // Fills the ring with the current position and starts writing at 0.
    void InitPositions();
    // On a follower: records the leader's delayed position, lets its own follower record, then
    // moves its write index down by one.
    void CachePosition();
    // Places this link at its leader's delayed position.
    void UpdatePosition();
    void SetChildChaser(ParentChaser* chaser) { m_Chaser = chaser; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool Runs() const;
    int Below(int index) const;

    int m_IndexFrame = 0;
};
