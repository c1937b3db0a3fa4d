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
