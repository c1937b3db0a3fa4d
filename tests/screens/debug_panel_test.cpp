// The developer popup and its icon buttons, and the frame-delay component, placed in a scene the
// way a developer would: bindings, the buttons that do nothing, the icon buttons' reports and the
// per-frame block of the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "models/user_model.h"
#include "screens/popups/debug/debug_fps_delay.h"
#include "screens/popups/debug/debug_popup.h"
#include "screens/popups/common/template_rows.h"
#include "shell/res_manager.h"
#include "guild_test_support.h"

using namespace outgame;
using namespace guild;

namespace {

// Exercises the debug popup through taps on its loaded layout, and the frame-delay component on an
// object created for it. Showing the popup creates no icon buttons, so the tests that need them
// copy them from its two hidden templates and fill them with master records. The delay component
// hands its waiting time to a blocker set through a static call, which one test replaces with a
// recorder. The path below is the prefix the tapped buttons' names are added to.
const std::string DP = "Canvas/DebugPopup/Panel/";

struct DebugPanelTest : OutgameFixture {
    DebugPopup* popup = nullptr;
    void SetUp() override {
        OutgameFixture::SetUp();
        popup = Load<DebugPopup>("Layouts/Popups/DebugPopup");
        ASSERT_NE(popup, nullptr);
    }
    // The recorder captures a vector local to its test. It is removed before the base teardown so
    // that a later frame cannot write into a vector that is gone.
    void TearDown() override {
        DebugFPSDelay::SetBlocker(nullptr);
        OutgameFixture::TearDown();
    }
};

}  // namespace

TEST_F(DebugPanelTest, PopupBindsItsFieldsHidesItsTemplatesAndOnlyTheCloseButtonActs) {
    ExpectFieldsNamed(popup);
    ExpectFieldsNamed(popup->btnEquipBase.get());
    ExpectFieldsNamed(popup->btnItemBase.get());
    popup->ShowModal(home, nullptr);
    ui.Seconds(0.5);
    EXPECT_FALSE(popup->btnEquipBase->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnItemBase->gameObject()->activeSelf());
    // The templates are not counted as buttons: both lists stay empty until a caller adds copies.
    EXPECT_TRUE(popup->m_ListEquipButtons.empty());
    EXPECT_TRUE(popup->m_ListItemButtons.empty());
    for (const char* b : {"btnAddCoin", "btnSubCoin", "btnAddGem", "btnSubGem", "btnAreaUnlock"}) {
        TapAndWait(DP + b);
        EXPECT_TRUE(popup->IsVisible()) << b << " does nothing";
    }
    // The coin and gem buttons tapped above leave both amounts blank, so an empty text is the
    // expected state here.
    EXPECT_EQ(popup->txtCoin->text(), "");
    EXPECT_EQ(popup->txtGem->text(), "");
    TapAndWait(DP + "btnClose");
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(DebugPanelTest, IconButtonsShowWhatTheyHoldAndReportItWhenClicked) {
    popup->ShowModal(home, nullptr);
    ui.Seconds(0.5);
    DebugEquipButton* equip = template_rows::AddFromTemplate(popup->btnEquipBase.get());
    DebugItemButton* item = template_rows::AddFromTemplate(popup->btnItemBase.get());
    ui.Frames(1);
    // An optional id keeps "nothing held" apart from any real id, 0 included.
    std::vector<std::optional<int32_t>> equips, items;
    equip->onClickEquip.AddListener([&](DebugEquipButton* b, std::optional<DBMEquipment> e) {
        EXPECT_EQ(b, equip);
        equips.push_back(e ? std::optional<int32_t>(e->equipment_id) : std::nullopt);
    });
    item->onClickItem.AddListener([&](DebugItemButton* b, std::optional<DBMItem> i) {
        EXPECT_EQ(b, item);
        items.push_back(i ? std::optional<int32_t>(i->item_id) : std::nullopt);
    });
    // Before anything is stored a click reports nothing held.
    TapObjectAndWait(equip->gameObject());
    TapObjectAndWait(item->gameObject());

    // value() throws if the master record is missing, which ends the test here instead of
    // comparing against an empty record.
    const DBMEquipment sword = EquipmentModel::Instance().GetMasterEquipment(1301).value();
    const DBMItem gel = ItemModel::Instance().GetMasterItem(101).value();
    equip->SetEquipment(sword);
    item->SetItem(gel);
    EXPECT_TRUE(equip->IsInteractable());
    EXPECT_EQ(SpriteOf(equip->pnlIcon->icon()), *sword.icon_key);
    EXPECT_EQ(SpriteOf(item->pnlIcon->icon()), *gel.icon_key);
    const engine::Sprite* icon = ResManager::Instance().GetEqupIcon(*sword.icon_key);
    // The icon's rectangle must take the width of the sprite itself, not the size it had in the
    // template.
    auto* rt = equip->pnlIcon->icon()->GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(rt->rect().width, icon->rect.w) << "native size";
    EXPECT_FALSE(equip->pnlIcon->imgRarity->enabled()) << "shown at no rarity";
    TapObjectAndWait(equip->gameObject());
    TapObjectAndWait(item->gameObject());
    // The first entry comes from the click before SetEquipment, the second from the click after
    // it, so a button reports what it holds at that moment.
    EXPECT_EQ(equips, (std::vector<std::optional<int32_t>>{std::nullopt, 1301}));
    EXPECT_EQ(items, (std::vector<std::optional<int32_t>>{std::nullopt, 101}));
}

TEST_F(DebugPanelTest, FrameDelayBlocksTheMainThreadOncePerFrameWhileItsDelayIsAboveZero) {
    std::vector<int32_t> blocks;
    DebugFPSDelay::SetBlocker([&](int32_t ms) { blocks.push_back(ms); });
    engine::GameObject* g = engine::GameObject::Create("FpsDelay", ui.canvas->transform());
    auto* delay = g->AddComponent<DebugFPSDelay>();
    ui.Frames(3);
    EXPECT_TRUE(blocks.empty()) << "0 ms: no block";
    delay->m_DelayFrameMS = 7;
    ui.Frames(4);
    // Four frames give four entries of 7. The three frames before them added nothing, so the whole
    // list can be compared.
    EXPECT_EQ(blocks, (std::vector<int32_t>(4, 7)));
    // A negative delay counts like zero: the list stays at its four entries.
    delay->m_DelayFrameMS = -5;
    ui.Frames(2);
    EXPECT_EQ(blocks.size(), 4u);

    // Without a recorder the thread really sleeps (only a lower bound is checked).
    DebugFPSDelay::SetBlocker(nullptr);
    delay->m_DelayFrameMS = 15;
    // steady_clock cannot be set back while the frame runs. An upper bound would depend on how
    // busy the machine is.
    const auto start = std::chrono::steady_clock::now();
    ui.Frames(1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
}

TEST_F(DebugPanelTest, PopupIsPicturedInFourLanguages) {
    popup->ShowModal(home, nullptr);
    ui.Seconds(0.5);
    for (const DBMEquipment& e : DBModel::Instance().dbMEquipmentCache().GetAllRecords()) {
        // Stops at six buttons of a kind, which relies on the new button being appended to the
        // popup's own list at the end of the loop.
        if (popup->m_ListEquipButtons.size() == 6) break;
        DebugEquipButton* b = template_rows::AddFromTemplate(popup->btnEquipBase.get());
        b->SetEquipment(e);
        popup->m_ListEquipButtons.emplace_back(b);
    }
    for (const DBMItem& i : DBModel::Instance().dbMItemCache().GetAllRecords()) {
        if (popup->m_ListItemButtons.size() == 6) break;
        DebugItemButton* b = template_rows::AddFromTemplate(popup->btnItemBase.get());
        b->SetItem(i);
        popup->m_ListItemButtons.emplace_back(b);
    }
    ui.Frames(2);
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        // The popup is already open with its rows, so this checks the redraw of a visible popup
        // and not a fresh opening in the language.
        popup->OnChangeLanguage(static_cast<int>(lang));
        ExpectTextsFit(popup->gameObject(), "developer popup", {"txtCoin", "txtGem"});
        Shot(std::string("developer_popup_") + AppRes::LanguageName(lang));
    }
}
