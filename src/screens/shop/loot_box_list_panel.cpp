/*
 * Builds the loot box rows and decides which draw button each one shows: the advertisement if it
 * can be used now, else a held key item, else gems. A click passes through Raise to the row's
 * callback, where the list turns the box info into plain ids for the page's onDraw. Between
 * rebuilds, SetReadyAds and RefreshAdTimes pass changes on to the rows, which answer from the
 * LootBoxInfo copy they hold.
 */
#include "screens/shop/loot_box_list_panel.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_text.h"
#include "shell/res_manager.h"
#include "shell/time_util.h"
#include "shell/ui/common_panels.h"

namespace {
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void SetSub(UISubCaptionButton* b, const std::string& text) {
    if (b && b->subCaption()) b->subCaption()->SetText(text);
}
}  // namespace

// ---- LootBoxPanel ----

void LootBoxPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("txtName", &LootBoxPanel::txtName);
    f.Add("txtInfo", &LootBoxPanel::txtInfo);
    f.Add("imgBox", &LootBoxPanel::imgBox);
    f.Add("txtAdRestTime", &LootBoxPanel::txtAdRestTime);
    f.Add("btnDrawGem", &LootBoxPanel::btnDrawGem);
    f.Add("btnDrawAd", &LootBoxPanel::btnDrawAd);
    f.Add("btnDrawKey", &LootBoxPanel::btnDrawKey);
}

void LootBoxPanel::Awake() { Bind(); }

// Called from Awake and again from SetLootBoxInfo, so a row filled before its Awake has working
// buttons; m_Bound keeps a click from being raised twice.
void LootBoxPanel::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (auto* b = btnDrawAd.get()) b->onClick.AddListener([this](UIReactor*) { Raise(DrawType::ViewAd); });
    if (auto* b = btnDrawKey.get()) b->onClick.AddListener([this](UIReactor*) { Raise(DrawType::UseKeyItem); });
    if (auto* b = btnDrawGem.get()) b->onClick.AddListener([this](UIReactor*) { Raise(DrawType::UseGem); });
}

void LootBoxPanel::Raise(DrawType type) {
    if (!onClickDraw || !m_LootBoxInfo) return;
    // A copy: the callback may rebuild the list and destroy this row.
    const LootBoxInfo info = *m_LootBoxInfo;
    // The function object is copied as well, because destroying the row would otherwise destroy
    // the std::function while it is still running.
    const OnClickDraw cb = onClickDraw;
    cb(info, type);
}

// Exactly one of the three draw buttons is left active, and each branch switches the other two off
// explicitly because a row may be filled more than once.
void LootBoxPanel::SetLootBoxInfo(const LootBoxInfo& info, int64_t userGem, bool isReadyAd, OnClickDraw onDraw) {
    Bind();
    m_LootBoxInfo = info;
    onClickDraw = std::move(onDraw);
    const DBMLootBox& box = info.lootBox;
    if (engine::ui::Text* t = txtName.get()) t->SetText(AppText::GetStrNoBreak(box.name_key.value_or("")));
    if (engine::ui::Text* t = txtInfo.get()) t->SetText(AppText::GetStr(box.info_key.value_or("")));
    if (engine::ui::Image* img = imgBox.get()) {
        // If no image is found, the picture already on the row stays.
        if (const engine::Sprite* s = ResManager::Instance().GetSysImage(box.icon_key.value_or(""))) img->SetSprite(*s);
    }
    // Both are needed: an advertisement ready to play, and a box that allows an advertisement draw
    // at this moment.
    if (isReadyAd && info.CanAdUse()) {
        ShowAdButton();
        return;
    }
    // Set before RefreshAdTime, which does nothing while the label is inactive. Reaching this line
    // with an advertisement ready means the box itself refuses one for now, so a box that uses
    // advertisements shows its waiting time.
    SetActive(txtAdRestTime.get(), isReadyAd && box.UseAd());
    RefreshAdTime();
    SetActive(btnDrawAd.get(), false);
    // Counts as 0 when the box has no key item or the player has no record of it.
    const int32_t keys = info.keyItem && info.userItem ? info.userItem->count : 0;
    if (info.keyItem && keys >= 1) {
        SetActive(btnDrawKey.get(), true);
        popup_looks::SetUsable(btnDrawKey.get(), true);
        SetActive(btnDrawGem.get(), false);
        // Keys held against the one key a draw takes: with 3 keys the button reads "3 / 1".
        SetSub(btnDrawKey.get(), engine::fmt::Format("{0:#,0} / {1:#,0}", keys, 1));
        if (UISubCaptionButton* b = btnDrawKey.get()) {
            if (auto* icon = b->icon()) {
                if (const engine::Sprite* s = ResManager::Instance().GetItemIcon(info.keyItem->icon_key.value_or("")))
                    icon->SetSprite(*s);
            }
        }
        return;
    }
    SetActive(btnDrawKey.get(), false);
    SetActive(btnDrawGem.get(), true);
    SetSub(btnDrawGem.get(), AppRes::ToFormat(AppRes::Str::x_num, box.need_vmoney));
    // The gem button stays visible when the player cannot pay, but is not usable: at a price of
    // 100, 99 gems disable it and 100 enable it.
    popup_looks::SetUsable(btnDrawGem.get(), userGem >= box.need_vmoney);
}

void LootBoxPanel::ShowAdButton() {
    SetActive(btnDrawAd.get(), true);
    popup_looks::SetUsable(btnDrawAd.get(), true);
    SetActive(btnDrawKey.get(), false);
    SetActive(btnDrawGem.get(), false);
    SetActive(txtAdRestTime.get(), false);
}

// Moves the row to the advertisement button without a rebuild. If the box cannot use one yet, the
// key or gem button stays and only the label's visibility changes; its text is written by
// RefreshAdTime.
void LootBoxPanel::SetReadyAd() {
    if (!m_LootBoxInfo) return;
    if (m_LootBoxInfo->CanAdUse()) {
        ShowAdButton();
        return;
    }
    SetActive(txtAdRestTime.get(), m_LootBoxInfo->lootBox.UseAd());
}

void LootBoxPanel::RefreshAdTime() {
    engine::ui::Text* label = txtAdRestTime.get();
    if (!label || !label->gameObject()->activeSelf() || !m_LootBoxInfo || m_LootBoxInfo->CanAdUse()) return;
    const int32_t rest = m_LootBoxInfo->RestAdTime();
    // Only the first two parts of hms are shown, so the last minute has no text: 61 seconds still
    // gives one, 60 blanks the label.
    if (rest > 60) {
        const auto hms = TimeUtil::SeparateSecond(rest);
        label->SetText(AppRes::ToFormat(AppRes::Str::box_ad_rest, hms[0], hms[1]));
    } else {
        label->SetText("");
    }
}

void LootBoxPanel::OnChangeLanguage(int) {
    for (UISubCaptionButton* b : {btnDrawAd.get(), btnDrawKey.get(), btnDrawGem.get()})
        popup_looks::SetCaption(b, AppRes::Str::draw_box);
    // This text is fixed, unlike the key count and gem price that SetLootBoxInfo writes on the
    // other two buttons.
    SetSub(btnDrawAd.get(), AppRes::ToText(AppRes::Str::view_ad));
    if (m_LootBoxInfo) {
        if (engine::ui::Text* t = txtName.get()) t->SetText(AppText::GetStr(m_LootBoxInfo->lootBox.name_key.value_or("")));
        if (engine::ui::Text* t = txtInfo.get()) t->SetText(AppText::GetStr(m_LootBoxInfo->lootBox.info_key.value_or("")));
    }
}

// ---- LootBoxListPanel ----

void LootBoxListPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("pnlLootBoxBase", &LootBoxListPanel::pnlLootBoxBase);
    f.Add("scrBoxes", &LootBoxListPanel::scrBoxes);
}

// Also called by SetLootBoxes, so the template is hidden even if the list is filled first; the
// flag makes the second call harmless.
void LootBoxListPanel::Start() {
    if (m_Started) return;
    m_Started = true;
    template_rows::HideTemplate(pnlLootBoxBase.get());
}

void LootBoxListPanel::SetLootBoxes(const std::vector<LootBoxInfo>& lootBoxInfos, int64_t userGem, bool box1IsReadyAd,
                                    bool box2IsReadyAd, OnDraw onDraw) {
    Start();
    template_rows::DestroyRows(m_ListLootBoxPanels);
    for (const LootBoxInfo& info : lootBoxInfos) {
        LootBoxPanel* row = template_rows::AddFromTemplate(pnlLootBoxBase.get());
        // If the template yields no row once, it will not for the next box either, so the loop
        // ends.
        if (!row) break;
        m_ListLootBoxPanels.emplace_back(row);
        const bool ready = info.lootBox.loot_box_id == 1 ? box1IsReadyAd : box2IsReadyAd;
        // Each row keeps its own copy of onDraw, since the clicks come long after this call has
        // returned. The item id is passed for every payment type when the box has a key item, so
        // only `type` tells whether a key is being spent.
        row->SetLootBoxInfo(info, userGem, ready, [onDraw](const LootBoxInfo& i, DBMLootBox::DrawType type) {
            if (onDraw) onDraw(i.lootBox.loot_box_id, i.keyItem ? i.keyItem->item_id : 0, type);
        });
    }
    ScrollRectExtensions::ToScrollTop(scrBoxes.get());
}

void LootBoxListPanel::SetReadyAds() {
    for (const auto& row : m_ListLootBoxPanels)
        if (row) row->SetReadyAd();
}

void LootBoxListPanel::RefreshAdTimes() {
    for (const auto& row : m_ListLootBoxPanels)
        if (row) row->RefreshAdTime();
}

// Asks only whether a box allows an advertisement draw now, not whether an advertisement is ready
// to play.
bool LootBoxListPanel::ExistUseAd() const {
    for (const auto& row : m_ListLootBoxPanels)
        if (row && row->CanUseAd()) return true;
    return false;
}

void LootBoxListPanel::OnChangeLanguage(int lang) {
    // SetLootBoxInfo writes no main captions on the buttons, so the template is captioned too and
    // rows cloned later start out with them.
    if (LootBoxPanel* base = pnlLootBoxBase.get()) base->OnChangeLanguage(lang);
    for (const auto& row : m_ListLootBoxPanels)
        if (row) row->OnChangeLanguage(lang);
}

ENGINE_REGISTER_COMPONENT(LootBoxPanel);
ENGINE_REGISTER_COMPONENT(LootBoxListPanel);
