// The drop-down: a layout with a hidden list template opens its list over the screen on a
// click, chooses an option by a click on its item, closes on a click outside, and keeps its
// value inside the options when code sets it.
#include "ui_test_support.h"

#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

using namespace uitest;

namespace {

// The drop-down's box spans canvas x 170..470, y 670..730; its list hangs below it
// (y 370..670), items 80 tall from its top: item i is centred at y 630 - 80 i.
const char* kLayout = R"({
  "name": "Screen",
  "components": [ { "type": "Canvas", "sortingOrder": 5 } ],
  "children": [
    { "name": "Behind",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image" } ] },
    { "name": "Choice",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [320, 700], "sizeDelta": [300, 60] },
        { "type": "Image" },
        { "type": "Dropdown", "template": "Choice/Template", "captionText": "Choice/Label", "captionImage": "Choice/Icon",
          "itemText": "Choice/Template/Content/Item/ItemLabel", "itemImage": "Choice/Template/Content/Item/ItemIcon",
          "options": ["Easy", "Normal", "Hard"], "optionSprites": ["", "Images/sysImages/panel"], "value": 1 } ],
      "children": [
        { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text", "raycastTarget": false } ] },
        { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image", "raycastTarget": false } ] },
        { "name": "Template",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 300] },
            { "type": "Image" } ],
          "children": [
            { "name": "Content",
              "components": [
                { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] },
                { "type": "VerticalLayoutGroup" } ],
              "children": [
                { "name": "Item",
                  "components": [
                    { "type": "RectTransform", "sizeDelta": [300, 80] },
                    { "type": "Image" },
                    { "type": "Toggle", "graphic": "Choice/Template/Content/Item/Check" } ],
                  "children": [
                    { "name": "Check", "components": [ { "type": "RectTransform" }, { "type": "Image", "raycastTarget": false } ] },
                    { "name": "ItemIcon", "components": [ { "type": "RectTransform" }, { "type": "Image", "raycastTarget": false } ] },
                    { "name": "ItemLabel", "components": [ { "type": "RectTransform" }, { "type": "Text", "raycastTarget": false } ] }
                  ] }
              ] }
          ] }
      ] }
  ]
})";

struct DropdownFixture : UIFixture {
    GameObject* screen = nullptr;
    Dropdown* dropdown = nullptr;
    ClickCounter* behind = nullptr;
    std::vector<int> changes;

    void SetUp() override {
        UIFixture::SetUp();
        AddEventSystem();
        screen = Instantiate(*Template::Parse("UI/test_dropdown", kLayout));
        dropdown = screen->transform()->Find("Choice")->gameObject()->GetComponent<Dropdown>();
        behind = screen->transform()->Find("Behind")->gameObject()->AddComponent<ClickCounter>();
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        engine.Frame();
    }
    Text* Caption() const { return dropdown->captionText(); }
    GameObject* Row(int i) const {
        Transform* content = dropdown->list()->transform()->Find("List/Content");
        for (int c = 0; c < content->childCount(); ++c) {
            GameObject* g = content->GetChild(c)->gameObject();
            if (g->name().rfind("Item " + std::to_string(i) + ":", 0) == 0) return g;
        }
        return nullptr;
    }
    static Vector2 ItemCentre(int i) { return {320, 630.0f - 80.0f * i}; }
};

}  // namespace

TEST_F(DropdownFixture, AClickOpensTheListAndAClickOnAnItemChoosesIt) {
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(Caption()->text(), "Normal");
    ASSERT_NE(dropdown->captionImage()->sprite(), nullptr);
    EXPECT_EQ(dropdown->captionImage()->sprite()->sprite.name, "panel");
    EXPECT_FALSE(screen->transform()->Find("Choice/Template")->gameObject()->activeSelf()) << "the template stays hidden";

    Tap(320, 700);
    ASSERT_TRUE(dropdown->IsExpanded());
    Canvas* listCanvas = dropdown->list()->GetComponent<Canvas>();
    ASSERT_NE(listCanvas, nullptr);
    EXPECT_TRUE(listCanvas->isRootCanvas());
    EXPECT_EQ(listCanvas->sortingOrder(), Dropdown::ListSortingOrder);
    EXPECT_EQ(dropdown->list()->scene(), dropdown->gameObject()->scene());
    // One row per option, in order, each showing its option; the chosen one is checked.
    struct RowCase { int index; const char* text; bool icon; bool checked; };
    for (RowCase c : {RowCase{0, "Easy", false, false}, RowCase{1, "Normal", true, true}, RowCase{2, "Hard", false, false}}) {
        GameObject* row = Row(c.index);
        ASSERT_NE(row, nullptr) << c.index;
        EXPECT_TRUE(row->activeInHierarchy());
        EXPECT_EQ(row->transform()->Find("ItemLabel")->gameObject()->GetComponent<Text>()->text(), c.text);
        EXPECT_EQ(row->transform()->Find("ItemIcon")->gameObject()->GetComponent<Image>()->enabled(), c.icon) << c.index;
        EXPECT_EQ(row->GetComponent<Toggle>()->isOn(), c.checked) << c.index;
        EXPECT_EQ(TopName(ItemCentre(c.index)), row->name()) << "the row lies where the template placed it";
    }
    // The list lies above a canvas drawn later with a higher order.
    GameObject* cover = GameObject::Create("Cover");
    cover->AddComponent<Canvas>()->SetSortingOrder(100);
    Rect("CoverImage", cover->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    EXPECT_EQ(TopName(ItemCentre(2)), Row(2)->name());
    DestroyImmediate(cover);

    Tap(ItemCentre(2).x, ItemCentre(2).y);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(Caption()->text(), "Hard");
    EXPECT_EQ(dropdown->captionImage()->sprite(), nullptr);
    EXPECT_FALSE(dropdown->captionImage()->enabled()) << "an option without a sprite hides the caption image";
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behind->clicks, 0);

    // Choosing the option already chosen closes without a notice.
    Tap(320, 700);
    Tap(ItemCentre(2).x, ItemCentre(2).y);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // Left open at the end: the engine's teardown takes the list with the drop-down.
    Tap(320, 700);
    EXPECT_TRUE(dropdown->IsExpanded());
}

TEST_F(DropdownFixture, AClickOutsideClosesTheListWithoutReachingWhatLiesBeneath) {
    Tap(320, 700);
    ASSERT_TRUE(dropdown->IsExpanded());
    Handle<GameObject> list = dropdown->list();
    Tap(320, 150);  // over the "Behind" panel, outside the list
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behind->clicks, 0) << "the blocker took the click";
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_TRUE(changes.empty());
    engine.Frame();
    EXPECT_FALSE(list) << "the closed list is destroyed";
    // A click on the drop-down while its list is open lands on the blocker: it only closes.
    Tap(320, 700);
    Tap(320, 700);
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap(320, 150);
    EXPECT_EQ(behind->clicks, 1) << "with the list closed the panel is reachable again";
}

TEST_F(DropdownFixture, CodeSetsTheValueInsideTheOptionsAndTheCaptionFollows) {
    struct Case { const char* action; int arg; int value; const char* caption; std::vector<int> changes; };
    const Case cases[] = {
        {"set", 5, 2, "Hard", {2}},      // clamped to the last option
        {"set", -3, 0, "Easy", {0}},     // and to the first
        {"set", 0, 0, "Easy", {}},       // no change, no notice
        {"quiet", 1, 1, "Normal", {}},   // without notice, caption still follows
        {"add", 0, 1, "Normal", {}},     // more options keep the value
        {"clear", 0, 0, "", {}},         // no options: value 0, empty caption
        {"set", 3, 0, "", {}},           // ignored while there are no options
    };
    for (const Case& c : cases) {
        changes.clear();
        const std::string action = c.action;
        if (action == "set") dropdown->SetValue(c.arg);
        if (action == "quiet") dropdown->SetValueWithoutNotify(c.arg);
        if (action == "add") dropdown->AddOptions(std::vector<std::string>{"Expert"});
        if (action == "clear") dropdown->ClearOptions();
        EXPECT_EQ(dropdown->value(), c.value) << action << " " << c.arg;
        EXPECT_EQ(Caption()->text(), c.caption) << action << " " << c.arg;
        EXPECT_EQ(changes, c.changes) << action << " " << c.arg;
    }
    // Options given with sprites line up by index, also after text-only ones.
    dropdown->AddOptions(std::vector<std::string>{"One"});
    dropdown->AddOptions(std::vector<Dropdown::OptionData>{{"Two", "Images/sysImages/panel"}});
    ASSERT_EQ(dropdown->optionCount(), 2);
    EXPECT_EQ(dropdown->option(0).sprite, "");
    EXPECT_EQ(dropdown->option(1).sprite, "Images/sysImages/panel");
    EXPECT_THROW(dropdown->option(2), std::out_of_range);
    // Fewer options pull the value back inside them, with a notice.
    dropdown->SetValue(1);
    changes.clear();
    dropdown->SetOptions({{"Only", ""}});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{0}));
    EXPECT_EQ(Caption()->text(), "Only");
}

TEST_F(DropdownFixture, ASwitchedOffDropdownNeitherOpensNorKeepsItsList) {
    dropdown->SetInteractable(false);
    Tap(320, 700);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetInteractable(true);

    Tap(320, 700);
    ASSERT_TRUE(dropdown->IsExpanded());
    Handle<GameObject> list = dropdown->list();
    dropdown->SetEnabled(false);  // as a lock does
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(list->activeSelf()) << "closed at once";
    engine.Frame();
    EXPECT_FALSE(list);
    Tap(320, 700);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetEnabled(true);

    // A template without an item toggle cannot make a list.
    DestroyImmediate(screen->transform()->Find("Choice/Template/Content/Item")->gameObject());
    Tap(320, 700);
    EXPECT_FALSE(dropdown->IsExpanded());

    // Destroying an open drop-down takes its list along.
    auto* other = Instantiate(*Template::Parse("UI/test_dropdown", kLayout))->transform()->Find("Choice")->gameObject()->GetComponent<Dropdown>();
    engine.Frame();
    other->Show();
    ASSERT_TRUE(other->IsExpanded());
    Handle<GameObject> otherList = other->list();
    Destroy(other->transform()->root()->gameObject());
    engine.RunFrames(2);
    EXPECT_FALSE(otherList);
}
