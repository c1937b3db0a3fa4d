// The log sink's entry points do nothing; the dormant on-screen panel keeps the last lines
// given to it, only once something creates it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/screen.h"
#include "shell/log.h"

using engine::GameObject;

namespace {
// The screen size is static state outside the engine member. TearDown therefore puts the default
// size back after resetting the engine; otherwise 720 by 1280 would carry over into later tests of
// the same process.
struct LogPanel : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    void SetUp() override { engine::Screen::SetSize(720, 1280); }
    void TearDown() override {
        engine.Reset();
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }
};
}  // namespace

TEST_F(LogPanel, StaysOffUntilAskedForThenCoversTheScreenAcrossSceneLoads) {
    Log::Output("a");
    Log::Warning("b");
    Log::Error("c");
    Log::LogException(std::runtime_error("d"));
    engine.Frame();
    EXPECT_EQ(engine::FindObjectOfType<Log>(true), nullptr) << "the sink creates no panel";

    // The first Instance() call creates the panel and its object; the call at the end of this
    // block must return that same panel.
    Log* panel = Log::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->name(), "Log");
    EXPECT_EQ(panel->gameObject()->scene(), engine::SceneManager::GetPersistentScene());
    EXPECT_TRUE(panel->isActive);
    EXPECT_EQ(panel->rectLog.width, 720.0f);
    EXPECT_EQ(panel->rectLog.height, 1280.0f);
    EXPECT_TRUE(panel->message.empty());
    EXPECT_EQ(Log::Instance(), panel);

    // A second panel gives way.
    GameObject* other = GameObject::Create("Other");
    Log* second = other->AddComponent<Log>();
    EXPECT_FALSE(second->isActive);
    // The raw pointer would dangle once the frame destroys the object. The handle turns false
    // instead, so it can still be tested afterwards.
    engine::Handle<GameObject> h = other;
    engine.Frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(Log::Instance(), panel);
}

TEST_F(LogPanel, KeepsTheLastTwentyLinesColouredByKind) {
    Log* panel = Log::Instance();
    panel->SetMessage("plain", Log::LogType::Message);
    panel->SetMessage("careful", Log::LogType::Warning);
    panel->SetMessage("broken", Log::LogType::Error);
    // A value outside the enum adds no line, which is why the list below holds three entries after
    // four calls.
    panel->SetMessage("unknown kind", static_cast<Log::LogType>(7));
    EXPECT_EQ(panel->logMessages,
              (std::vector<std::string>{"plain", "<color=yellow>careful</color>", "<color=red>broken</color>"}));
    EXPECT_EQ(panel->message, "plain\n<color=yellow>careful</color>\n<color=red>broken</color>\n");
    // No frame has run since the last line was added, so the wait still has its full starting
    // value.
    EXPECT_EQ(panel->waitLog, Log::TimeLogStay);

    // Three lines are already stored, so these 20 make 23. The limit drops the oldest three, which
    // leaves exactly "0" to "19".
    for (int i = 0; i < 20; ++i) panel->SetMessage(std::to_string(i), Log::LogType::Message);
    ASSERT_EQ(panel->logMessages.size(), static_cast<size_t>(Log::MaxRows));
    EXPECT_EQ(panel->logMessages.front(), "0");
    EXPECT_EQ(panel->logMessages.back(), "19");

    // Switched off with its object, the next line turns it on again.
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(panel->isActive);
    // A new line reactivates both the component's own flag and the game object that was switched
    // off above.
    panel->SetMessage("again", Log::LogType::Message);
    EXPECT_TRUE(panel->isActive);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->logMessages.back(), "again");
}
