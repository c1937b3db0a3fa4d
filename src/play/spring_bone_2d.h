#pragma once
// Soft parts of a character (hair, cloak, muffler ends) that swing behind it.
//
// After every frame's updates each bone of the chains below the root bones is
// moved as a simulated point: a spring pulls it toward its rest place under its
// parent, gravity pulls it down, its velocity is damped, and it is kept at its
// rest distance from its parent. The parent bone is then turned so that the
// child lies in the simulated direction; the child itself is never moved
// directly. Root bones follow their animated transforms.
//
// A frame of zero length (game time stopped) leaves every bone where it is.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"

class SpringBone2D : public engine::Component {
public:
    // One simulated bone.
    class RefBone {
    public:
        RefBone(engine::Transform* transform, RefBone* parent, engine::Vector3 defLocalPosition,
                engine::Vector3 position, float magnitude)
            : m_Transform(transform), m_Parent(parent), m_DefLocalPosition(defLocalPosition),
              m_PrevPosition(position), m_Position(position), m_Magnitude(magnitude) {}

        engine::Transform* transform() const { return m_Transform.get(); }
        RefBone* parent() const { return m_Parent; }
        engine::Vector3 defLocalPosition() const { return m_DefLocalPosition; }
        float magnitude() const { return m_Magnitude; }
        engine::Vector3 prevPosition() const { return m_PrevPosition; }
        void prevPosition(engine::Vector3 p) { m_PrevPosition = p; }
        engine::Vector3 position() const { return m_Position; }
        void position(engine::Vector3 p) { m_Position = p; }

    private:
        friend class SpringBone2D;
        engine::Handle<engine::Transform> m_Transform;
        RefBone* m_Parent = nullptr;
        engine::Vector3 m_DefLocalPosition;
        engine::Vector3 m_PrevPosition;
        engine::Vector3 m_Position;
        float m_Magnitude = 0.0f;
        // Maps of this frame's settle: the transform's parent in the world, the transform's
        // own local map (kept up to date as the bone is turned) and the transform in the world.
        engine::Transform::Affine m_ParentWorld;
        engine::Transform::Affine m_Local;
        engine::Transform::Affine m_World;
        // A root bone whose transform's parent is the previous root's, and not itself a bone:
        // its parent's world map is the previous root's.
        bool m_SharesParentWorld = false;
    };

    // Template values.
    float m_Spring = 100.0f;
    float m_Damp = 0.85f;
    float m_DeltaDamping = 0.0f;
    float m_Gravity = 9.8f;
    std::vector<engine::Handle<engine::Transform>> m_RootBones;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_Spring", &SpringBone2D::m_Spring);
        f.Add("m_Damp", &SpringBone2D::m_Damp);
        f.Add("m_DeltaDamping", &SpringBone2D::m_DeltaDamping);
        f.Add("m_Gravity", &SpringBone2D::m_Gravity);
        f.Add("m_RootBones", &SpringBone2D::m_RootBones);
    }

    float spring() const { return m_Spring; }
    void spring(float v) { m_Spring = v; }
    float damp() const { return m_Damp; }
    void damp(float v) { m_Damp = v; }
    float gravity() const { return m_Gravity; }
    void gravity(float v) { m_Gravity = v; }
    float deltaDamping() const { return m_DeltaDamping; }
    void deltaDamping(float v) { m_DeltaDamping = v; }
    const std::vector<engine::Handle<engine::Transform>>& rootBones() const { return m_RootBones; }
    void rootBones(std::vector<engine::Handle<engine::Transform>> roots) { m_RootBones = std::move(roots); }

    // Every bone of every chain, each parent before its children.
    const std::vector<std::unique_ptr<RefBone>>& bones() const { return m_Bones; }

    // Builds the bone list from the root bones (also called by Start). Calling it
    // again rebuilds the list from the transforms' current places.
    void Initialize();
    // One settle with frame time `dt` (LateUpdate passes the scaled frame time).
    void Settle(float dt);

    void Start() override;
    void LateUpdate() override;

private:
    void InitializeRecursive(engine::Transform* current, RefBone* parent);
    void UpdateRoot(RefBone& bone, const RefBone* previousRoot);
    void UpdatePosition(RefBone& bone, float extraDamp, float dt);

    std::vector<std::unique_ptr<RefBone>> m_Bones;
    float m_PrevDeltaTime = 0.0f;
    float m_InvPrevDeltaTime = 0.0f;  // 1 / m_PrevDeltaTime for the settle under way
    engine::Vector3 m_PosPrev;
    bool m_Initialized = false;
};
