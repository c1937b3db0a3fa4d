/*
 * Keeps a list of options with one chosen index and builds a pop-up of toggles to change that
 * index. Value changes after Awake go through Set, which clamps, updates the caption and then
 * tells listeners; Awake and ClearOptions write the index directly and stay silent. Show records
 * where the template's parts sit as index paths, clones the template and then its item per option,
 * and keeps the new root in m_list. A row's click runs OnSelectItem, which sets the value before
 * Hide; the blocker's click, disabling and destruction go straight to Hide.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/debug_log.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

// Sibling indices from `root` down to `t`; empty for `root` itself, nullopt when `t` is not in
// `root`'s tree. Indices (not names) so that equally named siblings are told apart.
std::optional<std::vector<int>> IndexPath(Transform* root, Transform* t) {
    std::vector<int> path;
    for (Transform* cur = t; cur; cur = cur->parent()) {
        if (cur == root) {
            // The climb collects indices from the bottom up, so they are turned round for Follow.
            // If `t` is child 2 of child 0 of `root`, the loop gathers {2, 0} and returns {0, 2}.
            std::reverse(path.begin(), path.end());
            return path;
        }
        path.push_back(cur->GetSiblingIndex());
    }
    return std::nullopt;
}

// An empty path gives `root` back; an index past the last child gives null instead of reading out
// of range.
Transform* Follow(Transform* root, const std::vector<int>& path) {
    Transform* cur = root;
    for (int i : path) {
        if (!cur || i >= cur->childCount()) return nullptr;
        cur = cur->GetChild(i);
    }
    return cur;
}

// A missing path, a path that leads nowhere and an object without a T all end as null, which
// ShowOption accepts for its text and image.
template <class T>
T* FollowTo(Transform* root, const std::optional<std::vector<int>>& path) {
    if (!path) return nullptr;
    Transform* t = Follow(root, *path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::DeclareFields(FieldList& f) {
    Selectable::DeclareFields(f);
    f.Add("template", &Dropdown::m_template);
    f.Add("captionText", &Dropdown::m_captionText);
    f.Add("captionImage", &Dropdown::m_captionImage);
    f.Add("itemText", &Dropdown::m_itemText);
    f.Add("itemImage", &Dropdown::m_itemImage);
    f.Add("value", &Dropdown::m_value);
    f.Add("options", &Dropdown::m_options);
    f.Add("optionSprites", &Dropdown::m_optionSprites);
}

void Dropdown::Awake() {
    EnsureRectTransform(gameObject());
    if (RectTransform* t = m_template.get()) t->gameObject()->SetActive(false);
    // Written directly, so loading raises no onValueChanged. A stored value of 7 with 3 options
    // becomes 2. No options needs its own case because std::clamp requires the low bound not to
    // exceed the high one, and the high one would be -1.
    m_value = m_options.empty() ? 0 : std::clamp(m_value, 0, optionCount() - 1);
    RefreshShownValue();
}

// ---- options and value ----

Dropdown::OptionData Dropdown::option(int index) const {
    if (index < 0 || index >= optionCount())
        throw std::out_of_range("dropdown option " + std::to_string(index) + " out of range");
    const std::size_t i = static_cast<std::size_t>(index);
    // The sprite list may be shorter than the texts, so a missing entry reads as an empty sprite.
    return {m_options[i], i < m_optionSprites.size() ? m_optionSprites[i] : std::string()};
}

std::vector<Dropdown::OptionData> Dropdown::options() const {
    std::vector<OptionData> out;
    out.reserve(m_options.size());
    for (int i = 0; i < optionCount(); ++i) out.push_back(option(i));
    return out;
}

// m_value is left alone while the lists are emptied, so that AddOptions compares the old index
// with the new range. With value 4 and two new options, Set clamps to 1 and listeners hear of it
// once.
void Dropdown::SetOptions(const std::vector<OptionData>& options) {
    m_options.clear();
    m_optionSprites.clear();
    AddOptions(options);
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    // The sprite list follows the texts by index; pad it so the new sprites land at their options.
    m_optionSprites.resize(m_options.size());
    for (const OptionData& o : options) {
        m_options.push_back(o.text);
        m_optionSprites.push_back(o.sprite);
    }
    Set(m_value, true);
    // Set refreshes the caption only when the index moves. The option at an unchanged index may
    // now have another text, so the caption is redrawn here in any case.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    std::vector<OptionData> options;
    options.reserve(texts.size());
    for (const std::string& t : texts) options.push_back({t, {}});
    AddOptions(options);
}

void Dropdown::ClearOptions() {
    m_options.clear();
    m_optionSprites.clear();
    // Set ignores calls while there are no options, so the index is reset directly; the refresh
    // then finds no option 0 and blanks the caption.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

// The index is stored and the caption redrawn before listeners run, so a listener reading value()
// sees the new state. A clamped result equal to the current index counts as no change: with 4
// options and value 3, Set(9) does nothing.
void Dropdown::Set(int value, bool notify) {
    if (m_options.empty()) return;
    const int next = std::clamp(value, 0, optionCount() - 1);
    if (next == m_value) return;
    m_value = next;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(m_value);
}

// Serves both the caption and the list rows. An index outside the options shows an empty text and
// no image, and an image whose sprite is empty or can't be set is disabled rather than left with
// its previous picture.
void Dropdown::ShowOption(int index, Text* text, Image* image) const {
    const bool has = index >= 0 && index < optionCount();
    OptionData o = has ? option(index) : OptionData{};
    if (text) text->SetText(o.text);
    if (image) {
        const bool shown = !o.sprite.empty() && image->SetSpriteByPath(o.sprite);
        if (!shown) image->ClearSprite();
        image->SetEnabled(shown);
    }
}

void Dropdown::RefreshShownValue() { ShowOption(m_value, m_captionText.get(), m_captionImage.get()); }

// ---- the list ----

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

// The checks come before any object is created, so an early return leaves nothing behind in the
// scene.
void Dropdown::Show() {
    if (m_list || !IsInteractable()) return;
    RectTransform* templateRect = m_template.get();
    if (!templateRect) return;
    RectTransform* ownRect = gameObject()->GetComponent<RectTransform>();
    Canvas* rootCanvas = ownRect ? ownRect->rootCanvas() : nullptr;
    if (!rootCanvas) return;
    Transform* templateRoot = templateRect->transform();
    Toggle* itemToggle = templateRoot->gameObject()->GetComponentInChildren<Toggle>(true);
    if (!itemToggle) {
        DebugLogError("Dropdown \"" + gameObject()->name() + "\": its template has no item with a Toggle");
        return;
    }
    Transform* itemRoot = itemToggle->transform();
    if (itemRoot == templateRoot) {
        DebugLogError("Dropdown \"" + gameObject()->name() + "\": the item must be a child of the template");
        return;
    }
    // Where the parts are, as paths the copy can follow.
    const auto itemPath = IndexPath(templateRoot, itemRoot);
    // These paths start at the item, not the template, because they are followed from each row,
    // which is a copy of the item. A part that lies outside the item has no path and is skipped in
    // the rows.
    const auto textPath = m_itemText ? IndexPath(itemRoot, m_itemText->transform()) : std::nullopt;
    const auto imagePath = m_itemImage ? IndexPath(itemRoot, m_itemImage->transform()) : std::nullopt;
    // The template's place on the screen, in canvas units (the list's canvas has the same units).
    const Rect placed = templateRect->canvasRect();
    const Vector2 pivot = templateRect->pivot();

    // A root canvas of its own above every other, in the dropdown's scene (made under the
    // dropdown, then set loose as a root of that scene).
    GameObject* root = GameObject::Create("Dropdown List", transform());
    root->transform()->SetParent(nullptr, false);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->m_referenceWidth = rootCanvas->referenceWidth();
    canvas->SetSortingOrder(ListSortingOrder);

    // Created before the list, so it is the earlier sibling and the list lies over it. Anchors at
    // opposite corners with a zero size delta stretch it across the whole canvas.
    GameObject* blockerObject = GameObject::Create("Blocker", root->transform());
    RectTransform* blockerRect = blockerObject->AddComponent<RectTransform>();
    blockerRect->SetAnchors({0, 0}, {1, 1});
    blockerRect->SetSizeDelta({0, 0});
    blockerRect->SetAnchoredPosition({0, 0});
    Image* blockerImage = blockerObject->AddComponent<Image>();
    blockerImage->SetColor(Color{0, 0, 0, 0});
    blockerObject->AddComponent<DropdownBlocker>()->owner = this;

    GameObject* list = Instantiate(*templateRoot->gameObject(), root->transform());
    list->SetName("List");
    RectTransform* listRect = EnsureRectTransform(list);
    listRect->SetAnchors({0, 0}, {0, 0});
    listRect->SetPivot(pivot);
    listRect->SetSizeDelta({placed.width, placed.height});
    // With both anchors at the bottom-left corner, the anchored position is where the pivot lies.
    // For x 100, width 200 and pivot 0.5 that is 200, which puts the left edge back at 100.
    listRect->SetAnchoredPosition({placed.x + placed.width * pivot.x, placed.y + placed.height * pivot.y});

    Transform* item = Follow(list->transform(), *itemPath);
    Transform* content = item->parent();
    // The copied item stays in the list, switched off, as the pattern for the rows. Rows are
    // filled while inactive and switched on one by one afterwards.
    item->gameObject()->SetActive(false);
    Handle<Dropdown> self(this);
    for (int i = 0; i < optionCount(); ++i) {
        GameObject* row = Instantiate(*item->gameObject(), content);
        row->SetName("Item " + std::to_string(i) + ": " + m_options[static_cast<std::size_t>(i)]);
        ShowOption(i, FollowTo<Text>(row->transform(), textPath), FollowTo<Image>(row->transform(), imagePath));
        Toggle* toggle = row->GetComponent<Toggle>();
        // Set before the listener is added and without notice, since a change heard by that
        // listener counts as a click.
        toggle->SetIsOnWithoutNotify(i == m_value);
        // Any change of an item's toggle is a click on it: choose that option.
        toggle->onValueChanged.AddListener([self, i](bool) {
            // The new toggle state is ignored: clicking the row already chosen may turn it off,
            // yet it must still close the list. The handle is captured instead of `this` because
            // the list is a separate root object and the dropdown may go first.
            if (Dropdown* d = self.get()) d->OnSelectItem(i);
        });
        row->SetActive(true);
    }
    list->SetActive(true);
    m_list = root;
}

// Listeners run while the list is still open, so IsExpanded() is true inside onValueChanged.
// Choosing the current option raises nothing but still closes the list.
void Dropdown::OnSelectItem(int index) {
    Handle<Dropdown> self(this);
    SetValue(index);
    // A listener may have destroyed the dropdown.
    if (Dropdown* d = self.get()) d->Hide();
}

void Dropdown::Hide() {
    GameObject* root = m_list.get();
    // Cleared before the root is deactivated, so a nested Hide finds nothing to do and Show can
    // open a new list straight away.
    m_list.reset();
    if (!root) return;
    // Destruction waits for the end of the frame; deactivating takes the list off the screen now.
    root->SetActive(false);
    Destroy(root);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list is a root object, not a child of the dropdown, so it wouldn't vanish along with it.
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void DropdownBlocker::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = owner.get()) d->Hide();
}

}  // namespace engine::ui
