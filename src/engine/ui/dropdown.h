#pragma once
// Dropdown: a button that shows the chosen one of a list of options and, when clicked, opens the
// list over the screen to choose another.
//
// The list is built from a hidden template child (`template`): on opening, a copy of it is laid
// on a canvas of its own above every other canvas (ListSortingOrder), at the template's place on
// the screen, over a transparent full-screen blocker. The first object in the template with a
// Toggle is the item: it is copied once per option (stacked by the layout group of its parent),
// its `itemText` / `itemImage` show the option, and its toggle is on for the chosen option. A
// click on an item chooses that option and closes the list; a click on the blocker (anywhere
// outside the list) closes it without a change.
//
// `value` is the chosen option's index. Setting it (by code or by a click) keeps it inside the
// options and raises onValueChanged when it changes, like the toggle and the slider.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string sprite;  // "deck/name"; empty: no image
    };

    static constexpr int ListSortingOrder = 30000;

    // Serialised. The options are two lists by index: the texts and, optionally, their sprites
    // (missing or empty entries have none).
    Handle<RectTransform> m_template;
    Handle<Text> m_captionText;
    Handle<Image> m_captionImage;
    Handle<Text> m_itemText;
    Handle<Image> m_itemImage;
    int m_value = 0;
    std::vector<std::string> m_options;
    std::vector<std::string> m_optionSprites;

    static void DeclareFields(FieldList& f);

    UIEvent<int> onValueChanged;

    std::vector<OptionData> options() const;
    int optionCount() const { return static_cast<int>(m_options.size()); }
    OptionData option(int index) const;  // std::out_of_range outside the options
    // Replacing the options keeps the value inside them (raising onValueChanged if it moves).
    void SetOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    // No options left; the value goes back to 0 (without a notice).
    void ClearOptions();

    int value() const { return m_value; }
    // Clamped to the options (ignored while there are none); raises onValueChanged on a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // Puts the chosen option's text and sprite on the caption.
    void RefreshShownValue();

    Handle<RectTransform> templateRect() const { return m_template; }
    Text* captionText() const { return m_captionText.get(); }
    Image* captionImage() const { return m_captionImage.get(); }

    // Opens the list (nothing when it is open, the dropdown is not interactable, it has no
    // template, the template has no item with a Toggle, or it is on no canvas).
    void Show();
    // Closes the list at once (its objects are destroyed at the end of the frame).
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }
    // The open list's root object (its canvas), or null.
    GameObject* list() const { return m_list.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class DropdownBlocker;
    void Set(int value, bool notify);
    void OnSelectItem(int index);
    void ShowOption(int index, Text* text, Image* image) const;

    Handle<GameObject> m_list;
};

// The full-screen catcher under an open list: a click on it closes the list.
class DropdownBlocker : public Component, public IPointerClickHandler {
public:
    Handle<Dropdown> owner;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui
