#pragma once
// The base of every object the block builders place in a block (gates, decorations, ropes,
// bridges, enemy spawn points, chests): it tells the object's kind. CreateStageObj makes one
// from its template under a block's part.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/vector_math.h"

class StageObjBase : public engine::Component {
public:
    enum class StageObjType : int32_t {
        None = 0, Enter = 1, Exit = 2, Decoration = 3, Rope = 4, Bridge = 5, EnemySpawn = 6, TreasureBox = 7, Trap = 8
    };

    virtual StageObjType objType() const = 0;

    // Instantiates the template under parent at local (pos.x, pos.y, the template's own z),
    // scale one, named after the template's root. Throws StageError when the template's root
    // carries no T (a deck naming the wrong kind of template).
    template <class T>
    static T* CreateStageObj(engine::Transform* parent, const engine::Template& objBase, engine::Vector2 pos) {
        engine::GameObject* g = Instantiate(parent, objBase, pos);
        T* obj = g->GetComponent<T>();
        if (!obj) Refuse(g, objBase.path());
        return obj;
    }

    // The untyped part of CreateStageObj.
    static engine::GameObject* Instantiate(engine::Transform* parent, const engine::Template& objBase, engine::Vector2 pos);

private:
    [[noreturn]] static void Refuse(engine::GameObject* made, const std::string& path);
};

// Scenery with no behaviour of its own.
class StageDecoration : public StageObjBase {
public:
    StageObjType objType() const override { return StageObjType::Decoration; }
    static void DeclareFields(engine::FieldList&) {}
};
