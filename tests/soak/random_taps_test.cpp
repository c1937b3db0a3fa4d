// Random taps over the whole game, in process and headless, from a fresh data folder: the
// title, the home screen with its tabs and popups, runs and their popups. Taps land mostly on
// whatever button is showing (so the popups really open) and sometimes anywhere; some are
// held. Along the way every object's transform must stay finite, and every so often the taps
// stop and the game must come back, within a bounded wait and a few taps on its close and
// confirm buttons, to a screen with a button that takes a touch. Leaks are the sanitizers'
// to find when the suite runs under them.
//
// BLOCKRUN_SOAK_FRAMES sets the frames per seed (default 5000); BLOCKRUN_SOAK_SECONDS, when set,
// runs for that many wall-clock seconds instead (scripts/soak.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace fs = std::filesystem;

namespace {

long EnvLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// A button is answering when it is active, interactable, on screen and the top-most hit at its
// centre is the button or something inside it.
struct Target {
    engine::Component* button;
    engine::Vector2 centre;  // screen pixels, bottom-left origin
};

bool IsInside(engine::GameObject* hit, engine::GameObject* owner) {
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == owner) return true;
    return false;
}

std::vector<Target> AnsweringButtons() {
    std::vector<Target> out;
    engine::ui::UISystem::UpdateLayout();
    const engine::Vector2 screen = engine::ui::UISystem::screenSize();
    for (engine::Component* s : engine::FindObjectsOfType<engine::Component>()) {
        if (!dynamic_cast<engine::ui::IPointerClickHandler*>(s) || !s->isActiveAndEnabled() ||
            !engine::ui::CanvasGroup::AllowsInteraction(s->gameObject()))
            continue;
        if (auto* sel = dynamic_cast<engine::ui::Selectable*>(s); sel && !sel->IsInteractable()) continue;
        auto* rt = s->GetComponent<engine::ui::RectTransform>();
        if (!rt || !rt->rootCanvas()) continue;
        const engine::Vector2 c = rt->rootCanvas()->CanvasToScreen(rt->canvasRect().center());
        if (!(c.x >= 0 && c.y >= 0 && c.x < screen.x && c.y < screen.y)) continue;
        if (IsInside(engine::ui::UISystem::RaycastTop(c), s->gameObject())) out.push_back({s, c});
    }
    return out;
}

// Buttons that close or confirm what is showing, by their object names.
bool LooksLikeAWayOut(const std::string& name) {
    for (const char* word : {"Close", "close", "Back", "back", "Ok", "OK", "Yes", "Confirm", "Next", "Home",
                             "Retire", "Skip", "Cancel", "No"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Runs are where most of the game is: the buttons that start, confirm or go on with one are
// tapped more often than the rest.
int Weight(const std::string& name) {
    for (const char* word : {"Play", "Confirm", "Resume", "Continue", "Next", "Start", "Pause"})
        if (name.find(word) != std::string::npos) return 6;
    return 1;
}

// The first object whose position is not finite, or "" when all are.
std::string FirstNonFinite() {
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true)) {
        const engine::Vector3 p = t->position(), s = t->localScale();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(s.x) ||
            !std::isfinite(s.y))
            return t->gameObject()->name();
    }
    return "";
}

std::string Describe() {
    std::ostringstream out;
    out << "active scene \"" << engine::SceneManager::GetActiveScene().name() << "\"; enabled buttons:";
    for (engine::Component* s : engine::FindObjectsOfType<engine::Component>())
        if (dynamic_cast<engine::ui::IPointerClickHandler*>(s) && s->isActiveAndEnabled())
            out << ' ' << s->gameObject()->name();
    return out.str();
}

class Soak : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("blockrun-soak-" + std::to_string(GetParam()) + "-" +
                                             std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        engine::SetOpenURLHandler([this](const std::string&) {
            ++m_urlsOpened;
            return true;
        });
    }
    void TearDown() override {
        engine::SetOpenURLHandler(nullptr);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    int m_urlsOpened = 0;
};

TEST_P(Soak, RandomTapsNeitherCrashNorCorruptNorLockTheGame) {
    const long frames = EnvLong("BLOCKRUN_SOAK_FRAMES", 5000);
    const long seconds = EnvLong("BLOCKRUN_SOAK_SECONDS", 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    constexpr int kProbeEvery = 1500;    // frames of random taps between checks that the game answers
    constexpr int kProbeFrames = 1200;   // at most this long (20 s of game time) to answer again
    constexpr int kWayOutTaps = 12;

    RunnerOptions options;
    options.headless = true;
    options.dataDir = m_dir.string();
    if (const char* shot = std::getenv("BLOCKRUN_SOAK_SHOT")) options.screenshot = shot;  // the last frame
    GameRunner runner(options);
    runner.Start();

    std::mt19937 rng(GetParam());
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const engine::Vector2 screen = engine::ui::UISystem::screenSize();

    int nextTap = 200;        // the title needs its splash and its tables first
    int releaseAt = -1;
    engine::Vector2 held;
    long frame = 0;
    std::vector<std::string> scenesSeen;
    std::vector<std::string> recentTaps;  // what led to a failure
    auto taps = [&]() {
        std::ostringstream out;
        out << "; last taps (frame: x,y from the bottom-left):";
        for (const std::string& t : recentTaps) out << ' ' << t;
        if (!options.screenshot.empty()) runner.Finish();
        return out.str();
    };
    auto note = [&](engine::Vector2 p, const char* what) {
        recentTaps.push_back(std::to_string(frame) + ":" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + what);
        if (recentTaps.size() > 12) recentTaps.erase(recentTaps.begin());
    };

    auto step = [&]() {
        ASSERT_TRUE(runner.Step()) << "the game ended by itself on frame " << frame << "; " << Describe();
        ++frame;
        const std::string scene = engine::SceneManager::GetActiveScene().name();
        if (std::find(scenesSeen.begin(), scenesSeen.end(), scene) == scenesSeen.end()) scenesSeen.push_back(scene);
        if (frame % 30 == 0) {
            const std::string bad = FirstNonFinite();
            ASSERT_EQ(bad, "") << "a non-finite transform on frame " << frame << "; " << Describe();
        }
    };
    auto release = [&]() {
        if (releaseAt < 0) return;
        engine::Input::InjectTouch(held.x, held.y, engine::TouchPhase::Ended, 0);
        releaseAt = -1;
    };
    auto tapAndSettle = [&](engine::Vector2 p) {
        note(p, "(way out)");
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Began, 0);
        for (int i = 0; i < 2; ++i) step();
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Ended, 0);
        for (int i = 0; i < 30; ++i) step();
    };

    auto more = [&]() { return seconds > 0 ? std::chrono::steady_clock::now() < deadline : frame < frames; };
    while (more() && !HasFatalFailure()) {
        step();
        if (HasFatalFailure()) break;
        if (releaseAt >= 0 && frame >= releaseAt) release();
        if (releaseAt < 0 && frame >= nextTap) {
            const std::vector<Target> buttons = AnsweringButtons();
            if (!buttons.empty() && chance(0.65)) {
                std::vector<int> weights;
                for (const Target& t : buttons) weights.push_back(Weight(t.button->gameObject()->name()));
                held = buttons[std::discrete_distribution<int>(weights.begin(), weights.end())(rng)].centre;
            } else
                held = {static_cast<float>(pick(static_cast<int>(screen.x))),
                        static_cast<float>(pick(static_cast<int>(screen.y)))};
            engine::Input::InjectTouch(held.x, held.y, engine::TouchPhase::Began, 0);
            note(held, "");
            releaseAt = static_cast<int>(frame) + (chance(0.15) ? 10 + pick(30) : 2);
            nextTap = releaseAt + 3 + pick(40);
        }

        if (frame % kProbeEvery == 0) {
            // Hands off: the game must come back to a screen that answers, waiting out fades,
            // loads and advertisement notices, and taking its close or confirm buttons.
            release();
            int waited = 0, wayOutTaps = 0;
            bool answered = false;
            while (waited < kProbeFrames && !HasFatalFailure()) {
                const std::vector<Target> buttons = AnsweringButtons();
                if (!buttons.empty()) {
                    answered = true;
                    break;
                }
                step();
                ++waited;
            }
            ASSERT_TRUE(answered) << "nothing answers after " << kProbeFrames << " frames, frame " << frame << "; "
                                  << Describe() << taps();
            // A few taps on its ways out must keep it answering.
            for (; wayOutTaps < kWayOutTaps && !HasFatalFailure(); ++wayOutTaps) {
                std::vector<Target> buttons = AnsweringButtons();
                std::vector<Target> ways;
                for (const Target& t : buttons)
                    if (LooksLikeAWayOut(t.button->gameObject()->name())) ways.push_back(t);
                if (ways.empty()) break;
                tapAndSettle(ways[pick(static_cast<int>(ways.size()))].centre);
            }
            waited = 0;
            while (AnsweringButtons().empty() && waited++ < kProbeFrames && !HasFatalFailure()) step();
            ASSERT_FALSE(AnsweringButtons().empty()) << "the ways out led to a screen that does not answer; "
                                                      << Describe() << taps();
        }
    }
    release();
    runner.Finish();
    std::ostringstream seen;
    for (const std::string& s : scenesSeen) seen << ' ' << s;
    RecordProperty("scenes", seen.str());
    std::printf("soak seed %u: %ld frames, scenes:%s, addresses opened %d\n", GetParam(), frame, seen.str().c_str(),
                m_urlsOpened);
    EXPECT_NE(seen.str().find("Home"), std::string::npos) << "the taps never reached the home screen";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(11u, 23u, 37u, 53u));

}  // namespace
