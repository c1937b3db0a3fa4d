// A screen described as a JSON layout instantiates into the interface components, and list
// rows copied from a hidden template row stack under their parent's layout group.
#include "ui_test_support.h"

#include "engine/core/template.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

using namespace uitest;

namespace {

// References such as "Sound/Check" are paths below the root, without the root's own name.
// Enumerations are written as their numbers, so reordering an enum changes what a layout means;
// the first test pins several of them, such as imageType 1 as Sliced and movementType 2 as
// Clamped. Colours appear both as a hex string and as an array.
const char* kLayout = R"({
  "name": "Home",
  "components": [ { "type": "Canvas", "sortingOrder": 3 } ],
  "children": [
    { "name": "EventSystem", "components": [ { "type": "EventSystem", "dragThreshold": 12 } ] },
    { "name": "Header",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120] },
        { "type": "Image", "sprite": "Images/sysImages/panel", "imageType": 1, "color": "#336699" },
        { "type": "CanvasGroup", "alpha": 0.5 }
      ],
      "children": [
        { "name": "Title",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20] },
            { "type": "Text", "text": "<color=yellow>Home</color>", "fontSize": 36, "alignment": 4, "raycastTarget": false }
          ] }
      ] },
    { "name": "Sound",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [20, 20], "sizeDelta": [80, 80] },
        { "type": "Image", "color": [1, 1, 1, 1] },
        { "type": "Toggle", "isOn": false, "graphic": "Sound/Check" }
      ],
      "children": [
        { "name": "Check", "components": [ { "type": "RectTransform", "sizeDelta": [40, 40] }, { "type": "Image", "raycastTarget": false } ] }
      ] },
    { "name": "Volume",
      "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200], "sizeDelta": [300, 30] },
        { "type": "Image" },
        { "type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": true, "value": 40, "fillRect": "Volume/Fill" }
      ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "imageType": 2, "fillAmount": 0.5 } ] } ] },
    { "name": "List",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [-40, 400] },
        { "type": "Image" }, { "type": "RectMask" },
        { "type": "ScrollRect", "content": "List/Content", "vertical": true, "horizontal": false, "movementType": 2 }
      ],
      "children": [
        { "name": "Content",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] },
            { "type": "VerticalLayoutGroup", "spacing": 8, "paddingTop": 4, "childAlignment": 1 },
            { "type": "ContentSizeFitter", "verticalFit": 2 }
          ],
          "children": [
            { "name": "RowTemplate", "active": false,
              "components": [ { "type": "RectTransform", "sizeDelta": [500, 90] }, { "type": "Image" } ] }
          ] }
      ] }
  ]
})";

}  // namespace

using UITemplate = UIFixture;

// Walks one instantiated screen and checks that fields, defaults, object references and inherited
// state arrived in the live components, then taps it to show that they work together.
TEST_F(UITemplate, LayoutInstantiatesIntoInterfaceComponents) {
    auto tpl = Template::Parse("UI/test_home", kLayout);
    GameObject* home = Instantiate(*tpl);
    // Fatal, because the lines below dereference the result.
    ASSERT_NE(home, nullptr);
    auto* homeCanvas = home->GetComponent<Canvas>();
    ASSERT_NE(homeCanvas, nullptr);
    EXPECT_EQ(homeCanvas->sortingOrder(), 3);
    // The fixture creates no event system by itself, so the current one must come from the layout.
    // The tap further down depends on it as well.
    EXPECT_EQ(EventSystem::current()->dragThreshold(), 12.0f);

    Transform* header = home->transform()->Find("Header");
    auto* headerImage = header->gameObject()->GetComponent<Image>();
    ASSERT_NE(headerImage->sprite(), nullptr);  // found in the real system deck
    EXPECT_EQ(headerImage->sprite()->sprite.name, "panel");
    EXPECT_EQ(headerImage->sprite()->border, (SpriteBorder{16, 16, 16, 16}));
    EXPECT_EQ(headerImage->type(), Image::Type::Sliced);
    // Blue is the last pair of #336699: 0x99 is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(headerImage->color().b, 0x99 / 255.0f, 1e-6f);
    auto* title = home->transform()->Find("Header/Title")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->raycastTarget());
    // Title has no CanvasGroup of its own; the 0.5 comes from its parent, Header.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(title->gameObject()), 0.5f, 1e-6f);

    // Canvas rectangles are read after a layout pass, which places Header before the stretched
    // Title is derived from it.
    UISystem::UpdateLayout();
    auto* headerRt = header->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(headerRt->canvasRect(), (engine::Rect{0, 1136 - 120, 640, 120}));
    // Title fills Header less 20 in each direction, centred, so it is inset by 10: x = 10, y =
    // 1016 + 10 = 1026, and 620 x 100 in size.
    EXPECT_EQ(title->rectTransform()->canvasRect(), (engine::Rect{10, 1136 - 110, 620, 100}));

    auto* toggle = home->transform()->Find("Sound")->gameObject()->GetComponent<Toggle>();
    auto* check = home->transform()->Find("Sound/Check")->gameObject()->GetComponent<Image>();
    // The path names an object, but the field holds that object's Image, so the loader must
    // resolve it to the component type the field needs. Check is declared after the Toggle that
    // refers to it, so the reference can only be resolved once the children exist.
    EXPECT_EQ(toggle->graphic(), check);
    // A toggle that loads as off has to hide its graphic straight away, before any input.
    EXPECT_FALSE(check->enabled());
    // Sound covers (20, 20) to (100, 100), so this is its middle. The check mark does not take
    // raycasts, which leaves the tap to the toggle's own image. Screen and canvas units are equal
    // at this width.
    Tap(60, 60);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());

    auto* slider = home->transform()->Find("Volume")->gameObject()->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 40.0f);
    EXPECT_EQ(slider->fillRect(), home->transform()->Find("Volume/Fill")->gameObject()->GetComponent<RectTransform>());
    // The slider shows its value through the fill rectangle's anchor: 40 in a range of 0 to 100
    // gives 0.4.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.4f);
    auto* fill = slider->fillRect()->gameObject()->GetComponent<Image>();
    EXPECT_EQ(fill->type(), Image::Type::Filled);
    // Still the amount from the layout, although the image is of the Filled type: the slider moved
    // the anchor and left this field alone.
    EXPECT_EQ(fill->fillAmount(), 0.5f);

    auto* scroll = home->transform()->Find("List")->gameObject()->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
    EXPECT_EQ(scroll->content(), home->transform()->Find("List/Content")->gameObject()->GetComponent<RectTransform>());
}

// Follows the way a list is filled at run time: copy the hidden row, activate the copy, and let
// the group and the size fitter do the placing.
TEST_F(UITemplate, RowsCopiedFromATemplateRowStackInOrder) {
    GameObject* home = Instantiate(*Template::Parse("UI/test_home", kLayout));
    Transform* content = home->transform()->Find("List/Content");
    // Finding the row must work although it is inactive.
    GameObject* rowTemplate = content->Find("RowTemplate")->gameObject();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i) {
        GameObject* row = Instantiate(*rowTemplate, content);
        row->SetName("row" + std::to_string(i));
        // The template is inactive and the group skips inactive children, so without this the
        // copies would take no space in the list.
        row->SetActive(true);
        // Every copy gets the same position here, so the rows would overlap if the layout pass did
        // not move them.
        row->transform()->SetLocalPosition(rowTemplate->transform()->localPosition());
        row->transform()->SetLocalScale({1, 1, 1});
        rows.push_back(row->GetComponent<RectTransform>());
    }
    UISystem::UpdateLayout();
    auto* contentRt = content->gameObject()->GetComponent<RectTransform>();
    // 4 + 360 + 24 = 388. The hidden template is still a child of the list but adds neither a
    // height of 90 nor a gap of 8.
    EXPECT_NEAR(contentRt->rect().height, 4 + 4 * 90 + 3 * 8, 1e-3f);
    const float top = contentRt->canvasRect().yMax();
    for (int i = 0; i < 4; ++i) {
        engine::Rect r = rows[i]->canvasRect();
        // Each row starts 90 + 8 = 98 below the one before; row 2, for example, has its top at 4 +
        // 196 = 200 below the content's top.
        EXPECT_NEAR(r.yMax(), top - 4 - i * 98.0f, 1e-3f) << i;
        EXPECT_NEAR(r.center().x, 320, 1e-3f) << i;  // centred by the group
        EXPECT_NEAR(r.width, 500, 1e-3f);
    }
}

TEST_F(UITemplate, MistypedFieldFailsAtLoad) {
    // A size takes an array of two numbers, so a string is the wrong kind of value.
    const char* bad = R"({ "name": "x", "components": [ { "type": "RectTransform", "sizeDelta": "wide" } ] })";
    // Only parsing is wrapped here, so the error has to surface when the layout is loaded and not
    // later, when a screen is instantiated from it.
    EXPECT_THROW(Template::Parse("UI/bad", bad), TemplateError);
}
