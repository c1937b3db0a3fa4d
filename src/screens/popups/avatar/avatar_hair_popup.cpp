/*
 * Fills a grid with one button per hair icon and keeps exactly one choice in selectedHair.
 * ShowHairSelector builds the buttons, then opens the popup; each press moves the selection and
 * reports it at once, and closing hands over the final choice. A button's TagIndex equals its
 * position in the list, which is how the old selection is found again.
 */
#include "screens/popups/avatar/avatar_hair_popup.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "screens/popups/common/template_rows.h"
#include "shell/res_manager.h"

void AvatarHairPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnHairBase", &AvatarHairPopup::btnHairBase);
    f.Add("scrHair", &AvatarHairPopup::scrHair);
    f.Add("btnClose", &AvatarHairPopup::btnClose);
}

void AvatarHairPopup::Start() { SetupEvent(); }

void AvatarHairPopup::SetupEvent() {
    // Start and both public ways in call this, so the guard keeps the close listener from being
    // added twice.
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    template_rows::HideTemplate(btnHairBase.get());
}

void AvatarHairPopup::ShowHairSelector(UIView* parent, int indexHair, std::function<void(int)> onClose) {
    SetupEvent();
    SetHairIcons(indexHair);
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView*) {
        // selectedHair is read when the popup closes, not when it opens, so presses made in
        // between count.
        if (onClose) onClose(selectedHair);
    });
}

void AvatarHairPopup::RemoveHairButtons() { template_rows::DestroyRows(m_ListHairButtons); }

SelectIndexButton* AvatarHairPopup::AddHairButton() {
    SelectIndexButton* button = template_rows::AddFromTemplate(btnHairBase.get());
    if (!button) return nullptr;
    button->SetEnabled(true);
    m_ListHairButtons.emplace_back(button);
    return button;
}

void AvatarHairPopup::SetHairIcons(int indexHair) {
    SetupEvent();
    RemoveHairButtons();
    const int count = ResManager::Instance().CountHairIcon();
    // With 12 icons, index 15 becomes 11 and -1 becomes 0. The zero case is kept apart because
    // std::clamp needs its lower bound not to exceed the upper, and count - 1 would be -1.
    selectedHair = count > 0 ? std::clamp(indexHair, 0, count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        SelectIndexButton* button = AddHairButton();
        // Stopping, not skipping, keeps list positions and TagIndex equal.
        if (!button) break;
        button->TagIndex = i;
        button->IsSelected(false);
        if (engine::ui::Image* icon = button->icon()) {
            if (ResManager::Sprite sprite = ResManager::Instance().GetHairIcon(i)) icon->SetSprite(*sprite);
        }
        engine::Handle<SelectIndexButton> handle(button);
        button->onClick.AddListener([this, handle](UIReactor*) {
            if (handle) OnClickHair(handle.get());
        });
    }
    // The bounds test covers a build that ended early or made no buttons.
    if (selectedHair < static_cast<int>(m_ListHairButtons.size()) && m_ListHairButtons[selectedHair])
        m_ListHairButtons[selectedHair]->IsSelected(true);
    if (UIScrollRect* s = scrHair.get()) {
        if (engine::ui::RectTransform* content = s->content()) {
            engine::Vector3 p = content->transform()->localPosition();
            p.y = 0.0f;
            content->transform()->SetLocalPosition(p);
        }
    }
}

void AvatarHairPopup::OnClickHair(SelectIndexButton* button) {
    // The old button is cleared before the new one is set, so pressing the selected hair again
    // leaves it selected; the press is still reported.
    if (selectedHair >= 0 && selectedHair < static_cast<int>(m_ListHairButtons.size()) && m_ListHairButtons[selectedHair])
        m_ListHairButtons[selectedHair]->IsSelected(false);
    button->IsSelected(true);
    selectedHair = button->TagIndex;
    if (onSelectedHair) onSelectedHair(this, selectedHair);
}

ENGINE_REGISTER_COMPONENT(AvatarHairPopup);
