/*
 * Fills one recipe row from a copy of its CraftInfo and keeps that copy for later presses, timer
 * refreshes and language changes. SetEquipCraftInfo does the full fill, choosing between the
 * materials side and the running side and rebuilding the material cells. SetRestTimeInfo updates
 * only what changes with time, gems and advertisement state, so it can be called repeatedly
 * without a rebuild. Button listeners are attached once and look up the stored recipe and
 * callbacks when pressed.
 */
#include "screens/popups/equipment/equip_craft_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/format/format.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/res_manager.h"
#include "shell/time_util.h"

void EquipCraftPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("btnCraft", &EquipCraftPanel::btnCraft);
    f.Add("txtEquipName", &EquipCraftPanel::txtEquipName);
    f.Add("pnlMaterials", &EquipCraftPanel::pnlMaterials);
    f.Add("materials", &EquipCraftPanel::materials);
    f.Add("pnlUnlockItem", &EquipCraftPanel::pnlUnlockItem);
    f.Add("txtUnlockItem", &EquipCraftPanel::txtUnlockItem);
    f.Add("pnlCraftMaterialBase", &EquipCraftPanel::pnlCraftMaterialBase);
    f.Add("pnlComplete", &EquipCraftPanel::pnlComplete);
    f.Add("btnComplete", &EquipCraftPanel::btnComplete);
    f.Add("pnlCraftTime", &EquipCraftPanel::pnlCraftTime);
    f.Add("pnlTimeReduce", &EquipCraftPanel::pnlTimeReduce);
    f.Add("btnAdPlay", &EquipCraftPanel::btnAdPlay);
    f.Add("btnGemUse", &EquipCraftPanel::btnGemUse);
    f.Add("starEffect", &EquipCraftPanel::starEffect);
}

// The value is clamped before it is narrowed to int, so a negative rest shows as zero and a huge
// one cannot wrap. From an hour up the seconds are dropped: 3661 gives 1 hour and 1 minute.
std::string EquipCraftPanel::FormatRestTime(int64_t seconds) {
    const std::array<int, 3> hms = TimeUtil::SeparateSecond(static_cast<int>(std::clamp<int64_t>(seconds, 0, INT32_MAX)));
    if (hms[0] >= 1) return AppRes::ToFormat(AppRes::Str::time_format_hm, hms[0], hms[1]);
    return AppRes::ToFormat(AppRes::Str::time_format_ms, hms[1], hms[2]);
}

void EquipCraftPanel::Start() { Bind(); }

// Called from Start and from each fill, since a row may be filled before its Start has run. The
// listeners read m_EquipCraftInfo and the callbacks at press time, so refilling a row needs no new
// binding.
void EquipCraftPanel::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    template_rows::HideTemplate(pnlCraftMaterialBase.get());
    if (EquipCraftButton* b = btnCraft.get()) b->onClick.AddListener([this](UIReactor*) {
        if (m_EquipCraftInfo && onClickCraft) onClickCraft(*m_EquipCraftInfo);
    });
    // The burst starts before the callback is called, and it plays even when no callback is set.
    if (EquipCraftButton* b = btnComplete.get()) b->onClick.AddListener([this](UIReactor*) {
        if (UIBurstEffect* e = starEffect.get()) e->Play();
        if (m_EquipCraftInfo && onClickComplete) onClickComplete(*m_EquipCraftInfo);
    });
    if (UISoundButton* b = btnAdPlay.get()) b->onClick.AddListener([this](UIReactor*) {
        if (m_EquipCraftInfo && onClickTimeReduction) onClickTimeReduction(*m_EquipCraftInfo, PayType::AdView);
    });
    if (UISoundButton* b = btnGemUse.get()) b->onClick.AddListener([this](UIReactor*) {
        if (m_EquipCraftInfo && onClickTimeReduction) onClickTimeReduction(*m_EquipCraftInfo, PayType::UseGem);
    });
    if (UIBurstEffect* e = starEffect.get()) e->gameObject()->SetActive(false);
}

void EquipCraftPanel::SetEquipCraftInfo(const CraftInfo& info, bool canAdPlay, int64_t gem, OnCraftEvent onCraft,
                                        OnCraftEvent onComplete, OnPayEvent onTimeReduction) {
    Bind();
    // The recipe must be stored before the rest of the fill, because SetRestTimeInfo reads it from
    // the member and not from the argument.
    m_EquipCraftInfo = info;
    onClickCraft = std::move(onCraft);
    onClickComplete = std::move(onComplete);
    onClickTimeReduction = std::move(onTimeReduction);
    for (UIButton* b : {static_cast<UIButton*>(btnCraft.get()), static_cast<UIButton*>(btnComplete.get()),
                        static_cast<UIButton*>(btnAdPlay.get()), static_cast<UIButton*>(btnGemUse.get())})
        if (b) b->SetEnabled(true);

    if (EquipCraftButton* b = btnCraft.get()) b->SetCraftEquipInfo(info);
    // A locked recipe hides its name behind the "unknown" text; a missing name key is looked up as
    // an empty key.
    if (engine::ui::Text* t = txtEquipName.get())
        t->SetText(info.isUnlocked ? AppText::GetStr(info.m_equip.name_key.value_or("")) : AppRes::ToText(AppRes::Str::unknown));
    // Ends a burst still playing from the row's previous content.
    if (UIBurstEffect* e = starEffect.get()) e->Stop();

    // The two sides exclude each other: a running craft shows the collect side, anything else
    // shows the materials side.
    const bool running = info.IsCraftingNow();
    if (UIPanel* p = pnlMaterials.get()) p->IsVisible(!running);
    if (UIPanel* p = pnlComplete.get()) p->IsVisible(running);
    if (running) {
        if (EquipCraftButton* b = btnComplete.get()) b->SetCraftEquipInfo(info);
        SetRestTimeInfo(canAdPlay, gem);
    }

    // The unlock item takes the place of the material cells only when the recipe is locked and
    // names such an item. A locked recipe without one still shows its materials.
    const bool showUnlock = !info.isUnlocked && info.unlock_item.has_value();
    if (RewardPanel* p = pnlUnlockItem.get()) {
        p->IsVisible(showUnlock);
        if (showUnlock) {
            p->SetIconInfo(ResManager::Instance().GetItemIcon(info.unlock_item->icon_key.value_or("")),
                           static_cast<int32_t>(DBMEquipment::Rarity::None));
            if (engine::ui::Image* img = p->icon(); img && img->sprite()) img->SetNativeSize();
            // The unlock item is shown without a quantity, so the count text is blanked.
            if (engine::ui::Text* c = p->txtCount.get()) c->SetText("");
        }
    }
    if (engine::ui::Text* t = txtUnlockItem.get()) {
        t->gameObject()->SetActive(showUnlock);
        if (showUnlock) t->SetText(AppText::GetStrNoBreak(info.unlock_item->name_key.value_or("")));
    }
    if (UIPanel* m = materials.get()) m->IsVisible(!showUnlock);

    template_rows::DestroyRows(m_CraftMaterialPanelList);
    // Cells are built even while their container is hidden, so their number matches the recipe in
    // every state unless the template is missing.
    for (const CraftMaterialInfo& material : info.craftMats) {
        EquipCraftMaterialPanel* cell = template_rows::AddFromTemplate(pnlCraftMaterialBase.get());
        if (!cell) break;
        cell->SetEnabled(true);
        m_CraftMaterialPanelList.emplace_back(cell);
        cell->SetMaterialInfo(material);
    }
}

// The two arguments are stored before the early return, so OnChangeLanguage can repeat the last
// refresh with the same values. The rest applies to a running craft only.
void EquipCraftPanel::SetRestTimeInfo(bool canAdPlay, int64_t gem) {
    m_CanAdPlay = canAdPlay;
    m_Gem = gem;
    if (!m_EquipCraftInfo || !m_EquipCraftInfo->equipCraft || !m_EquipCraftInfo->IsCraftingNow()) return;
    const bool getable = m_EquipCraftInfo->IsGetable();
    if (EquipCraftButton* b = btnComplete.get()) {
        // The button's interactable state serves as the memory of the last refresh, so it has to
        // be read before SetUsable changes it.
        const bool wasGetable = b->IsInteractable();
        popup_looks::SetUsable(b, getable);
        if (engine::ui::Text* c = b->caption()) c->SetText(getable ? AppRes::ToText(AppRes::Str::do_get) : "");
        // Only a change between waiting and collectable renews the badge and switches the object
        // off and on. Repeated refreshes in the same state leave the button active throughout.
        if (getable != wasGetable) {
            b->RefreshBadge();
            b->gameObject()->SetActive(false);
            b->gameObject()->SetActive(true);
        }
    }
    // A finish time already past counts as 0 seconds. With craft_ut 1000, the offers show at time
    // 940 (60 left) and are hidden at 941 (59 left).
    const int64_t rest = std::max<int64_t>(0, m_EquipCraftInfo->equipCraft->craft_ut - AppTime::UnixTime());
    const bool offer = rest >= TimeShortSec;
    if (UIPanel* p = pnlTimeReduce.get()) p->IsVisible(offer);
    if (offer) {
        // The gem price is worked out anew at each refresh from the finish time. Holding exactly
        // the price is enough to use the button.
        const int32_t cost = CraftModel::CalcGemCost(m_EquipCraftInfo->equipCraft->craft_ut);
        if (UISoundButton* b = btnGemUse.get()) {
            if (engine::ui::Text* c = b->caption()) c->SetText(engine::fmt::Format("{0:#,0}", cost));
            popup_looks::SetUsable(b, gem >= cost);
        }
        popup_looks::SetUsable(btnAdPlay.get(), canAdPlay);
    }
    if (CaptionValuePanel* p = pnlCraftTime.get())
        if (engine::ui::Text* v = p->valueText()) v->SetText(FormatRestTime(rest));
}

// Texts that depend on the recipe are set again from the stored copy; a row not yet filled gets
// only its fixed captions.
void EquipCraftPanel::OnChangeLanguage(int) {
    if (m_EquipCraftInfo) {
        if (m_EquipCraftInfo->unlock_item)
            if (engine::ui::Text* t = txtUnlockItem.get())
                t->SetText(AppText::GetStrNoBreak(m_EquipCraftInfo->unlock_item->name_key.value_or("")));
        if (engine::ui::Text* t = txtEquipName.get())
            t->SetText(m_EquipCraftInfo->isUnlocked ? AppText::GetStr(m_EquipCraftInfo->m_equip.name_key.value_or(""))
                                                    : AppRes::ToText(AppRes::Str::unknown));
    }
    popup_looks::SetCaption(btnAdPlay.get(), AppRes::Str::view_ad);
    if (CaptionValuePanel* p = pnlCraftTime.get())
        if (engine::ui::Text* c = p->caption()) c->SetText(AppRes::ToText(AppRes::Str::craft_time));
    // The rest time and the collect caption are texts of the language too.
    SetRestTimeInfo(m_CanAdPlay, m_Gem);
}

ENGINE_REGISTER_COMPONENT(EquipCraftPanel);
