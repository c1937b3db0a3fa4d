// The widget kit from a JSON layout: buttons and tabs named by their class, their fields set by
// name, captions at their laid-out places, and a multilingual button keeping the language's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/template.h"
#include "shell/ui/ui_multilingual_button.h"
#include "shell/ui/ui_reaction_controller.h"
#include "shell/ui/ui_sound.h"
#include "shell/ui/ui_tab_button.h"
#include "shell/ui/ui_tab_group.h"
#include "ui_test_driver.h"

namespace {

// References between objects are paths below the root, such as Tabs/A, whereas the driver's paths
// in the test start with Screen. The component type picks the C++ class and most keys are the
// names of its fields, so renaming a field also means changing the layout.
const char* kLayout = R"({
  "name": "Screen",
  "components": [ { "type": "Canvas" }, { "type": "UIReactionController" } ],
  "children": [
    { "name": "Ok",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [160, 200], "sizeDelta": [200, 80] },
        { "type": "Image", "sprite": "Images/emoji/gem" },
        { "type": "UIMultilingualImage", "targetImage": "Ok", "spriteJp": "Images/emoji/coin", "spriteEn": "Images/emoji/gem" },
        { "type": "UIMultilingualButton", "m_ReactionController": "", "m_TimeBlink": 0.2, "m_ButtonDownY": 5,
          "m_SpriteButtonDown": "Images/emoji/hp", "m_SoundClick": 2 }
      ],
      "children": [
        { "name": "Label", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 6], "sizeDelta": [180, 60] },
            { "type": "Text", "text": "OK" } ] }
      ] },
    { "name": "Tabs",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                      { "type": "UITabGroup", "m_ReactionController": "", "m_TabButtons": ["Tabs/A", "Tabs/B"] } ],
      "children": [
        { "name": "A", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 600], "sizeDelta": [150, 80] },
            { "type": "Image" },
            { "type": "UITabButton", "m_ReactionController": "Tabs", "m_ButtonDownY": 4 } ] },
        { "name": "B", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 600], "sizeDelta": [150, 80] },
            { "type": "Image" },
            { "type": "NoticeTabButton", "m_ReactionController": "Tabs", "m_IsSelected": true } ] }
      ] }
  ]
})";

}  // namespace

TEST(WidgetLayout, ButtonsAndTabsBuiltFromALayoutBehaveAsBuiltByCode) {
    uidriver::UITestDriver ui;
    std::vector<int> sounds;
    // The player is static and captures a local vector, so it is removed at the end of the test.
    UISound::SetPlayer([&](int s) { sounds.push_back(s); });
    engine::GameObject* screen = engine::Instantiate(*engine::Template::Parse("UI/widgets", kLayout));
    // Runs one frame before the checks, since widgets join their controller on their first frame.
    ui.Frames(1);

    auto* ok = uidriver::UITestDriver::Get("Screen/Ok").GetComponent<UIMultilingualButton>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->reactionController(), screen->GetComponent<UIReactionController>());
    EXPECT_FLOAT_EQ(ok->TimeBlink(), 0.2f);
    // The layout gives the sound as the number 2, which must match the value of the enumerator.
    EXPECT_EQ(ok->m_SoundClick, ui_sound::Cancel);
    ASSERT_NE(ok->caption(), nullptr);
    EXPECT_EQ(ok->caption()->text(), "OK");

    // Japanese: the picture changes and a press returns to it, not to the layout's picture.
    auto* image = ok->GetComponent<engine::ui::Image>();
    ok->OnChangeLanguage(1);
    // The layout's own picture and the English one are both gem, so coin can only come from the
    // Japanese entry.
    EXPECT_EQ(image->sprite()->sprite.name, "coin");
    const engine::Vector3 rest = ok->caption()->transform()->localPosition();
    EXPECT_FLOAT_EQ(rest.y, 6.0f) << "the rest place is the laid-out one";
    int clicks = 0;
    ok->onClick.AddListener([&](UIReactor*) { ++clicks; });
    ui.Press("Screen/Ok");
    EXPECT_EQ(image->sprite()->sprite.name, "hp");
    // The caption moves down by m_ButtonDownY while pressed: 6 - 5 = 1. The release must restore 6
    // exactly, or the caption would creep with each press.
    EXPECT_FLOAT_EQ(ok->caption()->transform()->localPosition().y, 1.0f);
    ui.Release();
    // The press swapped in hp. Returning to coin rather than gem shows that the button took over
    // the language's picture as its normal one.
    EXPECT_EQ(image->sprite()->sprite.name, "coin");
    EXPECT_FLOAT_EQ(ok->caption()->transform()->localPosition().y, 6.0f);
    EXPECT_EQ(clicks, 0) << "the blink of 0.2 s runs first";
    // Outlasts the blink of 0.2 s, after which the held-back click is delivered.
    ui.Seconds(0.3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds.back(), ui_sound::Cancel);

    auto* group = uidriver::UITestDriver::Get("Screen/Tabs").GetComponent<UITabGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->TabButtons().size(), 2u);
    // The index follows the order of m_TabButtons, where Tabs/B is second.
    EXPECT_EQ(group->SelectedTabIndex(), 1) << "the tab marked selected in the layout";
    auto* a = group->TabButtons()[0].get();
    ASSERT_NE(a, nullptr);
    // The tab group is itself the reaction controller of its tabs, so the path Tabs resolves to
    // the same object.
    EXPECT_EQ(a->reactionController(), group);
    std::vector<int> picked;
    group->onSelect.AddListener([&](UITabGroup*, int i) { picked.push_back(i); });
    ui.Tap("Screen/Tabs/A");
    ui.Seconds(0.2);
    // Tab B was selected before, so the tap on A is a real change and has to report index 0
    // exactly once.
    EXPECT_EQ(picked, std::vector<int>{0});
    EXPECT_TRUE(a->IsSelected());
    // Drops the lambda before the vector it writes to goes out of scope, so a sound in a later
    // test cannot reach it.
    UISound::SetPlayer(nullptr);
}
