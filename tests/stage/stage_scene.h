// A play scene's stage for the generation tests: an engine on a virtual clock, the stage
// component with its offset and the two gates from the shipped templates, and a runner that
// steps frames until the generation routine ends (or a frame cap, reported as a failure).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/scene_render/render_system.h"
#include "shell/xo_random.h"
#include "stage/play_stage.h"
#include "stage/stage_gate.h"
#include "stage_test_support.h"

namespace stage_test {

class StageScene {
public:
    static constexpr int FrameCap = 2000;

    StageScene() {
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        XORandom::s_Rand().Srand(5);
        LoadAreaTables();
        root = engine::GameObject::Create("Stage");
        stage = root->AddComponent<PlayStage>();
        engine::GameObject* off = engine::GameObject::Create("offset", root->transform());
        stage->offset = off;
        stage->enterGate = engine::Instantiate("Prefabs/Stages/Common/EnterGate", root->transform())->GetComponent<StageEnterGate>();
        stage->exitGate = engine::Instantiate("Prefabs/Stages/Common/ExitGate", root->transform())->GetComponent<StageExitGate>();
        stage->onGenerateFailed = [this](const std::string& m) { failures.push_back(m); };
    }
    ~StageScene() { engine.Reset(); }

    // Runs a generation to its end; the frames it took (FrameCap when it did not end).
    int Generate(int32_t areaId, int32_t stageNo, bool boss, int32_t seed, PlayerAction* player = nullptr) {
        const auto area = Area(areaId);
        EXPECT_TRUE(area) << areaId;
        return Generate(*area, stageNo, boss, seed, player);
    }
    int Generate(const DBMArea& area, int32_t stageNo, bool boss, int32_t seed, PlayerAction* player = nullptr) {
        engine::RoutineHandle h = stage->StartRoutine(stage->GenerateStage(player, area, stageNo, boss, seed));
        int frames = 0;
        while (h.IsRunning() && frames < FrameCap) {
            engine.Frame();
            ++frames;
        }
        return frames;
    }

    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    engine::GameObject* root = nullptr;
    PlayStage* stage = nullptr;
    std::vector<std::string> failures;
};

}  // namespace stage_test

#include <cstdio>

#include "engine/scene_render/sprite_shape_renderer.h"
#include "stage/stage_obj_base.h"

namespace stage_test {

// The canonical text of a generated stage's objects: every block with its world position and,
// under its parts, each object's name, local position and shape points, then the gates.
inline std::string DumpStageObjects(const PlayStage& stage) {
    std::string out;
    char buf[96];
    auto vec = [&](engine::Vector3 p) {
        std::snprintf(buf, sizeof buf, " %.3f,%.3f,%.3f", static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
        return std::string(buf);
    };
    for (const auto& b : stage.blockObjects()) {
        out += "block " + b->gameObject()->name() + vec(b->transform()->position()) + "\n";
        for (engine::GameObject* part : {b->inner.get(), b->outer.get()}) {
            engine::Transform* t = part->transform();
            for (int i = 0; i < t->childCount(); ++i) {
                engine::GameObject* g = t->GetChild(i)->gameObject();
                out += "  " + part->name() + "/" + g->name() + vec(g->transform()->localPosition());
                if (auto* s = g->GetComponent<engine::SpriteShapeRenderer>())
                    for (const engine::Vector2& p : s->points()) {
                        std::snprintf(buf, sizeof buf, " %.3f,%.3f", static_cast<double>(p.x), static_cast<double>(p.y));
                        out += buf;
                    }
                out += "\n";
            }
        }
        out += "  spawns " + std::to_string(b->m_EnemySpawns.size()) + " chests " + std::to_string(b->m_TreasureChests.size()) + "\n";
    }
    if (stage.enterGate) out += "enter" + vec(stage.enterGate->transform()->position()) + "\n";
    if (stage.exitGate)
        out += "exit" + vec(stage.exitGate->transform()->position()) + (stage.exitGate->gameObject()->activeSelf() ? "" : " hidden") + "\n";
    return out;
}

}  // namespace stage_test
