#pragma once
// Shared set-up of the out-game popup and panel tests: the UI test driver with tweens running, a
// locked-able "Home" view to open popups over, the real language files, the game's master tables
// read from their JSON sources (so icons and texts are the game's own), and helpers to check that
// every text of a widget fits, that a layout binds a component's fields, and to draw the screen
// into a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/platform/display.h"
#include "engine/resources/resource_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "models/app_model.h"
#include "models/config_model.h"
#include "models/equipment_model.h"
#include "models/item_model.h"
#include "models/skill_model.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/ui/ui_base_view.h"
#include "shell/ui/ui_sound.h"
#include "shell/ui_test_driver.h"

namespace outgame {

using Lang = AppRes::Language;
constexpr Lang kLanguages[] = {Lang::English, Lang::Japanese, Lang::ChineseSimplified, Lang::ChineseTraditional};

inline void ResetModels() {
    AppModel::ResetInstanceForTests();
    ConfigModel::ResetInstanceForTests();
    ItemModel::ResetInstanceForTests();
    EquipmentModel::ResetInstanceForTests();
    SkillModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
}

// The JSON source of a master table (throws when the game has none of that name).
inline std::string MasterSource(const char* table) {
    auto text = engine::ResourceStore::Shared().LoadText(std::string("Database/master_src/") + table);
    if (!text) throw std::runtime_error(std::string("no master source ") + table);
    return *text;
}

// Imports the named master tables from their JSON sources.
inline void ImportMasterSources() {
    auto source = MasterSource;
    DBModel& d = DBModel::Instance();
    d.dbMItemCache().ImportText(source("dbm_item"));
    d.dbMEquipmentCache().ImportText(source("dbm_equipment"));
    d.dbMLoginBonusCache().ImportText(source("dbm_login_bonus"));
    d.dbMLoginBonusDetailCache().ImportText(source("dbm_login_bonus_detail"));
    d.dbMPresentCache().ImportText(source("dbm_present"));
    d.dbMPresentDetailCache().ImportText(source("dbm_present_detail"));
    d.dbMSkillCache().ImportText(source("dbm_skill"));
}

// Where the look-over pictures go: $BLOCKRUN_SHOTS_DIR, else a folder in the test temp dir.
inline std::string ShotsDir() {
    const char* env = std::getenv("BLOCKRUN_SHOTS_DIR");
    std::filesystem::path dir = env && *env ? env : std::filesystem::path(::testing::TempDir()) / "outgame_shots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A stretched, shown "Home" view on the driver's canvas for popups to open over.
inline UIBaseView* MakeHomeView(uidriver::UITestDriver& ui) {
    engine::GameObject* h = engine::GameObject::Create("Home", ui.canvas->transform());
    auto* rt = h->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    h->AddComponent<UIReactionController>();
    UIBaseView* home = h->AddComponent<UIBaseView>();
    home->Show();
    return home;
}

// Every component or object reference a component declares (not the base's "m_" ones) points
// at the object named after it (a layout group sits on its scroll view's "Content"); fields in
// `optional` may be left empty.
template <class T>
void ExpectLayoutFieldsNamed(T* c, const std::vector<std::string>& optional = {}) {
    ASSERT_NE(c, nullptr);
    engine::FieldList list;
    T::DeclareFields(list);
    for (const engine::FieldInfo& f : list.fields()) {
        if ((f.kind != engine::FieldKind::ComponentRef && f.kind != engine::FieldKind::ObjectRef) ||
            f.name.rfind("m_", 0) == 0)
            continue;
        const std::vector<engine::Object*> refs = f.getRefs(*c);
        if (refs.empty() && std::find(optional.begin(), optional.end(), f.name) != optional.end()) continue;
        ASSERT_EQ(refs.size(), 1u) << f.name << " is not set";
        std::string name;
        if (auto* comp = dynamic_cast<engine::Component*>(refs[0])) name = comp->gameObject()->name();
        else if (auto* obj = dynamic_cast<engine::GameObject*>(refs[0])) name = obj->name();
        else ADD_FAILURE() << f.name << " points at neither a component nor an object";
        EXPECT_EQ(name, f.name == "vlayoutGroup" ? std::string("Content") : f.name);
    }
}

class OutgameFixture : public ::testing::Test {
public:
    uidriver::UITestDriver ui;
    UIBaseView* home = nullptr;

    void SetUp() override {
        ResetModels();
        AppText::ResetInstanceForTests();
        AppText::SetTextLoader(nullptr);
        AppText::SetDeviceLanguageTag([] { return std::string("en"); });
        UISound::SetPlayer([this](int sound) { sounds.push_back(sound); });
        ui.engine.hooks().tweens.Add([] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
        ImportMasterSources();
        ui.MakeCanvas();
        home = MakeHomeView(ui);
        ui.Seconds(0.3);
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll(false);
        ui.engine.Reset();
        UISound::SetPlayer(nullptr);
        AppText::SetDeviceLanguageTag(nullptr);
        AppText::ResetInstanceForTests();
        ResetModels();
    }

    template <class T>
    T* Load(const char* layout) {
        engine::GameObject* root = engine::Instantiate(layout, ui.canvas->transform());
        return root ? root->GetComponent<T>() : nullptr;
    }
    void TapAndWait(const std::string& path) {
        ui.Tap(path);
        ui.Seconds(0.5);
    }
    // Taps the centre of an object (rows copied from a template share its name, so they are
    // tapped by object, not by path) and waits out the blink.
    void TapObjectAndWait(engine::GameObject* g) {
        auto* rt = g->GetComponent<engine::ui::RectTransform>();
        engine::ui::UISystem::UpdateLayout();
        const engine::Vector2 p = rt->rootCanvas()->CanvasToScreen(rt->canvasRect().center());
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Began, 0);
        ui.Frames(1);
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Ended, 0);
        ui.Frames(1);
        ui.Seconds(0.5);
    }
    static void SetLanguage(Lang lang) { AppText::Instance().language(lang); }

    // Every active text under `root` shows all of its text (nothing cut off); texts are set,
    // except on objects named in `mayBeEmpty` (counts of single rewards, for one).
    static void ExpectTextsFit(engine::GameObject* root, const std::string& where,
                               const std::vector<std::string>& mayBeEmpty = {"txtCount"}) {
        engine::ui::UISystem::UpdateLayout();
        for (engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(false)) {
            const std::string what = where + ": " + text->transform()->parent()->gameObject()->name() + "/" +
                                     text->gameObject()->name();
            if (std::find(mayBeEmpty.begin(), mayBeEmpty.end(), text->gameObject()->name()) == mayBeEmpty.end()) {
                EXPECT_FALSE(text->text().empty()) << what << " has no text";
            }
            EXPECT_EQ(text->fittedCharacterCount(), text->characterCount()) << what << " is cut off";
            if (text->horizontalOverflow() == engine::ui::Text::HorizontalWrap::Wrap) continue;
            auto* rt = text->GetComponent<engine::ui::RectTransform>();
            EXPECT_LE(text->preferredWidth(), rt->rect().width + 0.5f) << what << " runs out of its box";
        }
    }

    // Draws the interface offscreen and writes it to ShotsDir()/name.png.
    void Shot(const std::string& name) {
        engine::OffscreenDisplay display(640, 1136);
        engine::Renderer& r = display.renderer();
        r.BeginFrame(engine::RColor::Black());
        engine::ui::UISystem::Draw(r);
        r.EndFrame();
        EXPECT_TRUE(display.SavePNG(ShotsDir() + "/" + name + ".png"));
    }

    std::vector<int> sounds;
};

}  // namespace outgame
